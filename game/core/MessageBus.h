#pragma once
// The two buses of the game. `MessageBus` is the level bus: the scene loader empties it when it
// starts loading a level or the menu, so nothing of the old scene hears later events.
// `InterlevelMessageBus` keeps its subscriptions for the whole run.
#include "game/core/MessageHub.h"

namespace Game::Core {

class MessageBus {
public:
  static void Publish(const GameEvent& evnt) { Hub().Publish(evnt); }
  template <class T>
  static EventStream<T> OnEvent() {
    return Hub().OnEvent<T>();
  }
  static void Clear() { Hub().Clear(); }

  static MessageHub& Hub();
};

class InterlevelMessageBus {
public:
  static void Publish(const GameEvent& evnt) { Hub().Publish(evnt); }
  template <class T>
  static EventStream<T> OnEvent() {
    return Hub().OnEvent<T>();
  }
  static void Clear() { Hub().Clear(); }

  // Made on first use and kept for the whole run.
  static MessageHub& Hub();
};

} // namespace Game::Core
