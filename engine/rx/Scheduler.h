#pragma once
// Timers and frame callbacks driven by the engine loop: one-shot and repeating timers on game time
// (they stand still while the time scale is 0) or real time, next-frame and after-N-frames
// callbacks, and per-frame streams. Cancel any of them by disposing its handle.
//
// The loop owns `Scheduler::Main()` and calls Update once per frame after the `Update` hooks;
// tests make their own instances. Pending timers sit in min-heaps keyed by due time, so timers that
// are not due cost nothing per frame; a cancelled timer is dropped lazily when it reaches the top
// (or in a bulk sweep once cancelled entries dominate).
#include "engine/core/InlineFunction.h"
#include "engine/rx/Disposable.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

enum class TimeKind { Game, Real };

class Scheduler {
public:
  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // The instance the engine loop drives.
  static Scheduler& Main();

  // One-shot: fires at the first Update whose clock is at least now + seconds.
  Disposable Timer(float seconds, InlineAction callback, TimeKind kind = TimeKind::Game);
  // Repeating: first after dueSeconds, then every periodSeconds (at most once per Update; ticks
  // missed by a long frame are dropped rather than fired in a burst).
  Disposable Timer(float dueSeconds, float periodSeconds, InlineAction callback,
                   TimeKind kind = TimeKind::Game);
  // Repeating every period, the first after one period.
  Disposable Interval(float periodSeconds, InlineAction callback, TimeKind kind = TimeKind::Game);

  // Frame callbacks count frames, not Updates: one scheduled during a frame (in a hook, before
  // that frame's Update) waits for the next frame. The loop marks each frame with BeginFrame; an
  // Update without a BeginFrame since the last one (a test driving the scheduler alone) counts as
  // a frame of its own.
  //
  // Runs in the next frame's Update (never the current frame's, nor the one in progress).
  Disposable NextFrame(InlineAction callback);
  // Runs in the Update of the n-th frame from now (n below 1 counts as 1).
  Disposable AfterFrames(int frames, InlineAction callback);
  // Runs at every Update from the next frame on until disposed.
  Disposable EveryUpdate(InlineAction callback);

  // Starts a new frame; the loop calls this once per frame before any hook runs.
  void BeginFrame();

  // Sets the clocks new timers count from, without firing anything. The loop calls this when the
  // frame's time advances so that timers made in hooks count from this frame's time.
  void SetTime(double gameTime, double realTime);
  // Advances the clocks and fires, in this order: game-time timers due at or before gameTime,
  // real-time timers due at or before realTime, then frame callbacks. Anything scheduled while
  // this runs waits for the next Update.
  void Update(double gameTime, double realTime);

  // Drops (and disposes) every pending timer and frame callback.
  void Clear();

  // Live (not disposed) timers and frame callbacks still waiting.
  int PendingCount() const;
  double GameTime() const { return _gameTime; }
  double RealTime() const { return _realTime; }

private:
  // What a timer runs; kept in a slot so that the heaps move only small keys around.
  struct TimerSlot {
    double Period = -1.0; // below 0: one-shot
    TimeKind Kind = TimeKind::Game;
    Disposable Handle;
    InlineAction Callback;
  };
  struct HeapItem {
    double Due;
    std::uint64_t Sequence; // ties on Due fire in scheduling order
    std::uint32_t Slot;
  };
  struct FrameEntry {
    std::uint64_t DueFrame; // first frame whose Update runs it
    bool Repeat;
    Disposable Handle;
    InlineAction Callback;
  };
  struct Cancellations {
    std::size_t Count = 0; // cancelled timers still held in the heaps or the incoming list
  };

  Disposable AddTimer(double delay, double period, InlineAction callback, TimeKind kind);
  Disposable AddFrame(int frames, bool repeat, InlineAction callback);
  Disposable MakeTimerHandle();
  void MergeIncoming();
  void FireDue(std::vector<HeapItem>& heap, double now);
  std::uint32_t AcquireSlot();
  void ReleaseSlot(std::uint32_t slot);
  bool IsDead(const HeapItem& item) const { return _slots[item.Slot].Handle.IsDisposed(); }
  void RunFrames(std::size_t count);
  void SweepCancelled();
  double Now(TimeKind kind) const { return kind == TimeKind::Game ? _gameTime : _realTime; }

  std::vector<TimerSlot> _slots;
  std::vector<std::uint32_t> _freeSlots;
  std::vector<HeapItem> _gameHeap;
  std::vector<HeapItem> _realHeap;
  std::vector<HeapItem> _incoming; // scheduled since the last Update began
  std::vector<FrameEntry> _frames;
  std::shared_ptr<Cancellations> _cancellations;
  std::uint64_t _nextSequence = 0;
  double _gameTime = 0.0;
  double _realTime = 0.0;
  std::uint64_t _frame = 0;
  bool _frameBegun = false;           // BeginFrame ran since the last Update
  std::uint64_t _clearGeneration = 0; // tells a running timer that Clear happened during its call
  bool _updating = false;
};

} // namespace Engine
