#pragma once
// A list of callbacks that widgets raise (a click, a new slider value). Listeners run in the order
// they were added; a listener may add or remove listeners while the event is being raised (new ones
// are first called on the next raise). Copies start empty, so copied widgets never call back into
// the listeners of their original.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

template <class... Args> class UiEvent {
public:
  using Listener = std::function<void(Args...)>;
  using ListenerId = int;

  UiEvent() = default;
  UiEvent(const UiEvent&) {}
  UiEvent& operator=(const UiEvent&) = delete;

  ListenerId AddListener(Listener listener) {
    const ListenerId id = ++_nextId;
    _entries.push_back(Entry{id, std::make_shared<Listener>(std::move(listener))});
    return id;
  }
  // Removes one listener; unknown ids are ignored.
  void RemoveListener(ListenerId id) {
    for (auto& e : _entries)
      if (e.Id == id) e.Call.reset();
    Compact();
  }
  void RemoveAllListeners() {
    for (auto& e : _entries) e.Call.reset();
    Compact();
  }
  size_t ListenerCount() const {
    size_t n = 0;
    for (const auto& e : _entries) n += e.Call ? 1 : 0;
    return n;
  }

  void Invoke(Args... args) {
    const size_t count = _entries.size();
    ++_depth;
    for (size_t i = 0; i < count && i < _entries.size(); ++i) {
      // Held locally: the listener may remove itself (or add others, moving the list) while it runs.
      std::shared_ptr<Listener> call = _entries[i].Call;
      if (call) (*call)(args...);
    }
    --_depth;
    Compact();
  }

private:
  struct Entry {
    ListenerId Id;
    std::shared_ptr<Listener> Call;
  };
  void Compact() {
    if (_depth > 0) return;
    std::erase_if(_entries, [](const Entry& e) { return !e.Call; });
  }

  std::vector<Entry> _entries;
  ListenerId _nextId = 0;
  int _depth = 0;
};

} // namespace Engine
