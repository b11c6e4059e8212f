#include "game/core/MessageHub.h"

#include <vector>

namespace Game::Core {

void MessageHub::Publish(const GameEvent& evnt) {
  std::shared_ptr<Engine::ConcurrentSubject<GameEvent>> subject;
  {
    std::lock_guard lock(_mutex);
    auto it = _streams.find(typeid(evnt));
    if (it == _streams.end()) return;
    subject = it->second;
  }
  // Delivered outside the lock, so handlers may publish, subscribe or clear.
  subject->OnNext(evnt);
}

std::shared_ptr<Engine::ConcurrentSubject<GameEvent>> MessageHub::StreamFor(std::type_index type) {
  std::lock_guard lock(_mutex);
  auto& slot = _streams[type];
  if (!slot) slot = std::make_shared<Engine::ConcurrentSubject<GameEvent>>();
  return slot;
}

void MessageHub::Clear() {
  std::vector<std::shared_ptr<Engine::ConcurrentSubject<GameEvent>>> dropped;
  {
    std::lock_guard lock(_mutex);
    dropped.reserve(_streams.size());
    for (auto& [type, subject] : _streams) dropped.push_back(std::move(subject));
    _streams.clear();
  }
  // Completing ends each subscription at once, even for a publication still on the stack.
  for (auto& subject : dropped) subject->OnCompleted();
}

std::size_t MessageHub::StreamCount() const {
  std::lock_guard lock(_mutex);
  return _streams.size();
}

} // namespace Game::Core
