#pragma once
// A timeline of tweens, pauses and callbacks played as one tween: Append plays after everything
// appended so far, Join alongside the last appended tween, Insert at a given time. The sequence
// alone drives the tweens inside it. Build it completely before its first update; it plays with a
// linear ease and restart loops.
#include "engine/tween/Tween.h"

#include <functional>
#include <vector>

namespace Engine {

class Sequence final : public Tween {
public:
  Sequence();

  Sequence* Append(TweenHandle tween);
  Sequence* AppendInterval(float seconds);
  Sequence* AppendCallback(std::function<void()> callback);
  Sequence* Join(TweenHandle tween);
  Sequence* Insert(float atTime, TweenHandle tween);
  Sequence* InsertCallback(float atTime, std::function<void()> callback);

  // The shared options, returning the sequence so that building can go on in the same chain.
  Sequence* SetDelay(float seconds) { return Self(Tween::SetDelay(seconds)); }
  Sequence* SetEase(Ease ease) { return Self(Tween::SetEase(ease)); }
  Sequence* SetUpdate(bool realTime) { return Self(Tween::SetUpdate(realTime)); }
  Sequence* SetLoops(int loops, LoopType type = LoopType::Restart);
  Sequence* SetTarget(const Object& target) { return Self(Tween::SetTarget(target)); }
  Sequence* SetTarget(std::shared_ptr<ObjectLife> target) { return Self(Tween::SetTarget(std::move(target))); }
  Sequence* OnStart(InlineAction f) { return Self(Tween::OnStart(std::move(f))); }
  Sequence* OnUpdate(InlineAction f) { return Self(Tween::OnUpdate(std::move(f))); }
  Sequence* OnComplete(InlineAction f) { return Self(Tween::OnComplete(std::move(f))); }

protected:
  void Show(double loopTime) override;
  void OnLoopEnd() override;
  void Rewind() override;
  void OnDeath() override;
  int KillBound(const ObjectLife* life, bool complete) override;

private:
  struct Entry {
    double Start = 0.0;
    TweenHandle Tween;               // empty for a callback
    std::function<void()> Callback;
    bool Fired = false;              // the callback ran in this loop
  };

  Sequence* Self(Engine::Tween*) { return this; }
  bool CanAdd(const char* what) const;
  bool Accepts(const TweenHandle& tween) const;
  void Place(double start, TweenHandle tween);
  void PlayTo(double time);
  void RewindParts();

  std::vector<Entry> _entries;
  double _cursor = 0.0;    // where the next Append goes
  double _lastStart = 0.0; // start of the last tween placed, for Join
  double _length = 0.0;
};

} // namespace Engine
