#pragma once
// Builds small widget trees in code: a 1920x1080 screen, a canvas whose units are pixels, and
// widgets placed by anchors, pivot, position and size.
#include "support/EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/device/Screen.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <string>

namespace Tests {

class UiTest : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    Engine::Screen::SetSize(1920, 1080);
  }

  // A root canvas (1 unit = 1 pixel unless a scaler is added) and an event system.
  static Engine::GameObject* MakeCanvas(const std::string& name = "Canvas", int order = 0) {
    auto* go = Engine::GameObject::Create(name);
    go->AddComponent<Engine::RectTransform>();
    go->AddComponent<Engine::Canvas>()->SortingOrder = order;
    if (!Engine::EventSystem::Current())
      Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
    return go;
  }

  // A widget under `parent`, anchored at a point, with its pivot at the centre unless given.
  static Engine::RectTransform* MakeRect(const std::string& name, Engine::GameObject* parent,
                                         Engine::Vector2 anchor, Engine::Vector2 position,
                                         Engine::Vector2 size, Engine::Vector2 pivot = {0.5f, 0.5f}) {
    auto* go = Engine::GameObject::Create(name);
    go->GetTransform()->SetParent(parent->GetTransform(), false);
    auto* r = go->AddComponent<Engine::RectTransform>();
    r->SetAnchors(anchor, anchor);
    r->SetPivot(pivot);
    r->SetAnchoredPosition(position);
    r->SetSizeDelta(size);
    return r;
  }

  // An image widget centred at `centre` (canvas pixels from the lower-left) with the given size.
  static Engine::Image* MakeImage(const std::string& name, Engine::GameObject* parent, Engine::Vector2 centre,
                                  Engine::Vector2 size) {
    auto* r = MakeRect(name, parent, {0, 0}, centre, size);
    return r->GetGameObject()->AddComponent<Engine::Image>();
  }

  static Engine::UiDrawList Draw() {
    Engine::UiDrawList list;
    Engine::UiOverlay::Build(list, Engine::Screen::Width(), Engine::Screen::Height());
    return list;
  }

  // Bounding box of the vertices in [first, first + count).
  static Engine::Rect Bounds(const Engine::UiDrawList& list, size_t first, size_t count) {
    Engine::Vector2 lo(1e9f), hi(-1e9f);
    for (size_t i = first; i < first + count && i < list.Vertices.size(); ++i) {
      lo = glm::min(lo, list.Vertices[i].Position);
      hi = glm::max(hi, list.Vertices[i].Position);
    }
    return Engine::Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
  }

  static void Tap(Engine::Vector2 at, int pointer = 0) {
    Engine::EventSystem::ProcessPointer(pointer, at, Engine::PointerPhase::Down);
    Engine::EventSystem::ProcessPointer(pointer, at, Engine::PointerPhase::Up);
  }
};

} // namespace Tests
