/*
 * Sends a unit's navigation agent to a checkpoint and checks each frame whether it has arrived.
 * The marker's conversion supplies the model and Init takes the agent from it, so conversion must
 * come before Init, and Init before Play. ElementUpdate then resumes a halted walk, or ends it,
 * restores the agent's speed and, if asked, turns the unit before signalling.
 */
#include "game/scenario/flow/MoveToCheckPointFlowElement.h"

#include "game/ai/UnitNavigation.h"
#include "game/combat/HumanModel.h"
#include "game/core/LevelDataErrors.h"
#include "game/core/ModelAuthoring.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/tween/TransformTweens.h"

namespace Game::Scenario::FlowElements {

namespace {

// Models that are not soldiers, and a null pointer, are passed over, so callers need not check.
void SetAnimState(const std::shared_ptr<Models::ModelBase>& model, Views::AnimStates state) {
  if (auto* soldier = dynamic_cast<Models::HumanModel*>(model.get())) soldier->SetAnimState(state);
}

} // namespace

void MoveToCheckPointFlowElement::OnCreated() {
  Core::ModelAuthoring* marker = _authoring.Get();
  if (!marker) {
    Core::LevelDataErrors::Report("Step \"{}\": _authoring names no marker", GetGameObject()->Name);
    return;
  }
  marker->OnConvert.Subscribe([this](const std::shared_ptr<Models::ModelBase>& model) { _model = model; })
      .AddTo(_subscriptions);
}

void MoveToCheckPointFlowElement::Init(Game::Scenario::Scenario* scenario) {
  ScenarioFlowElement::Init(scenario);
  _navMeshAgent = AI::UnitNavigation::Agent(_model.get());
  // Read before any walk changes it: this speed is put back on arrival and also serves when _speed
  // is 0.
  if (Engine::NavMeshAgent* agent = _navMeshAgent.Get()) _oldSpeed = agent->Speed;
}

// Play returns without completing when the checkpoint or agent is absent, so the reason given here
// is what lets the runner move past the step.
std::string MoveToCheckPointFlowElement::Unresolved() const {
  if (!_checkPoint) return "its _checkPoint names no point";
  if (!_model) return "its _authoring became no model";
  if (!_navMeshAgent) return "its unit has no navigation agent to walk with";
  return {};
}

void MoveToCheckPointFlowElement::Play() {
  Engine::Transform* checkPoint = _checkPoint.Get();
  Engine::NavMeshAgent* agent = _navMeshAgent.Get();
  if (!checkPoint || !agent) return;
  SetAnimState(_model, Views::AnimStates::Walk);
  agent->SetDestination(checkPoint->Position());
  agent->SetIsStopped(false);
  agent->Speed = _speed != 0.0f ? _speed : _oldSpeed;
  _walking = true;
  if (_dontWaitToReach) Complete();
}

void MoveToCheckPointFlowElement::ElementUpdate() {
  Engine::NavMeshAgent* agent = _navMeshAgent.Get();
  Engine::Transform* checkPoint = _checkPoint.Get();
  if (!agent || !checkPoint) return;
  // _walking tells a halt on the way from the stop made on arrival below; without it a finished
  // walk would start again.
  if (_walking && agent->IsStopped() && agent->IsOnNavMesh()) {
    // The unit's own behaviour halted it on the way: an escort goes on to its checkpoint.
    agent->SetDestination(checkPoint->Position());
    agent->SetIsStopped(false);
    agent->Speed = _speed != 0.0f ? _speed : _oldSpeed;
    SetAnimState(_model, Views::AnimStates::Walk);
    return;
  }
  // A path still being planned reads as no distance left; it is not an arrival.
  if (agent->IsStopped() || agent->PathPending()) return;
  // The crowd brings a unit to rest a little short of the exact point (its radius, the mesh's
  // edge): standing still that close is an arrival too.
  const float remaining = agent->RemainingDistance();
  // At 0.3 left, a speed of 0.02 counts as settled but 1.0 does not; at 0.05 left the unit has
  // arrived whatever its speed.
  const bool settled = remaining < SettleDistance && glm::length(agent->Velocity()) < SettleSpeed;
  if (remaining >= ArrivalDistance && !settled) return;
  _walking = false;
  agent->SetIsStopped(true);
  agent->SetVelocity(Engine::Vector3(0.0f));
  agent->Speed = _oldSpeed;
  SetAnimState(_model, Views::AnimStates::Idle);
  // Play has already signalled in this case, and a second signal would advance the flow by another
  // step.
  if (_dontWaitToReach) return;
  if (!_useRotation) {
    Complete();
    return;
  }
  // If something sets the agent moving again during the turn, this point can be reached twice; one
  // tween is enough.
  if (_seq) return;
  // Otherwise the agent would steer the rotation against the tween.
  agent->UpdateRotation = false;
  Engine::Ref<Engine::NavMeshAgent> agentRef(agent);
  _seq = Engine::Tweens::DORotate(*agent->GetTransform(), checkPoint->Rotation(), TurnDuration);
  _seq->OnComplete([this, agentRef] {
    Complete();
    // After Complete only the captured ref is used, so nothing here touches the step again.
    if (Engine::NavMeshAgent* turned = agentRef.Get()) turned->UpdateRotation = true;
  });
}

void MoveToCheckPointFlowElement::OnDestroy() {
  ScenarioFlowElement::OnDestroy();
  // The tween's callback captures this, so it must not run once the step is gone.
  if (_seq) _seq->Kill(false);
  _seq.reset();
}

} // namespace Game::Scenario::FlowElements

namespace FE = Game::Scenario::FlowElements;

QUIVER_TYPE(FE::MoveToCheckPointFlowElement, "Game.Scenario.FlowElements.MoveToCheckPointFlowElement") {
  type.Base<FE::ScenarioFlowElement>();
  type.Field("_useRotation", &FE::MoveToCheckPointFlowElement::_useRotation);
  type.Field("_checkPoint", &FE::MoveToCheckPointFlowElement::_checkPoint);
  type.Field("_speed", &FE::MoveToCheckPointFlowElement::_speed);
  type.Field("_authoring", &FE::MoveToCheckPointFlowElement::_authoring);
  type.Field("_dontWaitToReach", &FE::MoveToCheckPointFlowElement::_dontWaitToReach);
}
