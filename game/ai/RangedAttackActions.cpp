/*
 * Drives a bow shot as a cycle of HitCounter against AttackInterval. GetState becomes willing
 * shortly before the interval is over, Run halts and turns the unit and starts the wind-up timer,
 * and the timer's FinishWindUp resets the counter, draws the next interval and calls the virtual
 * LaunchArrow. The derived kinds replace the target choice and the interval range, and the burst
 * kind also limits when GetState is willing. Their shots still go through CalculateVelocity and
 * CreateAndLaunchProjectile.
 */
#include "game/ai/RangedAttackActions.h"

#include "game/ai/BallisticVelocity.h"
#include "game/ai/IntervalWaveEvents.h"
#include "game/ai/UnitQueries.h"
#include "game/combat/HumanModel.h"
#include "game/combat/PlayerModel.h"
#include "game/combat/TargetModels.h"
#include "game/combat/items/Arrow.h"
#include "game/core/MessageBus.h"
#include "game/core/pooling/PoolManager.h"
#include "game/views/ArrowView.h"
#include "game/views/DestructibleView.h"
#include "game/views/HumanView.h"
#include "game/views/TargetViews.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RunStats.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rx/Scheduler.h"

#include <glm/geometric.hpp>

#include <climits>

namespace Game::AI {

namespace {

// Bow soldiers never run out: their quiver is as deep as the counter goes.
std::shared_ptr<Items::Arrow> EndlessArrows(const char* name) {
  return std::make_shared<Items::Arrow>(name, INT_MAX, -1);
}

constexpr float BodyAimHeight = 1.0f; // soldiers stand on their feet: aim at the body
constexpr float FallbackLaunchHeight = 1.5f;

} // namespace

// ---- RangedAttackAction ----------------------------------------------------------------------

RangedAttackAction::RangedAttackAction(Models::ModelBase* model, NoFirstDraw) : AttackAction(model) {
  HitDistance = 100.0f;
  Arrow = EndlessArrows("StandartArrow");
}

RangedAttackAction::RangedAttackAction(Models::ModelBase* model) : RangedAttackAction(model, NoFirstDraw{}) {
  // The first wait is 1 or 2, as the upper bound is exclusive; the longer draw of
  // GetAttackInterval applies once a wind-up has finished.
  AttackInterval = static_cast<float>(Engine::Random::Range(1, 3));
}

// The timer's callback holds a bare this, so a wind-up still pending must not outlive the action.
RangedAttackAction::~RangedAttackAction() { _timer.Dispose(); }

float RangedAttackAction::GetAttackInterval() { return static_cast<float>(Engine::Random::Range(5, 10)); }

bool RangedAttackAction::GetState() {
  const bool locked = AttackAction::GetState();
  // With an interval of 6 the warning shows above 4, the action can be selected above 5 and Run
  // starts the wind-up above 6. The icon follows the counter alone, whether or not a target is
  // locked.
  if (Model->Side.Value() == Models::Side::Red) SetIndicator(HitCounter > AttackInterval - 2.0f);
  return locked && HitCounter > AttackInterval - 1.0f;
}

void RangedAttackAction::Run() {
  if (Engine::NavMeshAgent* agent = NavAgent()) {
    agent->SetIsStopped(true);
    agent->SetVelocity(Engine::Vector3(0.0f));
  }
  if (LockedModel) {
    Engine::Vector3 direction = UnitQueries::Position(LockedModel) - UnitQueries::Position(Model);
    // Height is removed so that the unit turns level instead of tilting towards a higher or lower
    // target.
    direction.y = 0.0f;
    Face(direction);
  }
  if (HitCounter > AttackInterval) {
    // Run can come here again during the wind-up; without this return each call would replace the
    // timer and keep putting the shot off.
    if (_isAttacking) return;
    _isAttacking = true;
    if (Human()) Human()->SetAnimState(Views::AnimStates::Attack);
    _timer.Dispose();
    _timer = Engine::Scheduler::Main().Timer(WindUpSeconds, [this] { FinishWindUp(); });
  } else if (!_isAttacking) {
    if (Human()) Human()->SetAnimState(Views::AnimStates::Idle);
  }
}

void RangedAttackAction::FinishWindUp() {
  HitCounter = 0.0f;
  _isAttacking = false;
  AttackInterval = GetAttackInterval();
  const auto* human = Human();
  // The agent may have been switched off since Run started the timer. The arrow is then dropped,
  // but the counter and interval are already renewed, so the cycle starts over.
  if (human && human->Agent() && human->Agent()->IsActive()) LaunchArrow();
  if (Model->Side.Value() == Models::Side::Red) SetIndicator(false);
  _timer.Dispose();
}

void RangedAttackAction::LaunchArrow() {
  if (!LockedModel) return;
  const Engine::Vector3 start = LaunchPoint();
  Engine::Vector3 aim = UnitQueries::Position(LockedModel);
  if (!LockedModel->AsPlayer()) aim.y += BodyAimHeight;
  // The error moves the aim point before the arc is solved, by at most MissOffset in any
  // direction: 0.75 by default, 0.1 for the burst kind.
  aim += Engine::Random::InsideUnitSphere() * MissOffset;
  CreateAndLaunchProjectile(start, CalculateVelocity(aim, start, Force), Arrow);
  if (Model->Side.Value() == Models::Side::Red) Engine::RunStats::Add("enemy_arrows");
}

Engine::Vector3 RangedAttackAction::LaunchPoint() const {
  if (const auto* view = Human() ? Human()->HumanView() : nullptr)
    if (Engine::Transform* point = view->RangedAttackPos.Get()) return point->Position();
  return UnitQueries::Position(Model) + Engine::Vector3(0.0f, FallbackLaunchHeight, 0.0f);
}

void RangedAttackAction::SetIndicator(bool warning) const {
  auto* view = dynamic_cast<Views::DestructibleView*>(Model->View());
  if (view)
    view->SetIndicatorIcon(warning ? Views::IndicatorIcon::RangerWarning : Views::IndicatorIcon::Direction);
}

Engine::Vector3 RangedAttackAction::CalculateVelocity(const Engine::Vector3& target,
                                                      const Engine::Vector3& startPos, float force) {
  // For a gravity of 10 downward, speed 30 and a level target 40 away, the flight takes about 1.37
  // s and the velocity is about 29.2 forward and 6.8 up, which together make 30 again.
  const BallisticSolution solution = SolveLowArc(target, startPos, force, Engine::Physics::Gravity());
  if (!solution.Reachable) {
    Engine::Log::Warning("Force too small!");
    return Engine::Vector3(0.0f);
  }
  return solution.Velocity;
}

void RangedAttackAction::CreateAndLaunchProjectile(const Engine::Vector3& startPos,
                                                   const Engine::Vector3& velocity,
                                                   const std::shared_ptr<Items::Arrow>& arrow) {
  auto* pool = Game::Pooling::PoolManager::Instance();
  std::shared_ptr<Models::ModelBase> model =
      pool ? pool->GetModel(Game::Pooling::PoolableType::StandartArrow, Models::Side::Neutral) : nullptr;
  // With no pool, no model or no view the shot is dropped silently.
  if (!model || !model->View()) return;
  Views::ViewBase* view = model->View();
  if (auto* arrowView = dynamic_cast<Views::ArrowView*>(view)) arrowView->Arrow = arrow;
  const float speed = glm::length(velocity);
  // The zero vector that CalculateVelocity returns for an unreachable target has no direction, and
  // dividing by its length would give NaN.
  const Engine::Quaternion rotation =
      speed > 0.0f ? Engine::Quat::LookRotation(velocity / speed) : Engine::Quat::Identity();
  view->GetTransform()->SetPositionAndRotation(startPos, rotation);
  if (auto* body = view->GetGameObject()->GetComponent<Engine::Rigidbody>()) {
    // The impulse is scaled by the body's mass so that the arrow leaves at exactly the solved
    // velocity whatever mass its template gives it.
    body->Drag = 0.0f;
    body->AddForce(velocity * body->Mass, Engine::ForceMode::Impulse);
  }
}

// ---- RangedIntervalAttackAction --------------------------------------------------------------

RangedIntervalAttackAction::RangedIntervalAttackAction(Models::ModelBase* model)
    : RangedAttackAction(model, NoFirstDraw{}) {
  MissOffset = 0.1f;
  // The base was built with NoFirstDraw because its constructor cannot reach this class's
  // override; the draw is made here instead.
  AttackInterval = RangedIntervalAttackAction::GetAttackInterval();
  // Bursts begin only through this event, since _isOnAttack starts false. A resume during a burst
  // sets the time back to zero and so extends it. The handler captures this, hence the disposal in
  // the destructor.
  _resume = Game::Core::MessageBus::OnEvent<IntervalWaveResumeEvent>().Subscribe(
      [this](const IntervalWaveResumeEvent&) {
        _attackCounter = 0.0f;
        _isOnAttack = true;
      });
}

RangedIntervalAttackAction::~RangedIntervalAttackAction() { _resume.Dispose(); }

float RangedIntervalAttackAction::GetAttackInterval() { return Engine::Random::Range(1.5f, 3.0f); }

bool RangedIntervalAttackAction::GetState() {
  // Time advances only through these calls, so the burst length relies on GetState being called
  // once per step.
  _attackCounter += UnitQueries::StepTime();
  if (_attackCounter > _attackDuration && _isOnAttack) {
    // Cleared before publishing, so the event goes out once per burst, and a resume sent in reply
    // while publishing would not be overwritten.
    _isOnAttack = false;
    Game::Core::MessageBus::Publish(IntervalWaveStateEvent(false));
  }
  if (_attackCounter < _attackDuration && _isOnAttack) return RangedAttackAction::GetState();
  return false;
}

void RangedIntervalAttackAction::LaunchArrow() {
  Game::Core::GameCore* core = Game::Core::GameCore::Instance();
  // The player replaces whichever enemy the base had locked, just before the shot. Without a core
  // or a player the lock becomes null and the base fires nothing.
  LockedModel = core ? core->GetModel<Models::PlayerModel>().get() : nullptr;
  RangedAttackAction::LaunchArrow();
}

// ---- TrainingRangedAttackAction --------------------------------------------------------------

TrainingRangedAttackAction::TrainingRangedAttackAction(Models::ModelBase* model)
    : RangedAttackAction(model, NoFirstDraw{}) {
  MissOffset = 0.5f;
  Arrow = EndlessArrows("TrainingArrow");
  AttackInterval = TrainingRangedAttackAction::GetAttackInterval();
}

float TrainingRangedAttackAction::GetAttackInterval() { return Engine::Random::Range(2.5f, 5.0f); }

void TrainingRangedAttackAction::LaunchArrow() {
  if (Model->Side.Value() != Models::Side::Blue) {
    RangedAttackAction::LaunchArrow();
    return;
  }
  // The list is rebuilt for each shot because dummies may fall or leave in between; keeping it as
  // a member only reuses its storage.
  _standing.clear();
  for (const auto& entry : UnitQueries::Registry()) {
    auto* dummy = dynamic_cast<Models::DummyTargetModel*>(entry.get());
    if (dummy && !dummy->IsDown) _standing.push_back(dummy);
  }
  if (_standing.empty()) return;
  // The upper bound is exclusive, so three standing dummies give 0, 1 or 2; the empty list has
  // already returned above.
  const int pick = Engine::Random::Range(0, static_cast<int>(_standing.size()));
  LockedModel = _standing[static_cast<size_t>(pick)];
  auto* view = dynamic_cast<Views::DummyTargetView*>(LockedModel->View());
  if (!LockedModel->View()) return;
  const Engine::Vector3 start = LaunchPoint();
  // The head point is preferred; a dummy without one is aimed at by its plain position, with no
  // BodyAimHeight added.
  Engine::Vector3 aim = view && view->HeadTargetTransform ? view->HeadTargetTransform->Position()
                                                          : UnitQueries::Position(LockedModel);
  aim += Engine::Random::InsideUnitSphere() * 0.5f;
  CreateAndLaunchProjectile(start, CalculateVelocity(aim, start, Force), Arrow);
}

} // namespace Game::AI
