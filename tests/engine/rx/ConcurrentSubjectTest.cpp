#include "engine/rx/ConcurrentSubject.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace Engine;

TEST(ConcurrentSubject, KeepsTheSingleThreadRulesOfAStream) {
  ConcurrentSubject<int> subject;
  std::vector<std::string> calls;
  Disposable c;
  auto a = subject.Subscribe([&](const int& v) { calls.push_back("a" + std::to_string(v)); });
  auto b = subject.Subscribe([&](const int& v) {
    calls.push_back("b" + std::to_string(v));
    c.Dispose(); // not yet called for this value: skipped
    // Joins now, first hears the next value.
    if (v == 1) subject.Subscribe([&](const int& w) { calls.push_back("late" + std::to_string(w)); });
  });
  c = subject.Subscribe([&](const int& v) { calls.push_back("c" + std::to_string(v)); });
  subject.OnNext(1);
  subject.OnNext(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "a2", "b2", "late2"}));
  EXPECT_EQ(subject.ObserverCount(), 3);

  int completions = 0;
  auto d = subject.Subscribe([](const int&) {}, [&] { ++completions; });
  subject.OnCompleted();
  subject.OnCompleted();
  subject.OnNext(3);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(subject.HasObservers());
  // Joining a finished stream completes at once.
  (void)subject.Subscribe([](const int&) {}, [&] { ++completions; });
  EXPECT_EQ(completions, 2);
}

// One thread raises while another subscribes and disposes as fast as it can: every value reaches
// the long-lived subscriber exactly once and nothing touches a list being rebuilt.
TEST(ConcurrentSubject, RaisesWhileAnotherThreadSubscribesAndDisposes) {
  ConcurrentSubject<int> subject;
  std::atomic<long> sum{0};
  auto steady = subject.Subscribe([&](const int& v) { sum += v; });
  std::atomic<bool> stop{false};
  std::atomic<int> churned{0};
  std::thread churn([&] {
    while (!stop) {
      auto handle = subject.Subscribe([](const int&) {});
      handle.Dispose();
      ++churned;
    }
  });
  long expected = 0;
  for (int i = 1; i <= 20000; ++i) {
    subject.OnNext(i);
    expected += i;
  }
  while (churned < 100) std::this_thread::yield(); // the other thread really ran alongside
  stop = true;
  churn.join();
  EXPECT_EQ(sum.load(), expected);
  EXPECT_EQ(subject.ObserverCount(), 1);
}
