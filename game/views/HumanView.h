#pragma once
// The view of a soldier: plays its animation states, switches its body between agent-driven
// movement and free physics (a fall), and carries the designer's list of AI actions and the point
// its arrows start from. The AI hangs its agent on the view's navigation agent.
#include "game/views/AnimStates.h"
#include "game/views/DestructibleView.h"
#include "game/views/HitReaction.h"
#include "game/views/SoldierRagdoll.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Animator;
class NavMeshAgent;
class Rigidbody;
} // namespace Engine

namespace ViewHelpers {
struct ImpactNote;
}

namespace Views {

class HumanView : public DestructibleView {
public:
  HumanView() = default;
  HumanView(const HumanView& other)
      : DestructibleView(other), RangedAttackPos(other.RangedAttackPos), AgentActions(other.AgentActions) {}

  // Designer values.
  Engine::Ref<Engine::Transform> RangedAttackPos;
  std::vector<std::string> AgentActions;

  void Bind(std::shared_ptr<Models::Entity> entity) override;
  // Every state parameter off, then the named one to state; nothing without an animation controller.
  virtual void SetAnimState(AnimStates stateName, bool state);
  // True: gravity on, body dynamic, navigation agent off (a fall); false: the reverse.
  void SetPhysicsDriven(bool active);

  Engine::Animator* AnimationController() const { return _animator.Get(); }
  Engine::Rigidbody* Body() const { return _body.Get(); }
  Engine::NavMeshAgent* NavigationAgent() const { return _navigationAgent.Get(); }
  // The state last switched on (Idle before any).
  AnimStates CurrentAnimState() const { return _currentState; }

  // Death and Fall are shown as a ragdoll (unless the graphics quality is Low, where the Death
  // clip plays); its bodies are built on the soldier's first frame.
  const SoldierRagdoll* Ragdoll() const { return _ragdoll.get(); }
  const HitReaction& Reaction() const { return _reaction; }
  static bool RagdollsEnabled();

  void LateUpdate() override;

protected:
  void OnSinkStart() override;

private:
  void BeginRagdoll();
  void EndRagdoll();
  // A dead soldier's hit zones stay where the living body stood: they are moved to the ragdoll
  // layer (which arrows, units and the level's queries pass through) and back on reuse.
  void SetZonesLive(bool live);
  void StartHitReaction();
  // The freshest arrow impact on one of this view's zones within the current step, if any.
  const ViewHelpers::ImpactNote* FreshImpact() const;

  Engine::Ref<Engine::Animator> _animator;
  Engine::Ref<Engine::Rigidbody> _body;
  Engine::Ref<Engine::NavMeshAgent> _navigationAgent;
  std::array<int, AnimStatesCount> _animStateMapping{};
  AnimStates _currentState = AnimStates::Idle;
  std::unique_ptr<SoldierRagdoll> _ragdoll;
  HitReaction _reaction;
  bool _reactionBound = false;
  // The zones' own layers while they are on the ragdoll layer.
  std::vector<int> _zoneLayers;
  bool _zonesLive = true;
};

// A friendly foot soldier: picks one of four attack animations at random.
class FriendlyInfantryView : public HumanView {
public:
  static constexpr int AttackCount = 4;
  void SetAnimState(AnimStates stateName, bool state) override;
};

} // namespace Views
