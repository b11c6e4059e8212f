#pragma once
// A publish/subscribe hub keyed by exact event class: one stream per class, created when the
// first subscriber asks for it. Publication is synchronous and depth first; the table of streams
// is guarded by a lock, delivery runs on the publisher's thread.
#include "game/core/GameEvent.h"

#include "engine/rx/Disposable.h"
#include "engine/rx/ConcurrentSubject.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

namespace Game::Core {

// The stream of one event class. A copy handed out before the hub was cleared stays safe to use
// but receives nothing any more.
template <class T>
class EventStream {
public:
  explicit EventStream(std::shared_ptr<Engine::ConcurrentSubject<GameEvent>> subject) : _subject(std::move(subject)) {}

  // The handler runs for every event of exactly class T published from now on.
  Engine::Disposable Subscribe(std::function<void(const T&)> handler) {
    // The stream is keyed by the event's dynamic class, so every value reaching it is a T.
    return _subject->Subscribe([h = std::move(handler)](const GameEvent& e) { h(static_cast<const T&>(e)); });
  }

private:
  std::shared_ptr<Engine::ConcurrentSubject<GameEvent>> _subject;
};

class MessageHub {
public:
  MessageHub() = default;
  MessageHub(const MessageHub&) = delete;
  MessageHub& operator=(const MessageHub&) = delete;

  // Delivers the event to every current subscriber of its own (dynamic) class, in subscription
  // order. Nothing happens, and no stream is made, when that class has no stream.
  void Publish(const GameEvent& evnt);

  template <class T>
  EventStream<T> OnEvent() {
    static_assert(std::is_base_of_v<GameEvent, T>, "bus events derive from GameEvent");
    return EventStream<T>(StreamFor(typeid(T)));
  }

  // Ends every subscription made so far; later OnEvent calls make fresh streams. Subscribers of an
  // event being delivered right now that have not been called yet are skipped.
  void Clear();

  std::size_t StreamCount() const;

private:
  std::shared_ptr<Engine::ConcurrentSubject<GameEvent>> StreamFor(std::type_index type);

  mutable std::mutex _mutex;
  std::unordered_map<std::type_index, std::shared_ptr<Engine::ConcurrentSubject<GameEvent>>> _streams;
};

} // namespace Game::Core
