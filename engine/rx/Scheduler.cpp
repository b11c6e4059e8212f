#include "engine/rx/Scheduler.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Engine {

namespace {
// Clocks are sums of float frame deltas; this keeps a timer of exactly N frames from slipping to
// the frame after because of rounding.
constexpr double kDueTolerance = 1e-6;
// Below this many cancelled entries a sweep is not worth it.
constexpr std::size_t kSweepThreshold = 256;
constexpr std::size_t kReserved = 1024;
} // namespace

// Orders the heaps so that the earliest due (then the earliest scheduled) is on top.
template <class Entry> static bool Later(const Entry& a, const Entry& b) {
  if (a.Due != b.Due) return a.Due > b.Due;
  return a.Sequence > b.Sequence;
}

Scheduler::Scheduler() : _cancellations(std::make_shared<Cancellations>()) {
  // Room for a battle's worth of pending timers (cancelled ones wait in the heaps until swept),
  // so that scheduling during play does not grow the lists.
  _slots.reserve(kReserved);
  _freeSlots.reserve(kReserved);
  _gameHeap.reserve(kReserved);
  _realHeap.reserve(kReserved / 4);
  _incoming.reserve(kReserved / 4);
  _frames.reserve(kReserved / 4);
}

Scheduler::~Scheduler() { Clear(); }

Scheduler& Scheduler::Main() {
  static Scheduler instance;
  return instance;
}

Disposable Scheduler::Timer(float seconds, InlineAction callback, TimeKind kind) {
  return AddTimer(seconds, -1.0, std::move(callback), kind);
}

Disposable Scheduler::Timer(float dueSeconds, float periodSeconds, InlineAction callback,
                            TimeKind kind) {
  double period = periodSeconds;
  if (std::isnan(period) || period < 0.0) {
    Log::Error("Scheduler: invalid timer period {}; the timer repeats every frame", periodSeconds);
    period = 0.0;
  }
  return AddTimer(dueSeconds, period, std::move(callback), kind);
}

Disposable Scheduler::Interval(float periodSeconds, InlineAction callback, TimeKind kind) {
  return Timer(periodSeconds, periodSeconds, std::move(callback), kind);
}

Disposable Scheduler::NextFrame(InlineAction callback) {
  return AddFrame(1, false, std::move(callback));
}

Disposable Scheduler::AfterFrames(int frames, InlineAction callback) {
  return AddFrame(std::max(frames, 1), false, std::move(callback));
}

Disposable Scheduler::EveryUpdate(InlineAction callback) {
  return AddFrame(1, true, std::move(callback));
}

Disposable Scheduler::MakeTimerHandle() {
  // Counting cancellations lets Update sweep the heaps when most of what they hold is dead.
  std::weak_ptr<Cancellations> weak = _cancellations;
  return Disposable([weak] {
    if (auto cancellations = weak.lock()) ++cancellations->Count;
  });
}

Disposable Scheduler::AddTimer(double delay, double period, InlineAction callback, TimeKind kind) {
  if (!callback) {
    Log::Error("Scheduler: timer without a callback ignored");
    return Disposable();
  }
  if (std::isnan(delay) || (std::isinf(delay) && delay < 0.0)) {
    Log::Error("Scheduler: invalid timer delay {}; the timer fires at the next frame", delay);
    delay = 0.0;
  }
  Disposable handle = MakeTimerHandle();
  const std::uint32_t slot = AcquireSlot();
  _slots[slot] = TimerSlot{period, kind, handle, std::move(callback)};
  _incoming.push_back(HeapItem{Now(kind) + delay, _nextSequence++, slot});
  return handle;
}

std::uint32_t Scheduler::AcquireSlot() {
  if (!_freeSlots.empty()) {
    const std::uint32_t slot = _freeSlots.back();
    _freeSlots.pop_back();
    return slot;
  }
  _slots.emplace_back();
  return static_cast<std::uint32_t>(_slots.size() - 1);
}

void Scheduler::ReleaseSlot(std::uint32_t slot) {
  _slots[slot] = TimerSlot{};
  _freeSlots.push_back(slot);
}

Disposable Scheduler::AddFrame(int frames, bool repeat, InlineAction callback) {
  if (!callback) {
    Log::Error("Scheduler: frame callback without a function ignored");
    return Disposable();
  }
  Disposable handle{InlineAction()};
  // Inside an Update the frame in progress counts as the current one, so nothing runs in it.
  _frames.push_back(
      FrameEntry{_frame + static_cast<std::uint64_t>(frames), repeat, handle, std::move(callback)});
  return handle;
}

void Scheduler::BeginFrame() {
  ++_frame;
  _frameBegun = true;
}

void Scheduler::SetTime(double gameTime, double realTime) {
  _gameTime = gameTime;
  _realTime = realTime;
}

void Scheduler::Update(double gameTime, double realTime) {
  if (_updating) {
    Log::Error("Scheduler: Update called from one of its own callbacks; ignored");
    return;
  }
  _updating = true;
  if (!_frameBegun) ++_frame;
  _frameBegun = false;
  _gameTime = gameTime;
  _realTime = realTime;
  // Frame callbacks added from here on (by timers or other frame callbacks) wait for the next Update.
  const std::size_t frameCount = _frames.size();
  MergeIncoming();
  FireDue(_gameHeap, _gameTime);
  FireDue(_realHeap, _realTime);
  RunFrames(frameCount);
  _updating = false;
  SweepCancelled();
}

void Scheduler::MergeIncoming() {
  for (const HeapItem& item : _incoming) {
    auto& heap = _slots[item.Slot].Kind == TimeKind::Game ? _gameHeap : _realHeap;
    heap.push_back(item);
    std::push_heap(heap.begin(), heap.end(), Later<HeapItem>);
  }
  _incoming.clear();
}

void Scheduler::FireDue(std::vector<HeapItem>& heap, double now) {
  while (!heap.empty() && heap.front().Due <= now + kDueTolerance) {
    std::pop_heap(heap.begin(), heap.end(), Later<HeapItem>);
    HeapItem item = heap.back();
    heap.pop_back();
    TimerSlot& slot = _slots[item.Slot];
    if (slot.Handle.IsDisposed()) {
      if (_cancellations->Count > 0) --_cancellations->Count;
      ReleaseSlot(item.Slot);
      continue;
    }
    // Moved out for the call: the callback may schedule (growing _slots), dispose or Clear freely.
    InlineAction callback = std::move(slot.Callback);
    if (slot.Period < 0.0) {
      slot.Handle.MarkDisposed();
      ReleaseSlot(item.Slot);
      callback();
      continue;
    }
    const std::uint64_t generation = _clearGeneration;
    callback();
    if (generation != _clearGeneration) continue; // Clear already dropped every slot
    TimerSlot& after = _slots[item.Slot];
    if (after.Handle.IsDisposed()) {
      if (_cancellations->Count > 0) --_cancellations->Count;
      ReleaseSlot(item.Slot);
      continue;
    }
    after.Callback = std::move(callback);
    double next = item.Due + after.Period;
    if (next <= now + kDueTolerance) next = now + after.Period;
    _incoming.push_back(HeapItem{next, _nextSequence++, item.Slot});
  }
}

void Scheduler::RunFrames(std::size_t count) {
  for (std::size_t i = 0; i < count && i < _frames.size(); ++i) {
    FrameEntry& entry = _frames[i];
    if (entry.Handle.IsDisposed()) continue;
    if (entry.DueFrame > _frame) continue;
    if (!entry.Repeat) entry.Handle.MarkDisposed();
    // Moved out for the call: the callback may append to _frames and move the vector.
    InlineAction callback = std::move(entry.Callback);
    callback();
    FrameEntry& after = _frames[i];
    if (after.Repeat && !after.Handle.IsDisposed()) after.Callback = std::move(callback);
  }
  std::erase_if(_frames, [](const FrameEntry& e) { return e.Handle.IsDisposed(); });
}

void Scheduler::SweepCancelled() {
  const std::size_t held = _gameHeap.size() + _realHeap.size() + _incoming.size();
  if (_cancellations->Count < kSweepThreshold || _cancellations->Count * 2 < held) return;
  auto dead = [this](const HeapItem& item) {
    if (!IsDead(item)) return false;
    ReleaseSlot(item.Slot);
    return true;
  };
  std::erase_if(_gameHeap, dead);
  std::erase_if(_realHeap, dead);
  std::erase_if(_incoming, dead);
  std::make_heap(_gameHeap.begin(), _gameHeap.end(), Later<HeapItem>);
  std::make_heap(_realHeap.begin(), _realHeap.end(), Later<HeapItem>);
  _cancellations->Count = 0;
}

void Scheduler::Clear() {
  ++_clearGeneration;
  // Slots held by no heap item are free or belong to the timer running right now; marking those
  // too is harmless.
  for (auto& slot : _slots) slot.Handle.MarkDisposed();
  _slots.clear();
  _freeSlots.clear();
  _gameHeap.clear();
  _realHeap.clear();
  _incoming.clear();
  for (auto& entry : _frames) entry.Handle.MarkDisposed();
  // While frame callbacks run, their loop still indexes _frames; it drops the dead entries itself.
  if (!_updating) _frames.clear();
  _cancellations->Count = 0;
}

int Scheduler::PendingCount() const {
  int count = 0;
  for (const auto* list : {&_gameHeap, &_realHeap, &_incoming})
    for (const auto& item : *list) count += IsDead(item) ? 0 : 1;
  for (const auto& entry : _frames) count += entry.Handle.IsDisposed() ? 0 : 1;
  return count;
}

} // namespace Engine
