/*
 * Answers for a component's owner and activity, treating one without a game object as inactive,
 * and passes changes of the enabled flag on to Lifecycle.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Transform.h"

namespace Engine {

Component::Component(const Component& other) : Object(other) { _tickable = other._tickable; }

Transform* Component::GetTransform() const { return _gameObject ? _gameObject->GetTransform() : nullptr; }

bool Component::IsActiveAndEnabled() const {
  return _gameObject && IsEnabledSelf() && _gameObject->ActiveInHierarchy();
}

void Behaviour::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  // Stored before the call, so Lifecycle already sees the new value.
  _enabled = enabled;
  Lifecycle::ComponentEnabledChanged(this);
}

} // namespace Engine
