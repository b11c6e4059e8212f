/*
 * Checks how the shared TweenManager runs its tweens: when a new one first plays, what KillAll and
 * KillTarget end, and that steady frames leave the heap alone. The tests share
 * TweenManager::Main(), so the fixture empties it before and after each one. Time moves when a
 * test calls Step or Update. The replaced global operator new feeds a counter that is switched on
 * just around the measured frames.
 */
#include "TweenTestSupport.h"

#include "engine/core/Object.h"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

// Counts heap allocations while a test asks for it, to hold the frame to its no-allocation rule.
namespace {
std::atomic<bool> countingAllocations{false};
std::atomic<long> allocations{0};
} // namespace

// malloc(0) may return null, which would look like running out of memory, so a zero size asks for
// one byte.
void* operator new(std::size_t size) {
  if (countingAllocations.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
// The no-throw forms must come from the same heap, or the sanitizer sees mismatched pairs.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

using namespace TweenTests;
using Engine::Ease;
using Engine::TweenManager;
namespace Tweens = Engine::Tweens;

class TweenManagerTest : public TweenFixture {};

TEST_F(TweenManagerTest, TweenCreatedDuringAnUpdateFirstPlaysOnTheNextOne) {
  Probe first, second;
  // The 0.25 s tween ends in the first step, so its callback creates the second tween while the
  // manager is still updating.
  first.Make(1.0f, 0.25f)->OnComplete([&] { second.Make(1.0f, 1.0f)->SetEase(Ease::Linear); });
  Step(1, 0.25f, first, second);
  EXPECT_EQ(first.Value, 1.0f);
  EXPECT_EQ(second.Sets, 0);
  EXPECT_EQ(TweenManager::Main().Count(), 1);
  Step(1, 0.25f, first, second);
  EXPECT_FLOAT_EQ(second.Value, 0.25f); // one frame's worth, not two
}

TEST_F(TweenManagerTest, TweenCreatedBetweenUpdatesPlaysAFullFrameOnTheNext) {
  Probe p;
  p.Make(1.0f, 1.0f)->SetEase(Ease::Linear);
  EXPECT_EQ(TweenManager::Main().Count(), 1);
  Step(1, 0.25f, p);
  EXPECT_FLOAT_EQ(p.Value, 0.25f);
}

TEST_F(TweenManagerTest, KillAllCompletesOrDropsEveryTween) {
  for (bool complete : {false, true}) {
    SCOPED_TRACE(complete ? "complete" : "drop");
    Reset();
    Probe a, b, seq;
    a.Make(1.0f, 1.0f);
    Step(1, 0.25f, a);
    auto sequence = Tweens::NewSequence(); // still waiting for its first update
    sequence->Append(b.Make(2.0f, 1.0f));
    seq.Watch(*sequence);
    TweenManager::Main().KillAll(complete);
    EXPECT_EQ(TweenManager::Main().Count(), 0);
    Step(4, 0.25f, a, b, seq);
    EXPECT_EQ(a.Completes, complete ? 1 : 0);
    EXPECT_EQ(seq.Completes, complete ? 1 : 0);
    EXPECT_EQ(b.Value, complete ? 2.0f : 0.0f);
    // The dropped tween keeps its value from 0.25 s: OutQuad gives 1 - 0.75 * 0.75 = 0.4375.
    EXPECT_EQ(a.Value, complete ? 1.0f : EaseValue(Ease::OutQuad, 0.25f));
  }
}

TEST_F(TweenManagerTest, KillTargetKillsTheObjectsTweensAndSequencePartsOnly) {
  Engine::Object door, lamp;
  Probe move, other, part, seq;
  move.Make(1.0f, 1.0f)->SetTarget(door);
  other.Make(1.0f, 1.0f)->SetTarget(lamp);
  auto sequence = Tweens::NewSequence();
  auto bound = part.Make(1.0f, 1.0f);
  bound->SetTarget(door.Life());
  sequence->Append(bound)->AppendInterval(1.0f);
  seq.Watch(*sequence);
  Step(1, 0.25f, move, other, part, seq);
  // The count covers move and the part inside the sequence. The sequence still runs its full 2 s,
  // which the nine frames (2.25 s) outlast.
  EXPECT_EQ(TweenManager::Main().KillTarget(door), 2);
  Step(8, 0.25f, move, other, part, seq);
  EXPECT_EQ(move.Completes + part.Completes, 0);
  EXPECT_EQ(other.Completes, 1);
  EXPECT_EQ(seq.Completes, 1); // the sequence itself was not bound
  EXPECT_EQ(TweenManager::Main().KillTarget(door), 0);
}

TEST_F(TweenManagerTest, SteadyFramesAllocateNothing) {
  std::vector<float> values(200, 0.0f);
  for (size_t i = 0; i < 100; ++i) {
    float* v = &values[i];
    // Lengths run from 1.00 to 1.99 s, so the loops wrap on different frames, at least twice each
    // within the run.
    Tweens::To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1.0f + i * 0.01f)->SetLoops(-1);
  }
  for (size_t i = 100; i < 200; i += 2) {
    float* v = &values[i];
    float* w = &values[i + 1];
    auto sequence = Tweens::NewSequence();
    sequence->Append(Tweens::ToFloat([v](float x) { *v = x; }, 0.0f, 1.0f, 0.3f))->AppendInterval(0.1f);
    sequence->Join(Tweens::ToFloat([w](float x) { *w = x; }, 0.0f, 1.0f, 0.2f))->SetLoops(-1);
  }
  // Some tweens die mid-run so that compaction is exercised too.
  Engine::Object owner;
  for (size_t i = 0; i < 20; ++i) Tweens::ToFloat([](float) {}, 0.0f, 1.0f, 0.05f * (i + 1))->SetTarget(owner);
  // Lists may still grow on the first update, so it runs before counting starts.
  TweenManager::Main().Update(0.016f, 0.016f); // settle the vectors

  allocations = 0;
  countingAllocations = true;
  for (int frame = 0; frame < 300; ++frame) TweenManager::Main().Update(0.016f, 0.016f);
  countingAllocations = false;
  EXPECT_EQ(allocations.load(), 0);
  // 100 looping tweens and 50 sequences remain. The 20 bound tweens last 1 s at most and are gone
  // after 301 frames of 0.016 s, about 4.8 s.
  EXPECT_EQ(TweenManager::Main().Count(), 150);
  EXPECT_GT(values[0], 0.0f);
}

} // namespace
