/*
 * Builds and plays a timeline whose entries are tweens or callbacks with a start time. Building
 * grows the length, which is passed on as the tween's duration; the base class then turns elapsed
 * time into Show and OnLoopEnd calls, and these walk the entries through PlayTo. Child tweens are
 * moved by position with GoTo, stay alive after finishing so that loops can replay them, and die
 * with the sequence.
 */
#include "engine/tween/Sequence.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace Engine {

Sequence::Sequence() : Tween(0.0f) { Tween::SetEase(Ease::Linear); }

Sequence* Sequence::Append(TweenHandle tween) {
  if (!Accepts(tween)) return this;
  const double start = _cursor;
  Place(start, std::move(tween));
  _cursor = start + _entries.back().Tween->SpanInSequence();
  return this;
}

Sequence* Sequence::AppendInterval(float seconds) {
  if (!CanAdd("an interval")) return this;
  _cursor += std::max(seconds, 0.0f);
  _length = std::max(_length, _cursor);
  SetDuration(_length);
  return this;
}

Sequence* Sequence::AppendCallback(std::function<void()> callback) { return InsertCallback(static_cast<float>(_cursor), std::move(callback)); }

// Shares the start of the last placed tween, even one placed by Insert. After appending tweens of
// 2 s and 1 s the cursor is 3; joining a 4 s tween starts it at 2 and moves the cursor to 6.
Sequence* Sequence::Join(TweenHandle tween) {
  if (!Accepts(tween)) return this;
  const double start = _lastStart;
  Place(start, std::move(tween));
  _cursor = std::max(_cursor, start + _entries.back().Tween->SpanInSequence());
  return this;
}

// The cursor stays put, so a following Append may overlap the inserted tween.
Sequence* Sequence::Insert(float atTime, TweenHandle tween) {
  if (!Accepts(tween)) return this;
  Place(std::max(atTime, 0.0f), std::move(tween));
  return this;
}

Sequence* Sequence::InsertCallback(float atTime, std::function<void()> callback) {
  if (!CanAdd("a callback")) return this;
  Entry entry;
  entry.Start = std::max(atTime, 0.0f);
  entry.Callback = std::move(callback);
  _length = std::max(_length, entry.Start);
  _entries.push_back(std::move(entry));
  SetDuration(_length);
  return this;
}

Sequence* Sequence::SetLoops(int loops, LoopType type) {
  if (type != LoopType::Restart) Log::Error("A sequence only loops by restarting; ignoring the yoyo loop type");
  Tween::SetLoops(loops, LoopType::Restart);
  return this;
}

bool Sequence::CanAdd(const char* what) const {
  if (IsStarted() || !IsActive()) {
    Log::Error("Cannot add {} to a sequence that has started or died", what);
    return false;
  }
  return true;
}

bool Sequence::Accepts(const TweenHandle& tween) const {
  if (!CanAdd("a tween")) return false;
  if (!tween) {
    Log::Error("Cannot add an empty tween to a sequence");
    return false;
  }
  if (!tween->IsActive() || tween->IsStarted() || tween->IsInSequence()) {
    Log::Error("A tween goes into a sequence only while fresh: not started, alive, in no other sequence");
    return false;
  }
  // Climbing the parents also catches indirect cycles, such as appending an outer sequence to one
  // nested in it.
  for (const Engine::Tween* outer = this; outer; outer = outer->_parent) {
    if (outer == tween.get()) {
      Log::Error("A sequence cannot contain itself");
      return false;
    }
  }
  return true;
}

void Sequence::Place(double start, TweenHandle tween) {
  // SpanInSequence counts an endless tween as one loop, so the child is cut to the length reserved
  // for it.
  if (tween->Loops() < 0) {
    Log::Warning("A tween looping forever inside a sequence plays once");
    tween->Tween::SetLoops(1, LoopType::Restart);
  }
  tween->_parent = this;
  _lastStart = start;
  _length = std::max(_length, start + tween->SpanInSequence());
  Entry entry;
  entry.Start = start;
  entry.Tween = std::move(tween);
  _entries.push_back(std::move(entry));
  SetDuration(_length);
}

void Sequence::PlayTo(double time) {
  // Entries run in the order they were added, not by start time. CanAdd refuses a started
  // sequence, so a callback cannot grow the list during this walk.
  for (Entry& entry : _entries) {
    if (time < entry.Start) continue;
    if (entry.Tween) {
      if (!entry.Tween->IsFinished()) entry.Tween->GoTo(time - entry.Start);
    } else if (!entry.Fired) {
      // Set before the call so that a callback completing the sequence does not fire itself again.
      entry.Fired = true;
      if (entry.Callback) entry.Callback();
    }
    // A callback may have killed the sequence.
    if (!IsActive()) return;
  }
}

void Sequence::Show(double loopTime) {
  // Linear time is passed through untouched so that parts start exactly on their frame.
  PlayTo(GetEase() == Ease::Linear ? loopTime : _length * EasedAt(loopTime));
}

void Sequence::OnLoopEnd() {
  // Finish the loop (a frame may jump over its end), then replay from the start.
  PlayTo(_length);
  if (!IsActive()) return;
  RewindParts();
}

void Sequence::Rewind() {
  RewindParts();
  Tween::Rewind();
}

void Sequence::RewindParts() {
  // Later tweens first, so that a value animated twice ends on the earliest start value.
  for (auto it = _entries.rbegin(); it != _entries.rend(); ++it) {
    if (it->Tween) it->Tween->Rewind();
    it->Fired = false;
  }
}

void Sequence::OnDeath() {
  for (Entry& entry : _entries)
    if (entry.Tween) entry.Tween->Die();
}

int Sequence::KillBound(const ObjectLife* life, bool complete) {
  if (!IsActive()) return 0;
  // A match on the sequence itself counts as one kill, however many parts die with it. Otherwise
  // the search goes down into the children, and the sequence itself stays alive when some of them
  // are killed.
  if (Target().get() == life) {
    Kill(complete);
    return 1;
  }
  int killed = 0;
  for (Entry& entry : _entries)
    if (entry.Tween) killed += entry.Tween->KillBound(life, complete);
  return killed;
}

} // namespace Engine
