/*
 * Moves the view between the player's camera and a flying arrow's, with time scale, HUD and
 * overlay switched alongside. A follow takes two calls in order: SetArrow stores the arrow,
 * subscribes to its collisions and starts the timeout, then SetArrowCameraState(true) switches the
 * view. The strike swaps the timeout for a shorter hit timer. Timeout, hit timer and Skip all end
 * in SetArrowCameraState(false), which drops the pending timers and the contact subscription, so
 * whichever comes first ends the follow.
 */
#include "game/aiming/CameraManager.h"

#include "game/core/GameCore.h"
#include "game/views/ArrowView.h"
#include "game/views/PlayerView.h"
#include "game/world/AnimatedArrow.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/rx/Scheduler.h"
#include "engine/ui/Button.h"

#include "engine/core/Instantiate.h"
#include "engine/ui/Button.h"
#include "game/scenario/Scenario.h"
#include "game/scenario/views/ScenarioObjectiveView.h"
#include "game/ui/PauseButton.h"
#include "game/ui/hud/ArrowSwitcherButton.h"
#include "game/ui/hud/TopBar.h"
#include "game/ui/hud/TutorialInfoPanel.h"
#include "game/ui/hud/UIManager.h"

QUIVER_TYPE(Game::Aim::CameraManager, "Game.Aim.CameraManager") { Game::Aim::CameraManager::Reflect(type); }

namespace Game::Aim {

void CameraManager::Reflect(Engine::TypeBuilder<CameraManager>& type) {
  type.Base<Engine::Behaviour>();
  type.Field("_UIParent", &CameraManager::_UIParent);
  type.Field("_hitShowDuration", &CameraManager::_hitShowDuration);
  type.Field("_timeoutDuration", &CameraManager::_timeoutDuration);
  type.Field("_slowedTimeScale", &CameraManager::_slowedTimeScale);
  type.Field("_skipButton", &CameraManager::_skipButton);
  type.Field("_hitCanvas", &CameraManager::_hitCanvas);
}

// Copies only the designer fields. The followed arrow, the timers, the subscriptions and the
// hidden HUD list belong to one instance and start empty in the copy.
CameraManager::CameraManager(const CameraManager& other)
    : Singleton<CameraManager>(other), _UIParent(other._UIParent), _hitShowDuration(other._hitShowDuration),
      _timeoutDuration(other._timeoutDuration), _slowedTimeScale(other._slowedTimeScale),
      _skipButton(other._skipButton), _hitCanvas(other._hitCanvas) {}

Engine::Camera* CameraManager::MainCamera() const {
  if (Engine::Camera* camera = _mainCamera.Get()) return camera;
  return Engine::Camera::Main();
}

Engine::Camera* CameraManager::ViewCamera() {
  if (CameraManager* manager = _current.Get(); manager && !manager->IsBeingDestroyed())
    return manager->MainCamera();
  return Engine::Camera::Main();
}

void CameraManager::SetHudShown(bool shown) {
  if (shown) {
    // A level won during the follow keeps its top bar hidden for good.
    auto* scenario = Engine::FindObjectOfType<Game::Scenario::Scenario>();
    // Any state other than InProgress counts here, not a win alone.
    const bool won = scenario && scenario->ScenarioState != Game::Scenario::ScenarioState::InProgress;
    for (const auto& ref : _hiddenHud)
      if (Engine::GameObject* go = ref.Get())
        if (!(won && go->GetComponent<UI::TopBar>())) go->SetActive(true);
    _hiddenHud.clear();
    return;
  }
  std::vector<Engine::GameObject*> hud;
  for (auto* c : Engine::FindObjectsOfType<UI::TopBar>()) hud.push_back(c->GetGameObject());
  for (auto* c : Engine::FindObjectsOfType<UI::ArrowSwitcherButton>()) hud.push_back(c->GetGameObject());
  for (auto* c : Engine::FindObjectsOfType<UI::PauseButton>()) hud.push_back(c->GetGameObject());
  for (auto* c : Engine::FindObjectsOfType<UI::TutorialInfoPanel>()) hud.push_back(c->GetGameObject());
  for (auto* c : Engine::FindObjectsOfType<Game::Scenario::ScenarioObjectiveView>())
    hud.push_back(c->GetGameObject());
  if (UI::UIManager* ui = UI::UIManager::Instance())
    if (Engine::Button* dodge = ui->DodgeButton.Get()) hud.push_back(dodge->GetGameObject());
  // Only objects that were switched on are recorded, so a widget already off before the follow
  // stays off after it. An object listed twice is recorded once, since it is inactive by its
  // second turn.
  for (Engine::GameObject* go : hud)
    if (go && go->ActiveSelf()) {
      go->SetActive(false);
      _hiddenHud.emplace_back(go);
    }
}

void CameraManager::Awake() {
  _current = this;
  if (Game::Core::GameCore* core = Game::Core::GameCore::Instance())
    core->AuthoringCompleted
        .Subscribe([this] { _playerView = Engine::FindObjectOfType<Views::PlayerView>(); })
        .AddTo(_subscriptions);
}

void CameraManager::Start() {
  // Covers the case where the authoring signal has not supplied the player view by now.
  if (!_playerView) _playerView = Engine::FindObjectOfType<Views::PlayerView>();
  if (Engine::Button* skip = _skipButton.Get()) skip->OnClick.AddListener([this] { Skip(); });
  if (Engine::GameObject* overlay = _hitCanvas.Get()) overlay->SetActive(false);
}

void CameraManager::Skip() {
  _hitDisposable.Dispose();
  _timeoutDisposable.Dispose();
  SetArrowCameraState(false);
}

void CameraManager::SetArrow(Views::ArrowView* view) {
  DetachArrow();
  _arrowView = view;
  if (view)
    _contactSubscription =
        view->CollisionEnter.Subscribe([this](const Engine::Collision&) { OnArrowContact(); });
  if (Engine::GameObject* overlay = _hitCanvas.Get()) overlay->SetActive(true);
  _timeoutDisposable.Dispose();
  // Counted in real time because the follow slows the game: with the defaults, 4 real seconds at
  // scale 0.2 show 0.8 seconds of flight.
  _timeoutDisposable = Engine::Scheduler::Main().Timer(
      _timeoutDuration,
      [this] {
        DetachArrow();
        SetArrowCameraState(false);
      },
      Engine::TimeKind::Real);
}

void CameraManager::DetachArrow() { _contactSubscription.Dispose(); }

void CameraManager::OnArrowContact() {
  // The timeout must go first, or a late strike would be cut short: a hit at 3.9 of 4 seconds
  // would be shown for 0.1 seconds instead of 1.5.
  _timeoutDisposable.Dispose();
  _hitDisposable.Dispose();
  // Only the first strike counts; later bounces of the same arrow leave the timer alone.
  DetachArrow();
  // This runs through the hit stop too: of the default 1.5 seconds, 0.08 are frozen and about 1.42
  // play in slow motion.
  _hitDisposable = Engine::Scheduler::Main().Timer(
      _hitShowDuration, [this] { SetArrowCameraState(false); }, Engine::TimeKind::Real);
  if (Views::ArrowView* arrow = _arrowView.Get()) {
    if (auto* spin = arrow->GetGameObject()->GetComponentInChildren<ViewHelpers::AnimatedArrow>(true))
      spin->SetState(false);
    // A killing head shot holds the frame for a moment before the shot plays on.
    if (arrow->KillingHeadShot && _following) {
      _hitStopDisposable.Dispose();
      // At scale 0 game time stands still, so only a real-time timer can end the freeze.
      Engine::Time::SetTimeScale(0.0f);
      _hitStopDisposable = Engine::Scheduler::Main().Timer(
          HitStopSeconds,
          [this] {
            // Disposing the handle is what turns IsHitStopping false.
            _hitStopDisposable.Dispose();
            // Slow motion resumes only if the follow still runs and the scale is still 0; a scale
            // set by other code meanwhile is kept.
            if (_following && Engine::Time::TimeScale() == 0.0f) Engine::Time::SetTimeScale(_slowedTimeScale);
          },
          Engine::TimeKind::Real);
    }
  }
}

void CameraManager::SetArrowCameraState(bool state) {
  Views::ArrowView* arrow = _arrowView.Get();
  Views::PlayerView* player = _playerView.Get();
  if (state && !arrow) {
    Engine::Log::Error(
        "CameraManager: the follow camera was asked for without an arrow; staying with the player");
    state = false;
  }
  // May end up null, when the arrow or player view or its camera is absent; MainCamera then falls
  // back to the engine's main camera.
  _mainCamera =
      state ? (arrow ? arrow->ArrowCamera.Get() : nullptr) : (player ? player->PlayerCamera() : nullptr);
  if (arrow) arrow->SetCamera(state);
  if (player) player->SetCamera(!state);
  if (Engine::GameObject* ui = _UIParent.Get()) ui->SetActive(!state);
  // Compares with the previous state, so _following may change only after this line; repeated
  // calls with the same state leave the HUD list alone.
  if (state != _following) SetHudShown(!state);
  if (Engine::GameObject* overlay = _hitCanvas.Get()) overlay->SetActive(state);
  if (state) {
    if (!_following) {
      Engine::Log::Info("Camera: following an arrow from frame {}", Engine::Time::FrameCount());
      // Listeners run before _following is set and time is slowed, so IsFollowing still returns
      // false to them.
      FollowStarted.OnNext();
    }
    _following = true;
    Engine::Time::SetTimeScale(_slowedTimeScale);
    return;
  }
  _hitDisposable.Dispose();
  _timeoutDisposable.Dispose();
  _hitStopDisposable.Dispose();
  DetachArrow();
  _following = false;
  Engine::Time::SetTimeScale(1.0f);
}

void CameraManager::OnDestroy() {
  // Another manager may have taken _current in its own Awake; that one must stay registered.
  if (_current.Get() == this) _current = nullptr;
  // The timer and contact callbacks capture this, so none may outlive the manager.
  _hitStopDisposable.Dispose();
  _hitDisposable.Dispose();
  _timeoutDisposable.Dispose();
  DetachArrow();
  _subscriptions.Dispose();
  // Leaving the level in the middle of a follow must not leave the game slowed.
  if (_following) Engine::Time::SetTimeScale(1.0f);
  _following = false;
}

} // namespace Game::Aim
