/*
 * Builds a playable aiming level from a JSON scene and offers lookups and time steps to the tests
 * that use it. SetUp points the resource roots, the settings folder and the character source at
 * test data, and TearDown puts them back. Load writes the scene text from a Layout, loads it, runs
 * two frames, and then fills the member pointers, hands out arrows and sends the walking soldiers
 * off. The lookups search the running level on each call, so they are of use only after Load.
 */
#include "AimLevel.h"

#include "game/combat/HumanModel.h"
#include "game/combat/PlayerModel.h"
#include "game/combat/events/CombatEvents.h"
#include "game/core/MessageBus.h"
#include "game/services/CharacterInfo.h"
#include "game/services/DataManager.h"
#include "game/views/PlayerView.h"

#include "engine/assets/Resources.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

#include <fmt/format.h>

#include <cmath>
#include <filesystem>

namespace Tests {

// The order matters: the old roots are saved before they are replaced, and the cache is emptied
// once the new ones are in place.
void AimLevel::SetUp() {
  EngineTest::SetUp();
  _savedRoots = Engine::Resources::Roots();
  Engine::Resources::SetRoots({std::string(QUIVER_TEST_ASSETS_DIR) + "/Aiming"});
  // Without this, a template already loaded from the former roots could be served under the same
  // name.
  Engine::Resources::ClearCache();
  Engine::Layers::Reload();
  Game::Core::MessageBus::Clear();
  // Settings the level reads come from a scratch folder, never the player's own.
  Utils::Data::DataManager::SetPersistentDataPath(std::filesystem::path(::testing::TempDir()) /
                                                  "quiver-aiming");
  // The player reads no character (and so makes no settings holder on the player's disk).
  Models::PlayerModel::SetCharacterSource([] { return std::shared_ptr<Utils::Data::CharacterInfo>(); });
}

// The character source and the settings path are shared by the whole process, so they must be
// reset or they would carry over into later tests.
void AimLevel::TearDown() {
  Models::PlayerModel::SetCharacterSource(nullptr);
  Utils::Data::DataManager::SetPersistentDataPath("");
  EngineTest::TearDown();
  Game::Core::MessageBus::Clear();
  Engine::Resources::SetRoots(_savedRoots);
  // Drops what was loaded from the aiming folder, so that the next test reads from the restored
  // roots.
  Engine::Resources::ClearCache();
}

namespace {
// Writes the vector as a JSON array, ready to be placed in the scene text.
std::string Vec(const Engine::Vector3& v) { return fmt::format("[{}, {}, {}]", v.x, v.y, v.z); }
} // namespace

// Expects SetUp to have run. The optional parts are built first as strings, empty when not wanted,
// and put into the scene by name.
void AimLevel::Load(const Layout& layout) {
  // Each optional object carries its own trailing comma, so an empty string leaves the list valid.
  // This works because more objects always follow it.
  std::string soldiers;
  for (size_t i = 0; i < layout.Soldiers.size(); ++i)
    soldiers += fmt::format(
        R"({{"name": "Soldier {}", "position": {}, "components": [{{"type": "Game.Core.ModelAuthoring", "Side": "Red", "PoolableType": "Paladin"}}]}},)",
        i, Vec(layout.Soldiers[i].Position));
  // The box is placed by its centre, so half the height puts its foot on the ground: a wall 1 high
  // sits at y 0.5, and the ground box, 1 thick at -0.5, has its top at 0.
  const std::string wall =
      layout.WallZ == 0.0f
          ? ""
          : fmt::format(
                R"({{"name": "Wall", "position": [0, {}, {}], "components": [{{"type": "Engine.BoxCollider", "Size": [40, {}, 0.5]}}]}},)",
                layout.WallHeight * 0.5f, layout.WallZ, layout.WallHeight);
  // This text is inserted as an argument and not parsed as a format, so its braces are single,
  // unlike those in the formatted pieces.
  const std::string switcher =
      layout.Switcher ? R"({"name": "Switcher", "components": [{"type": "Views.ArrowSwitcherView"}]},)" : "";
  // Starts with a comma because it follows another field. The Desktop object is in the scene
  // either way; the flag only decides whether the manager refers to it.
  const std::string desktop = layout.Desktop ? R"(, "_desktopController": {"ref": "desktop"})" : "";
  // Doubled braces come out as single ones; only {wall}, {soldiers}, {switcher} and {desktop} are
  // filled in. A brace added to the scene must be doubled too.
  const std::string json = fmt::format(R"({{
  "settings": {{ "navigation": {{ "agentRadius": 0.3, "agentHeight": 1.8, "agentMaxClimb": 0.4, "agentMaxSlope": 45, "cellSize": 0.2 }} }},
  "objects": [
    {{"name": "Models", "id": "models"}},
    {{"name": "GameCore", "components": [{{"type": "Game.Core.GameCore", "_modelsParent": {{"ref": "models"}}}}]}},
    {{"name": "Ground", "layer": "Ground", "position": [0, -0.5, 0], "components": [
      {{"type": "Engine.BoxCollider", "Size": [80, 1, 120]}}, {{"type": "Engine.NavigationStatic"}}]}},
    {wall}
    {soldiers}
    {switcher}
    {{"name": "Player Marker", "components": [{{"type": "Game.Core.ModelAuthoring", "Side": "Blue", "PoolableType": "Player"}}]}},
    {{"name": "EventSystem", "components": [{{"type": "Engine.EventSystem"}}]}},
    {{"id": "ui", "name": "Canvas", "components": [{{"type": "Engine.RectTransform"}}, {{"type": "Engine.Canvas"}}], "children": [
      {{"name": "Aim View", "components": [{{"type": "Engine.RectTransform", "AnchorMin": [0, 0], "AnchorMax": [1, 1]}},
        {{"type": "Game.Aim.AimControllerView", "_crosshairImage": {{"ref": "crosshair"}}, "_shootButton": {{"ref": "shoot"}},
          "_shootButtonImage": {{"ref": "shootImage"}}, "_positionSlider": {{"ref": "slider"}}, "_crosshairHitParent": {{"ref": "hit"}}}}],
       "children": [
        {{"id": "crosshair", "name": "Crosshair", "components": [{{"type": "Engine.RectTransform", "SizeDelta": [24, 24]}},
          {{"type": "Engine.Image", "RaycastTarget": false}}]}},
        {{"id": "hit", "name": "Hit", "active": false, "components": [{{"type": "Engine.RectTransform", "SizeDelta": [30, 30]}}]}},
        {{"id": "shoot", "name": "Shoot", "components": [
          {{"type": "Engine.RectTransform", "AnchorMin": [1, 0], "AnchorMax": [1, 0], "Pivot": [1, 0], "AnchoredPosition": [-40, 40], "SizeDelta": [160, 160]}},
          {{"id": "shootImage", "type": "Engine.Image", "Type": "Filled", "FillMethod": "Radial360"}},
          {{"type": "Engine.Button"}}, {{"type": "Engine.PointerEventRelay"}}]}},
        {{"id": "slider", "name": "Slider", "components": [
          {{"type": "Engine.RectTransform", "AnchorMin": [0.5, 0], "AnchorMax": [0.5, 0], "AnchoredPosition": [0, 30], "SizeDelta": [400, 20]}},
          {{"type": "Engine.Image"}}, {{"type": "Engine.Slider"}}]}}]}}]}},
    {{"id": "overlay", "name": "Follow Overlay", "components": [{{"type": "Engine.RectTransform"}}, {{"type": "Engine.Canvas"}}]}},
    {{"name": "Aim", "components": [{{"type": "Game.Aim.AimController", "_horizontalLimitLeft": 80, "_horizontalLimitRight": 80,
      "_verticalLimitUp": 40, "_verticalLimitDown": 40}}]}},
    {{"name": "Controllers", "components": [{{"type": "Game.Aim.ControllerManager", "_swipeController": {{"ref": "swipe"}},
      "_joystickController": {{"ref": "joystick"}}{desktop}}}], "children": [
      {{"id": "swipe", "name": "Swipe", "components": [{{"type": "Game.Aim.SwipeController", "RotateSpeed": 1}}]}},
      {{"id": "joystick", "name": "Joystick", "components": [{{"type": "Game.Aim.JoystickController", "RotateSpeed": 60}}]}},
      {{"id": "desktop", "name": "Desktop", "components": [{{"type": "Game.Aim.DesktopController", "RotateSpeed": 1}}]}}]}},
    {{"name": "Preview", "components": [{{"type": "Game.Aim.TrajectoryVisualizer", "_tubeRenderer": {{"ref": "tube"}}}}], "children": [
      {{"id": "tube", "name": "Tube", "components": [{{"type": "Engine.MeshFilter"}}, {{"type": "Engine.MeshRenderer"}}, {{"type": "Visuals.TubeRenderer"}}]}}]}},
    {{"name": "Cameras", "components": [{{"type": "Game.Aim.CameraManager", "_UIParent": {{"ref": "ui"}}, "_hitCanvas": {{"ref": "overlay"}},
      "_hitShowDuration": 1.5, "_timeoutDuration": 4, "_slowedTimeScale": 0.25}}]}}
  ]
}})",
                                       fmt::arg("wall", wall), fmt::arg("soldiers", soldiers),
                                       fmt::arg("desktop", desktop), fmt::arg("switcher", switcher));
  LoadSceneFromJson("AimLevel", json);
  StepFrames(2); // the level starts; one frame later the models are ready
  // Looked up after the frames above, and again on each Load, so the pointers belong to the level
  // just loaded.
  Aim = Engine::FindObjectOfType<Game::Aim::AimController>();
  View = Engine::FindObjectOfType<Game::Aim::AimControllerView>();
  Cameras = Engine::FindObjectOfType<Game::Aim::CameraManager>();
  Manager = Engine::FindObjectOfType<Game::Aim::ControllerManager>();
  // Arrows are granted through the bus, so whoever keeps the arrow count must already be
  // listening; this is why it comes after the two frames.
  const auto grant = [](const char* name, int amount, int priority) {
    Game::Core::AddArrowEvent e;
    e.Name = name;
    e.Amount = amount;
    e.Priority = priority;
    Game::Core::MessageBus::Publish(e);
  };
  grant("StandartArrow", layout.Arrows, 0);
  // The extra kinds get five arrows each and their own priorities, 1 and 2, next to 0 for the
  // standard ones.
  if (layout.Switcher) {
    grant("HeavyArrow", 5, 1);
    grant("FireArrow", 5, 2);
  }
  for (size_t i = 0; i < layout.Soldiers.size(); ++i) {
    // Walks alone decides; WalkTo is ignored without it, even when it differs from Position.
    if (!layout.Soldiers[i].Walks) continue;
    // Takes the soldier at index i to be the one from layout entry i, so it relies on the registry
    // listing the soldiers in scene order and on none being absent.
    auto* agent = Soldiers()[i]->View()->GetGameObject()->GetComponent<Engine::NavMeshAgent>();
    if (agent) agent->SetDestination(layout.Soldiers[i].WalkTo);
  }
}

// Gives null when there is no game core, so a caller can test the result instead of the core.
std::shared_ptr<Models::PlayerModel> AimLevel::Player() const {
  return Core() ? Core()->GetModel<Models::PlayerModel>() : nullptr;
}

std::vector<std::shared_ptr<Models::HumanModel>> AimLevel::Soldiers() const {
  std::vector<std::shared_ptr<Models::HumanModel>> found;
  if (!Core()) return found;
  // Both casts are needed: the first keeps the human models, and the second leaves out the player,
  // should it pass the first as well.
  for (const auto& model : Core()->ModelRegistry())
    if (auto soldier = std::dynamic_pointer_cast<Models::HumanModel>(model);
        soldier && !std::dynamic_pointer_cast<Models::PlayerModel>(model))
      found.push_back(soldier);
  return found;
}

Game::Aim::Bow* AimLevel::Bow() const { return Engine::FindObjectOfType<Game::Aim::Bow>(); }

// Null when no player view is in the level, so Face, which uses the result unchecked, needs a
// loaded player.
Engine::Camera* AimLevel::PlayerCamera() const {
  auto* player = Engine::FindObjectOfType<Views::PlayerView>();
  return player ? player->GetGameObject()->GetComponentInChildren<Engine::Camera>(true) : nullptr;
}

// Reads the button's place on screen at the time of the call, so a scripted finger still hits it
// if the layout changes. View must have been set by Load.
Engine::Vector2 AimLevel::ShootButtonCentre() const {
  auto* rect = View->_shootButton->GetGameObject()->GetComponent<Engine::RectTransform>();
  return rect->ScreenRect().center();
}

// One step is 0.02 s, so 1.5 s makes 75 steps. Rounding matters because 0.02 has no exact binary
// form, and cutting off a quotient just below a whole number would lose a step.
void AimLevel::Seconds(double seconds) { StepPhysics(static_cast<int>(std::lround(seconds / 0.02))); }

// Sets the rotation directly, without going through the look limits. The point must differ from
// the camera's position, or there is no direction to look along.
void AimLevel::Face(const Engine::Vector3& point) {
  Engine::Transform* camera = PlayerCamera()->GetTransform();
  camera->SetRotation(Engine::Quat::LookRotation(point - camera->Position()));
}

} // namespace Tests
