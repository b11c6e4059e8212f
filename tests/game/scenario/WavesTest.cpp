/*
 * Runs waves of soldiers in a small level and checks when and where units appear and when the flow
 * moves on. Wave and Point write the JSON, LoadWave puts it into a level with a game core, a
 * ground and a scenario that plays "wave" and then "after", and frames of fixed length drive it
 * all. Units are read from the game core's registry through InUse and Living. The scenario's
 * element index tells whether the wave is complete: 0 while it runs, 1 once the next step has
 * begun. Event-driven waves also exchange bus events with the archers, which most tests play by
 * hand.
 */
#include "ScenarioTestKinds.h"

#include "game/ai/IntervalWaveEvents.h"
#include "game/combat/HumanModel.h"
#include "game/core/MessageBus.h"
#include "game/core/pooling/PoolManager.h"
#include "game/scenario/flow/WaveScenarioFlowElement.h"

#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <set>

namespace Tests {
namespace {

namespace FE = Game::Scenario::FlowElements;

std::string Obj(const std::string& id, const std::string& type, const std::string& fields = "") {
  return R"({"name": ")" + id + R"(", "id": ")" + id + R"(", "components": [{"type": ")" + type + "\"" +
         (fields.empty() ? "" : ", " + fields) + "}]}";
}

// An object with a position and no components. Its id is what a wave's "_spawnPoints" refer to, so
// each point a wave lists has to be loaded with it.
std::string Point(const std::string& id, float x, float y, float z) {
  return R"({"name": ")" + id + R"(", "id": ")" + id + R"(", "position": [)" + std::to_string(x) + ", " +
         std::to_string(y) + ", " + std::to_string(z) + "]}";
}

// A flat walkable ground of 30 by 30 around the origin.
const std::string Ground = R"({"name": "Ground", "layer": "Ground", "position": [0, -0.5, 0],
  "components": [{"type": "Engine.BoxCollider", "Size": [30, 1, 30]}, {"type": "Engine.NavigationStatic"}]})";

// Builds the wave step, always under the id "wave", which LoadWave's scenario refers to. The
// points {"p", "far"} become {"ref": "p"}, {"ref": "far"} in the given order, which matters for
// the "Iterative" style. Further fields go in through extra, without a leading comma.
std::string Wave(const std::string& type, const std::string& kind, float duration, int amount,
                 const std::string& style, const std::vector<std::string>& points,
                 const std::string& extra = "") {
  std::string refs;
  for (size_t i = 0; i < points.size(); ++i)
    refs += (i ? ", " : "") + std::string(R"({"ref": ")") + points[i] + "\"}";
  return Obj("wave", type,
             R"("WaveDuration": )" + std::to_string(duration) + R"(, "WaveSpawnAmount": )" +
                 std::to_string(amount) + R"(, "_spawnStyle": ")" + style + R"(", "_types": [")" + kind +
                 R"("], "_spawnPoints": [)" + refs + "]" + (extra.empty() ? "" : ", " + extra));
}

class WavesTest : public ScenarioTest {
protected:
  // The level assets have to be in place before a test loads its level, because the units are
  // built from those templates.
  void SetUp() override {
    ScenarioTest::SetUp();
    UseLevelAssets();
  }
  // The wave text must also bring the points and other objects it refers to. "after" is a
  // ProbeStep that does not complete by itself, so once the wave is done the index rests at 1.
  void LoadWave(const std::string& wave, const std::string& extraObjects = "") {
    LoadSceneFromJson(
        "WaveLevel",
        R"({"settings": {"navigation": {"agentRadius": 0.4, "agentHeight": 1.8, "cellSize": 0.2}},
      "objects": [{"name": "Models", "id": "models"},
        {"name": "GameCore", "components": [{"type": "Game.Core.GameCore", "_modelsParent": {"ref": "models"}}]},
        {"name": "Scenario", "components": [{"type": "Game.Scenario.Scenario", "FlowElements": [{"ref": "wave"}, {"ref": "after"}]}]},
        )" + Ground +
            ", " + wave + ", " + Obj("after", "Tests.ProbeStep") +
            (extraObjects.empty() ? "" : ", " + extraObjects) + "]}");
  }
  // Checks health as well as use, so a soldier who has fallen but is still in use is not counted.
  static size_t Living() {
    size_t count = 0;
    for (const auto& soldier : InUse<Models::HumanModel>()) count += soldier->Health() > 0.0f ? 1 : 0;
    return count;
  }
};

// 10 s for 5 units makes one every 2 s, which is 20 frames of 0.1 s. The 120 frames cover the last
// spawn, about 8 s in, and the second that follows it.
TEST_F(WavesTest, FiveUnitsOverTenSecondsComeOneAtOnceThenEveryTwoSecondsAndTheFifthCompletes) {
  LoadWave(Wave("Game.Scenario.FlowElements.WaveScenarioFlowElement", "Ranger", 10, 5, "Random", {"p"}) +
           "," + Point("p", 0, 0, 5));
  std::vector<int> spawnFrames;
  int completedFrame = -1;
  size_t seen = 0;
  for (int frame = 1; frame <= 120; ++frame) {
    StepFrames(1, 0.1);
    // Adds one entry per frame however many units came, so five entries prove that the five units
    // arrived in five different frames.
    if (InUse<Models::HumanModel>().size() > seen) {
      seen = InUse<Models::HumanModel>().size();
      spawnFrames.push_back(frame);
    }
    // Keeps only the first frame at which the next step is current.
    if (completedFrame < 0 && Runner()->CurrentElementIndex() == 1) completedFrame = frame;
  }
  EXPECT_TRUE(Log.Contains("Wave started! Duration: 10 Amount: 5"));
  ASSERT_EQ(spawnFrames.size(), 5u);
  EXPECT_EQ(spawnFrames[0], 1);
  for (size_t i = 1; i < spawnFrames.size(); ++i) {
    // One frame of slack on either side of 20 absorbs rounding in the summed frame times.
    EXPECT_GE(spawnFrames[i] - spawnFrames[i - 1], 19) << i;
    EXPECT_LE(spawnFrames[i] - spawnFrames[i - 1], 21) << i;
  }
  // Not atomic: the next step starts one second after the fifth unit.
  EXPECT_GE(completedFrame - spawnFrames[4], 10);
  // One second is 10 frames; the eleventh is again slack for rounding.
  EXPECT_LE(completedFrame - spawnFrames[4], 11);
  EXPECT_EQ(Find<FE::WaveScenarioFlowElement>("wave")->SpawnAmount, 5);
}

// Five units over three points show the wrap: after p2 the order starts again at p0, giving 0, 1,
// 2, 0, 1.
TEST_F(WavesTest, IterativeSpawnsUseThePointsInListOrderCyclically) {
  LoadWave(Wave("Game.Scenario.FlowElements.WaveScenarioFlowElement", "Ranger", 1, 5, "Iterative",
                {"p0", "p1", "p2"}) +
           "," + Point("p0", -6, 0, 4) + "," + Point("p1", 0, 0, 4) + "," + Point("p2", 6, 0, 4));
  const std::vector<float> xs = {-6.0f, 0.0f, 6.0f};
  std::vector<int> used;
  std::set<const Models::HumanModel*> seen;
  // 40 frames of 0.05 s are 2 s, twice the wave's duration.
  for (int frame = 0; frame < 40; ++frame) {
    StepFrames(1, 0.05);
    for (const auto& soldier : InUse<Models::HumanModel>()) {
      // Each soldier is looked at only in the frame it is first seen, while it still stands on its
      // spawn point.
      if (!seen.insert(soldier.get()).second) continue;
      const Engine::Vector3 at = soldier->Transform()->Position();
      // A unit that matches no point adds nothing, so a wrong position shows up as a list that is
      // too short.
      for (size_t i = 0; i < xs.size(); ++i)
        if (std::abs(at.x - xs[i]) < 0.01f && std::abs(at.z - 4.0f) < 0.01f)
          used.push_back(static_cast<int>(i));
    }
  }
  EXPECT_EQ(used, (std::vector<int>{0, 1, 2, 0, 1}));
}

// With an amount of 0 there is no last unit to complete the wave. The run lasts 20 s, twice the
// duration, and the flow is still on the wave, so such a wave holds a level up.
TEST_F(WavesTest, AWaveOfNoUnitsSpawnsNothingAndNeverCompletes) {
  LoadWave(Wave("Game.Scenario.FlowElements.WaveScenarioFlowElement", "Ranger", 10, 0, "Random", {"p"}) +
           "," + Point("p", 0, 0, 5));
  StepFrames(200, 0.1);
  EXPECT_EQ(InUse<Models::HumanModel>().size(), 0u);
  EXPECT_EQ(Runner()->CurrentElementIndex(), 0);
}

// A failed spawn must not use up the wave's amount, or the level would get fewer units than it
// asks for. The ground ends at z = 15 and far lies at z = 60, well past the 10 units searched for
// a surface.
TEST_F(WavesTest, UnitsWithAnAgentLandOnTheNavigationSurfaceOrGoBackToThePool) {
  // p is 3 units above the ground: the walker lands on it. far is 40 units away from any surface.
  LoadWave(
      Wave("Game.Scenario.FlowElements.WaveScenarioFlowElement", "Paladin", 1, 2, "Iterative", {"p", "far"}) +
      "," + Point("p", 2, 3, 5) + "," + Point("far", 0, 0, 60));
  StepFrames(40, 0.05);
  const auto walkers = InUse<Models::HumanModel>();
  // Points p, far, p, far...: the spawns at far fail and count nothing, so both units came at p.
  ASSERT_EQ(walkers.size(), 2u);
  for (const auto& walker : walkers) {
    const Engine::Vector3 at = walker->Transform()->Position();
    // The point is at height 3, so a height near 0 shows the unit was moved down to the surface,
    // while x and z stay those of the point.
    EXPECT_NEAR(at.y, 0.0f, 0.3f);
    EXPECT_NEAR(at.x, 2.0f, 0.3f);
    EXPECT_NEAR(at.z, 5.0f, 0.3f);
  }
  EXPECT_EQ(Find<FE::WaveScenarioFlowElement>("wave")->SpawnAmount, 2);
  // The unit taken for far went back to the pool and was handed out again: two instances in all.
  EXPECT_EQ(Game::Pooling::PoolManager::Instance()->InstanceCount(Game::Pooling::PoolableType::Paladin), 2u);
  int warnings = 0;
  for (const auto& line : Log.Lines())
    warnings += line.Text.find("no navigation surface within 10 units") != std::string::npos ? 1 : 0;
  // Exactly one attempt was made at far: the third spawn, back at p, already completed the amount
  // of 2.
  EXPECT_EQ(warnings, 1);
}

// Each round spawns two units, strikes them down and checks that nothing comes until the archers
// report back. A state event with false starts the next round; one with true ends the wave for
// good.
TEST_F(WavesTest, AnEventDrivenWaveResumesTheArchersOncePerWaveAndRestartsOnTheirSignal) {
  LoadWave(Wave("Game.Scenario.FlowElements.EventTriggeredWaveScenarioFlowElement", "Ranger", 1, 2, "Random",
                {"p"}) +
           "," + Point("p", 0, 0, 5));
  int resumes = 0;
  auto subscription = Game::Core::MessageBus::OnEvent<Game::AI::IntervalWaveResumeEvent>().Subscribe(
      [&](const Game::AI::IntervalWaveResumeEvent&) { ++resumes; });
  auto* wave = Find<FE::EventTriggeredWaveScenarioFlowElement>("wave");
  for (int round = 1; round <= 2; ++round) {
    // 1.5 s, enough for both units of a 1 s wave.
    StepFrames(30, 0.05);
    ASSERT_EQ(Living(), 2u) << round;
    EXPECT_EQ(wave->CurrentUnitCount(), 2) << round;
    auto soldiers = InUse<Models::HumanModel>();
    int killed = 0;
    for (const auto& soldier : soldiers) {
      // Soldiers who fell in the previous round may still be listed; hitting them again would
      // spoil the count of kills.
      if (soldier->Health() <= 0.0f) continue;
      soldier->Hit(1000.0f, nullptr, 1);
      ++killed;
      // Only the last unit of a fully spawned wave resumes the archers.
      EXPECT_EQ(resumes, round - 1 + (killed == 2 ? 1 : 0)) << round;
    }
    StepFrames(30, 0.05);
    // Another 1.5 s have passed, time enough for a full wave, so it is the missing signal and not
    // the clock that holds the next one back.
    EXPECT_EQ(Living(), 0u) << "no new wave before the archers' burst ends";
    EXPECT_EQ(Runner()->CurrentElementIndex(), 0);
    Game::Core::MessageBus::Publish(Game::AI::IntervalWaveStateEvent(false));
  }
  EXPECT_EQ(resumes, 2);
  Game::Core::MessageBus::Publish(Game::AI::IntervalWaveStateEvent(true));
  StepFrames(25, 0.05);
  EXPECT_EQ(Runner()->CurrentElementIndex(), 1);
  subscription.Dispose();
}

// Units that fall while the wave is still coming in do not resume the archers: only the fall of the
// last unit of a fully spawned wave does.
TEST_F(WavesTest, AnEventDrivenWaveResumesTheArchersOnlyOnceItHasFullySpawned) {
  // 6 s for 3 units gives one every 2 s. The living count drops to 0 three times, but only the
  // third time is the whole amount spawned, so an empty field alone must not resume the archers.
  LoadWave(Wave("Game.Scenario.FlowElements.EventTriggeredWaveScenarioFlowElement", "Ranger", 6, 3, "Random",
                {"p"}) +
           "," + Point("p", 0, 0, 5));
  int resumes = 0;
  auto subscription = Game::Core::MessageBus::OnEvent<Game::AI::IntervalWaveResumeEvent>().Subscribe(
      [&](const Game::AI::IntervalWaveResumeEvent&) { ++resumes; });
  auto* wave = Find<FE::EventTriggeredWaveScenarioFlowElement>("wave");
  // One unit at once, then one every two seconds: each is struck down before the next arrives.
  for (int spawned = 1; spawned <= 3; ++spawned) {
    // Steps until the next unit is out instead of trusting a fixed time; the limit of 200 frames,
    // or 10 s, stops the loop if it never comes.
    for (int frame = 0; frame < 200 && wave->SpawnAmount < spawned; ++frame) StepFrames(1, 0.05);
    ASSERT_EQ(wave->SpawnAmount, spawned);
    ASSERT_EQ(Living(), 1u) << spawned;
    for (const auto& soldier : InUse<Models::HumanModel>())
      if (soldier->Health() > 0.0f) soldier->Hit(1000.0f, nullptr, 1);
    // Read directly after the hit with no frame between, so the wave has to count the fall at
    // once.
    EXPECT_EQ(wave->CurrentUnitCount(), 0) << spawned;
    EXPECT_EQ(resumes, spawned == 3 ? 1 : 0) << spawned;
  }
  subscription.Dispose();
}

// The marked model is placed in the level by itself and is not one of the wave's units. Its fall
// ends the wave although the wave's own unit is still alive and no archer has sent a signal.
TEST_F(WavesTest, AnEventDrivenWaveCompletesWhenItsMarkedModelFalls) {
  LoadWave(
      Wave("Game.Scenario.FlowElements.EventTriggeredWaveScenarioFlowElement", "Ranger", 1, 1, "Random",
           {"p"}, R"("_completeAuthoring": {"ref": "boss"})") +
      "," + Point("p", 0, 0, 5) + "," +
      R"({"name": "boss", "id": "boss", "position": [5, 0, 8], "components": [{"type": "Game.Core.ModelAuthoring", "PoolableType": "Ranger", "Side": "Red"}]})");
  StepFrames(10, 0.05);
  std::shared_ptr<Models::HumanModel> boss;
  // The marked model stands at x = 5 and the wave's unit at x = 0, so the position tells them
  // apart.
  for (const auto& soldier : InUse<Models::HumanModel>())
    if (std::abs(soldier->Transform()->Position().x - 5.0f) < 0.01f) boss = soldier;
  ASSERT_NE(boss, nullptr);
  boss->Hit(1000.0f, nullptr, 1);
  StepFrames(25, 0.05);
  EXPECT_EQ(Runner()->CurrentElementIndex(), 1);
}

} // namespace
} // namespace Tests

namespace Tests {
namespace {

// The real burst archer of the AI: the wave's fall resumes it, and the end of its 15-second burst
// starts the next wave.
TEST_F(WavesTest, ABurstArcherAndAnEventDrivenWaveTakeTurns) {
  // Here the archer sends the signals itself, so the AI manager and a watchman are loaded as well.
  // Each turn goes from the unit's fall through a 15 s burst to the next unit.
  LoadWave(Wave("Game.Scenario.FlowElements.EventTriggeredWaveScenarioFlowElement", "Ranger", 1, 1, "Random",
                {"p"}) +
           "," + Point("p", 0, 0, 5) + R"(, {"name": "AI", "components": [{"type": "Game.AI.AIManager"}]},
           {"name": "archer", "id": "archer", "position": [6, 0, 12], "components": [
              {"type": "Game.Core.ModelAuthoring", "PoolableType": "RangerWatchman", "Side": "Red"}]})");
  // Picks the wave's units by x = 0, where their point is; the archer stands at x = 6 and is left
  // out.
  auto waveUnits = [] {
    std::vector<std::shared_ptr<Models::HumanModel>> out;
    for (const auto& soldier : InUse<Models::HumanModel>())
      if (std::abs(soldier->Transform()->Position().x) < 0.01f && soldier->Health() > 0.0f)
        out.push_back(soldier);
    return out;
  };
  StepFrames(10, 0.02);
  ASSERT_EQ(waveUnits().size(), 1u);
  int states = 0;
  // A Complete event would add 100, so the equal checks below also prove that the archer only ever
  // sent false, the value that restarts the wave.
  auto subscription = Game::Core::MessageBus::OnEvent<Game::AI::IntervalWaveStateEvent>().Subscribe(
      [&](const Game::AI::IntervalWaveStateEvent& e) { states += e.Complete ? 100 : 1; });
  for (int wave = 1; wave <= 2; ++wave) {
    waveUnits()[0]->Hit(1000.0f, nullptr, 1); // resumes the archer: its burst lasts 15 s
    StepFrames(720, 0.02);                    // 14.4 s
    EXPECT_TRUE(waveUnits().empty()) << wave;
    // At 14.4 s the burst is still going, so only the ends of earlier bursts have been counted.
    EXPECT_EQ(states, wave - 1);
    // Brings the time since the hit to 15.2 s, just past the end of the burst.
    StepFrames(40, 0.02); // the burst ends and resets the wave's count
    EXPECT_EQ(states, wave);
    // The wave's own interval (1 s) then passes before its unit comes.
    StepFrames(60, 0.02);
    // Also guards the next pass, which takes element 0 of this list without checking it.
    ASSERT_EQ(waveUnits().size(), 1u) << wave;
  }
  subscription.Dispose();
  // Two full turns later the flow is still on the wave, because without a Complete signal or a
  // marked model it keeps restarting.
  EXPECT_EQ(Runner()->CurrentElementIndex(), 0);
}

} // namespace
} // namespace Tests
