/*
 * Wraps a vector and raises a stream for each kind of change. Add, RemoveAt and Clear alter the
 * vector first and notify afterwards, so a handler that reads the list finds the change already
 * made. The specific notice (add, remove or reset) goes out before the count notice. Remove finds
 * its element and leaves the rest to RemoveAt.
 */
#pragma once
// A list that tells listeners about additions, removals and count changes (inventories, rosters).
#include "engine/core/Log.h"
#include "engine/rx/Subject.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Engine {

template <class T>
struct CollectionAddEvent {
  int Index;
  T Value;
};

// Index is the place the element held before removal; later elements have already moved down by
// one when handlers run.
template <class T>
struct CollectionRemoveEvent {
  int Index;
  T Value;
};

template <class T>
class ReactiveCollection {
public:
  using const_iterator = typename std::vector<T>::const_iterator;

  ReactiveCollection() = default;
  ReactiveCollection(const ReactiveCollection&) = delete;
  ReactiveCollection& operator=(const ReactiveCollection&) = delete;
  ReactiveCollection(ReactiveCollection&&) noexcept = default;
  ReactiveCollection& operator=(ReactiveCollection&&) noexcept = default;

  void Add(T value) {
    _items.push_back(std::move(value));
    const int index = Count() - 1;
    // The event carries its own copy of the element, so the check spares that copy when nobody
    // listens.
    if (_add.HasObservers()) _add.OnNext(CollectionAddEvent<T>{index, _items.back()});
    _countChanged.OnNext(Count());
  }

  // Removes the first element equal to value; false when there is none.
  bool Remove(const T& value) {
    // The value is not read after the search, so it may refer to an element of this very list.
    auto it = std::find(_items.begin(), _items.end(), value);
    if (it == _items.end()) return false;
    RemoveAt(static_cast<int>(it - _items.begin()));
    return true;
  }

  // An index out of range is logged and ignored.
  void RemoveAt(int index) {
    if (index < 0 || index >= Count()) {
      Log::Error("ReactiveCollection::RemoveAt: index {} out of range (count {})", index, Count());
      return;
    }
    // The element is moved into the event before the erase, which keeps it alive for the handlers.
    // Removing index 1 from A, B, C reports index 1 with B, then count 2.
    CollectionRemoveEvent<T> event{index, std::move(_items[static_cast<std::size_t>(index)])};
    _items.erase(_items.begin() + index);
    _remove.OnNext(event);
    _countChanged.OnNext(Count());
  }

  // Empties the list with one reset notice (no removal per element), then the count change.
  void Clear() {
    // Clearing an empty list raises nothing.
    if (_items.empty()) return;
    _items.clear();
    _reset.OnNext();
    _countChanged.OnNext(0);
  }

  int Count() const { return static_cast<int>(_items.size()); }
  bool Empty() const { return _items.empty(); }
  // The index must lie in 0 to Count() - 1; unlike RemoveAt, this does no check.
  const T& operator[](int index) const { return _items[static_cast<std::size_t>(index)]; }
  bool Contains(const T& value) const { return std::find(_items.begin(), _items.end(), value) != _items.end(); }
  int IndexOf(const T& value) const {
    auto it = std::find(_items.begin(), _items.end(), value);
    return it == _items.end() ? -1 : static_cast<int>(it - _items.begin());
  }
  // Adding or removing elements can invalidate these iterators, so don't change the list inside a
  // loop over it.
  const_iterator begin() const { return _items.begin(); }
  const_iterator end() const { return _items.end(); }
  const std::vector<T>& Items() const { return _items; }

  Observable<CollectionAddEvent<T>>& ObserveAdd() { return _add; }
  Observable<CollectionRemoveEvent<T>>& ObserveRemove() { return _remove; }
  Observable<int>& ObserveCountChanged() { return _countChanged; }
  Observable<Unit>& ObserveReset() { return _reset; }

  // These overloads subscribe at once and return the handle that ends the subscription; those
  // without an argument return the stream itself.
  Disposable ObserveAdd(std::function<void(const CollectionAddEvent<T>&)> f) { return _add.Subscribe(std::move(f)); }
  Disposable ObserveRemove(std::function<void(const CollectionRemoveEvent<T>&)> f) {
    return _remove.Subscribe(std::move(f));
  }
  Disposable ObserveCountChanged(std::function<void(int)> f) {
    return _countChanged.Subscribe([f = std::move(f)](const int& count) { f(count); });
  }
  Disposable ObserveReset(std::function<void()> f) { return _reset.Subscribe(std::move(f)); }

private:
  std::vector<T> _items;
  Subject<CollectionAddEvent<T>> _add;
  Subject<CollectionRemoveEvent<T>> _remove;
  Subject<int> _countChanged;
  Signal _reset;
};

} // namespace Engine
