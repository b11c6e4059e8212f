/*
 * Moves and turns an object when a message on the bus carries its id. Start subscribes once, a
 * matching event starts a position tween and a rotation tween of equal length side by side, and
 * OnDestroy drops the subscription.
 */
#include "game/world/EventTransitionHelper.h"

#include "game/combat/events/CombatEvents.h"
#include "game/core/MessageBus.h"

#include "engine/assets/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/TransformTweens.h"

namespace ViewHelpers {

void EventTransitionHelper::Start() {
  Engine::Ref<EventTransitionHelper> self(this);
  Game::Core::MessageBus::OnEvent<Game::Core::TransitionEvent>()
      .Subscribe([self](const Game::Core::TransitionEvent& e) {
        // The reference is tested first because the handler reads the id and the transform through
        // it. Helpers sharing an id all react to the same event.
        if (!self || e.TransitionHelperID != self->_transitionHelperID) return;
        Engine::Transform& t = *self->GetTransform();
        Engine::Tweens::DOMove(t, self->_targetPosition, self->_duration);
        Engine::Tweens::DORotate(
            t, Engine::Quat::Euler(self->_targetRotation.x, self->_targetRotation.y, self->_targetRotation.z),
            self->_duration);
      })
      .AddTo(_subscriptions);
}

// Ends the delivery of events to the handler Start registered.
void EventTransitionHelper::OnDestroy() { _subscriptions.Dispose(); }

} // namespace ViewHelpers

QUIVER_TYPE(ViewHelpers::EventTransitionHelper, "ViewHelpers.EventTransitionHelper") {
  using H = ViewHelpers::EventTransitionHelper;
  type.Base<Engine::Behaviour>();
  type.Field("_targetPosition", &H::_targetPosition);
  type.Field("_targetRotation", &H::_targetRotation);
  type.Field("_duration", &H::_duration);
  type.Field("_transitionHelperID", &H::_transitionHelperID);
}
