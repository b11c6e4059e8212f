#include "CoreTestKinds.h"

#include "game/core/pooling/PoolManager.h"

#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavMeshAgent.h"

#include <gtest/gtest.h>

#include <set>

namespace Tests {
namespace {

using Game::Core::ModelAuthoring;
using Game::Pooling::PoolableType;

class LevelStartTest : public GameCoreTest {};

// The level scene of tests/assets/GameCore/scenes: a game core, a pre-warm of 2 paladins and a
// vase, six markers (one of a kind the pool table lacks), a step linked to a marker and a scenario.
TEST_F(LevelStartTest, EveryMarkerBecomesAPooledModelBoundToItsView) {
  LoadScene("PooledLevel");
  StepFrames(1);

  auto* core = Core();
  ASSERT_NE(core, nullptr);
  std::vector<ModelAuthoring*> markers = Engine::FindObjectsOfType<ModelAuthoring>();
  ASSERT_EQ(markers.size(), 6u);

  std::set<Models::ModelBase*> seen;
  for (ModelAuthoring* marker : markers) {
    const std::string& name = marker->GetGameObject()->Name;
    Engine::Transform* spot = marker->GetTransform();
    std::shared_ptr<Models::ModelBase> model;
    // Matched over the ground plane: a unit with an agent stands on the mesh below its marker.
    const auto flat = [](const Engine::Vector3& a, const Engine::Vector3& b) {
      return glm::distance(Engine::Vector3(a.x, 0.0f, a.z), Engine::Vector3(b.x, 0.0f, b.z));
    };
    for (const auto& candidate : core->ModelRegistry())
      if (candidate->IsInUse() && flat(candidate->Transform()->Position(), spot->Position()) < 1e-3f)
        model = candidate;
    if (marker->PoolableType == PoolableType::Assassin) {
      EXPECT_EQ(model, nullptr) << name;
      continue;
    }
    ASSERT_NE(model, nullptr) << name;
    EXPECT_TRUE(seen.insert(model.get()).second) << name << " shares its model";
    EXPECT_EQ(model->Side.Value(), marker->Side) << name;
    EXPECT_NEAR(Engine::Quat::Angle(model->Transform()->Rotation(), spot->Rotation()), 0.0f, 1e-3f) << name;
    EXPECT_TRUE(model->View()->GetGameObject()->ActiveInHierarchy()) << name;
    EXPECT_EQ(model->Transform()->Parent(), core->ModelsParent()) << name;
    auto* view = dynamic_cast<SoldierView*>(model->View());
    ASSERT_NE(view, nullptr) << name;
    EXPECT_EQ(view->Bound, model) << name;
    EXPECT_EQ(core->ResolveModel(view), model) << name;
    // The marker stays where the designer put it.
    EXPECT_TRUE(marker->GetGameObject()->ActiveSelf());
  }
  EXPECT_EQ(seen.size(), 5u);

  // 3 paladin markers over a pre-warm of 2: one more instance; the vase came from the pre-warm.
  auto& pool = *Game::Pooling::PoolManager::Instance();
  EXPECT_EQ(pool.InstanceCount(PoolableType::Paladin), 3u);
  EXPECT_EQ(pool.InstanceCount(PoolableType::Vase), 1u);
  EXPECT_EQ(pool.InstanceCount(PoolableType::Ranger), 1u);
  EXPECT_EQ(core->ModelRegistry().size(), 5u);
  EXPECT_TRUE(Log.ContainsPart(
      "Poolable type can't be found, Ensure poolable info is defined in poolableInfoDictionary"));

  // The ranger's view has an agent: it was relocated through it onto the ground below the marker.
  auto* agentObject = Engine::FindObjectByName("Agent Soldier");
  ASSERT_NE(agentObject, nullptr);
  auto* agent = agentObject->GetComponent<Engine::NavMeshAgent>();
  ASSERT_NE(agent, nullptr);
  EXPECT_TRUE(agent->IsOnNavMesh());
  EXPECT_FALSE(agent->HasPath());
  EXPECT_LT(glm::distance(agentObject->GetTransform()->Position(), Engine::Vector3(0.0f, 0.0f, 12.0f)), 0.2f);

  // The step linked to the first marker learned its model during the conversion.
  auto* listener = Engine::FindObjectOfType<ConvertListener>();
  ASSERT_EQ(listener->Converted.size(), 1u);
  EXPECT_EQ(listener->Converted[0]->Transform()->Position(), Engine::Vector3(1.0f, 0.0f, 5.0f));
  EXPECT_EQ(listener->Converted[0]->Side.Value(), Models::Side::Red);

  auto* scenario = Engine::FindObjectOfType<FakeScenario>();
  EXPECT_EQ(scenario->Starts, 1);
  EXPECT_EQ(scenario->ModelsAtStart, 5u);
  StepFrames(1);
  EXPECT_EQ(scenario->Completions, 1);
}

TEST_F(LevelStartTest, PostConvertGivesTheMarkersSideAfterPlacement) {
  // The pool sets the side on hand-out; a marker subclass sees its model placed and sided.
  struct Probe : ModelAuthoring {
    Engine::Vector3 PositionSeen{-1.0f};
    Models::Side SideBefore = Models::Side::Neutral;
    void PostConvert(const std::shared_ptr<Models::ModelBase>& model) override {
      PositionSeen = model->Transform()->Position();
      SideBefore = model->Side.Value();
      ModelAuthoring::PostConvert(model);
    }
  };
  LoadLevel("Level", "");
  Engine::GameObject* go = Engine::GameObject::Create("Probe");
  go->GetTransform()->SetPosition(Engine::Vector3(2.0f, 0.0f, 2.0f));
  auto* probe = go->AddComponent<Probe>();
  probe->Side = Models::Side::Blue;
  probe->PoolableType = PoolableType::Paladin;

  std::vector<Models::Side> sides;
  auto s = probe->OnConvert.Subscribe(
      [&](const std::shared_ptr<Models::ModelBase>& model) { sides.push_back(model->Side.Value()); });
  probe->Convert();
  EXPECT_EQ(probe->PositionSeen, Engine::Vector3(2.0f, 0.0f, 2.0f));
  EXPECT_EQ(probe->SideBefore, Models::Side::Blue);
  EXPECT_EQ(sides, std::vector<Models::Side>{Models::Side::Blue});
}

} // namespace
} // namespace Tests
