/*
 * Subscribes to the add, remove, count and reset streams of an observable list and compares the
 * notifications with the exact sequence expected. The fixture turns them into text lines in one
 * shared vector, so the order between different streams is checked as well as their content. The
 * last test changes the list from inside a notification.
 */
#include "engine/rx/ReactiveCollection.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {
// Records every notification of a collection as one line, in order.
class CollectionLog : public ::testing::Test {
protected:
  void SetUp() override {
    _subs.Add(items.ObserveAdd([&](const CollectionAddEvent<std::string>& e) {
      lines.push_back("add " + std::to_string(e.Index) + " " + e.Value);
    }));
    _subs.Add(items.ObserveRemove([&](const CollectionRemoveEvent<std::string>& e) {
      lines.push_back("remove " + std::to_string(e.Index) + " " + e.Value);
    }));
    _subs.Add(items.ObserveCountChanged([&](int count) { lines.push_back("count " + std::to_string(count)); }));
    _subs.Add(items.ObserveReset([&] { lines.push_back("reset"); }));
  }

  ReactiveCollection<std::string> items;
  std::vector<std::string> lines;

private:
  // Declared last and therefore destroyed first, so the subscriptions end while `items` and
  // `lines`, which their callbacks use, still exist.
  CompositeDisposable _subs;
};
} // namespace

TEST_F(CollectionLog, AddAndRemoveReportIndexAndValue) {
  items.Add("fire");
  items.Add("heavy");
  items.Add("fire");
  EXPECT_TRUE(items.Remove("fire")); // the first one
  // The first removal left heavy, fire, so index 1 is now the second "fire".
  items.RemoveAt(1);
  EXPECT_EQ(lines, (std::vector<std::string>{"add 0 fire", "count 1", "add 1 heavy", "count 2", "add 2 fire",
                                             "count 3", "remove 0 fire", "count 2", "remove 1 fire", "count 1"}));
  ASSERT_EQ(items.Count(), 1);
  EXPECT_EQ(items[0], "heavy");
}

TEST_F(CollectionLog, MissingValueAndBadIndexChangeNothing) {
  items.Add("fire");
  lines.clear();
  LogCapture log;
  EXPECT_FALSE(items.Remove("training"));
  // With one item the valid index is 0. Both bad indices log an error, while the missing value
  // just returns false, hence two errors.
  items.RemoveAt(1);
  items.RemoveAt(-1);
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(items.Count(), 1);
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST_F(CollectionLog, ClearResetsOnceAndIsSilentWhenEmpty) {
  items.Add("a");
  items.Add("b");
  lines.clear();
  items.Clear();
  items.Clear();
  EXPECT_EQ(lines, (std::vector<std::string>{"reset", "count 0"}));
  EXPECT_TRUE(items.Empty());
}

TEST(ReactiveCollection, IteratesInOrderAndSubscriberMayChangeTheListWhileNotified) {
  ReactiveCollection<int> numbers;
  // Keeps at most two: adding a third drops the oldest from inside the add notification.
  numbers.ObserveAdd().Subscribe([&](const CollectionAddEvent<int>&) {
    // The count already includes the new item here. Adding 3 gives 1, 2, 3 and drops 1; adding 4
    // gives 2, 3, 4 and drops 2.
    if (numbers.Count() > 2) numbers.RemoveAt(0);
  });
  for (int i = 1; i <= 4; ++i) numbers.Add(i);
  std::vector<int> seen(numbers.begin(), numbers.end());
  EXPECT_EQ(seen, (std::vector<int>{3, 4}));
  EXPECT_EQ(numbers.IndexOf(4), 1);
}
