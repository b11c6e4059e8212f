/*
 * Subscribes handlers that append to a list or raise a counter, publishes events, and compares
 * what was recorded, so that delivery order and skipped handlers are visible directly. The level
 * bus and the interlevel bus are reached through static calls and share their state across a test,
 * which is why the cases on stream counts depend on starting from an empty hub. The two threaded
 * cases build a hub of their own instead. Handlers run inside the Publish call, so results can be
 * checked as soon as it returns.
 */
#include "CoreTestKinds.h"

#include "game/core/MessageBus.h"
#include "game/core/PauseGameEvent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace Tests {
namespace {

using Game::Core::GameEvent;
using Game::Core::InterlevelMessageBus;
using Game::Core::MessageBus;
using Game::Core::MessageHub;
using Game::Core::PauseGameEvent;

class MessageBusTest : public GameCoreTest {};

TEST_F(MessageBusTest, DeliversOnlyToSubscribersOfTheExactClass) {
  // Declared before the handles, so it is destroyed after them; the handlers hold it by reference.
  std::vector<std::string> heard;
  auto a = MessageBus::OnEvent<GameEvent>().Subscribe([&](const GameEvent&) { heard.push_back("base"); });
  auto b = MessageBus::OnEvent<ProbeEvent>().Subscribe([&](const ProbeEvent&) { heard.push_back("probe"); });
  auto c = MessageBus::OnEvent<DerivedProbeEvent>().Subscribe(
      [&](const DerivedProbeEvent&) { heard.push_back("derived"); });

  struct Case {
    std::unique_ptr<GameEvent> Event;
    std::vector<std::string> Expected;
  };
  std::vector<Case> cases;
  // A pause event is a GameEvent too, but nobody subscribed to its own class, so the "base"
  // handler has to stay silent.
  cases.push_back({std::make_unique<PauseGameEvent>(true), {}});
  cases.push_back({std::make_unique<GameEvent>(), {"base"}});
  cases.push_back({std::make_unique<ProbeEvent>(), {"probe"}});
  cases.push_back({std::make_unique<DerivedProbeEvent>(), {"derived"}});
  for (const Case& c : cases) {
    // The list is shared by all cases; without the reset, the second one would be compared with
    // leftovers of the first.
    heard.clear();
    // Published through a base reference: the class that counts is the event's own.
    const GameEvent& evnt = *c.Event;
    MessageBus::Publish(evnt);
    EXPECT_EQ(heard, c.Expected) << typeid(evnt).name();
  }
}

TEST_F(MessageBusTest, SubscribersRunInOrderAndNestedPublicationsDepthFirst) {
  std::vector<std::string> heard;
  // This handler publishes during its own call. The inner event is delivered in full before
  // Publish returns here, so "pause" is recorded ahead of the second probe handler.
  auto first = MessageBus::OnEvent<ProbeEvent>().Subscribe([&](const ProbeEvent& e) {
    heard.push_back("first:" + e.Label);
    PauseGameEvent inner(true);
    MessageBus::Publish(inner);
  });
  auto second = MessageBus::OnEvent<ProbeEvent>().Subscribe(
      [&](const ProbeEvent& e) { heard.push_back("second:" + e.Label); });
  auto nested = MessageBus::OnEvent<PauseGameEvent>().Subscribe(
      [&](const PauseGameEvent& e) { heard.push_back(e.Pause ? "pause" : "run"); });

  ProbeEvent evnt;
  evnt.Label = "x";
  MessageBus::Publish(evnt);
  EXPECT_EQ(heard, (std::vector<std::string>{"first:x", "pause", "second:x"}));
}

TEST_F(MessageBusTest, PublishingWithoutSubscribersCreatesNoStream) {
  MessageHub& hub = MessageBus::Hub();
  // The counts below tell something about Publish only if no stream existed beforehand.
  ASSERT_EQ(hub.StreamCount(), 0u);
  MessageBus::Publish(PauseGameEvent(true));
  EXPECT_EQ(hub.StreamCount(), 0u);
  auto s = MessageBus::OnEvent<PauseGameEvent>().Subscribe([](const PauseGameEvent&) {});
  auto t = MessageBus::OnEvent<PauseGameEvent>().Subscribe([](const PauseGameEvent&) {});
  // Two subscriptions to one class share a stream, so the count is 1 and not 2.
  EXPECT_EQ(hub.StreamCount(), 1u);
}

TEST_F(MessageBusTest, ClearEndsEverySubscriptionAndLaterOnesStartFresh) {
  int before = 0, after = 0;
  // Kept across the clear, so that a subscription can be tried later on a stream the hub no longer
  // holds.
  auto stream = MessageBus::OnEvent<ProbeEvent>();
  auto old = stream.Subscribe([&](const ProbeEvent&) { ++before; });
  MessageBus::Clear();
  EXPECT_EQ(MessageBus::Hub().StreamCount(), 0u);

  // Asking the bus again after the clear gives a live stream, unlike reusing the one held above.
  auto fresh = MessageBus::OnEvent<ProbeEvent>().Subscribe([&](const ProbeEvent&) { ++after; });
  // A stream handed out before the clear stays harmless but is dead.
  auto stale = stream.Subscribe([&](const ProbeEvent&) { ++before; });
  MessageBus::Publish(ProbeEvent());
  // Both the old and the stale handler raise this counter, so zero covers the two of them.
  EXPECT_EQ(before, 0);
  EXPECT_EQ(after, 1);
}

TEST_F(MessageBusTest, ClearDuringAPublicationSkipsTheSubscribersNotYetCalled) {
  std::vector<int> heard;
  auto a = MessageBus::OnEvent<ProbeEvent>().Subscribe([&](const ProbeEvent&) {
    heard.push_back(1);
    // The publication is still under way here and the second handler is next in line, so the clear
    // has to reach the running delivery as well.
    MessageBus::Clear();
  });
  auto b = MessageBus::OnEvent<ProbeEvent>().Subscribe([&](const ProbeEvent&) { heard.push_back(2); });
  MessageBus::Publish(ProbeEvent());
  // The second publication shows that the clearing handler lost its own subscription too;
  // otherwise the list would be {1, 1}.
  MessageBus::Publish(ProbeEvent());
  EXPECT_EQ(heard, std::vector<int>{1});
}

TEST_F(MessageBusTest, DisposingEndsOneSubscriptionEvenFromInsideItsHandler) {
  int calls = 0, others = 0;
  // Needs to exist before the lambda that captures it. It is assigned before the first
  // publication, so the handler finds a real subscription to dispose.
  Engine::Disposable self;
  self = MessageBus::OnEvent<ProbeEvent>().Subscribe([&](const ProbeEvent&) {
    ++calls;
    self.Dispose();
  });
  auto other = MessageBus::OnEvent<ProbeEvent>().Subscribe([&](const ProbeEvent&) { ++others; });
  MessageBus::Publish(ProbeEvent());
  MessageBus::Publish(ProbeEvent());
  EXPECT_EQ(calls, 1);
  // Two publications give 2: the disposal in the middle of the first one must not make the next
  // subscriber miss its turn.
  EXPECT_EQ(others, 2);
}

TEST_F(MessageBusTest, InterlevelSubscriptionsOutliveTheLevelBusAndSceneChanges) {
  int interlevel = 0, level = 0;
  LoadSceneFromJson("MainMenu", R"({"objects": []})");
  auto a = InterlevelMessageBus::OnEvent<ProbeEvent>().Subscribe([&](const ProbeEvent&) { ++interlevel; });
  auto b = MessageBus::OnEvent<ProbeEvent>().Subscribe([&](const ProbeEvent&) { ++level; });

  // What the scene loader does on the way into a level.
  MessageBus::Clear();
  LoadSceneFromJson("Level", R"({"objects": []})");
  StepFrames(2);

  InterlevelMessageBus::Publish(ProbeEvent());
  MessageBus::Publish(ProbeEvent());
  EXPECT_EQ(interlevel, 1);
  // The level handler was ended by the clear, while the interlevel one still hears its event after
  // the scene change.
  EXPECT_EQ(level, 0);
}

TEST_F(MessageBusTest, StreamsMadeFromManyThreadsAtOnceStayOnePerClass) {
  MessageHub hub;
  // A starting gate: the threads spin until it opens, so that they race for the first creation of
  // each stream.
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      while (!go) std::this_thread::yield();
      for (int i = 0; i < 200; ++i) {
        (void)hub.OnEvent<ProbeEvent>();
        (void)hub.OnEvent<PauseGameEvent>();
        // Nobody asks for a stream of this class, so publishing it 1600 times in total must leave
        // the count at 2.
        hub.Publish(DerivedProbeEvent());
      }
    });
  go = true;
  for (auto& t : threads) t.join();
  EXPECT_EQ(hub.StreamCount(), 2u);

  int heard = 0;
  auto s = hub.OnEvent<ProbeEvent>().Subscribe([&](const ProbeEvent&) { ++heard; });
  hub.Publish(ProbeEvent());
  EXPECT_EQ(heard, 1);
}

// The main thread publishes while another thread keeps subscribing to and leaving the same stream:
// every publication reaches the subscriber that stays, and the churning ones are really called.
TEST_F(MessageBusTest, PublishesWhileAnotherThreadSubscribesAndDisposes) {
  MessageHub hub;
  // A plain int is enough, because the main thread is the only publisher and handlers run within
  // its Publish calls.
  int steady = 0;
  auto s = hub.OnEvent<ProbeEvent>().Subscribe([&](const ProbeEvent&) { ++steady; });
  std::atomic<bool> stop{false};
  std::atomic<int> churnHeard{0};
  std::atomic<int> churned{0};
  std::thread churn([&] {
    while (!stop) {
      auto handle = hub.OnEvent<ProbeEvent>().Subscribe([&](const ProbeEvent&) { ++churnHeard; });
      // Gives the main thread a chance to publish while this handler is subscribed.
      std::this_thread::yield();
      handle.Dispose();
      ++churned;
    }
  });
  int published = 0;
  // Runs past 5000 if needed, until the other thread has finished 100 rounds and one of its
  // handlers was called. The final check therefore compares with the counter and not with 5000.
  while (published < 5000 || churned < 100 || churnHeard == 0) {
    hub.Publish(ProbeEvent());
    ++published;
  }
  stop = true;
  churn.join();
  EXPECT_EQ(steady, published);
  EXPECT_GT(churnHeard.load(), 0);
}

} // namespace
} // namespace Tests
