#pragma once
// Handles that end a subscription, a timer or a frame callback. A `Disposable` is a cheap copyable
// handle; every copy shares one state, so disposing any copy ends the thing it stands for.
#include "engine/core/InlineFunction.h"

#include <functional>
#include <memory>
#include <vector>

namespace Engine {

class CompositeDisposable;
class Scheduler;

class Disposable {
public:
  // An empty handle: disposing it does nothing and it reads as disposed.
  Disposable() = default;
  // The action runs once, on the first Dispose of any copy.
  explicit Disposable(InlineAction action);

  // Idempotent; harmless on an empty handle and when called again from inside the action.
  void Dispose();
  bool IsDisposed() const;
  bool IsEmpty() const { return !_state; }

  // Hands the handle to a composite (which disposes it with the rest); returns this handle.
  Disposable& AddTo(CompositeDisposable& composite);

  bool operator==(const Disposable& other) const { return _state == other._state; }

private:
  friend class Scheduler;
  struct State {
    InlineAction Action;
    bool Disposed = false;
  };
  // Marks the handle finished without running its action (a one-shot timer that has fired).
  void MarkDisposed() {
    if (_state) {
      _state->Disposed = true;
      _state->Action = nullptr;
    }
  }

  std::shared_ptr<State> _state;
};

// Owns a group of handles, typically everything a component subscribed to, and ends them together.
class CompositeDisposable {
public:
  CompositeDisposable() = default;
  CompositeDisposable(const CompositeDisposable&) = delete;
  CompositeDisposable& operator=(const CompositeDisposable&) = delete;
  // Ends what it holds, so callbacks that capture their owner cannot outlive it.
  ~CompositeDisposable() { Dispose(); }

  // After Dispose, anything added is disposed at once.
  void Add(Disposable disposable);
  // Disposes every handle held and everything added later.
  void Dispose();
  // Disposes every handle held but stays usable for new ones.
  void Clear();
  bool IsDisposed() const { return _disposed; }
  int Count() const { return static_cast<int>(_items.size()); }

private:
  void DisposeItems();

  std::vector<Disposable> _items;
  bool _disposed = false;
};

} // namespace Engine
