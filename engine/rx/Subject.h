#pragma once
// Multicast callbacks. `Observable<T>` is the subscribe-only face handed to listeners; `Subject<T>`
// adds the raising side. Handlers run in subscription order; a handler may dispose itself or any
// other subscription, subscribe new ones (first called on the next value) or raise again.
// Main thread only; a stream other threads touch is a `ConcurrentSubject<T>`.
#include "engine/rx/Disposable.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

// The payload of an event that carries none.
struct Unit {
  bool operator==(const Unit&) const { return true; }
};

template <class T>
class Observable {
public:
  using Handler = std::function<void(const T&)>;

  Observable() : _state(std::make_shared<State>()) {}
  Observable(const Observable&) = delete;
  Observable& operator=(const Observable&) = delete;
  // A moved-from observable is empty and usable; handles to its old subscriptions stay valid.
  Observable(Observable&& other) noexcept : _state(std::exchange(other._state, std::make_shared<State>())) {}
  Observable& operator=(Observable&& other) noexcept {
    if (this != &other) _state = std::exchange(other._state, std::make_shared<State>());
    return *this;
  }

  // The handler is called for every value raised from now on; `onCompleted` once on completion
  // (at once when already completed). Dispose the handle to stop.
  Disposable Subscribe(Handler onNext, std::function<void()> onCompleted = {}) {
    if (_state->Completed) {
      if (onCompleted) onCompleted();
      return Disposable();
    }
    auto entry = std::make_shared<Entry>();
    entry->OnNext = std::move(onNext);
    entry->OnCompleted = std::move(onCompleted);
    _state->Entries.push_back(entry);
    std::weak_ptr<State> weakState = _state;
    std::weak_ptr<Entry> weakEntry = entry;
    return Disposable([weakState, weakEntry] {
      auto entryAlive = weakEntry.lock();
      if (!entryAlive) return;
      entryAlive->Alive = false;
      if (auto state = weakState.lock()) state->Compact();
    });
  }

  bool HasObservers() const {
    for (const auto& entry : _state->Entries)
      if (entry->Alive) return true;
    return false;
  }
  int ObserverCount() const {
    int count = 0;
    for (const auto& entry : _state->Entries) count += entry->Alive ? 1 : 0;
    return count;
  }
  bool IsCompleted() const { return _state->Completed; }

protected:
  struct Entry {
    Handler OnNext;
    std::function<void()> OnCompleted;
    bool Alive = true;
  };
  struct State {
    std::vector<std::shared_ptr<Entry>> Entries;
    int Depth = 0; // how many raises are on the stack; removal waits until none is
    bool Completed = false;

    void Compact() {
      if (Depth > 0) return;
      std::erase_if(Entries, [](const std::shared_ptr<Entry>& e) { return !e->Alive; });
    }
  };

  void Raise(const T& value) {
    // The state is held so that a handler destroying the subject does not pull it away.
    std::shared_ptr<State> state = _state;
    if (state->Completed) return;
    // Only the handlers present now are called; later ones are appended past this count.
    const std::size_t count = state->Entries.size();
    ++state->Depth;
    for (std::size_t i = 0; i < count; ++i) {
      Entry* entry = state->Entries[i].get();
      if (entry->Alive) entry->OnNext(value);
    }
    --state->Depth;
    state->Compact();
  }

  void Complete() {
    std::shared_ptr<State> state = _state;
    if (state->Completed) return;
    state->Completed = true;
    const std::size_t count = state->Entries.size();
    ++state->Depth;
    for (std::size_t i = 0; i < count; ++i) {
      Entry* entry = state->Entries[i].get();
      if (!entry->Alive) continue;
      entry->Alive = false;
      if (entry->OnCompleted) entry->OnCompleted();
    }
    --state->Depth;
    state->Compact();
  }

  std::shared_ptr<State> _state;
};

template <class T>
class Subject : public Observable<T> {
public:
  void OnNext(const T& value) { this->Raise(value); }
  // Ends the stream: completion handlers run, every subscription ends, later values are ignored.
  void OnCompleted() { this->Complete(); }
};

// An event without payload.
class Signal : public Observable<Unit> {
public:
  using Observable<Unit>::Subscribe;
  Disposable Subscribe(std::function<void()> onNext, std::function<void()> onCompleted = {}) {
    return Observable<Unit>::Subscribe([f = std::move(onNext)](const Unit&) { f(); }, std::move(onCompleted));
  }
  void OnNext() { this->Raise(Unit{}); }
  void OnCompleted() { this->Complete(); }
};

} // namespace Engine
