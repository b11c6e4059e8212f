/*
 * Runs a shooting range without a player. RangeWalkers steers the soldiers' agents, RangeSupply
 * grants arrows over the message bus when authoring completes, and RangeStats turns bus events
 * into run counters. RangePlan is a state machine stepped by Update: it picks a point, computes
 * heading and pitch once, swipes until the camera matches, waits for the draw, presses and
 * releases the shoot button, then pauses and picks again. It acts mostly through injected finger
 * input and reads the result back from the camera and the aim controller. Stats and supply hold
 * their subscriptions until they are destroyed.
 */
#include "game/samples/RangeSandboxComponents.h"

#include "game/aiming/AimController.h"
#include "game/aiming/AimControllerView.h"
#include "game/aiming/AimSettings.h"
#include "game/aiming/Bow.h"
#include "game/aiming/CameraManager.h"
#include "game/aiming/SwipeController.h"
#include "game/combat/DestructibleModel.h"
#include "game/combat/PlayerModel.h"
#include "game/combat/events/CombatEvents.h"
#include "game/core/GameCore.h"
#include "game/core/MessageBus.h"
#include "game/views/HumanView.h"
#include "game/world/DestructibleElement.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/RunStats.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/device/Device.h"
#include "engine/input/InputFeed.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

QUIVER_TYPE(Sandbox::RangeWalkers, "Sandbox.RangeWalkers") { Sandbox::RangeWalkers::Reflect(type); }
QUIVER_TYPE(Sandbox::RangeStats, "Sandbox.RangeStats") { type.Base<Engine::Behaviour>(); }
QUIVER_TYPE(Sandbox::RangePlan, "Sandbox.RangePlan") { Sandbox::RangePlan::Reflect(type); }
QUIVER_TYPE(Sandbox::RangeSupply, "Sandbox.RangeSupply") {
  type.Base<Engine::Behaviour>();
  type.Field("Standard", &Sandbox::RangeSupply::Standard);
}

namespace Sandbox {

namespace {
// The finger the plan swipes and taps with, far from the ids real backends use.
constexpr int64_t PlanFinger = 9001;
// Within this many degrees the aim counts as on target.
constexpr float AimTolerance = 0.15f;
// The largest swipe per frame, in pixels.
constexpr float MaxSwipe = 40.0f;

// A view counts as dead when there is no game core or no destructible model resolves for it, as
// well as when its health is used up.
bool Alive(const Views::ViewBase* view) {
  Game::Core::GameCore* core = Game::Core::GameCore::Instance();
  auto model = core ? core->ResolveModel<Models::DestructibleModel>(view) : nullptr;
  return model && model->Health() > 0.0f;
}
} // namespace

// ---- RangeWalkers ----

void RangeWalkers::Reflect(Engine::TypeBuilder<RangeWalkers>& type) {
  type.Base<Engine::Behaviour>();
  type.Field("HalfWidth", &RangeWalkers::HalfWidth);
  type.Field("Speed", &RangeWalkers::Speed);
}

void RangeWalkers::Update() {
  // The soldiers are looked up now and then, not every frame: pooled ones come and go rarely.
  if (_refresh-- <= 0) {
    _soldiers.clear();
    for (Views::HumanView* soldier : Engine::FindObjectsOfType<Views::HumanView>())
      _soldiers.emplace_back(soldier);
    // The counter starts at 0, so the first update searches. Soldiers destroyed before the next
    // search are skipped by the null check below.
    _refresh = 60;
  }
  for (const Engine::Ref<Views::HumanView>& ref : _soldiers) {
    Views::HumanView* soldier = ref.Get();
    if (!soldier) continue;
    Engine::NavMeshAgent* agent = soldier->NavigationAgent();
    if (!agent || !agent->Enabled() || !agent->IsOnNavMesh()) continue;
    if (!Alive(soldier)) {
      agent->SetIsStopped(true);
      continue;
    }
    agent->Speed = Speed;
    // A new destination is given only when the path is gone or its end is within half a metre, so
    // a walker is not redirected in mid-range.
    if (agent->HasPath() && agent->RemainingDistance() > 0.5f) continue;
    const Engine::Vector3 at = soldier->GetTransform()->Position();
    // The side the soldier stands on decides the way: at x = 11.6 it is sent to -12, at 0 or below
    // to +12. Keeping y and z holds it to its own line.
    agent->SetDestination(Engine::Vector3(at.x > 0.0f ? -HalfWidth : HalfWidth, at.y, at.z));
  }
}

// ---- RangeStats ----

void RangeStats::Start() {
  // Written as zeros first, so a run without a single shot still has a value for each counter.
  for (const char* counter : {"shots", "hits", "headshots", "follow_camera", "score"})
    Engine::RunStats::Set(counter, 0);
  using Game::Core::MessageBus;
  MessageBus::OnEvent<Game::Core::ArrowHitEvent>()
      .Subscribe([](const Game::Core::ArrowHitEvent& e) {
        if (e.IsHit) Engine::RunStats::Add("hits");
        if (e.IsHeadshot) Engine::RunStats::Add("headshots");
      })
      .AddTo(_subscriptions);
  MessageBus::OnEvent<Game::Core::ArrowUsedEvent>()
      .Subscribe([](const Game::Core::ArrowUsedEvent&) { Engine::RunStats::Add("shots"); })
      .AddTo(_subscriptions);
  // The sum is kept unrounded and shared with the handler, which keeps it alive. Three scores of
  // 0.4 show as 0, 1 and 1, where rounding each one first would leave 0.
  auto score = std::make_shared<double>(0.0);
  MessageBus::OnEvent<Game::Core::AddScoreEvent>()
      .Subscribe([score](const Game::Core::AddScoreEvent& e) {
        Game::Core::GameCore* core = Game::Core::GameCore::Instance();
        auto player = core ? core->GetModel<Models::PlayerModel>() : nullptr;
        // Only points owned by the player's model count; without a core or player the event is
        // dropped.
        if (!player || e.Owner != player) return;
        *score += e.Score;
        Engine::RunStats::Set("score", static_cast<int64_t>(std::lround(*score)));
      })
      .AddTo(_subscriptions);
  if (auto* cameras = Engine::FindObjectOfType<Game::Aim::CameraManager>())
    cameras->FollowStarted.Subscribe([] { Engine::RunStats::Add("follow_camera"); }).AddTo(_subscriptions);
}

void RangeStats::OnDestroy() { _subscriptions.Dispose(); }

// ---- RangeSupply ----

void RangeSupply::Awake() {
  Game::Core::GameCore* core = Game::Core::GameCore::Instance();
  if (!core) return;
  // The handler reads Standard when the signal comes, not when this object wakes.
  core->AuthoringCompleted
      .Subscribe([this] {
        const auto grant = [](const char* name, int amount, int priority) {
          Game::Core::AddArrowEvent e;
          e.Name = name;
          e.Amount = amount;
          e.Priority = priority;
          Game::Core::MessageBus::Publish(e);
        };
        grant("FireArrow", 99999, 2);
        grant("HeavyArrow", 99999, 1);
        grant("StandartArrow", Standard, 0);
      })
      .AddTo(_subscriptions);
}

// The handler captures this component, so the subscription must not outlive it.
void RangeSupply::OnDestroy() { _subscriptions.Dispose(); }

// ---- RangePlan ----

void RangePlan::Reflect(Engine::TypeBuilder<RangePlan>& type) {
  type.Base<Engine::Behaviour>();
  type.Field("Targets", &RangePlan::Targets);
  type.Field("AimHeight", &RangePlan::AimHeight);
  type.Field("LaunchSpeed", &RangePlan::LaunchSpeed);
  type.Field("Drag", &RangePlan::Drag);
  type.Field("Pause", &RangePlan::Pause);
  type.Field("SwipeStart", &RangePlan::SwipeStart);
  type.Field("AlwaysRun", &RangePlan::AlwaysRun);
}

// Copies the settings by hand and leaves _run at its defaults, so a copy begins at Pick with no
// shots taken. A new setting must be added here too, or copies lose it.
RangePlan::RangePlan(const RangePlan& other)
    : Behaviour(other), Targets(other.Targets), AimHeight(other.AimHeight), LaunchSpeed(other.LaunchSpeed),
      Drag(other.Drag), Pause(other.Pause), SwipeStart(other.SwipeStart), AlwaysRun(other.AlwaysRun) {}

// Decided once; changing AlwaysRun later has no effect on a started plan.
void RangePlan::Start() { _run.Active = AlwaysRun || Engine::Device::IsHeadless(); }

// A brute-force search, run once per shot. For scale, a level shot over 20 m with the default
// speed and drag takes 26 steps and drops about 1.4 m, so the result for a target at equal height
// points slightly up.
float RangePlan::PitchFor(const Engine::Vector3& from, const Engine::Vector3& to) const {
  // Steps the arrow as the physics scene does (drag before gravity, 0.02 s steps) for elevations
  // from -20 to 30 degrees and keeps the one that passes closest to the target's height.
  const Engine::Vector3 flat(to.x - from.x, 0.0f, to.z - from.z);
  const float distance = glm::length(flat);
  const float height = to.y - from.y;
  const float dt = 0.02f;
  float best = 0.0f, bestError = 1e9f;
  for (float elevation = -20.0f; elevation <= 30.0f; elevation += 0.05f) {
    const float r = elevation * Engine::Mathf::Deg2Rad;
    Engine::Vector2 v(std::cos(r) * LaunchSpeed, std::sin(r) * LaunchSpeed); // along, up
    Engine::Vector2 p(0.0f);
    for (int i = 0; i < 400 && p.x < distance; ++i) {
      // The floor at zero stops a very large drag from reversing the arrow.
      v *= std::max(0.0f, 1.0f - Drag * dt);
      v.y -= 9.81f * dt;
      p += v * dt;
    }
    const float error = std::fabs(p.y - height);
    // Flights that use up their 400 steps (8 seconds) short of the target are not considered. If
    // none gets there, best stays 0 and the plan aims level.
    if (p.x >= distance && error < bestError) {
      bestError = error;
      best = elevation;
    }
  }
  return -best; // the camera's pitch is positive downwards
}

// Returns true when both angles are within tolerance and leaves dx and dy alone. Otherwise it
// returns false and, when a swipe can be worked out, writes the pixels to move next.
bool RangePlan::Aimed(float& dx, float& dy) {
  Engine::Camera* camera = Engine::Camera::Main();
  if (!camera) return false;
  const Engine::Vector3 euler = camera->GetTransform()->EulerAngles();
  const float dh = Engine::Mathf::DeltaAngle(euler.y, _run.Heading);
  const float dp = _run.Pitch - Game::Aim::AimController::Fix(euler.x);
  if (std::fabs(dh) < AimTolerance && std::fabs(dp) < AimTolerance) return true;
  // One pixel of swipe turns the view by frame time x 2 x sensitivity x rotate speed degrees.
  const auto* swipe = Engine::FindObjectOfType<Game::Aim::SwipeController>();
  const float perPixel = Engine::Time::DeltaTime() * Game::Aim::SwipeController::SwipeResponseSpeed *
                         Game::Aim::AimSettings::Sensitivity() * (swipe ? swipe->RotateSpeed : 1.0f);
  // A frame time or sensitivity of zero would divide by zero below; the caller's zero offsets then
  // stand and the finger stays put.
  if (perPixel <= 0.0f) return false;
  // An error of 10 degrees at 0.05 degrees per pixel asks for 200 pixels and is cut to 40, so
  // large turns take several moves, each measured afresh from the camera.
  dx = std::clamp(dh / perPixel, -MaxSwipe, MaxSwipe);
  dy = std::clamp(-dp / perPixel, -MaxSwipe, MaxSwipe); // a finger moving up looks up
  return false;
}

void RangePlan::Update() {
  if (!_run.Active) return;
  auto* cameras = Engine::FindObjectOfType<Game::Aim::CameraManager>();
  // The whole plan halts while the camera follows an arrow, and its timer with it, so Pause does
  // not run down during that time.
  if (cameras && cameras->IsFollowing()) return;
  auto* aim = Engine::FindObjectOfType<Game::Aim::AimController>();
  Engine::Camera* camera = Engine::Camera::Main();
  if (!aim || !camera) return;
  _run.Timer -= Engine::Time::DeltaTime();

  switch (_run.Step) {
  case Phase::Pick: {
    // Every third shot goes for a walking soldier's head while one lives; the rest for a target.
    Engine::Vector3 aimAt(0.0f);
    bool found = false;
    // True at 2, 5 and 8 shots taken, that is for the third, sixth and ninth shot. When no living
    // soldier's head is found, the shot falls through to the targets.
    if (_run.Shots % 3 == 2) {
      for (auto* head : Engine::FindObjectsOfType<ViewHelpers::FollowDestructibleElement>()) {
        auto* soldier = head->GetGameObject()->GetComponentInParent<Views::HumanView>();
        if (!soldier || !Alive(soldier)) continue;
        aimAt = head->GetTransform()->Position();
        if (Engine::NavMeshAgent* agent = soldier->NavigationAgent()) {
          // Lead the walker by the arrow's time of flight (and the time the aim takes).
          const float flight = glm::distance(aimAt, camera->GetTransform()->Position()) / LaunchSpeed;
          // The added second allows for aiming. At 20 m and 40 m/s the flight is 0.5 s, so a
          // soldier walking at 1.5 m/s is led by 2.25 m.
          aimAt += agent->Velocity() * (flight + 1.0f);
        }
        found = true;
        break;
      }
    }
    if (!found) {
      std::vector<Engine::Transform*> live;
      for (const auto& target : Targets)
        if (Engine::Transform* t = target.Get(); t && t->GetGameObject()->ActiveInHierarchy())
          live.push_back(t);
      // With no active target the step stays at Pick, and the search repeats on the next update.
      if (live.empty()) return;
      // This index is into the list of targets live at this moment, not into Targets.
      _run.Target = Engine::Random::Range(0, static_cast<int>(live.size()));
      aimAt = live[static_cast<size_t>(_run.Target)]->Position() + Engine::Vector3(0.0f, AimHeight, 0.0f);
    }
    const Engine::Vector3 from = camera->GetTransform()->Position();
    // With x as the first argument, heading 0 looks along +z and 90 along +x, to match the
    // camera's yaw in Aimed.
    _run.Heading = std::atan2(aimAt.x - from.x, aimAt.z - from.z) * Engine::Mathf::Rad2Deg;
    _run.Pitch = PitchFor(from, aimAt);
    _run.Finger = SwipeStart;
    Engine::InputFeed::FingerDown(PlanFinger, _run.Finger);
    _run.Step = Phase::Swipe;
    _run.Timer = 0.0f;
    break;
  }
  case Phase::Swipe: {
    // Each move sets the timer to one and a half frames. At a steady rate it is still above zero
    // on the next update and below it on the one after, so the finger moves every second frame and
    // Aimed never corrects twice for the same error.
    if (_run.Timer > 0.0f) break; // let the last move reach the camera first
    float dx = 0.0f, dy = 0.0f;
    if (Aimed(dx, dy)) {
      Engine::InputFeed::FingerUp(PlanFinger, _run.Finger);
      _run.Step = Phase::Draw;
      break;
    }
    _run.Finger += Engine::Vector2(dx, dy);
    Engine::InputFeed::FingerMoved(PlanFinger, _run.Finger);
    _run.Timer = Engine::Time::DeltaTime() * 1.5f;
    break;
  }
  case Phase::Draw:
    // Tapping waits for aiming to be on, the draw to be complete and the cooldown to have run out.
    if (aim->IsAiming && aim->AimProgress() >= 1.0f && aim->Cooldown <= 0.0f) _run.Step = Phase::Tap;
    break;
  case Phase::Tap: {
    auto* view = Engine::FindObjectOfType<Game::Aim::AimControllerView>();
    Engine::Button* button = view ? view->_shootButton.Get() : nullptr;
    auto* rect = button ? button->GetGameObject()->GetComponent<Engine::RectTransform>() : nullptr;
    if (!rect) {
      aim->OnShootButton(); // a level without the widget: shoot as the button would
      _run.Step = Phase::Wait;
    } else {
      Engine::InputFeed::FingerDown(PlanFinger, rect->ScreenRect().center());
      // The finger is lifted on a later update, so press and release reach the input as separate
      // frames.
      _run.Step = Phase::Release;
    }
    ++_run.Shots;
    // The pause counts from the press, so the release uses up part of it.
    _run.Timer = Pause;
    break;
  }
  case Phase::Release: {
    auto* view = Engine::FindObjectOfType<Game::Aim::AimControllerView>();
    Engine::Button* button = view ? view->_shootButton.Get() : nullptr;
    auto* rect = button ? button->GetGameObject()->GetComponent<Engine::RectTransform>() : nullptr;
    // The finger is lifted even if the button has gone in the meantime, so that it does not stay
    // down into the next swipe.
    Engine::InputFeed::FingerUp(PlanFinger, rect ? rect->ScreenRect().center() : Engine::Vector2(0.0f));
    _run.Step = Phase::Wait;
    break;
  }
  case Phase::Wait:
    if (_run.Timer <= 0.0f) _run.Step = Phase::Pick;
    break;
  case Phase::Lift:
    break;
  }
}

} // namespace Sandbox
