#pragma once
// An observable value: a subscriber gets the current value at once and then every change to an
// unequal value (health, score, arrow counts, side).
#include "engine/rx/Subject.h"

#include <concepts>
#include <utility>

namespace Engine {

template <class T>
class ReactiveProperty {
public:
  ReactiveProperty() : _value() {}
  explicit ReactiveProperty(T initial) : _value(std::move(initial)) {}
  ReactiveProperty(const ReactiveProperty&) = delete;
  ReactiveProperty& operator=(const ReactiveProperty&) = delete;
  ReactiveProperty(ReactiveProperty&&) noexcept = default;
  ReactiveProperty& operator=(ReactiveProperty&&) noexcept = default;

  const T& Value() const { return _value; }
  void Value(T value) { SetValue(std::move(value)); }

  // Notifies only when the new value differs; types without == notify on every set.
  void SetValue(T value) {
    if constexpr (std::equality_comparable<T>) {
      if (_value == value) return;
    }
    _value = std::move(value);
    _changed.OnNext(_value);
  }
  void SetValueAndForceNotify(T value) {
    _value = std::move(value);
    _changed.OnNext(_value);
  }

  // Calls f with the current value now, then on every change.
  Disposable Subscribe(std::function<void(const T&)> f) {
    Disposable handle = _changed.Subscribe(f);
    f(_value);
    return handle;
  }
  // Changes only, without the current value.
  Observable<T>& ObserveChanged() { return _changed; }
  bool HasObservers() const { return _changed.HasObservers(); }

private:
  T _value;
  Subject<T> _changed;
};

} // namespace Engine
