/*
 * Runs the player's aiming as a per-frame cycle fed by controller callbacks and bus events. Awake
 * subscribes, OnAuthoringCompleted records the camera's starting rotation and field of view, and
 * Start lets the first draw begin. From then on Tick moves cooldown, draw progress, zoom and
 * stamina, while the look methods turn the camera relative to the recorded start. Shots pass
 * through OnShootButton, which checks the state Tick maintains; OnCancel suspends the draw and a
 * timer resumes it. The look methods do nothing until the camera is attached.
 */
#include "game/aiming/AimController.h"

#include "game/aiming/AimControllerView.h"
#include "game/aiming/AimEvents.h"
#include "game/aiming/ControllerBase.h"
#include "game/aiming/DesktopController.h"
#include "game/audio/AudioManager.h"
#include "game/combat/events/CombatEvents.h"
#include "game/core/GameCore.h"
#include "game/core/MessageBus.h"
#include "game/scenario/FlowEvents.h"
#include "game/views/PlayerView.h"
#include "game/world/Motions.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/rx/Scheduler.h"
#include "engine/ui/Button.h"

#include <algorithm>
#include <cmath>

QUIVER_TYPE(Game::Aim::AimController, "Game.Aim.AimController") { Game::Aim::AimController::Reflect(type); }

namespace Game::Aim {

// These are the same members the copy constructor carries over, so a new designer value has to be
// added in both places.
void AimController::Reflect(Engine::TypeBuilder<AimController>& type) {
  type.Base<Views::IAimProgress>();
  type.Field("_verticalLimitUp", &AimController::_verticalLimitUp);
  type.Field("_verticalLimitDown", &AimController::_verticalLimitDown);
  type.Field("_horizontalLimitLeft", &AimController::_horizontalLimitLeft);
  type.Field("_horizontalLimitRight", &AimController::_horizontalLimitRight);
  type.Field("_useDodge", &AimController::_useDodge);
  type.Field("ZoomTargetFov", &AimController::ZoomTargetFov);
  type.Field("InitialFov", &AimController::InitialFov);
  type.Field("_aimDuration", &AimController::_aimDuration);
  type.Field("_aimBackDuration", &AimController::_aimBackDuration);
  type.Field("_hurtRecoveryDuration", &AimController::_hurtRecoveryDuration);
  type.Field("_maxStrength", &AimController::_maxStrength);
  type.Field("_strengthGainSpeed", &AimController::_strengthGainSpeed);
  type.Field("_dodgeButton", &AimController::_dodgeButton);
}

// Copies designer values only. Subscriptions, the timer, sounds and scene references start fresh,
// because the callbacks behind them capture the source's this pointer; the copy makes its own in
// Awake and Start.
AimController::AimController(const AimController& other)
    : IAimProgress(other), _verticalLimitUp(other._verticalLimitUp),
      _verticalLimitDown(other._verticalLimitDown), _horizontalLimitLeft(other._horizontalLimitLeft),
      _horizontalLimitRight(other._horizontalLimitRight), _useDodge(other._useDodge),
      ZoomTargetFov(other.ZoomTargetFov), InitialFov(other.InitialFov), _aimDuration(other._aimDuration),
      _aimBackDuration(other._aimBackDuration), _hurtRecoveryDuration(other._hurtRecoveryDuration),
      _maxStrength(other._maxStrength), _strengthGainSpeed(other._strengthGainSpeed),
      _dodgeButton(other._dodgeButton) {}

void AimController::Awake() {
  if (Game::Core::GameCore* core = Game::Core::GameCore::Instance())
    core->AuthoringCompleted.Subscribe([this] { OnAuthoringCompleted(); }).AddTo(_subscriptions);
  // Set here because _maxStrength may have been given a value other than the default that Strength
  // is initialised with.
  Strength = _maxStrength;

  _aimControllerView = Engine::FindObjectOfType<AimControllerView>(true);
  if (AimControllerView* view = _aimControllerView.Get()) {
    view->Bind(this);
    view->OnSliderValueChanged.AddListener([this](float f) { SetRotationFromSlider(f); });
  } else {
    Engine::Log::Error(
        "AimController: no AimControllerView in the scene; aiming goes on without its widgets");
  }

  using Game::Core::MessageBus;
  MessageBus::OnEvent<ControllerStateChangedEvent>()
      .Subscribe([this](const ControllerStateChangedEvent& e) {
        // Tick returns early while aiming is disabled, so the draw and the shoot button have to be
        // zeroed here. Otherwise they would keep their last values, and a full draw would still be
        // there when aiming is enabled again. OnCancel accepts the null it gets when no controller
        // is set.
        _isAimingEnabled = e.State;
        if (AimControllerView* view = _aimControllerView.Get()) view->SetCrosshair(e.State);
        if (!e.State) {
          OnCancel(_currentController.Get());
          _aimProgress = 0.0f;
          if (AimControllerView* view = _aimControllerView.Get()) view->SetShootButton(0.0f);
        }
      })
      .AddTo(_subscriptions);
  MessageBus::OnEvent<LookStateChangedEvent>()
      .Subscribe([this](const LookStateChangedEvent& e) { _isLookEnabled = e.State; })
      .AddTo(_subscriptions);
  // The level's dodge step decides when ducking becomes possible, for the button and the keys.
  MessageBus::OnEvent<Game::Scenario::DodgeStateChangeEvent>()
      .Subscribe([this](const Game::Scenario::DodgeStateChangeEvent& e) { SetDodgeEnabled(e.State); })
      .AddTo(_subscriptions);
  SubscribeCombatEvents();
}

void AimController::Start() {
  // A level without a game core has no models to wait for: attach at once.
  if (!Game::Core::GameCore::Instance()) OnAuthoringCompleted();
  if (Engine::GameObject* button = _dodgeButton.Get()) {
    // The click publishes without asking DodgeEnabled, unlike the desktop key: the button's active
    // state is itself what DodgeEnabled reports.
    if (auto* clickable = button->GetComponent<Engine::Button>())
      clickable->OnClick.AddListener([] { PublishDodge(); });
    button->GetTransform()->SetAsFirstSibling();
    button->SetActive(_useDodge);
  }
  // Kept even when there is a button, as DodgeEnabled falls back to it once the button reference
  // is empty.
  _dodgeEnabled = _useDodge;
  // Subscribed here and not in Awake, so arrow changes published before Start do not interrupt the
  // first draw.
  SubscribeArrowChanges();
  GetReady();
}

// The timer and the subscriptions call back into this object, so they must be dropped before it
// goes away.
void AimController::OnDestroy() {
  _d.Dispose();
  _subscriptions.Dispose();
  _desktopWiring.Dispose();
  StopSound(_drawHandle);
  StopSound(_releaseHandle);
}

// The player is attached first, so a level without a main camera still gets its pose and sway.
// _attached is set only after the starting rotation is stored, since the look methods measure
// their limits from it.
void AimController::OnAuthoringCompleted() {
  AttachPlayer();
  Engine::Camera* camera = Engine::Camera::Main();
  _camera = camera;
  if (!camera) {
    Engine::Log::Error("AimController: no camera tagged \"MainCamera\"; the view cannot turn or zoom");
    return;
  }
  _initialRotation = camera->GetTransform()->Rotation();
  _initialFov = InitialFov > 0.0f ? InitialFov : camera->FieldOfView;
  camera->FieldOfView = _initialFov;
  const Engine::Vector3 start = Engine::Quat::EulerAngles(_initialRotation);
  _offset = start.y > 180.0f ? -180.0f : 0.0f;
  _attached = true;
  const float range = _horizontalLimitLeft + _horizontalLimitRight;
  // Places the slider at heading 0. Limits of 60 and 60 give 60 / 120 = 0.5; limits of 30 left and
  // 90 right give 0.25. The range check avoids a division by zero when both limits are 0.
  if (AimControllerView* view = _aimControllerView.Get(); view && range > 0.0f)
    view->SetSliderPosition(_horizontalLimitLeft / range);
}

void AimController::GetReady() {
  IsAiming = true;
  StopSound(_drawHandle);
  if (Audio::AudioManager* audio = Audio::AudioManager::Instance())
    _drawHandle = audio->Play2DAudio(Audio::ClipType::BowDraw, 1.0f, static_cast<double>(_aimDuration));
}

// Works on an empty handle as well, which Tick relies on when it calls this in every frame that is
// not drawing.
void AimController::StopSound(Audio::AudioHandle& handle) {
  if (handle) handle->Stop();
  handle.reset();
}

// A null controller leaves the current one wired and only renews the shoot button's listener.
void AimController::SetController(ControllerBase* controller) {
  if (controller) {
    // The old axes are emptied before the new listeners go on, so setting the same controller
    // again does not turn the camera twice per input.
    if (ControllerBase* current = _currentController.Get()) {
      current->HorizontalAxis.RemoveAllListeners();
      current->VerticalAxis.RemoveAllListeners();
      current->OnPointerStateChanged.RemoveAllListeners();
    }
    _desktopWiring.Clear();
    _currentController = controller;
    controller->VerticalAxis.AddListener([this](float f) {
      if (_isLookEnabled) LookVertical(f, Engine::Time::DeltaTime());
    });
    controller->HorizontalAxis.AddListener([this](float f) {
      if (_isLookEnabled) LookHorizontal(f, Engine::Time::DeltaTime());
    });
    WireDesktop(controller);
  }
  if (AimControllerView* view = _aimControllerView.Get()) {
    // Replaces whatever listened before, so repeated calls leave a single shot request per press.
    view->OnShootButton.RemoveAllListeners();
    view->OnShootButton.AddListener([this] { FireWhenReady(); });
  }
}

// Other controller types have no shoot or dodge keys to wire and are passed over. Removal goes by
// the stored listener tokens, so listeners added elsewhere to the same events stay in place.
void AimController::WireDesktop(ControllerBase* controller) {
  auto* desktop = dynamic_cast<DesktopController*>(controller);
  if (!desktop) return;
  const auto shoot = desktop->OnShoot.AddListener([this] { FireWhenReady(); });
  const auto dodge = desktop->OnDodge.AddListener([this] {
    if (DodgeEnabled()) PublishDodge();
  });
  // The cleanup can run after the controller has been destroyed; the reference then yields null
  // and there is nothing to remove.
  Engine::Ref<DesktopController> weak(desktop);
  _desktopWiring.Add(Engine::Disposable([weak, shoot, dodge] {
    if (DesktopController* d = weak.Get()) {
      d->OnShoot.RemoveListener(shoot);
      d->OnDodge.RemoveListener(dodge);
    }
  }));
}

void AimController::SetDodgeEnabled(bool enabled) {
  if (Engine::GameObject* button = _dodgeButton.Get()) button->SetActive(enabled);
  _dodgeEnabled = enabled;
}

// An existing button's own active flag decides, so hiding the button by other means disables the
// dodge key too.
bool AimController::DodgeEnabled() const {
  if (Engine::GameObject* button = _dodgeButton.Get()) return button->ActiveSelf();
  return _dodgeEnabled;
}

void AimController::OnShootButton() {
  // The exact comparison with 1 works because Tick clamps the progress, which therefore lands on
  // 1.0f itself.
  if (IsAiming && _aimProgress == 1.0f && Cooldown <= 0.0f) Shoot();
}

// Makes no check of its own; OnShootButton holds the conditions. Listeners of OnShoot run first
// and still see the full draw progress.
void AimController::Shoot() {
  OnShoot.Invoke();
  StopSound(_releaseHandle);
  StopSound(_drawHandle);
  if (Audio::AudioManager* audio = Audio::AudioManager::Instance())
    _releaseHandle = audio->Play2DAudio(Audio::ClipType::BowRelease, 1.0f);
  ShowPlayer(Views::BowAnimState::Fire);
  // Blocks a second shot in the same frame: _aimProgress stays at 1 until the next Tick lowers it.
  Cooldown = _aimDuration;
}

// Stops the draw and starts the recovery wait over. With 0.5 s of recovery, a hurt at 0 s and
// another at 0.3 s let aiming resume at 0.8 s, because the earlier timer is disposed first.
void AimController::OnCancel(ControllerBase* controller) {
  IsAiming = false;
  if (controller) controller->Clear();
  StopSound(_releaseHandle);
  StopSound(_drawHandle);
  _d.Dispose();
  _d = Engine::Scheduler::Main().Timer(_hurtRecoveryDuration, [this] {
    IsAiming = true;
    _d.Dispose();
  });
}

void AimController::Update() { Tick(Engine::Time::DeltaTime()); }

void AimController::Tick(float dt) {
  // Cooldown, progress, zoom and stamina all stand still while aiming is disabled.
  if (!_isAimingEnabled) {
    ShowPlayer(Views::BowAnimState::Idle);
    return;
  }
  // The clamp makes Cooldown end on exactly 0, which the equality tests below depend on.
  // _aimDuration is a divisor here and must be above 0.
  Cooldown = std::clamp(Cooldown - dt / _aimDuration, 0.0f, 1.0f);
  if (Cooldown == 0.0f && IsAiming) {
    // With the defaults the draw fills in 0.75 s and empties in 0.25 s. It empties during the
    // cooldown as well as after a cancel.
    _aimProgress = std::clamp(_aimProgress + dt / _aimDuration, 0.0f, 1.0f);
  } else {
    _aimProgress = std::max(_aimProgress - dt / _aimBackDuration, 0.0f);
    StopSound(_drawHandle);
  }
  if (AimControllerView* view = _aimControllerView.Get()) {
    view->SetCrosshair(IsAiming);
    view->SetShootButton(_aimProgress);
  }
  // The zoom follows the draw directly: from 60 to 55 degrees, half a draw gives 57.5.
  if (Engine::Camera* camera = _camera.Get())
    camera->FieldOfView = Engine::Mathf::Lerp(_initialFov, ZoomTargetFov, _aimProgress);
  ShowPlayer(IsAiming && Cooldown == 0.0f ? Views::BowAnimState::Aim : Views::BowAnimState::Idle);
  // Stamina drains only while the bow is held at full draw: 5 units last 5 s. At any lower
  // progress it returns at _strengthGainSpeed per second.
  if (_aimProgress >= 1.0f)
    Strength -= dt;
  else
    Strength += dt * _strengthGainSpeed;
  Strength = std::clamp(Strength, 0.0f, _maxStrength);
  // Passes the stamina left as a fraction, 1 when rested and 0 when spent; a maximum of 0 gives 0
  // instead of a division by zero.
  SetSway(_maxStrength > 0.0f ? Strength / _maxStrength : 0.0f);
}

// Positive input lowers the pitch angle, which looks up. The limit is tested on the pitch the step
// would lead to, and a step that would cross it is dropped whole, not shortened. A start of 350
// folds to -10, so limits of 30 allow -40 to 20.
void AimController::LookVertical(float f, float dt) {
  Engine::Camera* camera = _camera.Get();
  if (!camera || !_attached) return;
  Engine::Transform* t = camera->GetTransform();
  const float step = dt * f;
  const float pitch = Fix(t->EulerAngles().x) - step;
  // The start is folded into -180..180 like the current pitch, so a camera that starts looking
  // up (pitch 350) can still move.
  const float startPitch = Fix(Engine::Quat::EulerAngles(_initialRotation).x);
  const bool outside = pitch > startPitch + _verticalLimitDown || pitch < startPitch - _verticalLimitUp;
  const float turn = outside ? 0.0f : -step;
  t->Rotate(Engine::Vec3::Right(), turn, Engine::Space::Self);
  // Takes out the roll, so the horizon stays level as yaw and pitch turns about the camera's own
  // axes add up.
  t->Rotate(Engine::Vec3::Forward(), -t->EulerAngles().z, Engine::Space::Self);
}

void AimController::ResetView() {
  Engine::Camera* camera = _camera.Get();
  if (!camera || !_attached) return;
  camera->GetTransform()->SetRotation(_initialRotation);
}

// Negative is left of the start, positive right: a start at 170 and a camera at 190 give 20.
float AimController::HeadingFromStart() const {
  const Engine::Camera* camera = _camera.Get();
  if (!camera) return 0.0f;
  // Measured as the shortest turn from the start, so the limits hold wherever the start lies
  // (also when they reach across the 180/-180 seam that folding the raw angles would cut).
  return Engine::Mathf::DeltaAngle(Engine::Quat::EulerAngles(_initialRotation).y,
                                   camera->GetTransform()->EulerAngles().y);
}

void AimController::LookHorizontal(float f, float dt) {
  Engine::Camera* camera = _camera.Get();
  if (!camera || !_attached) return;
  Engine::Transform* t = camera->GetTransform();
  float step = dt * f;
  const float heading = HeadingFromStart() + step;
  // As with the pitch, a step past a limit is dropped whole.
  if (heading > _horizontalLimitRight || heading < -_horizontalLimitLeft) step = 0.0f;
  t->Rotate(Engine::Vec3::Up(), step, Engine::Space::Self);
  const float range = _horizontalLimitLeft + _horizontalLimitRight;
  // The slider runs from 0 at the left limit to 1 at the right. With limits of 60, a heading of 30
  // gives 90 / 120 = 0.75. The heading is measured again because the camera has just turned.
  if (AimControllerView* view = _aimControllerView.Get(); view && range > 0.0f)
    view->SetSliderPosition(std::fabs(HeadingFromStart() + _horizontalLimitLeft) / range);
}

// The reverse of the slider position LookHorizontal sets: 0.75 with limits of 60 turns 90 degrees
// from the left limit, ending 30 right of the start.
void AimController::SetRotationFromSlider(float f) {
  Engine::Camera* camera = _camera.Get();
  if (!camera || !_attached) return;
  Engine::Transform* t = camera->GetTransform();
  // Read before the rotation is overwritten, since its pitch and roll are put back at the end.
  const Engine::Vector3 now = t->EulerAngles();
  const Engine::Vector3 start = Engine::Quat::EulerAngles(_initialRotation);
  // Level first, then the remembered pitch and roll: starting from the start's own pitch would
  // apply a pitched start twice.
  t->SetEulerAngles(Engine::Vector3(0.0f, Fix(start.y) - _horizontalLimitLeft, 0.0f));
  t->Rotate(Engine::Vec3::Up(), (_horizontalLimitLeft + _horizontalLimitRight) * f, Engine::Space::Self);
  t->Rotate(Engine::Vector3(now.x, 0.0f, now.z), Engine::Space::Self);
}

} // namespace Game::Aim

// ---- the player's side: the view, its sway, and the combat events ----
namespace Game::Aim {

void AimController::SubscribeCombatEvents() {
  using Game::Core::MessageBus;
  MessageBus::OnEvent<Game::Core::HurtEvent>()
      .Subscribe([this](const Game::Core::HurtEvent&) {
        // Without a controller a hurt does not interrupt the draw.
        if (ControllerBase* controller = _currentController.Get()) OnCancel(controller);
      })
      .AddTo(_subscriptions);
}

void AimController::SubscribeArrowChanges() {
  Game::Core::MessageBus::OnEvent<Game::Core::ArrowChangedEvent>()
      .Subscribe([this](const Game::Core::ArrowChangedEvent&) {
        if (ControllerBase* controller = _currentController.Get()) OnCancel(controller);
      })
      .AddTo(_subscriptions);
}

void AimController::AttachPlayer() {
  _playerView = Engine::FindObjectOfType<Views::PlayerView>();
  Views::PlayerView* player = _playerView.Get();
  if (!player) {
    Engine::Log::Error("AimController: no PlayerView in the scene; the draw runs without a body to show it");
    return;
  }
  // The sway is the aim controller's to drive: it follows the stamina, not its own clock.
  _breathe = player->GetGameObject()->GetComponentInChildren<ViewHelpers::Breathe>(true);
  // Its own clock has to be off, or it would compete with the amount Tick sets each frame.
  if (ViewHelpers::Breathe* breathe = _breathe.Get()) breathe->IsActive = false;
}

void AimController::ShowPlayer(Views::BowAnimState state) {
  // The cast carries the number across, so the values of BowAnimState must match their
  // counterparts in PlayerAnimState.
  if (Views::PlayerView* player = _playerView.Get())
    player->SetAnimState(static_cast<Views::PlayerAnimState>(state));
}

void AimController::SetSway(float amount) {
  if (ViewHelpers::Breathe* breathe = _breathe.Get()) breathe->SetAmount(amount);
}

void AimController::PublishDodge() { Game::Core::MessageBus::Publish(Game::Core::DodgeEvent()); }

} // namespace Game::Aim
