/*
 * Exercises a stream that passes values to its subscribers in subscription order, mostly by
 * changing the subscriber list while a value is being delivered. Handlers dispose subscriptions,
 * add new ones, raise again or destroy the subject from inside OnNext, and the recorded calls show
 * who was still reached. Further tests cover completion, moving a subject, handles that outlive
 * it, and the variant without a payload.
 */
#include "engine/rx/Subject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Engine;

TEST(Subject, CallsSubscribersInSubscriptionOrder) {
  Subject<int> subject;
  std::vector<std::string> calls;
  // The returned handles are thrown away and the subscribers keep receiving, so a handle going out
  // of scope does not end a subscription.
  for (const char* name : {"a", "b", "c"})
    subject.Subscribe([&calls, name](const int& v) { calls.push_back(name + std::to_string(v)); });
  subject.OnNext(1);
  subject.OnNext(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "c1", "a2", "b2", "c2"}));
}

// Three subscribers a, b, c; on the first value b disposes `target`. Whoever has not been called yet
// for that value and is disposed is skipped; the rest keep receiving.
struct DisposeDuringNotifyCase {
  const char* Name;
  int Target; // index of the subscription b disposes
  std::vector<std::string> Expected;
};

class SubjectDisposeDuringNotify : public ::testing::TestWithParam<DisposeDuringNotifyCase> {};

TEST_P(SubjectDisposeDuringNotify, SkipsOnlyWhatIsGone) {
  const auto& param = GetParam();
  Subject<int> subject;
  std::vector<std::string> calls;
  // Filled with empty handles up front so that b can index any slot. The slots are all assigned
  // before the first value is raised.
  std::vector<Disposable> handles(3);
  handles[0] = subject.Subscribe([&](const int& v) { calls.push_back("a" + std::to_string(v)); });
  handles[1] = subject.Subscribe([&](const int& v) {
    calls.push_back("b" + std::to_string(v));
    handles[param.Target].Dispose();
  });
  handles[2] = subject.Subscribe([&](const int& v) { calls.push_back("c" + std::to_string(v)); });
  subject.OnNext(1);
  subject.OnNext(2);
  EXPECT_EQ(calls, param.Expected);
}

// The target's position decides what it still gets: a has already received 1 when b disposes it
// and misses just 2, while c has not been called yet and receives nothing. When b disposes itself,
// c must still get 1.
INSTANTIATE_TEST_SUITE_P(Cases, SubjectDisposeDuringNotify,
                         ::testing::Values(DisposeDuringNotifyCase{"Itself", 1, {"a1", "b1", "c1", "a2", "c2"}},
                                           DisposeDuringNotifyCase{"Earlier", 0, {"a1", "b1", "c1", "b2", "c2"}},
                                           DisposeDuringNotifyCase{"Later", 2, {"a1", "b1", "a2", "b2"}}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(Subject, SubscriberAddedDuringNotificationWaitsForTheNextValue) {
  Subject<int> subject;
  std::vector<int> late;
  bool added = false;
  subject.Subscribe([&](const int&) {
    if (added) return;
    added = true;
    // Added while 1 is being delivered, so it sees 2 first. The flag above stops the second value
    // from adding another subscriber.
    subject.Subscribe([&](const int& v) { late.push_back(v); });
  });
  subject.OnNext(1);
  subject.OnNext(2);
  EXPECT_EQ(late, (std::vector<int>{2}));
}

TEST(Subject, NestedRaiseReachesEveryoneAndDisposalAfterwardsStillWorks) {
  Subject<int> subject;
  std::vector<int> seen;
  Disposable first = subject.Subscribe([&](const int& v) {
    seen.push_back(v);
    // The nested raise is delivered completely before the outer one goes on. The second subscriber
    // therefore gets 2 before 1, which gives 1, 2, 20, 10.
    if (v == 1) subject.OnNext(2);
  });
  Disposable second = subject.Subscribe([&](const int& v) { seen.push_back(10 * v); });
  subject.OnNext(1);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 20, 10}));
  first.Dispose();
  EXPECT_EQ(subject.ObserverCount(), 1);
}

TEST(Subject, HandleOutlivingTheSubjectDisposesHarmlessly) {
  Disposable handle;
  {
    Subject<int> subject;
    handle = subject.Subscribe([](const int&) {});
    EXPECT_TRUE(subject.HasObservers());
  }
  handle.Dispose();
  EXPECT_TRUE(handle.IsDisposed());
}

TEST(Subject, HandlerMayDestroyTheSubject) {
  auto subject = std::make_unique<Subject<int>>();
  int after = 0;
  // Destroys the subject while its own OnNext is running. The second subscriber is still called,
  // so a delivery in progress must not depend on the Subject object being alive.
  subject->Subscribe([&](const int&) { subject.reset(); });
  subject->Subscribe([&](const int&) { ++after; });
  subject->OnNext(1);
  EXPECT_EQ(subject, nullptr);
  EXPECT_EQ(after, 1);
}

TEST(Subject, CompletionEndsTheStream) {
  Subject<int> subject;
  int values = 0, completions = 0;
  subject.Subscribe([&](const int&) { ++values; }, [&] { ++completions; });
  subject.OnCompleted();
  // After completion values are dropped, and a second OnCompleted does not repeat the callback.
  subject.OnNext(1);
  subject.OnCompleted();
  EXPECT_EQ(values, 0);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(subject.HasObservers());
  // Subscribing to a completed stream calls the completion handler at once, which brings the count
  // to 2.
  subject.Subscribe([&](const int&) { ++values; }, [&] { ++completions; });
  EXPECT_EQ(completions, 2);
}

TEST(Signal, NotifiesWithoutPayload) {
  Signal signal;
  int calls = 0;
  Disposable handle = signal.Subscribe([&] { ++calls; });
  signal.OnNext();
  handle.Dispose();
  signal.OnNext();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(signal.HasObservers());
}

TEST(Subject, MovedFromSubjectIsEmptyAndMovedToKeepsSubscribers) {
  Subject<int> source;
  int calls = 0;
  Disposable handle = source.Subscribe([&](const int&) { ++calls; });
  // The handle was made by `source` but must follow the subscription: disposing it later empties
  // `target`.
  Subject<int> target = std::move(source);
  source.OnNext(1);
  target.OnNext(1);
  EXPECT_EQ(calls, 1);
  handle.Dispose();
  EXPECT_FALSE(target.HasObservers());
}
