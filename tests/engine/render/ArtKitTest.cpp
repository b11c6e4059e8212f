// The generated art kit as the game will use it: every template builds its model without the
// stand-in, every clip of every controller finds the parts it moves, the colour schemes differ,
// and the animators really move the parts.
#include "support/EngineTest.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelInstance.h"

#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

namespace Tests {
namespace {

// Loads the art templates, instantiates them and steps frames, then looks up parts by their path
// under the object to see what was built, coloured or moved. Animation tests set a parameter on an
// Animator, step long enough for the clip to act, and compare a part's transform with a limit or
// with its pose at the start. Part paths and parameter names are written out here as strings, so
// renaming one in the art data breaks the matching test. Some tests also read the shared log, so a
// problem that is merely logged still fails them.
class ArtKitTest : public EngineTest {
protected:
  // Returns null when the template does not load, so callers assert on the result before using it.
  // The single frame lets models build before a test looks for their parts.
  Engine::GameObject* Spawn(const std::string& name) {
    Engine::GameObject* tpl = Engine::Resources::LoadTemplate("Art/Templates/" + name);
    if (!tpl) return nullptr;
    Engine::GameObject* go = Engine::Instantiate(tpl);
    StepFrames(1);
    return go;
  }
  // Null stands for either a missing part or a part without a MeshRenderer. The pointer refers to
  // the renderer's own drawn material, so it must not outlive the object.
  const Engine::Material* PartMaterial(Engine::GameObject* go, const std::string& path) {
    Engine::Transform* t = go->GetTransform()->Find(path);
    if (!t) return nullptr;
    auto* r = t->GetGameObject()->GetComponent<Engine::MeshRenderer>();
    return r ? &r->DrawnMaterial() : nullptr;
  }
};

TEST_F(ArtKitTest, EveryTemplateBuildsItsModel) {
  const std::vector<std::string> templates = Engine::Resources::ListFolder("Art/Templates", ".json");
  // Soldiers (8), the player and rig (2), arrows (4), props (14), scenery (11), effects (3).
  ASSERT_GE(templates.size(), 42u);
  for (const std::string& path : templates) {
    SCOPED_TRACE(path);
    Engine::GameObject* tpl = Engine::Resources::LoadTemplate(path);
    ASSERT_NE(tpl, nullptr);
    Engine::GameObject* go = Engine::Instantiate(tpl);
    // Parts that start switched off (broken pieces) build when they are first shown.
    for (Engine::ModelInstance* m : go->GetComponentsInChildren<Engine::ModelInstance>(true))
      m->GetGameObject()->SetActive(true);
    // The frame has to come after the activation above, or parts that were switched off would
    // still be unbuilt when checked.
    StepFrames(1);
    for (Engine::ModelInstance* m : go->GetComponentsInChildren<Engine::ModelInstance>(true)) {
      EXPECT_TRUE(m->IsBuilt()) << m->Model;
      EXPECT_FALSE(m->ShowsPlaceholder()) << m->Model;
    }
  }
  // Counted once after the loop, so these cover all templates together, and a failure here does
  // not name the template that caused it.
  EXPECT_EQ(Log.Count(Engine::LogLevel::Error), 0);
  EXPECT_EQ(Log.Count(Engine::LogLevel::Warning), 0);
}

TEST_F(ArtKitTest, EveryClipFindsThePartsItMoves) {
  // One colour per soldier kind; the other colour's clips are not looked at here.
  const char* rigs[] = {"Swordsman_Blue",    "Spearman_Red", "Archer_Blue", "Heavy_Red", "Player",
                        "PlayerFirstPerson", "Trap",         "SpawnDoor",   "Windmill"};
  for (const char* name : rigs) {
    SCOPED_TRACE(name);
    Engine::GameObject* go = Spawn(name);
    ASSERT_NE(go, nullptr);
    // Each animator is checked against its own subtree, since track paths are resolved from the
    // object that carries it and not from the root of the rig.
    for (Engine::Animator* animator : go->GetComponentsInChildren<Engine::Animator>()) {
      ASSERT_NE(animator->Controller(), nullptr);
      for (const Engine::AnimatorState& state : animator->Controller()->States) {
        // Only the windmill's existing controller has a state without a clip (standing still).
        if (!state.Clip) {
          // EXPECT does not end the test, so the continue is needed even after a failure here: the
          // loop below reads through Clip.
          EXPECT_STREQ(name, "Windmill") << state.Name;
          continue;
        }
        for (const Engine::AnimationTrack& track : state.Clip->Tracks)
          EXPECT_NE(animator->GetTransform()->Find(track.Path), nullptr) << state.Name << ": " << track.Path;
      }
    }
  }
}

TEST_F(ArtKitTest, ControllersAnswerTheParametersTheViewsSet) {
  Engine::GameObject* soldier = Spawn("Swordsman_Red");
  ASSERT_NE(soldier, nullptr);
  auto* a = soldier->GetComponent<Engine::Animator>();
  for (const char* p : {"Idle", "Walk", "Death", "Attack", "Run", "Fall", "Hit", "AttackType"})
    EXPECT_TRUE(a->HasParameter(p)) << p;
  Engine::GameObject* rig = Spawn("PlayerFirstPerson");
  ASSERT_NE(rig, nullptr);
  // The rig has two animators with separate parameters, one on the root and one on the bow. Both
  // must know isAimed, but the shot is "fire" on the first and "fireTrigger" on the second.
  auto* arms = rig->GetComponent<Engine::Animator>();
  EXPECT_TRUE(arms->HasParameter("isAimed"));
  EXPECT_TRUE(arms->HasParameter("fire"));
  auto* bow = rig->GetTransform()->Find("Bow")->GetGameObject()->GetComponent<Engine::Animator>();
  ASSERT_NE(bow, nullptr);
  EXPECT_TRUE(bow->HasParameter("isAimed"));
  EXPECT_TRUE(bow->HasParameter("fireTrigger"));
}

TEST_F(ArtKitTest, BlueAndRedSoldiersWearTheirSideColours) {
  for (const char* kind : {"Swordsman", "Spearman", "Archer", "Heavy"}) {
    SCOPED_TRACE(kind);
    Engine::GameObject* blue = Spawn(std::string(kind) + "_Blue");
    Engine::GameObject* red = Spawn(std::string(kind) + "_Red");
    ASSERT_NE(blue, nullptr);
    ASSERT_NE(red, nullptr);
    const Engine::Material* b = PartMaterial(blue, "Hips/Torso");
    const Engine::Material* r = PartMaterial(red, "Hips/Torso");
    ASSERT_NE(b, nullptr);
    ASSERT_NE(r, nullptr);
    // The margin asks for a clear tint and not just a slightly larger channel: with red at 0.3,
    // blue has to be above 0.5.
    EXPECT_GT(b->GetColor().b, b->GetColor().r + 0.2f);
    EXPECT_GT(r->GetColor().r, r->GetColor().b + 0.2f);
  }
}

TEST_F(ArtKitTest, ThePlayersClothIsTheSwappableCharacterMaterial) {
  Engine::GameObject* player = Spawn("Player");
  ASSERT_NE(player, nullptr);
  auto* torso =
      player->GetTransform()->Find("Hips/Torso")->GetGameObject()->GetComponent<Engine::MeshRenderer>();
  // Compares pointers, so the torso must hold the very material that Resources hands out. A copy
  // with the same colours would fail.
  EXPECT_EQ(torso->SharedMaterial(), Engine::Resources::Load<Engine::Material>("Materials/DefaultCharacter"));
  for (const char* look : {"Materials/Character1", "Materials/Character2"})
    EXPECT_NE(Engine::Resources::Load<Engine::Material>(look), nullptr) << look;
}

TEST_F(ArtKitTest, WalkingMovesTheLegsAndDeathLaysTheBodyDown) {
  Engine::GameObject* soldier = Spawn("Spearman_Blue");
  ASSERT_NE(soldier, nullptr);
  auto* animator = soldier->GetComponent<Engine::Animator>();
  Engine::Transform* leg = soldier->GetTransform()->Find("Hips/LegL");
  Engine::Transform* hips = soldier->GetTransform()->Find("Hips");
  ASSERT_NE(leg, nullptr);
  animator->SetBool("Walk", true);
  float widest = 0.0f;
  for (int i = 0; i < 60; ++i) {
    StepFrames(1);
    // The largest angle over 60 frames is kept because a swinging leg passes back through its rest
    // pose, where a single sample could read close to zero. The angle is the whole rotation away
    // from identity, whatever its axis.
    widest = std::max(widest, glm::degrees(glm::angle(leg->LocalRotation())));
  }
  EXPECT_GT(widest, 15.0f) << "a stride swings the leg";
  // Walk is cleared first so that the two states do not compete while the body falls.
  animator->SetBool("Walk", false);
  animator->SetBool("Death", true);
  StepFrames(120);
  EXPECT_LT(hips->LocalPosition().y, 0.4f) << "the fallen body lies near the ground";
}

TEST_F(ArtKitTest, DrawingTheBowPullsTheNockBack) {
  Engine::GameObject* rig = Spawn("PlayerFirstPerson");
  ASSERT_NE(rig, nullptr);
  Engine::GameObject* bow = rig->GetTransform()->Find("Bow")->GetGameObject();
  Engine::Transform* nock = bow->GetTransform()->Find("Nock");
  ASSERT_NE(nock, nullptr);
  // Every later check is relative to this pose, so it must be read before isAimed is set. Drawing
  // moves the nock towards negative z: from a rest of 0 it has to pass -0.3.
  const float rest = nock->LocalPosition().z;
  bow->GetComponent<Engine::Animator>()->SetBool("isAimed", true);
  StepFrames(90);
  EXPECT_LT(nock->LocalPosition().z, rest - 0.3f);
  // The shot snaps the string forward; while still aimed the bow then draws again.
  bow->GetComponent<Engine::Animator>()->SetTrigger("fireTrigger");
  // Kept short on purpose: isAimed is still set, so after many more frames the string would be
  // drawn again and the forward position missed.
  StepFrames(8);
  EXPECT_GT(nock->LocalPosition().z, rest - 0.1f) << "the string flies forward on the shot";
  StepFrames(90);
  EXPECT_LT(nock->LocalPosition().z, rest - 0.3f) << "and draws again for the next arrow";
  bow->GetComponent<Engine::Animator>()->SetBool("isAimed", false);
  StepFrames(60);
  EXPECT_NEAR(nock->LocalPosition().z, rest, 0.02f) << "at rest once no longer aimed";
}

} // namespace
} // namespace Tests

namespace Tests {
namespace {

// Breakable things are split into an intact and a broken object that a view can swap; the pieces
// are built when first shown, and levers (hinges, the bull's-eye) are objects of their own.
TEST_F(ArtKitTest, PropsExposeThePartsTheirViewsMove) {
  for (const char* name : {"Crate", "ExplosiveBarrel", "Gate", "Vase"}) {
    SCOPED_TRACE(name);
    Engine::GameObject* prop = Spawn(name);
    ASSERT_NE(prop, nullptr);
    Engine::GameObject* intact = prop->GetTransform()->Find("Intact")->GetGameObject();
    Engine::GameObject* broken = prop->GetTransform()->Find("Broken")->GetGameObject();
    EXPECT_TRUE(intact->ActiveSelf());
    EXPECT_FALSE(broken->ActiveSelf());
    EXPECT_GT(intact->GetComponentsInChildren<Engine::MeshRenderer>().size(), 0u);
    broken->SetActive(true);
    intact->SetActive(false);
    StepFrames(1);
    EXPECT_GE(broken->GetComponentsInChildren<Engine::MeshRenderer>().size(), 4u) << "the pieces";
    // The call without an argument skips inactive objects and the one with true includes them, so
    // equal counts mean that no piece stays hidden once Broken is shown.
    EXPECT_EQ(broken->GetComponentsInChildren<Engine::MeshRenderer>().size(),
              broken->GetComponentsInChildren<Engine::MeshRenderer>(true).size());
  }
  for (const auto& [name, path] :
       {std::pair{"PracticeDummy", "Hinge/HeadTarget"}, std::pair{"ArcheryTarget", "Face/Center"},
        std::pair{"SpawnDoor", "Hinge/Leaf"}, std::pair{"Windmill", "Rotor/Blade0"}}) {
    Engine::GameObject* prop = Spawn(name);
    ASSERT_NE(prop, nullptr) << name;
    EXPECT_NE(prop->GetTransform()->Find(path), nullptr) << name << ": " << path;
  }
}

// The trap goes off into "Reset" (which its view waits out) and re-arms; the door swings open.
TEST_F(ArtKitTest, TheTrapSnapsAndReArmsAndTheDoorSwings) {
  Engine::GameObject* trap = Spawn("Trap");
  ASSERT_NE(trap, nullptr);
  auto* a = trap->GetComponent<Engine::Animator>();
  ASSERT_NE(a, nullptr);
  Engine::Transform* jaw = trap->GetTransform()->Find("Jaws/JawLeft");
  ASSERT_NE(jaw, nullptr);
  // The armed pose, read before the trigger fires; both the shut and the open-again checks are
  // measured from it.
  const float open = jaw->LocalEulerAngles().z;
  a->SetTrigger("Open");
  // After these 12 frames the jaws must already be shut and the state must still be Reset, so a
  // slower snap or a shorter Reset would fail here.
  StepFrames(12);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Reset"));
  EXPECT_GT(std::abs(jaw->LocalEulerAngles().z - open), 60.0f) << "the jaws are shut";
  StepFrames(180);
  EXPECT_FALSE(a->GetCurrentAnimatorStateInfo().IsName("Reset"));
  EXPECT_NEAR(jaw->LocalEulerAngles().z, open, 1.0f) << "and open again";

  Engine::GameObject* door = Spawn("SpawnDoor");
  ASSERT_NE(door, nullptr);
  Engine::Transform* hinge = door->GetTransform()->Find("Hinge");
  door->GetComponent<Engine::Animator>()->SetBool("Open", true);
  StepFrames(90);
  const float heading = hinge->LocalEulerAngles().y;
  // A turn of -105 degrees reads back as 360 - 105 = 255, and the tolerance accepts 250 to 260.
  EXPECT_NEAR(heading, 255.0f, 5.0f) << "swung 105 degrees (read back in 0..360)";
}

// Headless, as tests and tools run it: the Gallery reads every model and clip without a GPU.
TEST_F(ArtKitTest, TheGalleryLoadsHeadlessWithEveryModelBuilt) {
  ASSERT_NE(LoadScene("Gallery"), nullptr);
  StepFrames(30);
  int instances = 0;
  for (Engine::ModelInstance* m : Engine::FindObjectsOfType<Engine::ModelInstance>()) {
    ++instances;
    EXPECT_FALSE(m->ShowsPlaceholder()) << m->Model;
  }
  EXPECT_GE(instances, 50);
  EXPECT_EQ(Log.Count(Engine::LogLevel::Error), 0);
  Engine::GameObject* walker = Engine::FindObjectByName("Spearman_Blue");
  ASSERT_NE(walker, nullptr);
  // Nothing in this test sets Walk, so the value has to come from the loaded scene itself.
  EXPECT_TRUE(walker->GetComponent<Engine::Animator>()->GetBool("Walk"));
}

} // namespace
} // namespace Tests
