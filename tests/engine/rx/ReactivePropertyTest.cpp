/*
 * Records what subscribers of an observable value receive and compares it with the expected
 * sequence. Subscribe calls back at once with the current value and then on changes, whereas
 * ObserveChanged leaves the current value out. Setting an equal value is silent unless the
 * notification is forced or the type cannot be compared.
 */
#include "engine/rx/ReactiveProperty.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

struct SetSequenceCase {
  const char* Name;
  int Initial;
  std::vector<int> Sets;
  std::vector<int> Expected; // what a subscriber sees, starting with the value at subscription
};

class ReactivePropertyNotifications : public ::testing::TestWithParam<SetSequenceCase> {};

TEST_P(ReactivePropertyNotifications, SeesCurrentValueThenEveryUnequalChange) {
  const auto& param = GetParam();
  ReactiveProperty<int> property(param.Initial);
  std::vector<int> seen;
  property.Subscribe([&](const int& v) { seen.push_back(v); });
  for (int v : param.Sets) property.SetValue(v);
  EXPECT_EQ(seen, param.Expected);
  // The stored value must match the last set even when that set was silent. The empty case is
  // split off because back() on an empty vector is undefined.
  EXPECT_EQ(property.Value(), param.Sets.empty() ? param.Initial : param.Sets.back());
}

// A new value is compared with the one before it, not with all earlier ones: in RepeatsCollapse
// the second 1 and second 2 are silent, but the final 0 is reported although the property started
// at 0.
INSTANTIATE_TEST_SUITE_P(Cases, ReactivePropertyNotifications,
                         ::testing::Values(SetSequenceCase{"NoSets", 5, {}, {5}},
                                           SetSequenceCase{"EqualToInitial", 5, {5, 5}, {5}},
                                           SetSequenceCase{"RepeatsCollapse", 0, {1, 1, 2, 2, 0}, {0, 1, 2, 0}},
                                           SetSequenceCase{"BackAndForth", 3, {4, 3, 4}, {3, 4, 3, 4}}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(ReactiveProperty, ValueSetterAndForcedNotify) {
  ReactiveProperty<std::string> name(std::string("blue"));
  std::vector<std::string> seen;
  name.Subscribe([&](const std::string& v) { seen.push_back(v); });
  name.Value("red");
  name.SetValueAndForceNotify("red");
  EXPECT_EQ(seen, (std::vector<std::string>{"blue", "red", "red"}));
}

TEST(ReactiveProperty, ChangesOnlyStreamSkipsTheCurrentValue) {
  ReactiveProperty<int> property(1);
  std::vector<int> seen;
  property.ObserveChanged().Subscribe([&](const int& v) { seen.push_back(v); });
  property.SetValue(2);
  EXPECT_EQ(seen, (std::vector<int>{2}));
}

TEST(ReactiveProperty, SubscriberDisposingItselfAndAnotherDuringNotification) {
  ReactiveProperty<int> health(100);
  std::vector<std::string> calls;
  // Declared before the subscriptions because the first callback captures both. That callback
  // already runs inside Subscribe, with 100, while both handles are still empty; they are used at
  // 50, when both are assigned.
  Disposable self, other;
  self = health.Subscribe([&](const int& v) {
    calls.push_back("self" + std::to_string(v));
    if (v == 50) {
      self.Dispose();
      other.Dispose();
    }
  });
  other = health.Subscribe([&](const int& v) { calls.push_back("other" + std::to_string(v)); });
  // `self` is called first and disposes both, so `other` is skipped for the same value and
  // "other50" never appears. The later 0 finds no subscriber.
  health.SetValue(50);
  health.SetValue(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"self100", "other100", "self50"}));
  EXPECT_FALSE(health.HasObservers());
}

namespace {
// Has no operator==, so the property has nothing to compare an old and a new value with.
struct NoEquality {
  int V;
};
} // namespace

TEST(ReactiveProperty, TypeWithoutEqualityNotifiesOnEverySet) {
  ReactiveProperty<NoEquality> property(NoEquality{1});
  int calls = 0;
  property.Subscribe([&](const NoEquality&) { ++calls; });
  property.SetValue(NoEquality{1});
  // One call comes from subscribing and one from the set, although both structs hold 1.
  EXPECT_EQ(calls, 2);
}
