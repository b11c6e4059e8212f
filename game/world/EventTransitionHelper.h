#pragma once
// An object that moves when a scenario event names it: on a TransitionEvent whose id equals its
// own (exactly, case included) it tweens to its target position and rotation.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/rx/Disposable.h"

#include <string>

namespace ViewHelpers {

class EventTransitionHelper : public Engine::Behaviour {
public:
  EventTransitionHelper() = default;
  EventTransitionHelper(const EventTransitionHelper& other)
      : Behaviour(other), _targetPosition(other._targetPosition), _targetRotation(other._targetRotation),
        _duration(other._duration), _transitionHelperID(other._transitionHelperID) {}

  Engine::Vector3 _targetPosition{0.0f};
  Engine::Vector3 _targetRotation{0.0f}; // Euler degrees
  float _duration = 1.0f;
  std::string _transitionHelperID;

  void Start() override;
  void OnDestroy() override;

private:
  Engine::CompositeDisposable _subscriptions;
};

} // namespace ViewHelpers
