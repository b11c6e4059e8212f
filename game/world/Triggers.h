#pragma once
// Trigger volumes of the levels: a fall zone that kills the unit whose hit zone stays inside it,
// and the dodge counter at the player that notices a training arrow passing.
#include "engine/core/Component.h"

namespace ViewHelpers {

// Every physics step while a hit zone stays inside, publishes FallTriggerEvent with the zone's view.
class FallTrigger : public Engine::Behaviour {
public:
  void OnTriggerStay(Engine::Collider* other) override;
};

// A training arrow touching it was dodged: publishes DodgeSuccessEvent.
class DodgeCounter : public Engine::Behaviour {
public:
  void OnTriggerEnter(Engine::Collider* other) override;
  void OnCollisionEnter(const Engine::Collision& collision) override;

private:
  void Check(Engine::GameObject* object);
};

} // namespace ViewHelpers
