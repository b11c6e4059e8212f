/*
 * Serves as the one access point to a level's interface root and ties it to aiming, scenario
 * events and combat views. Awake claims the shared cached reference, hands over the dodge button,
 * subscribes to dodge changes and installs the container hooks. Start repeats the handover and
 * makes the first safe-area fit, which Update renews on a change. The hooks and Instance go
 * through the same cached reference, so they follow whichever root is current.
 */
#include "game/ui/hud/UIManager.h"

#include "game/aiming/AimController.h"
#include "game/aiming/CameraManager.h"
#include "game/core/MessageBus.h"
#include "game/scenario/FlowEvents.h"
#include "game/views/HudHooks.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/device/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace UI {

namespace {
// A function-local static is built on first use, so Instance can be called before any root has run
// Awake.
Engine::Ref<UIManager>& Cached() {
  static Engine::Ref<UIManager> cached;
  return cached;
}

// Takes a pointer to a member so that one function serves both containers. The manager is looked
// up on each call, so the hooks hold no root of their own and give null when there is no root or
// its field is empty.
Engine::Transform* ContainerOf(Engine::Ref<Engine::RectTransform> UIManager::*field) {
  UIManager* manager = UIManager::Instance();
  if (!manager) return nullptr;
  Engine::RectTransform* rect = (manager->*field).Get();
  return rect ? rect->GetTransform() : nullptr;
}
} // namespace

UIManager::UIManager(const UIManager& other)
    : Behaviour(other), LabelParent(other.LabelParent), IndicatorParent(other.IndicatorParent),
      DodgeButton(other.DodgeButton), SafeAreaParent(other.SafeAreaParent), TopFill(other.TopFill),
      BottomFill(other.BottomFill) {}

// A root that is being destroyed counts as missing and triggers a new search. While none is found
// the cache stays empty, so each call searches again.
UIManager* UIManager::Instance() {
  Engine::Ref<UIManager>& cached = Cached();
  if (cached && !cached->IsBeingDestroyed()) return cached.Get();
  cached = Engine::FindObjectOfType<UIManager>();
  return cached.Get();
}

// Resolved lazily and then kept, which is why the member is mutable. Without a canvas above it the
// root's own rectangle stands in, and without any rectangle the result is null.
Engine::RectTransform* UIManager::CanvasRect() const {
  if (!_canvasRect) {
    if (auto* rect = GetComponent<Engine::RectTransform>()) {
      Engine::Canvas* canvas = rect->RootCanvas();
      _canvasRect = canvas ? canvas->GetRectTransform() : rect;
    }
  }
  return _canvasRect.Get();
}

// Falls back to the screen size in pixels, which makes both ratios in WorldToCanvasSpace equal to
// 1.
Engine::Vector2 UIManager::CanvasSize() const {
  Engine::RectTransform* rect = CanvasRect();
  return rect ? rect->Size()
              : Engine::Vector2(static_cast<float>(Engine::Screen::Width()),
                                static_cast<float>(Engine::Screen::Height()));
}

Engine::Vector2 UIManager::WorldToCanvasSpace(const Engine::Vector3& pos) const {
  Engine::Camera* camera = Game::Aim::CameraManager::ViewCamera();
  if (!camera) return {0.0f, 0.0f};
  const Engine::Vector3 screen = camera->WorldToScreenPoint(pos);
  const Engine::Vector2 canvas = CanvasSize();
  const float width = static_cast<float>(Engine::Screen::Width());
  const float height = static_cast<float>(Engine::Screen::Height());
  // Guards the divisions below. On a screen 1920 wide with a canvas 960 wide, a screen x of 480
  // becomes 480 * 960 / 1920 = 240.
  if (width <= 0.0f || height <= 0.0f) return {0.0f, 0.0f};
  return {screen.x * canvas.x / width, screen.y * canvas.y / height};
}

// Remembers the fitted area so that Update can tell when it changes. With anchors min.y = 0.05 and
// max.y = 0.95, the bottom fill covers 0 to 0.05 of the height and the top fill 0.95 to 1. Both
// fills span the full width, while the container also follows min.x and max.x.
void UIManager::ApplySafeArea() {
  _appliedSafeArea = Engine::Screen::SafeArea();
  Engine::Vector2 min, max;
  Engine::RectTransformUtility::SafeAreaAnchors(min, max);
  auto fit = [](Engine::RectTransform* rect, Engine::Vector2 a, Engine::Vector2 b) {
    if (!rect) return;
    rect->SetAnchors(a, b);
    // Zero offsets make the rectangle match its anchors exactly, whatever margins it had before.
    rect->SetOffsetMin({0.0f, 0.0f});
    rect->SetOffsetMax({0.0f, 0.0f});
  };
  fit(SafeAreaParent.Get(), min, max);
  fit(TopFill.Get(), {0.0f, max.y}, {1.0f, 1.0f});
  fit(BottomFill.Get(), {0.0f, 0.0f}, {1.0f, min.y});
}

// Can be called again without harm: controllers served earlier now have a button and are skipped,
// and _dodgeTaker keeps its value.
void UIManager::HandOffDodgeButton() {
  Engine::Button* button = DodgeButton.Get();
  if (!button) return;
  for (Game::Aim::AimController* aim : Engine::FindObjectsOfType<Game::Aim::AimController>(true)) {
    if (aim->_dodgeButton) continue; // a level that gave its controller a button of its own keeps it
    aim->_dodgeButton = button->GetGameObject();
    _dodgeTaker = aim;
  }
}

void UIManager::Awake() {
  Cached() = this;
  // The aim controller takes the dodge button when it starts: before that, whichever of the two
  // comes first in the scene, it is handed over here (now, or at this root's first frame).
  HandOffDodgeButton();
  Engine::Ref<UIManager> self(this);
  _dodgeState = Game::Core::MessageBus::OnEvent<Game::Scenario::DodgeStateChangeEvent>().Subscribe(
      [self](const Game::Scenario::DodgeStateChangeEvent& e) {
        if (!self) return;
        // A controller that took the button is told of the change and decides about the button
        // itself. The button is switched directly only when there is no such controller.
        if (Game::Aim::AimController* aim = self->_dodgeTaker.Get())
          aim->SetDodgeEnabled(e.State);
        else if (Engine::Button* button = self->DodgeButton.Get())
          button->GetGameObject()->SetActive(e.State);
      });
  // The combat views place their labels and indicators wherever the level's interface says.
  Views::HudHooks::SetLabelParent([] { return ContainerOf(&UIManager::LabelParent); });
  Views::HudHooks::SetIndicatorParent([] { return ContainerOf(&UIManager::IndicatorParent); });
}

void UIManager::Start() {
  HandOffDodgeButton();
  // Inside another interface (the level's panels) this root is a nested canvas: it must not keep
  // the screen scale it was given while it stood alone, or it would be scaled twice.
  if (auto* canvas = GetComponent<Engine::Canvas>(); canvas && !canvas->IsRootCanvas())
    GetTransform()->SetLocalScale(Engine::Vector3(1.0f));
  // Called only to fill the cached canvas rectangle before the first position is asked for.
  CanvasRect();
  ApplySafeArea();
}

void UIManager::Update() {
  if (Engine::Screen::SafeArea() != _appliedSafeArea) ApplySafeArea();
}

void UIManager::OnDestroy() {
  _dodgeState.Dispose();
  // Clears the cache only if it still points here, as another root may have claimed it in its own
  // Awake.
  if (Cached().Get() == this) Cached() = nullptr;
}

} // namespace UI

QUIVER_TYPE(UI::UIManager, "UI.UIManager") {
  using M = UI::UIManager;
  type.Base<Engine::Behaviour>();
  type.Field("LabelParent", &M::LabelParent);
  type.Field("IndicatorParent", &M::IndicatorParent);
  type.Field("DodgeButton", &M::DodgeButton);
  type.Field("SafeAreaParent", &M::SafeAreaParent);
  type.Field("TopFill", &M::TopFill);
  type.Field("BottomFill", &M::BottomFill);
}
