#pragma once
// A soldier of any side, driven by an AI agent: it reacts to hits (a short hurt pause of its
// agent), dies with the Death animation, and falls to its death in a fall zone.
#include "game/combat/DestructibleModel.h"
#include "game/combat/IAgent.h"
#include "game/views/AnimStates.h"

namespace Views {
class HumanView;
}

namespace Models {

class HumanModel : public DestructibleModel {
public:
  HumanModel* AsHuman() override { return this; }
  // From the player's view origin down to the player's feet.
  static constexpr Engine::Vector3 FeetDistance{0.0f, 1.65f, 0.0f};
  static constexpr float HurtRecoverySeconds = 0.5f;
  // One melee blow of this soldier.
  float DamageAmount() const { return 25.0f; }

  const std::shared_ptr<IAgent>& Agent() const { return _agent; }
  void SetAgent(std::shared_ptr<IAgent> agent) { _agent = std::move(agent); }
  // Asks the view to switch that animation state on.
  virtual void SetAnimState(Views::AnimStates state);

  void Init(Views::ViewBase* view) override;
  void Allocate() override;
  void Reset() override;
  void ProcessDamage(float damage, const Engine::Vector3& damagePosition,
                     const std::shared_ptr<Entity>& owner, int scoreMult) override;
  void Destruct(const std::shared_ptr<Entity>& owner) override;

  Views::HumanView* HumanView() const;
  bool IsHurt() const { return _hurtLeft >= 0.0; }
  // Counts the hurt pause down.
  void OnPhysicsStep() override;

  // The zero vector without a model; the player's feet for the player; else the view's position.
  static Engine::Vector3 GetFeetPosition(const ModelBase* model);

  // The AI sets this once; soldiers created afterwards get its agents.
  static void SetAgentFactory(AgentFactory factory);

private:
  void SetAgentActive(bool active);

  void Recover();

  std::shared_ptr<IAgent> _agent;
  // Seconds left of the hurt pause, counted by the physics steps (no timer per hit); below 0 when
  // the soldier is not hurt.
  double _hurtLeft = -1.0;
};

} // namespace Models
