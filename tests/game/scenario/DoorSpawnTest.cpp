/*
 * Tests the flow step that sends soldiers out of doors, in a level with a walkable floor and two
 * doors at x = -4 and x = 4. LoadDoors builds the scene as JSON, StepFrames advances the game, and
 * the tests read the step's SpawnCount and Occupant as well as the positions and health of the
 * soldiers. Soldiers are felled with Hit to free a door, which drives the next spawn or completes
 * a linked wave. Timings follow from the frame length of 0.05 s against a spawn interval of 0.5 s.
 */
#include "ScenarioTestKinds.h"

#include "game/ai/UnitNavigation.h"
#include "game/combat/HumanModel.h"
#include "game/core/pooling/PoolManager.h"
#include "game/scenario/flow/DoorSpawnFlowElement.h"
#include "game/scenario/flow/WaveScenarioFlowElement.h"

#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"

#include <gtest/gtest.h>

namespace Tests {
namespace {

namespace FE = Game::Scenario::FlowElements;

std::string Obj(const std::string& id, const std::string& type, const std::string& fields = "") {
  return R"({"name": ")" + id + R"(", "id": ")" + id + R"(", "components": [{"type": ")" + type + "\"" +
         (fields.empty() ? "" : ", " + fields) + "}]}";
}

// A door at x with its leaf, a spawn point behind it and a move point three units in front.
std::string Door(const std::string& id, float x) {
  // The child positions are relative to the door at z = 10, so units appear at z = 11 and walk to
  // z = 7; the position checks in the tests rest on these two values.
  const std::string X = std::to_string(x);
  return R"({"name": ")" + id + R"(", "id": ")" + id + R"(", "position": [)" + X + R"(, 0, 10],
    "components": [{"type": "ViewHelpers.Door", "_doorTransform": {"ref": ")" +
         id + R"(_leaf"},
                    "SpawnPoint": {"ref": ")" +
         id + R"(_spawn"}, "MovePoint": {"ref": ")" + id + R"(_move"}}],
    "children": [{"name": "Leaf", "id": ")" +
         id + R"(_leaf"},
                 {"name": "Spawn", "id": ")" +
         id + R"(_spawn", "position": [0, 0, 1]},
                 {"name": "Move", "id": ")" +
         id + R"(_move", "position": [0, 0, -3]}]})";
}

// The box is one unit high and centred at y = -0.5, which puts its top at y = 0, the height of the
// doors. It reaches 20 units from the origin along x and z, so spawn and move points lie on it.
const std::string Ground = R"({"name": "Ground", "layer": "Ground", "position": [0, -0.5, 0],
  "components": [{"type": "Engine.BoxCollider", "Size": [40, 1, 40]}, {"type": "Engine.NavigationStatic"}]})";

class DoorSpawnTest : public ScenarioTest {
protected:
  void SetUp() override {
    ScenarioTest::SetUp();
    UseLevelAssets();
  }
  void LoadDoors(const std::string& kind, float interval, int amount, const std::string& extraSteps = "",
                 const std::string& extraObjects = "") {
    // Both doors offer the same single kind, so the tests know what kind of soldier comes
    // whichever door is served.
    const std::string doorStep =
        Obj("doors", "Game.Scenario.FlowElements.DoorSpawnFlowElement",
            R"("_intervalDuration": )" + std::to_string(interval) + R"(, "_waveSpawnAmount": )" +
                std::to_string(amount) + R"(, "_doorInfos": [{"Door": {"ref": "left"}, "Types": [")" + kind +
                R"("]},
                                    {"Door": {"ref": "right"}, "Types": [")" +
                kind + R"("]}])");
    // A non-empty extraSteps replaces the default flow of doors and then after; it is not added to
    // it. The door object is in the scene either way, even when the flow does not name it.
    LoadSceneFromJson(
        "DoorLevel",
        R"({"settings": {"navigation": {"agentRadius": 0.4, "agentHeight": 1.8, "cellSize": 0.2}},
      "objects": [{"name": "Models", "id": "models"},
        {"name": "GameCore", "components": [{"type": "Game.Core.GameCore", "_modelsParent": {"ref": "models"}}]},
        {"name": "AI", "components": [{"type": "Game.AI.AIManager"}]},
        {"name": "Scenario", "components": [{"type": "Game.Scenario.Scenario", "FlowElements": [)" +
            (extraSteps.empty() ? R"({"ref": "doors"}, {"ref": "after"})" : extraSteps) + "]}]}, " + Ground +
            ", " + Door("left", -4) + ", " + Door("right", 4) + ", " + doorStep + ", " +
            Obj("after", "Tests.ProbeStep") + (extraObjects.empty() ? "" : ", " + extraObjects) + "]}");
  }
  // Goes by health, so a soldier that has fallen is left out even while the pool still has it in
  // use.
  static std::vector<std::shared_ptr<Models::HumanModel>> Living() {
    std::vector<std::shared_ptr<Models::HumanModel>> out;
    for (const auto& soldier : InUse<Models::HumanModel>())
      if (soldier->Health() > 0.0f) out.push_back(soldier);
    return out;
  }
};

TEST_F(DoorSpawnTest, TwoDoorsNeverHoldMoreThanTwoLivingUnitsAndTheFourthSpawnCompletes) {
  LoadDoors("Ranger", 0.5f, 4);
  auto* step = Find<FE::DoorSpawnFlowElement>("doors");
  size_t most = 0;
  int completedAtSpawn = -1;
  // At most 400 frames of 0.05 s, which is 20 s of game time. The loop ends early once the flow
  // has moved on; if it never does, completedAtSpawn stays -1 and the check for at least 4 fails.
  for (int frame = 0; frame < 400 && completedAtSpawn < 0; ++frame) {
    StepFrames(1, 0.05);
    most = std::max(most, Living().size());
    // Fells one soldier at frames 24, 49, 74 and so on, every 1.25 s. Without this both doors
    // would stay occupied and the step would stop at two spawns.
    if (frame % 25 == 24 && !Living().empty()) Living().front()->Hit(1000.0f, nullptr, 1);
    if (Runner()->CurrentElementIndex() == 1) completedAtSpawn = step->SpawnCount();
  }
  // Equality also demands that both doors were occupied at the same time at least once, not just
  // that the limit held.
  EXPECT_EQ(most, 2u);
  // Not atomic: the step is still current for a second after its fourth spawn and keeps spawning.
  EXPECT_GE(completedAtSpawn, 4);
  // The extra second has room for two more spawns at an interval of 0.5 s: 4 + 2 = 6.
  EXPECT_LE(completedAtSpawn, 6);
}

TEST_F(DoorSpawnTest, WithEveryDoorOccupiedTheNextUnitComesTheFrameAUnitFalls) {
  LoadDoors("Ranger", 0.5f, 10);
  StepFrames(40, 0.05); // both doors taken, the interval long past
  auto* step = Find<FE::DoorSpawnFlowElement>("doors");
  // The 40 frames make 2 s, four intervals, yet the count stays at two because no door is free.
  ASSERT_EQ(step->SpawnCount(), 2);
  ASSERT_EQ(Living().size(), 2u);
  Models::DestructibleModel* leftUnit = step->Occupant(0);
  ASSERT_NE(leftUnit, nullptr);
  leftUnit->Hit(1000.0f, nullptr, 1);
  // The door is free as soon as its unit is dead, before a frame has run; the replacement follows
  // in the next frame.
  EXPECT_EQ(step->Occupant(0), nullptr);
  StepFrames(1, 0.05);
  EXPECT_EQ(step->SpawnCount(), 3);
  EXPECT_NE(step->Occupant(0), nullptr);
  EXPECT_EQ(Living().size(), 2u);
}

TEST_F(DoorSpawnTest, UnitsAppearAtTheDoorsSpawnPointAndWalkToItsMovePoint) {
  LoadDoors("Paladin", 0.5f, 2);
  StepFrames(2, 0.05);
  auto* step = Find<FE::DoorSpawnFlowElement>("doors");
  ASSERT_EQ(step->SpawnCount(), 1);
  // The test does not assume which door is served first. It reads that from the occupants and
  // derives the expected x from it.
  const bool left = step->Occupant(0) != nullptr;
  const float x = left ? -4.0f : 4.0f;
  Models::DestructibleModel* unit = step->Occupant(left ? 0 : 1);
  ASSERT_NE(unit, nullptr);
  // The tolerance leaves room for the first bit of walking, as the unit may already be on its way
  // after two frames.
  EXPECT_NEAR(glm::distance(unit->Transform()->Position(), Engine::Vector3(x, 0.0f, 11.0f)), 0.0f, 0.6f);
  // The door swings open.
  Engine::GameObject* door = Engine::FindObjectByName(left ? "left" : "right");
  StepFrames(10, 0.05);
  EXPECT_GT(
      Engine::Quat::Angle(door->GetTransform()->Find("Leaf")->LocalRotation(), Engine::Quat::Identity()),
      10.0f);
  StepFrames(100, 0.05);
  EXPECT_NEAR(glm::distance(unit->Transform()->Position(), Engine::Vector3(x, 0.0f, 7.0f)), 0.0f, 0.8f);
}

// A soldier that fell earlier comes back from the pool with its navigation halted (the fall switched
// its agent off); placed at a door it must still walk out like a new one, not stand in the doorway.
TEST_F(DoorSpawnTest, ASoldierTakenBackFromThePoolWalksOutOfTheDoorToo) {
  // The probe step comes first here, so the doors stay idle until it is signalled and the test can
  // prepare the pooled soldier undisturbed.
  LoadDoors("Paladin", 0.5f, 1, R"({"ref": "after"}, {"ref": "doors"})");
  StepFrames(1, 0.05);
  auto* pool = Game::Pooling::PoolManager::Instance();
  ASSERT_NE(pool, nullptr);
  auto used = std::dynamic_pointer_cast<Models::HumanModel>(
      pool->GetModel(Game::Pooling::PoolableType::Paladin, Models::Side::Red));
  ASSERT_NE(used, nullptr);
  Engine::NavMeshAgent* agent = Game::AI::UnitNavigation::Agent(used.get());
  ASSERT_NE(agent, nullptr);
  // Puts the soldier well away from both doors, so that a later position at the move point must
  // come from being placed and walking again.
  agent->Warp(Engine::Vector3(0.0f, 0.0f, -5.0f));
  StepFrames(5, 0.05);
  used->Hit(1000.0f, nullptr, 1);
  StepFrames(5, 0.05);
  used->Release();
  // Guards the premise: if the agent were not halted at this point, the rest of the test would
  // show nothing about reuse.
  ASSERT_TRUE(agent->IsStopped());

  Find<Tests::ProbeStep>("after")->Signal();
  StepFrames(30, 0.05); // the runner's second, then the first spawn
  auto* step = Find<FE::DoorSpawnFlowElement>("doors");
  ASSERT_EQ(step->SpawnCount(), 1);
  const bool left = step->Occupant(0) != nullptr;
  // Pointer identity matters, because a newly made soldier would walk out anyway and hide a halted
  // agent.
  ASSERT_EQ(step->Occupant(left ? 0 : 1), used.get()) << "the pool handed out another soldier";
  StepFrames(100, 0.05);
  const float x = left ? -4.0f : 4.0f;
  EXPECT_NEAR(glm::distance(used->Transform()->Position(), Engine::Vector3(x, 0.0f, 7.0f)), 0.0f, 0.8f);
}

TEST_F(DoorSpawnTest, AnEventDrivenWaveLinkedToTheDoorsCompletesWhenADoorUnitFalls) {
  // With a WaveSpawnAmount of 0 the wave asks for no units of its own, which leaves the fall of
  // the door's unit as the event that can complete it.
  LoadDoors("Ranger", 0.5f, 5, R"({"ref": "wave"}, {"ref": "after"})",
            Obj("wave", "Game.Scenario.FlowElements.EventTriggeredWaveScenarioFlowElement",
                R"("Atomic": true, "WaveSpawnAmount": 0, "_doorSpawn": {"ref": "doors"})"));
  // The door step is not in the flow here: it is played by hand beside the wave.
  StepFrames(1, 0.05);
  auto* doors = Find<FE::DoorSpawnFlowElement>("doors");
  // Stands in for the runner: the step gets its runner first, is then started, and its first
  // update already spawns one unit without waiting for the interval.
  doors->Init(Runner());
  doors->Play();
  doors->ElementUpdate();
  ASSERT_EQ(doors->SpawnCount(), 1);
  EXPECT_EQ(Runner()->CurrentElementIndex(), 0);
  Living().front()->Hit(1000.0f, nullptr, 1);
  // No frame is stepped after the hit, so the atomic wave must complete and move the flow on
  // within the hit itself.
  EXPECT_EQ(Runner()->CurrentElementIndex(), 1);
}

} // namespace
} // namespace Tests
