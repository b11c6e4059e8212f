/*
 * Plays sequences of tweens in fixed time steps and checks when parts start, what values they
 * reach and how often they complete. A sequence lays its parts out on one timeline and drives them
 * itself, so pausing, killing, completing or looping it acts on all of them. Probes hold the
 * animated values together with the frames and counts of the start and complete events. Most steps
 * are 0.25 s, which binary floats hold exactly, so frames land right on part boundaries. Parts
 * have to be added before the sequence starts.
 */
#include "TweenTestSupport.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <memory>

namespace {

using namespace TweenTests;
using Engine::Ease;
using Engine::TweenManager;
namespace Tweens = Engine::Tweens;

class SequenceTest : public TweenFixture {
protected:
  // With a linear ease the value is proportional to the elapsed time, so the tests can state
  // values in the middle of a part.
  Engine::TweenHandle Linear(Probe& p, float end, float duration) {
    auto tween = p.Make(end, duration);
    tween->SetEase(Ease::Linear);
    return tween;
  }
};

// Frame numbers expected for one step size; an event belongs to the first frame at or past its
// time.
struct SequenceTimingCase {
  float dt;
  int aComplete, bComplete, cStart, sequenceComplete;
};

// Append(A 1 s), Join(B 0.5 s), AppendInterval(0.25), Append(C 1 s): C starts at 1.25 s and the
// sequence completes at 2.25 s.
const SequenceTimingCase SequenceTimingCases[] = {
    {0.25f, 4, 2, 5, 9},   // frames land on 1.25 s and 2.25 s exactly
    {0.1f, 10, 5, 13, 23}, // the frames crossing them: 1.3 s and 2.3 s
};

TEST_F(SequenceTest, JoinedAndAppendedPartsStartAndEndOnTime) {
  for (const SequenceTimingCase& c : SequenceTimingCases) {
    SCOPED_TRACE(testing::Message() << "steps of " << c.dt);
    Reset();
    Probe a, b, cc, seq;
    auto sequence = Tweens::NewSequence();
    // Join starts b together with a, and as b is shorter it adds no length: 1 + 0.25 + 1 = 2.25 s.
    sequence->Append(Linear(a, 1.0f, 1.0f))->Join(Linear(b, 2.0f, 0.5f))->AppendInterval(0.25f);
    sequence->Append(Linear(cc, 3.0f, 1.0f));
    seq.Watch(*sequence);
    EXPECT_FLOAT_EQ(sequence->Duration(), 2.25f);
    // Plays three frames past the end, so a part that completed twice would push the sum of
    // completions above 4.
    Step(c.sequenceComplete + 3, c.dt, a, b, cc, seq);
    EXPECT_EQ(a.StartFrame, 1);
    EXPECT_EQ(b.StartFrame, 1);
    EXPECT_EQ(a.CompleteFrame, c.aComplete);
    EXPECT_EQ(b.CompleteFrame, c.bComplete);
    EXPECT_EQ(cc.StartFrame, c.cStart);
    EXPECT_EQ(seq.StartFrame, 1);
    EXPECT_EQ(seq.CompleteFrame, c.sequenceComplete);
    EXPECT_EQ(cc.CompleteFrame, c.sequenceComplete);
    EXPECT_EQ(a.Completes + b.Completes + cc.Completes + seq.Completes, 4);
    EXPECT_EQ(a.Value, 1.0f);
    EXPECT_EQ(b.Value, 2.0f);
    EXPECT_EQ(cc.Value, 3.0f);
    EXPECT_FALSE(sequence->IsActive());
    EXPECT_EQ(TweenManager::Main().Count(), 0);
  }
}

TEST_F(SequenceTest, PartsAreDrivenByTheSequenceAlone) {
  Probe a;
  auto sequence = Tweens::NewSequence();
  sequence->Append(Linear(a, 1.0f, 1.0f));
  // Appending takes the tween away from the manager, which is left with the sequence alone. If
  // both drove it, two steps of 0.25 s would bring the value to 1 instead of 0.5.
  EXPECT_EQ(TweenManager::Main().Count(), 1);
  Step(2, 0.25f, a);
  EXPECT_FLOAT_EQ(a.Value, 0.5f); // not advanced twice per frame
  sequence->Pause();
  Step(2, 0.25f, a);
  EXPECT_FLOAT_EQ(a.Value, 0.5f);
}

TEST_F(SequenceTest, CallbacksFireWhenTheTimelineReachesThem) {
  Probe a, b;
  int calledAt = -1;
  int calls = 0;
  auto sequence = Tweens::NewSequence();
  // The callback sits at 1 s, in frame 4, exactly where a ends and b begins. At such a shared
  // moment a must finish first, then the callback runs, then b starts.
  sequence->Append(Linear(a, 1.0f, 1.0f))->AppendCallback([&] {
    ++calls;
    calledAt = a.Frame;
    EXPECT_EQ(a.Value, 1.0f); // everything before it has finished
    EXPECT_EQ(b.Starts, 0);
  });
  sequence->Append(Linear(b, 1.0f, 1.0f));
  Step(12, 0.25f, a, b);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(calledAt, 4);
}

TEST_F(SequenceTest, LoopsReplayThePartsFromTheirStartValues) {
  Probe a, seq;
  a.Value = 5.0f;
  int callbacks = 0;
  auto sequence = Tweens::NewSequence();
  sequence->Append(Linear(a, 6.0f, 1.0f))->AppendCallback([&] { ++callbacks; })->SetLoops(2);
  seq.Watch(*sequence);
  Step(5, 0.25f, a, seq); // 1.25 s: second loop
  // 1.25 s is 0.25 s into the second pass, so the value is 5 + 0.25. Had the replay started from
  // the value reached, 6, nothing would move.
  EXPECT_FLOAT_EQ(a.Value, 5.25f);
  EXPECT_EQ(callbacks, 1);
  Step(5, 0.25f, a, seq);
  EXPECT_EQ(a.Value, 6.0f);
  EXPECT_EQ(callbacks, 2);
  EXPECT_EQ(seq.Completes, 1);
  EXPECT_EQ(seq.CompleteFrame, 8);
  // Replaying a part does not report its start again.
  EXPECT_EQ(a.Starts, 1);
}

TEST_F(SequenceTest, LoopRestoresAValueAnimatedTwiceToItsFirstStart) {
  Probe x;
  auto sequence = Tweens::NewSequence();
  sequence->AppendInterval(0.5f)->Append(Linear(x, 1.0f, 0.5f));
  // The first part takes x from 0 to 1 and this one from 1 to 2, after 0.5 s of waiting, so one
  // pass lasts 1.5 s. Rewinding has to end with the earliest part's start value, 0; if the later
  // part were restored last, x would stay at 1 during the wait.
  sequence->Append(x.Make(2.0f, 0.5f))->SetLoops(2);
  Step(7, 0.25f, x); // 1.75 s: 0.25 s into the second loop, before either part plays again
  EXPECT_EQ(x.Value, 0.0f);
}

TEST_F(SequenceTest, FrameJumpingOverALoopEndStillFinishesThatLoop) {
  Probe a;
  int callbacks = 0;
  auto sequence = Tweens::NewSequence();
  sequence->Append(Linear(a, 1.0f, 1.0f))->AppendCallback([&] { ++callbacks; })->SetLoops(-1);
  // The step passes the ends at 1 s and 2 s and stops 0.5 s into the third pass. Callbacks in the
  // skipped passes still run, once per pass.
  Step(1, 2.5f, a); // over two loop ends at once
  EXPECT_EQ(callbacks, 2);
  EXPECT_FLOAT_EQ(a.Value, 0.5f);
  // Adds 10 s, for 12.5 s in total and so 12 finished passes. The loop count of -1 keeps the
  // sequence active.
  Step(40, 0.25f, a);
  EXPECT_TRUE(sequence->IsActive());
  EXPECT_EQ(callbacks, 12);
}

TEST_F(SequenceTest, KillStopsEveryPartWhereItIs) {
  Probe a, b, seq;
  auto sequence = Tweens::NewSequence();
  auto first = Linear(a, 1.0f, 1.0f);
  sequence->Append(first)->Append(Linear(b, 1.0f, 1.0f));
  seq.Watch(*sequence);
  Step(2, 0.25f, a, b, seq);
  // Killed at 0.5 s without completing: a keeps its halfway value, b was never written to, and no
  // completion is reported.
  sequence->Kill();
  Step(10, 0.25f, a, b, seq);
  EXPECT_FLOAT_EQ(a.Value, 0.5f);
  EXPECT_EQ(b.Sets, 0);
  EXPECT_EQ(a.Completes + b.Completes + seq.Completes, 0);
  EXPECT_FALSE(first->IsActive());
}

TEST_F(SequenceTest, CompleteSetsEveryEndValueAndRunsPendingCallbacksOnce) {
  // Kill(true) must have the same effect as Complete(). The passes share one fixture, so both
  // begin with Reset.
  for (bool viaKill : {false, true}) {
    SCOPED_TRACE(viaKill ? "Kill(true)" : "Complete()");
    Reset();
    Probe a, b, seq;
    int callbacks = 0;
    auto sequence = Tweens::NewSequence();
    sequence->Append(Linear(a, 1.0f, 1.0f))->AppendCallback([&] { ++callbacks; });
    sequence->Append(Linear(b, 2.0f, 1.0f));
    seq.Watch(*sequence);
    Step(1, 0.25f, a, b, seq);
    if (viaKill) sequence->Kill(true);
    else sequence->Complete();
    // Just 0.25 s has been played, so b and the callback, both due at 1 s or later, are reached by
    // the jump to the end alone. The ten steps further down show that nothing runs a second time.
    EXPECT_EQ(a.Value, 1.0f);
    EXPECT_EQ(b.Value, 2.0f);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(seq.Completes, 1);
    Step(10, 0.25f, a, b, seq);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(seq.Completes, 1);
    EXPECT_EQ(a.Completes, 1);
    EXPECT_EQ(b.Completes, 1);
  }
}

TEST_F(SequenceTest, PartBoundToADestroyedObjectStopsWhileTheRestPlaysOn) {
  auto object = std::make_unique<Engine::Object>();
  Probe a, b, seq;
  auto sequence = Tweens::NewSequence();
  auto bound = Linear(a, 1.0f, 1.0f);
  bound->SetTarget(*object);
  sequence->Append(bound)->Join(Linear(b, 1.0f, 1.0f));
  seq.Watch(*sequence);
  Step(1, 0.25f, a, b, seq);
  // The bound part freezes at 0.25 and never completes, yet its slot stays in the timeline, so b
  // and the sequence still finish.
  object.reset();
  Step(5, 0.25f, a, b, seq);
  EXPECT_FLOAT_EQ(a.Value, 0.25f);
  EXPECT_EQ(a.Completes, 0);
  EXPECT_EQ(b.Value, 1.0f);
  EXPECT_EQ(seq.Completes, 1);
}

TEST_F(SequenceTest, SequenceBoundToADestroyedObjectDiesWithItsParts) {
  auto object = std::make_unique<Engine::Object>();
  Probe a, seq;
  auto sequence = Tweens::NewSequence();
  // Append returns the sequence, so SetTarget binds the whole sequence here and not the tween that
  // was appended.
  sequence->Append(Linear(a, 1.0f, 1.0f))->SetTarget(*object);
  seq.Watch(*sequence);
  Step(1, 0.25f, a, seq);
  object.reset();
  Step(8, 0.25f, a, seq);
  EXPECT_FLOAT_EQ(a.Value, 0.25f);
  EXPECT_EQ(a.Completes + seq.Completes, 0);
}

TEST_F(SequenceTest, NestedSequencePlaysInItsSlot) {
  Probe a, x, y, outer;
  auto inner = Tweens::NewSequence();
  inner->Append(Linear(x, 1.0f, 0.5f))->Append(Linear(y, 1.0f, 0.5f));
  auto sequence = Tweens::NewSequence();
  // The inner sequence fills 1 s to 2 s of a pass, with x in the first half and y in the second.
  // Two passes of 2 s end in frame 16.
  sequence->Append(Linear(a, 1.0f, 1.0f))->Append(inner)->SetLoops(2);
  outer.Watch(*sequence);
  EXPECT_FLOAT_EQ(sequence->Duration(), 2.0f);
  Step(5, 0.25f, a, x, y, outer);
  EXPECT_EQ(x.StartFrame, 4);
  EXPECT_EQ(y.Sets, 0); // starts at 1.5 s
  Step(2, 0.25f, a, x, y, outer); // 1.75 s
  // 1.75 s is 0.25 s into y's 0.5 s, hence one half.
  EXPECT_FLOAT_EQ(y.Value, 0.5f);
  Step(3, 0.25f, a, x, y, outer); // 2.5 s: second loop, inner parts rewound
  EXPECT_EQ(x.Value, 0.0f);
  EXPECT_EQ(y.Value, 0.0f);
  Step(6, 0.25f, a, x, y, outer);
  EXPECT_EQ(outer.CompleteFrame, 16);
  EXPECT_EQ(x.Value, 1.0f);
  EXPECT_EQ(y.Value, 1.0f);
}

TEST_F(SequenceTest, DelayedSequenceCompletesAfterDelayPlusLength) {
  Probe a, seq;
  auto sequence = Tweens::NewSequence();
  // The delay shifts the whole timeline: a ends at 1.25 s, in frame 5, and the trailing interval
  // moves the end to 1.75 s, in frame 7. The first step uses up the delay exactly, so a already
  // starts in frame 1.
  sequence->Append(Linear(a, 1.0f, 1.0f))->AppendInterval(0.5f)->SetDelay(0.25f);
  seq.Watch(*sequence);
  Step(8, 0.25f, a, seq);
  EXPECT_EQ(seq.StartFrame, 1);
  EXPECT_EQ(a.StartFrame, 1);
  EXPECT_EQ(a.CompleteFrame, 5);
  EXPECT_EQ(seq.CompleteFrame, 7);
}

TEST_F(SequenceTest, RefusesPartsItCannotDriveAndSaysWhy) {
  Engine::LogCapture log;
  Probe a, b, c, d;
  auto early = Linear(a, 1.0f, 1.0f);
  auto other = Tweens::NewSequence();
  auto shared = Linear(b, 1.0f, 1.0f);
  other->Append(shared);
  // Lets `early` start on its own, after which a sequence can no longer take it over.
  Step(1, 0.25f, a, b);
  auto sequence = Tweens::NewSequence();
  sequence->Append(early);  // already started on its own
  sequence->Append(shared); // belongs to another sequence
  sequence->Append(nullptr);
  // Refused parts take up no time, so the sequence is still empty, with one error logged for each
  // of the three.
  EXPECT_EQ(sequence->Duration(), 0.0f);
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 3);

  sequence->Append(Linear(c, 1.0f, 1.0f));
  Step(1, 0.25f, c);
  // The step above has started the sequence, which closes it to new parts. The duration stays at
  // the 1 s of c.
  sequence->Append(Linear(d, 1.0f, 1.0f)); // the sequence itself has started
  EXPECT_FLOAT_EQ(sequence->Duration(), 1.0f);
  EXPECT_TRUE(log.ContainsPart("has started"));

  auto loop = Tweens::NewSequence();
  auto inner = Tweens::NewSequence();
  loop->Append(inner);
  // `inner` is already part of `loop`, so accepting this would make each contain the other and
  // leave neither with a finite length.
  inner->Append(loop);
  EXPECT_TRUE(log.ContainsPart("cannot contain itself"));
}

TEST_F(SequenceTest, EndlessPartPlaysOnceInsideASequence) {
  Engine::LogCapture log;
  Probe a, seq;
  auto sequence = Tweens::NewSequence();
  auto endless = Linear(a, 1.0f, 1.0f);
  // An endless part would keep the sequence from ever reaching its end. It is played for one pass
  // of 1 s instead, with a warning, and the sequence completes after four steps.
  endless->SetLoops(-1);
  sequence->Append(endless);
  seq.Watch(*sequence);
  Step(4, 0.25f, a, seq);
  EXPECT_EQ(seq.Completes, 1);
  EXPECT_EQ(a.Value, 1.0f);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1);
}

} // namespace
