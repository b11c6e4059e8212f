/*
 * Hands one look controller at a time to the aim controller and deactivates the others. Start
 * selects swipe and subscribes to controller changes; Update then moves a non-mobile device to the
 * desktop controller until the first real finger brings back the touch choice. Both selection
 * paths update the aim controller, _active and the shown object together, so that the three agree.
 */
#include "game/aiming/ControllerManager.h"

#include "game/aiming/AimController.h"
#include "game/aiming/AimEvents.h"
#include "game/aiming/AimSettings.h"
#include "game/aiming/DesktopController.h"
#include "game/aiming/JoystickController.h"
#include "game/aiming/SwipeController.h"
#include "game/core/MessageBus.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"

QUIVER_TYPE(Game::Aim::ControllerManager, "Game.Aim.ControllerManager") {
  Game::Aim::ControllerManager::Reflect(type);
}

namespace Game::Aim {

using Utils::Data::ControllerType;

void ControllerManager::Reflect(Engine::TypeBuilder<ControllerManager>& type) {
  type.Base<Engine::Behaviour>();
  type.Field("_swipeController", &ControllerManager::_swipeController);
  type.Field("_joystickController", &ControllerManager::_joystickController);
  type.Field("_desktopController", &ControllerManager::_desktopController);
}

void ControllerManager::Start() {
  _aimController = Engine::FindObjectOfType<AimController>();
  SetControllerType(ControllerType::Swipe);
  Game::Core::MessageBus::OnEvent<ControllerChangedEvent>()
      .Subscribe([this](const ControllerChangedEvent& e) {
        const auto type = static_cast<ControllerType>(e.ControllerType);
        // Rejected before anything is stored, so _touchType only ever holds swipe or joystick.
        if (type != ControllerType::Swipe && type != ControllerType::Joystick) return;
        _touchType = type;
        _eventChoice = true;
        SetControllerType(type);
      })
      .AddTo(_subscriptions);
}

// The handler captures this, so its subscription must not outlive the component.
void ControllerManager::OnDestroy() { _subscriptions.Dispose(); }

void ControllerManager::Show(ControllerBase* shown) {
  ControllerBase* all[] = {_swipeController.Get(), _joystickController.Get(), _desktopController.Get()};
  // Switching the desktop controller off releases the cursor through its OnDisable. A null shown
  // hides all three.
  for (ControllerBase* controller : all)
    if (controller && controller != shown) controller->GetGameObject()->SetActive(false);
  if (shown) shown->GetGameObject()->SetActive(true);
}

void ControllerManager::SetControllerType(ControllerType type) {
  AimController* aim = _aimController.Get();
  if (!aim) return;
  ControllerBase* chosen = nullptr;
  if (type == ControllerType::Joystick)
    chosen = _joystickController.Get();
  else if (type == ControllerType::Swipe)
    chosen = _swipeController.Get();
  else
    return;
  aim->SetController(chosen);
  _active = chosen;
  Show(chosen);
}

void ControllerManager::SelectDesktop() {
  AimController* aim = _aimController.Get();
  DesktopController* desktop = _desktopController.Get();
  if (!aim || !desktop) return;
  aim->SetController(desktop);
  _active = desktop;
  Show(desktop);
}

ControllerType ControllerManager::TouchChoice() const {
  // A choice made by event outranks the saved setting; with neither, the initial swipe stands.
  if (_eventChoice) return _touchType;
  return AimSettings::ChosenController().value_or(_touchType);
}

bool ControllerManager::DesktopSteers() const {
  if (!_desktopController) return false;
  // Before a controller is active, the last line predicts what the first Update will select.
  if (_active) return _active.Get() == _desktopController.Get();
  return !_touchSeen && !Engine::Device::IsMobilePlatform();
}

void ControllerManager::Update() {
  if (!_aimController || !_desktopController) return;
  bool fingerNow = false;
  // Touches simulated by the mouse do not count, or a click would end desktop control.
  for (const Engine::Touch& touch : Engine::Input::Touches()) fingerNow = fingerNow || !touch.FromMouse;
  if (fingerNow && !_touchSeen) {
    _touchSeen = true;
    SetControllerType(TouchChoice());
    return;
  }
  // On a desktop, a ControllerChangedEvent therefore holds only until the next Update, but its
  // choice is kept for the first finger.
  if (!_touchSeen && !Engine::Device::IsMobilePlatform() && _active.Get() != _desktopController.Get())
    SelectDesktop();
}

} // namespace Game::Aim
