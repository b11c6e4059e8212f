#pragma once
// Picks the active look controller and hands it to the aim controller: the swipe controller when
// a level starts, the joystick or swipe as ControllerChangedEvent says, and the desktop controller
// while the device has a mouse and no finger has touched the screen; a finger switches back to
// the touch controller chosen in the settings.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "game/services/ControllerType.h"

namespace Engine {
template <class T> class TypeBuilder;
}

namespace Game::Aim {

class AimController;
class ControllerBase;
class DesktopController;
class JoystickController;
class SwipeController;

class ControllerManager : public Engine::Behaviour {
public:
  Engine::Ref<SwipeController> _swipeController;
  Engine::Ref<JoystickController> _joystickController;
  // Optional: without one the level plays by touch only.
  Engine::Ref<DesktopController> _desktopController;

  // Swipe (0) or joystick (1); any other value, or no aim controller, changes nothing.
  void SetControllerType(Utils::Data::ControllerType type);
  // Hands the desktop controller over and hides the touch controllers.
  void SelectDesktop();

  // The controller the aim controller drives from now; none before Start.
  ControllerBase* Active() const { return _active.Get(); }
  // True when the mouse and keys steer, or will from the first frame on (a desktop before any
  // finger touched the screen): texts then speak of clicks and keys instead of taps and swipes.
  bool DesktopSteers() const;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  static void Reflect(Engine::TypeBuilder<ControllerManager>& type);

private:
  Utils::Data::ControllerType TouchChoice() const;
  void Show(ControllerBase* shown);

  Engine::Ref<AimController> _aimController;
  Engine::Ref<ControllerBase> _active;
  bool _touchSeen = false;
  bool _eventChoice = false;
  Utils::Data::ControllerType _touchType = Utils::Data::ControllerType::Swipe;
  Engine::CompositeDisposable _subscriptions;
};

} // namespace Game::Aim
