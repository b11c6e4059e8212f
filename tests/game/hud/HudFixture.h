#pragma once
// Shared fixture of the in-level interface tests: a 1920x1080 screen, a main camera at the origin
// looking along +Z, and the level's HUD from its template, started.
#include "support/EngineTest.h"

#include "game/ui/hud/UIManager.h"

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/device/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace HudTest {

class HudFixture : public Tests::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    Engine::Screen::SetSize(1920, 1080);
    Engine::GameObject* cameraObject = Engine::GameObject::Create("Main Camera");
    cameraObject->Tag = "MainCamera";
    Camera = cameraObject->AddComponent<Engine::Camera>();
    Engine::GameObject* original = Engine::Resources::LoadTemplate("UI/LevelHud");
    ASSERT_NE(original, nullptr);
    Hud = Engine::Instantiate(original);
    StepFrames(2);
    Manager = UI::UIManager::Instance();
    ASSERT_NE(Manager, nullptr);
  }

  // A unit stand-in: an object the label follows.
  static Engine::GameObject* Unit(Engine::Vector3 position) {
    Engine::GameObject* unit = Engine::GameObject::Create("Unit");
    unit->GetTransform()->SetPosition(position);
    return unit;
  }

  Engine::Camera* Camera = nullptr;
  Engine::GameObject* Hud = nullptr;
  UI::UIManager* Manager = nullptr;
};

} // namespace HudTest
