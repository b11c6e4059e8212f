#pragma once
// Owns the player's view direction and the bow's draw cycle: turns the active look controller's
// axes into camera rotation inside the level's limits, keeps the heading slider in step, draws the
// bow by itself whenever aiming is allowed, zooms with the draw, shoots through the shoot button
// at full draw, and interrupts the draw when the player is hurt or switches arrows.
#include "game/audio/AudioSourceHandle.h"
#include "game/views/IBow.h"
#include "game/views/PlayerView.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/rx/Disposable.h"
#include "engine/ui/UiEvent.h"

namespace Engine {
class Camera;
class GameObject;
template <class T> class TypeBuilder;
} // namespace Engine
namespace Views {
class PlayerView;
}
namespace ViewHelpers {
class Breathe;
}

namespace Game::Aim {

class AimControllerView;
class ControllerBase;

class AimController : public Views::IAimProgress {
public:
  AimController() = default;
  AimController(const AimController& other);

  // Designer values.
  float _verticalLimitUp = 30.0f;
  float _verticalLimitDown = 30.0f;
  float _horizontalLimitLeft = 60.0f;
  float _horizontalLimitRight = 60.0f;
  bool _useDodge = false;
  float ZoomTargetFov = 55.0f;
  // 0 or less keeps the camera's own field of view.
  float InitialFov = 60.0f;
  float _aimDuration = 0.75f;
  float _aimBackDuration = 0.25f;
  float _hurtRecoveryDuration = 0.5f;
  float _maxStrength = 5.0f;
  float _strengthGainSpeed = 1.0f;
  // The button that ducks; found in the level when not set. Optional.
  Engine::Ref<Engine::GameObject> _dodgeButton;

  // State read by the bow, the player view and the aim view.
  bool IsAiming = false;
  // How far the bow is drawn, 0 to 1.
  float AimProgress() const override { return _aimProgress; }
  void SetAimProgress(float progress) { _aimProgress = progress; }
  float Cooldown = 0.0f;
  float Strength = 5.0f;
  float MaxStrength() const { return _maxStrength; }
  bool IsAimingEnabled() const { return _isAimingEnabled; }
  bool IsLookEnabled() const { return _isLookEnabled; }
  // Raised for each shot; the bow launches its arrow from it.
  Engine::UiEvent<> OnShoot;

  void SetController(ControllerBase* controller);
  ControllerBase* CurrentController() const { return _currentController.Get(); }
  void SetRotationFromSlider(float f);
  // Turns the view back to where the level started it (a lesson that holds the view still shows
  // its targets ahead, not wherever the player last looked).
  void ResetView();
  void OnCancel(ControllerBase* controller);
  void Shoot();
  // Shoots when drawn in full and not cooling down; otherwise nothing.
  void OnShootButton();
  // Shows or hides the dodge button (the scenario's dodge step says when).
  void SetDodgeEnabled(bool enabled);
  bool DodgeEnabled() const;

  // The look rules, given the frame time: exposed so a test can feed exact steps.
  void LookVertical(float f, float dt);
  void LookHorizontal(float f, float dt);
  // One frame of the draw cycle.
  void Tick(float dt);

  const Engine::Quaternion& InitialRotation() const { return _initialRotation; }
  float ResolvedInitialFov() const { return _initialFov; }
  float HeadingOffset() const { return _offset; }
  Engine::Camera* CameraInUse() const { return _camera.Get(); }
  bool Attached() const { return _attached; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  static void Reflect(Engine::TypeBuilder<AimController>& type);
  // a - 360 above 180, else a.
  static float Fix(float a) { return a > 180.0f ? a - 360.0f : a; }

private:
  void OnAuthoringCompleted();
  float HeadingFromStart() const;
  void AttachPlayer();
  void SubscribeCombatEvents();
  void SubscribeArrowChanges();
  void GetReady();
  // The player view's pose (and with it the bow's); nothing without a player view.
  void ShowPlayer(Views::BowAnimState state);
  // The player's sway follows the stamina.
  void SetSway(float amount);
  static void PublishDodge();
  void StopSound(Audio::AudioHandle& handle);
  void FireWhenReady() { OnShootButton(); }
  void WireDesktop(ControllerBase* controller);

  float _aimProgress = 0.0f;
  Engine::Ref<ControllerBase> _currentController;
  Engine::Ref<Engine::Camera> _camera;
  Engine::Quaternion _initialRotation{1.0f, 0.0f, 0.0f, 0.0f};
  float _initialFov = 60.0f;
  float _offset = 0.0f;
  bool _isAimingEnabled = true;
  bool _isLookEnabled = true;
  bool _attached = false;
  bool _dodgeEnabled = false;
  Engine::Ref<Views::PlayerView> _playerView;
  Engine::Ref<ViewHelpers::Breathe> _breathe;
  Engine::Ref<AimControllerView> _aimControllerView;
  Audio::AudioHandle _drawHandle;
  Audio::AudioHandle _releaseHandle;
  Engine::Disposable _d;
  Engine::CompositeDisposable _subscriptions;
  Engine::CompositeDisposable _desktopWiring;
};

} // namespace Game::Aim
