/*
 * Builds a small aiming level in code and gives the tests short ways to run it. Build creates the
 * camera, the widgets with their view, the aim controller and a hand-driven look controller, wires
 * them together, and then runs one frame so that they start. The pointers at the end are null
 * until Build fills them, so a test has to call it first. Wait then moves time on, and Heading and
 * Pitch read the camera back as signed angles.
 */
#pragma once
// A level with a main camera, the aiming widgets, an aim controller and a look controller the
// test drives by hand, built in code without a game core (the aim controller then attaches at
// its start).
#include "game/aiming/AimController.h"
#include "game/aiming/AimControllerView.h"
#include "game/aiming/ControllerBase.h"
#include "game/services/DataManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventRelay.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

#include "support/EngineTest.h"

#include <filesystem>

namespace Tests {

// A look controller whose axes the test sends itself.
class HandController : public Game::Aim::ControllerBase {
public:
  // Counts the calls to Clear, so that a test can see the aim controller resetting its look
  // controller when a draw is cancelled.
  int Clears = 0;
  void Clear() override { ++Clears; }
};

class AimFixture : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Settings the level reads come from a scratch folder, never the player's own.
    Utils::Data::DataManager::SetPersistentDataPath(std::filesystem::path(::testing::TempDir()) /
                                                    "quiver-aiming");
  }
  // The base teardown runs while the scratch folder is still set, and only then is the path
  // changed.
  void TearDown() override {
    EngineTest::TearDown();
    Utils::Data::DataManager::SetPersistentDataPath("");
  }

  // Angles are in degrees. The four limits are distances from the camera's starting direction, so
  // all are given as positive numbers.
  struct Options {
    Engine::Vector3 CameraEuler{0.0f};
    float CameraFov = 60.0f;
    float InitialFov = 60.0f;
    float Left = 60.0f, Right = 60.0f, Up = 30.0f, Down = 30.0f;
  };

  // Call once per test. The wiring must be finished before the frame at the end, because that is
  // when the components start and read it.
  void Build(const Options& o) {
    Engine::GameObject* cameraObject = Engine::GameObject::Create("Camera");
    cameraObject->Tag = "MainCamera";
    // Set before the controller starts, since the starting angles decide its heading offset and
    // its limits.
    cameraObject->GetTransform()->SetEulerAngles(o.CameraEuler);
    Camera = cameraObject->AddComponent<Engine::Camera>();
    Camera->FieldOfView = o.CameraFov;

    Engine::GameObject* viewObject = Engine::GameObject::Create("Aim View");
    View = viewObject->AddComponent<Game::Aim::AimControllerView>();
    Crosshair = Widget("Crosshair", viewObject)->AddComponent<Engine::Image>();
    // The starting size; with the target size below, it gives the range from 20 to 40 that the
    // crosshair grows through.
    Crosshair->GetGameObject()->GetComponent<Engine::RectTransform>()->SetSizeDelta(
        Engine::Vector2(20.0f, 20.0f));
    View->_crosshairImage = Crosshair;
    View->_crosshairTargetSize = Engine::Vector2(40.0f, 40.0f);
    Placeholder = Widget("Placeholder", viewObject)->AddComponent<Engine::Image>();
    View->_crosshairPlaceholderImage = Placeholder;
    HitMarker = Widget("Hit", viewObject);
    HitMarker->SetActive(false);
    View->_crosshairHitParent = HitMarker;
    // Image, button and relay share one object, so the fill, the click list and the touch-down all
    // belong to the same widget.
    Engine::GameObject* shoot = Widget("Shoot", viewObject);
    ShootFill = shoot->AddComponent<Engine::Image>();
    ShootButton = shoot->AddComponent<Engine::Button>();
    Relay = shoot->AddComponent<Engine::PointerEventRelay>();
    View->_shootButton = ShootButton;
    View->_shootButtonImage = ShootFill;
    Slider = Widget("Slider", viewObject)->AddComponent<Engine::Slider>();
    View->_positionSlider = Slider;
    Stamina = Widget("Stamina", viewObject)->AddComponent<Engine::Image>();
    View->_staminaBar = Stamina;

    Engine::GameObject* aimObject = Engine::GameObject::Create("Aim");
    Aim = aimObject->AddComponent<Game::Aim::AimController>();
    // Plain field writes after AddComponent work here because the controller has not started yet.
    Aim->InitialFov = o.InitialFov;
    Aim->_horizontalLimitLeft = o.Left;
    Aim->_horizontalLimitRight = o.Right;
    Aim->_verticalLimitUp = o.Up;
    Aim->_verticalLimitDown = o.Down;

    Controller = Engine::GameObject::Create("Hand")->AddComponent<HandController>();
    Aim->SetController(Controller);
    // A frame of no length lets everything start without any draw, so a test begins at progress
    // zero.
    StepFrames(1, 0.0); // starts: attach and get ready
  }

  static Engine::GameObject* Widget(const char* name, Engine::GameObject* parent) {
    Engine::GameObject* go = Engine::GameObject::Create(name);
    go->AddComponent<Engine::RectTransform>();
    go->GetTransform()->SetParent(parent->GetTransform(), false);
    return go;
  }

  // Frames of 0.05 s until `seconds` have passed.
  static void Wait(float seconds) { StepFrames(static_cast<int>(seconds / 0.05f + 0.5f), 0.05); }

  Engine::Vector3 CameraEuler() const { return Camera->GetTransform()->EulerAngles(); }
  // The camera gives angles from 0 to 360; Fix makes them signed, so 345 reads as -15 and can be
  // compared with the limits.
  float Heading() const { return Game::Aim::AimController::Fix(CameraEuler().y); }
  float Pitch() const { return Game::Aim::AimController::Fix(CameraEuler().x); }

  // Plain pointers to objects made in Build; the fixture deletes none of them itself.
  Engine::Camera* Camera = nullptr;
  Game::Aim::AimControllerView* View = nullptr;
  Game::Aim::AimController* Aim = nullptr;
  HandController* Controller = nullptr;
  Engine::Image* Crosshair = nullptr;
  Engine::Image* Placeholder = nullptr;
  Engine::GameObject* HitMarker = nullptr;
  Engine::Image* ShootFill = nullptr;
  Engine::Button* ShootButton = nullptr;
  Engine::PointerEventRelay* Relay = nullptr;
  Engine::Slider* Slider = nullptr;
  Engine::Image* Stamina = nullptr;
};

} // namespace Tests
