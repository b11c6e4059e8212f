/*
 * Runs the clock of one tween: Advance adds a delta or GoTo sets a position, and Evaluate turns
 * that position into a loop index and a time within the loop for Show. Begin runs once, when the
 * delay is over or on an early Complete. A callback may kill the tween, so _killed is tested again
 * before playback goes on.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Object.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {

Tween::Tween(double duration) { SetDuration(duration); }

Tween::~Tween() = default;

Tween* Tween::SetDelay(float seconds) {
  _delay = seconds > 0.0f ? seconds : 0.0f;
  return this;
}

Tween* Tween::SetEase(Ease ease) {
  _ease = ease;
  return this;
}

Tween* Tween::SetRelative(bool relative) {
  _relative = relative;
  return this;
}

Tween* Tween::SetUpdate(bool realTime) {
  _realTime = realTime;
  return this;
}

Tween* Tween::SetLoops(int loops, LoopType type) {
  _loops = loops < 0 ? -1 : std::max(loops, 1);
  _loopType = type;
  return this;
}

Tween* Tween::SetTarget(const Object& target) { return SetTarget(target.Life()); }

Tween* Tween::SetTarget(std::shared_ptr<ObjectLife> target) {
  _target = std::move(target);
  return this;
}

Tween* Tween::OnStart(InlineAction callback) {
  _onStart = std::move(callback);
  return this;
}

Tween* Tween::OnUpdate(InlineAction callback) {
  _onUpdate = std::move(callback);
  return this;
}

Tween* Tween::OnComplete(InlineAction callback) {
  _onComplete = std::move(callback);
  return this;
}

void Tween::Kill(bool complete) {
  if (complete) Complete();
  else Die();
}

void Tween::Complete() {
  if (_killed || !CheckTarget()) return;
  if (!_started) {
    _started = true;
    Begin();
    if (_onStart) _onStart();
    if (_killed) return;
  }
  // An endless tween ends with the loop it is in. Loops jumped over get no OnLoopEnd here.
  const int last = _loops < 0 ? _loopIndex : _loops - 1;
  _loopIndex = last;
  _position = _delay + _duration * (last + 1);
  Show(FinalTime(last));
  if (_killed) return;
  if (_onUpdate) _onUpdate();
  if (_killed) return;
  _finished = true;
  // Dying first makes a Kill or Complete from within the completion callback do nothing.
  Die();
  if (_onComplete) _onComplete();
}

void Tween::Pause() { _paused = true; }

void Tween::Play() { _paused = false; }

float Tween::Elapsed() const {
  const double played = std::clamp(_position - _delay, 0.0, static_cast<double>(Duration(true)));
  return static_cast<float>(played);
}

float Tween::Duration(bool includeLoops) const {
  if (!includeLoops) return static_cast<float>(_duration);
  if (_loops < 0) return std::numeric_limits<float>::infinity();
  return static_cast<float>(_duration * _loops);
}

void Tween::Rewind() {
  // _started stays set, so a replay runs neither Begin nor the start callback again.
  _position = 0.0;
  _loopIndex = 0;
  _finished = false;
}

int Tween::KillBound(const ObjectLife* life, bool complete) {
  if (_killed || _target.get() != life) return 0;
  Kill(complete);
  return 1;
}

void Tween::GoTo(double position) {
  if (_killed) return;
  _position = position;
  Evaluate();
}

double Tween::SpanInSequence() const {
  return _delay + _duration * std::max(_loops, 1);
}

bool Tween::CheckTarget() {
  if (_target && !_target->Target) Die();
  return !_killed;
}

void Tween::Advance(double delta) {
  // The target is checked first, so a paused tween still dies with its object.
  if (!CheckTarget() || _paused) return;
  _position += delta;
  Evaluate();
}

void Tween::Evaluate() {
  if (_killed || _finished || !CheckTarget()) return;
  const double local = _position - _delay;
  if (local < 0.0) return;
  if (!_started) {
    _started = true;
    Begin();
    if (_onStart) _onStart();
    if (_killed) return;
  }

  const double length = _duration;
  const bool forever = _loops < 0;
  bool done = false;
  int loop = 0;
  double loopTime = 0.0;
  if (length <= 0.0) {
    // Nothing to play: a zero-length tween completes on its first frame, even when looping.
    done = true;
    loop = forever ? 0 : _loops - 1;
  } else if (!forever && local >= length * _loops) {
    done = true;
    loop = _loops - 1;
  } else {
    // With a length of 2 and a local time of 5 this gives 2 whole loops and a loop time of 1. The
    // cap keeps the cast within the range of int.
    const double loops = std::floor(local / length);
    loop = loops < std::numeric_limits<int>::max() ? static_cast<int>(loops) : std::numeric_limits<int>::max();
    loopTime = std::min(local - loops * length, length);
  }

  // Each loop boundary crossed since the last call is reported, even several in one frame. The end
  // of the final loop is not: it is shown below, so a finished sequence is not rewound.
  while (_loopIndex < loop) {
    OnLoopEnd();
    if (_killed) return;
    ++_loopIndex;
  }

  // Odd yoyo loops run backwards: 0.5 into loop 1 of length 2 shows time 1.5.
  if (done) loopTime = FinalTime(loop);
  else if (_loopType == LoopType::Yoyo && loop % 2 == 1) loopTime = length - loopTime;
  Show(loopTime);
  if (_killed) return;
  if (_onUpdate) _onUpdate();
  if (_killed || !done) return;

  _finished = true;
  // Inside a sequence the tween stays alive: a looping sequence rewinds and replays it.
  if (!_parent) Die();
  if (_onComplete) _onComplete();
}

void Tween::Die() {
  if (_killed) return;
  // Set before OnDeath, so a nested Die returns at once and OnDeath runs a single time.
  _killed = true;
  OnDeath();
}

double Tween::FinalTime(int lastLoop) const {
  return _loopType == LoopType::Yoyo && lastLoop % 2 == 1 ? 0.0 : _duration;
}

float Tween::EasedAt(double loopTime) const {
  // Avoids dividing by zero; a zero-length tween counts as fully eased.
  if (_duration <= 0.0) return 1.0f;
  return EaseValue(_ease, static_cast<float>(loopTime / _duration));
}

} // namespace Engine
