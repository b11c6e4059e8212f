#include "engine/rx/Disposable.h"

#include "engine/core/BlockPool.h"

#include <utility>

namespace Engine {

// Handles come and go with every timer and subscription: their state is pooled.
Disposable::Disposable(InlineAction action) : _state(MakePooled<State>()) {
  _state->Action = std::move(action);
}

void Disposable::Dispose() {
  if (!_state || _state->Disposed) return;
  _state->Disposed = true;
  // Moved out first so that the action may drop the last copy of this handle safely.
  auto action = std::move(_state->Action);
  _state->Action = nullptr;
  if (action) action();
}

bool Disposable::IsDisposed() const { return !_state || _state->Disposed; }

Disposable& Disposable::AddTo(CompositeDisposable& composite) {
  composite.Add(*this);
  return *this;
}

void CompositeDisposable::Add(Disposable disposable) {
  if (_disposed) {
    disposable.Dispose();
    return;
  }
  if (disposable.IsDisposed()) return;
  _items.push_back(std::move(disposable));
}

void CompositeDisposable::Dispose() {
  _disposed = true;
  DisposeItems();
}

void CompositeDisposable::Clear() { DisposeItems(); }

void CompositeDisposable::DisposeItems() {
  // Swapped out first: an item's action may add to or clear this composite.
  std::vector<Disposable> items;
  items.swap(_items);
  for (auto& item : items) item.Dispose();
}

} // namespace Engine
