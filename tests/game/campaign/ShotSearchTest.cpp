// The bot's screened elevation search against the search that follows every flight, on random
// shots: near and far, up and down, light and heavy drag, targets the bow can barely reach and ones
// it cannot reach at all, and worlds where the closed form does not hold (no drag, gravity aslant).
#include "game/campaign/ShotSearch.h"

#include <gtest/gtest.h>

#include <random>

namespace Tests {
namespace {

using Game::Campaign::BotAim::Launch;
using Game::Campaign::BotAim::Shot;
namespace ShotSearch = Game::Campaign::ShotSearch;

struct Case {
  Engine::Vector3 From, To, Gravity;
  Launch Bow;
  float Dt;
};

void ExpectSame(const Case& c, int index) {
  const Shot screened = ShotSearch::Search(c.From, c.To, c.Bow, c.Dt, c.Gravity);
  const Shot every = ShotSearch::SearchEvery(c.From, c.To, c.Bow, c.Dt, c.Gravity);
  ASSERT_EQ(screened.Elevation, every.Elevation) << "case " << index;
  ASSERT_EQ(screened.Seconds, every.Seconds) << "case " << index;
}

TEST(ShotSearchTest, TheScreenedSearchAnswersAsTheSearchOfEveryFlight) {
  std::mt19937 random(26);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  const auto in = [&](float lo, float hi) { return lo + (hi - lo) * unit(random); };
  int varied = 0;
  for (int i = 0; i < 600; ++i) {
    Case c;
    c.From = {in(-300.0f, 300.0f), in(-5.0f, 40.0f), in(-300.0f, 300.0f)};
    const float heading = in(0.0f, 6.2832f);
    // Mostly the distances the levels have, some beyond any bow's reach.
    const float distance = i % 10 == 0 ? in(60.0f, 400.0f) : in(0.5f, 70.0f);
    c.To = c.From +
           Engine::Vector3(distance * std::sin(heading), in(-25.0f, 15.0f), distance * std::cos(heading));
    c.Bow = {in(12.0f, 70.0f), i % 7 == 0 ? in(1.0f, 6.0f) : in(0.05f, 1.2f)};
    c.Dt = i % 5 == 0 ? in(0.008f, 0.04f) : 0.02f;
    c.Gravity = {0.0f, i % 9 == 0 ? in(-20.0f, -3.0f) : -9.81f, 0.0f};
    // Some worlds the closed form does not model: the search then follows every flight.
    if (i % 50 == 1) c.Bow.Drag = 0.0f;
    if (i % 50 == 2) c.Gravity.x = 0.5f;
    ExpectSame(c, i);
    const Shot plain = ShotSearch::SearchEvery(c.From, c.To, c.Bow, c.Dt, c.Gravity);
    if (plain.Elevation != 0.0f || plain.Seconds != 0.0f) ++varied;
  }
  // The cases are no set of trivial answers.
  EXPECT_GT(varied, 350);
}

// Flights that reach the target's distance only about their last steps: the closed form leaves
// those to the stepped flight.
TEST(ShotSearchTest, FlightsAtTheEdgeOfTheirReachAreFollowed) {
  const Engine::Vector3 gravity(0.0f, -9.81f, 0.0f);
  const Launch bow{20.0f, 0.5f};
  // At this drag a flight goes at most speed / drag x cos(elevation) metres.
  for (float distance = 36.0f; distance < 41.0f; distance += 0.125f) {
    const Case c{{1.0f, 1.6f, 2.0f}, {1.0f + distance, 0.5f, 2.0f}, gravity, bow, 0.02f};
    ExpectSame(c, static_cast<int>(distance * 8.0f));
  }
}

} // namespace
} // namespace Tests
