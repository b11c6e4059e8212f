#pragma once
// A tween that drives one value through a setter, from the value its getter gives when the delay
// ends to an end value (or by an offset, when relative).
#include "engine/tween/Tween.h"
#include "engine/tween/TweenValue.h"

#include <functional>
#include <utility>

namespace Engine {

template <class T>
class ValueTween final : public Tween {
public:
  ValueTween(std::function<T()> getter, std::function<void(T)> setter, T end, float duration)
      : Tween(duration), _getter(std::move(getter)), _setter(std::move(setter)), _end(end), _to(end) {}

  const T& StartValue() const { return _start; }
  // The value reached at the end (the offset already added for a relative tween once started).
  const T& EndValue() const { return _to; }

protected:
  void Begin() override {
    _start = _getter ? _getter() : _end;
    _to = IsRelative() ? TweenValue<T>::Offset(_start, _end) : _end;
  }

  void Show(double loopTime) override {
    if (!_setter) return;
    const float eased = EasedAt(loopTime);
    // The ends are set exactly rather than blended, so a finished tween rests on its end value.
    if (eased == 1.0f) _setter(_to);
    else if (eased == 0.0f) _setter(_start);
    else _setter(TweenValue<T>::Lerp(_start, _to, eased));
  }

  void Rewind() override {
    Tween::Rewind();
    if (IsStarted() && _setter) _setter(_start);
  }

private:
  std::function<T()> _getter;
  std::function<void(T)> _setter;
  T _end;
  T _start{};
  T _to;
};

} // namespace Engine
