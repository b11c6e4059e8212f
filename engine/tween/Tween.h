#pragma once
// A tween: something that plays over time after an optional delay, eased, possibly looping, and
// reports its start and end. Value tweens and sequences share this base; game code holds them
// through a `TweenHandle` and configures them with chained setters:
//   Tweens::To(getter, setter, end, 1.0f)->SetDelay(0.5f)->SetEase(Ease::OutBack)->OnComplete(f);
#include "engine/core/InlineFunction.h"
#include "engine/tween/Ease.h"

#include <functional>
#include <memory>

namespace Engine {

class Object;
struct ObjectLife;
class Sequence;
class TweenManager;

enum class LoopType {
  Restart, // every loop plays from the start value again
  Yoyo,    // every other loop plays backwards
};

class Tween {
public:
  virtual ~Tween();
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // Options; set them before the tween starts (and before it goes into a sequence).
  Tween* SetDelay(float seconds);
  Tween* SetEase(Ease ease);
  // The end value becomes an offset from the start value read when the delay ends.
  Tween* SetRelative(bool relative = true);
  // Real time: advances with the unscaled delta, so it plays on while the game is paused.
  Tween* SetUpdate(bool realTime);
  // Number of plays; -1 loops forever (never completes). 0 counts as 1.
  Tween* SetLoops(int loops, LoopType type = LoopType::Restart);
  // Binds the tween to an object: once the object is destroyed the tween dies without another
  // setter call or callback.
  Tween* SetTarget(const Object& target);
  Tween* SetTarget(std::shared_ptr<ObjectLife> target);
  Tween* OnStart(InlineAction callback);    // once, when the delay ends
  Tween* OnUpdate(InlineAction callback);   // after every value change
  Tween* OnComplete(InlineAction callback); // once, after the last loop

  // Stops the tween for good. complete = true behaves as Complete().
  void Kill(bool complete = false);
  // Jumps to the end value (of the current loop when looping forever), calls OnComplete, dies.
  void Complete();
  void Pause();
  void Play();

  // Alive: not yet completed nor killed.
  bool IsActive() const { return !_killed; }
  // Alive and not paused.
  bool IsPlaying() const { return !_killed && !_paused; }
  bool IsStarted() const { return _started; }
  // Seconds played since the delay ended, across loops.
  float Elapsed() const;
  // Seconds of one loop; with includeLoops, of all loops (infinite when looping forever).
  float Duration(bool includeLoops = false) const;
  float Delay() const { return _delay; }
  int Loops() const { return _loops; }
  Ease GetEase() const { return _ease; }
  bool IsRelative() const { return _relative; }
  bool IsRealTime() const { return _realTime; }
  bool IsInSequence() const { return _parent != nullptr; }
  const std::shared_ptr<ObjectLife>& Target() const { return _target; }

protected:
  explicit Tween(double duration);

  // Called once when the delay ends, before OnStart: read start values here.
  virtual void Begin() {}
  // Shows the state at `loopTime` seconds into one loop (0 = start, Duration() = end).
  virtual void Show(double loopTime) = 0;
  // A loop has just ended and the next one is about to play (restart loops only matter here).
  virtual void OnLoopEnd() {}
  // Back to the state before the first frame, start values kept (a looping sequence replays).
  virtual void Rewind();
  // Called once when the tween is killed or completes, after it is marked dead.
  virtual void OnDeath() {}
  // Kills this tween (or, for a sequence, parts of it) bound to `life`; returns how many died.
  virtual int KillBound(const ObjectLife* life, bool complete);

  void SetDuration(double seconds) { _duration = seconds > 0.0 ? seconds : 0.0; }
  // The eased fraction of the change at `loopTime` into a loop (1 for a zero-length tween).
  float EasedAt(double loopTime) const;
  // Plays the tween at `position` seconds from its creation (delay included).
  void GoTo(double position);
  bool IsFinished() const { return _finished; }
  // Total seconds from the start of the delay to the end of the last loop (loops forever count as
  // one, as inside a sequence).
  double SpanInSequence() const;
  // Dies without callbacks when the bound object is gone; returns whether the tween lives on.
  bool CheckTarget();

private:
  friend class Sequence;
  friend class TweenManager;

  void Advance(double delta);
  void Evaluate();
  void Die();
  double FinalTime(int lastLoop) const;

  double _position = 0.0; // seconds since creation, delay included
  double _duration = 0.0;
  float _delay = 0.0f;
  int _loops = 1;
  int _loopIndex = 0;
  LoopType _loopType = LoopType::Restart;
  Ease _ease = DefaultEase;
  bool _relative = false;
  bool _realTime = false;
  bool _paused = false;
  bool _started = false;
  bool _finished = false; // reached the end; a looping sequence may rewind it
  bool _killed = false;
  Sequence* _parent = nullptr;
  std::shared_ptr<ObjectLife> _target;
  InlineAction _onStart;
  InlineAction _onUpdate;
  InlineAction _onComplete;
};

using TweenHandle = std::shared_ptr<Tween>;

} // namespace Engine
