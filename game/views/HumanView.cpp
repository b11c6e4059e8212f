/*
 * Drives a soldier's animation and decides whether physics or the navigation agent moves it. Bind
 * must run first: it finds the animator, body and agent and hashes the state names, and the other
 * methods skip whichever component is absent. Animation states are boolean animator parameters, of
 * which SetAnimState leaves at most one on. The friendly infantry variant chooses an attack before
 * handing over to the base.
 */
#include "game/views/HumanView.h"

#include "engine/animation/Animator.h"
#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"

namespace Views {

const char* AnimStateName(AnimStates state) {
  // The order must follow the numeric values of AnimStates, because the state itself is the index.
  static constexpr const char* names[AnimStatesCount] = {"Idle", "Walk", "Death", "Attack",
                                                         "Run",  "Fall", "Hit"};
  const int index = static_cast<int>(state);
  return index >= 0 && index < AnimStatesCount ? names[index] : "";
}

void HumanView::Bind(std::shared_ptr<Models::Entity> entity) {
  DestructibleView::Bind(std::move(entity));
  Engine::GameObject* go = GetGameObject();
  _animator = go->GetComponentInChildren<Engine::Animator>(true);
  _body = go->GetComponent<Engine::Rigidbody>();
  _navigationAgent = go->GetComponent<Engine::NavMeshAgent>();
  for (int i = 0; i < AnimStatesCount; ++i)
    _animStateMapping[static_cast<size_t>(i)] =
        Engine::Animator::StringToHash(AnimStateName(static_cast<AnimStates>(i)));
}

void HumanView::SetAnimState(AnimStates stateName, bool state) {
  if (!_animator) return;
  for (int id : _animStateMapping) _animator->SetBool(id, false);
  const int index = static_cast<int>(stateName);
  // An out-of-range state has already cleared every parameter by the time it stops here.
  if (index < 0 || index >= AnimStatesCount) return;
  _animator->SetBool(_animStateMapping[static_cast<size_t>(index)], state);
  // After Run is switched on and then off, no parameter is set, yet _currentState still says Run.
  if (state) _currentState = stateName;
}

void HumanView::SetPhysicsDriven(bool active) {
  // Body and agent switch in opposite directions, so that the two do not both move the soldier.
  if (_body) {
    _body->UseGravity = active;
    _body->IsKinematic = !active;
  }
  if (_navigationAgent) _navigationAgent->SetEnabled(!active);
}

void FriendlyInfantryView::SetAnimState(AnimStates stateName, bool state) {
  if (!AnimationController()) return;
  // Set before the Attack flag goes on, so the variant is already in place when the state changes.
  if (stateName == AnimStates::Attack)
    AnimationController()->SetInteger("AttackType", Engine::Random::Range(0, AttackCount));
  HumanView::SetAnimState(stateName, state);
}

} // namespace Views

QUIVER_TYPE(Views::HumanView, "Views.HumanView") {
  type.Base<Views::DestructibleView>();
  type.Field("RangedAttackPos", &Views::HumanView::RangedAttackPos);
  type.Field("AgentActions", &Views::HumanView::AgentActions);
}
QUIVER_TYPE(Views::FriendlyInfantryView, "Views.FriendlyInfantryView") { type.Base<Views::HumanView>(); }
