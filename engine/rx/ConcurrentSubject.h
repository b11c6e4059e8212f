#pragma once
// A multicast stream that any thread may subscribe to, dispose from or raise on. The handler list
// is copied on write: a raise takes a snapshot under a short lock and calls the handlers outside
// it, so handlers may subscribe, dispose or raise again without deadlock, and a raise never walks
// a list another thread is changing. Main-thread-only streams use the lock-free `Subject<T>`.
#include "engine/rx/Disposable.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Engine {

template <class T> class ConcurrentSubject {
public:
  using Handler = std::function<void(const T&)>;

  ConcurrentSubject() : _state(std::make_shared<State>()) {}
  ConcurrentSubject(const ConcurrentSubject&) = delete;
  ConcurrentSubject& operator=(const ConcurrentSubject&) = delete;

  // The handler is called for every value raised after this returns; `onCompleted` once on
  // completion (at once when already completed). Dispose the handle to stop. A handler being
  // called on another thread at the moment of disposal may finish that one call.
  Disposable Subscribe(Handler onNext, std::function<void()> onCompleted = {}) {
    auto entry = std::make_shared<Entry>();
    entry->OnNext = std::move(onNext);
    entry->OnCompleted = std::move(onCompleted);
    bool joined = false;
    {
      std::lock_guard lock(_state->Mutex);
      if (!_state->Completed) {
        auto next = std::make_shared<List>(*_state->Entries);
        next->push_back(entry);
        _state->Entries = std::move(next);
        joined = true;
      }
    }
    if (!joined) { // completed before we could join
      if (entry->OnCompleted) entry->OnCompleted();
      return Disposable();
    }
    std::weak_ptr<State> weakState = _state;
    std::weak_ptr<Entry> weakEntry = entry;
    return Disposable([weakState, weakEntry] {
      auto entryAlive = weakEntry.lock();
      if (!entryAlive) return;
      entryAlive->Alive.store(false, std::memory_order_release);
      if (auto state = weakState.lock()) state->Remove(entryAlive.get());
    });
  }

  // Calls every handler subscribed when the raise starts, in subscription order, on this thread.
  void OnNext(const T& value) {
    std::shared_ptr<const List> snapshot;
    {
      std::lock_guard lock(_state->Mutex);
      if (_state->Completed) return;
      snapshot = _state->Entries;
    }
    for (const auto& entry : *snapshot)
      if (entry->Alive.load(std::memory_order_acquire)) entry->OnNext(value);
  }

  // Ends the stream: completion handlers run once each, later values and subscriptions are ignored.
  void OnCompleted() {
    std::shared_ptr<const List> snapshot;
    {
      std::lock_guard lock(_state->Mutex);
      if (_state->Completed) return;
      _state->Completed = true;
      snapshot = std::exchange(_state->Entries, std::make_shared<List>());
    }
    for (const auto& entry : *snapshot)
      if (entry->Alive.exchange(false, std::memory_order_acq_rel) && entry->OnCompleted) entry->OnCompleted();
  }

  int ObserverCount() const {
    std::lock_guard lock(_state->Mutex);
    int count = 0;
    for (const auto& entry : *_state->Entries) count += entry->Alive.load(std::memory_order_acquire) ? 1 : 0;
    return count;
  }
  bool HasObservers() const { return ObserverCount() > 0; }
  bool IsCompleted() const {
    std::lock_guard lock(_state->Mutex);
    return _state->Completed;
  }

private:
  struct Entry {
    Handler OnNext;
    std::function<void()> OnCompleted;
    std::atomic<bool> Alive{true};
  };
  using List = std::vector<std::shared_ptr<Entry>>;
  struct State {
    mutable std::mutex Mutex;
    std::shared_ptr<const List> Entries = std::make_shared<List>();
    bool Completed = false;

    void Remove(const Entry* gone) {
      std::lock_guard lock(Mutex);
      auto next = std::make_shared<List>();
      next->reserve(Entries->size());
      for (const auto& entry : *Entries)
        if (entry.get() != gone) next->push_back(entry);
      Entries = std::move(next);
    }
  };

  std::shared_ptr<State> _state;
};

} // namespace Engine
