#include "game/aiming/DesktopController.h"

#include "game/aiming/AimSettings.h"
#include "game/combat/ArrowSwitcherView.h"
#include "game/core/MessageBus.h"
#include "game/core/PauseGameEvent.h"
#include "game/ui/PanelBase.h"
#include "game/ui/PanelManager.h"

#include "engine/assets/Reflect.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

QUIVER_TYPE(Game::Aim::DesktopController, "Game.Aim.DesktopController") {
  Game::Aim::DesktopController::Reflect(type);
}

namespace Game::Aim {

using Engine::Input;
using Engine::KeyCode;

void DesktopController::Reflect(Engine::TypeBuilder<DesktopController>& type) {
  type.Base<Engine::Behaviour>();
  type.Field("RotateSpeed", &DesktopController::RotateSpeed);
  type.Field("DegreesPerPixel", &DesktopController::DegreesPerPixel);
}

DesktopController::DesktopController(const DesktopController& other)
    : ControllerBase(other), DegreesPerPixel(other.DegreesPerPixel) {}

bool DesktopController::CursorLocked() const { return Input::CursorLocked(); }
void DesktopController::SetCursorLocked(bool locked) { Input::SetCursorLocked(locked); }

void DesktopController::StepArrow(int direction) {
  auto* switcher = Engine::FindObjectOfType<Views::ArrowSwitcherView>();
  if (!switcher || switcher->SlotCount() == 0) return;
  // The switcher only steps forward (within its lock); backwards is all the way round less one.
  const int clicks = direction > 0 ? 1 : switcher->SlotCount() - 1;
  for (int i = 0; i < clicks; ++i) switcher->Switch();
}

void DesktopController::SelectArrow(int slot) {
  auto* switcher = Engine::FindObjectOfType<Views::ArrowSwitcherView>();
  if (!switcher || slot >= switcher->SlotCount()) return;
  // A slot the lock keeps out of reach is never met: stop after one round.
  for (int i = 0; i < switcher->SlotCount() && switcher->Current() != slot; ++i) switcher->Switch();
}

void DesktopController::Start() {
  OnArrowStep.AddListener([this](int direction) { StepArrow(direction); });
  OnArrowSlot.AddListener([this](int slot) { SelectArrow(slot); });
  Game::Core::MessageBus::OnEvent<Game::Core::PauseGameEvent>()
      .Subscribe([this](const Game::Core::PauseGameEvent& e) {
        _paused = e.Pause;
        // A panel that opens needs the pointer.
        if (e.Pause) SetCursorLocked(false);
      })
      .AddTo(_subscriptions);
}

// The level has the focus when the controller takes over.
void DesktopController::OnEnable() { SetCursorLocked(true); }
void DesktopController::OnDisable() { SetCursorLocked(false); }
void DesktopController::OnDestroy() { _subscriptions.Dispose(); }

void DesktopController::Update() {
  if (_paused) {
    if (Input::GetKeyDown(KeyCode::Escape)) ClosePausePanel();
    return;
  }
  if (Input::GetKeyDown(KeyCode::Escape)) {
    SetCursorLocked(false);
    OnEscape.Invoke();
    OpenPausePanel();
    return;
  }
  if (!CursorLocked()) {
    // A click in the level (not on a widget) takes the pointer back; that click does not shoot.
    if (Input::GetMouseButtonDown(0) && !Engine::EventSystem::IsPointerOverGameObject(0))
      SetCursorLocked(true);
    if (Input::GetKeyDown(KeyCode::Space)) OnShoot.Invoke();
    HandleKeys();
    return;
  }
  // The aim controller multiplies axis values by the frame time; dividing here makes the turn
  // follow the distance the mouse moved, whatever the frame rate.
  const float dt = Engine::Time::DeltaTime();
  const Engine::Vector2 delta = Input::MouseDelta();
  if (dt > 0.0f && (delta.x != 0.0f || delta.y != 0.0f)) {
    const float degrees = DegreesPerPixel * AimSettings::Sensitivity() / dt;
    SendAxes(delta.x * degrees, delta.y * degrees);
  }
  if (Input::GetMouseButtonDown(0) || Input::GetKeyDown(KeyCode::Space)) OnShoot.Invoke();
  HandleKeys();
}

void DesktopController::OpenPausePanel() {
  // A sample range without panels only lets the pointer go.
  UI::PanelManager* panels = UI::PanelManager::Find();
  if (panels && panels->GetPanel(UI::PanelType::InGameMenu)) panels->ShowPanel(UI::PanelType::InGameMenu);
}

void DesktopController::ClosePausePanel() {
  // Only the pause panel: the settings and the end-game panel are left by their own buttons.
  UI::PanelManager* panels = UI::PanelManager::Find();
  UI::PanelBase* pause = panels ? panels->GetPanel(UI::PanelType::InGameMenu) : nullptr;
  if (!pause || !pause->IsShown()) return;
  panels->HideAll();
  SetCursorLocked(true);
}

void DesktopController::HandleKeys() {
  const float wheel = Input::MouseScrollDelta().y;
  if (wheel > 0.0f || Input::GetKeyDown(KeyCode::E)) OnArrowStep.Invoke(1);
  if (wheel < 0.0f || Input::GetKeyDown(KeyCode::Q)) OnArrowStep.Invoke(-1);
  const KeyCode slots[] = {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3};
  for (int i = 0; i < 3; ++i)
    if (Input::GetKeyDown(slots[i])) OnArrowSlot.Invoke(i);
  if (Input::GetKeyDown(KeyCode::C) || Input::GetKeyDown(KeyCode::LeftControl) ||
      Input::GetKeyDown(KeyCode::RightControl))
    OnDodge.Invoke();
}

} // namespace Game::Aim
