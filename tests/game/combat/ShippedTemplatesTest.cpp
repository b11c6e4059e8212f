// The shipped pool table and view templates: every row makes its model without a template
// mistake, and the damage tables do what the game wants of them.
#include "CombatTestKit.h"

#include "game/combat/ArrowModel.h"
#include "game/combat/HumanModel.h"
#include "game/combat/PlayerModel.h"
#include "game/combat/TargetModels.h"
#include "game/combat/items/Arrow.h"
#include "game/core/pooling/PoolManager.h"
#include "game/views/DestructibleView.h"
#include "game/world/DestructibleElement.h"

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

namespace Tests {
namespace {

using Game::Pooling::PoolableType;
using Models::Side;

class ShippedTemplatesTest : public CombatTest {
protected:
  void SetUp() override {
    CombatTest::SetUp();
    Engine::Resources::SetRoots({QUIVER_ASSETS_DIR, QUIVER_GENERATED_ASSETS_DIR});
    Engine::Resources::ClearCache();
    LoadLevel();
    Pool = Game::Pooling::PoolManager::Instance();
  }
  template <class T> std::shared_ptr<T> Take(PoolableType kind, Side side) {
    return std::dynamic_pointer_cast<T>(Pool->GetModel(kind, side));
  }
  // The zone of the view whose object has that name.
  static ViewHelpers::DestructibleElement* Zone(const Models::DestructibleModel& model,
                                                const std::string& name) {
    for (const auto& zone : model.DestructibleView()->Elements)
      if (zone && zone->GetGameObject()->Name == name) return zone.Get();
    return nullptr;
  }
  // How many arrows of the kind into the zone it takes to destroy the model (0: it never breaks).
  static int ShotsToDestroy(Models::DestructibleModel& model, const std::string& zoneName,
                            const char* arrow) {
    ViewHelpers::DestructibleElement* zone = Zone(model, zoneName);
    EXPECT_NE(zone, nullptr) << zoneName;
    if (!zone) return 0;
    Items::Arrow kind(arrow, 1, 0);
    for (int shot = 1; shot <= 10; ++shot) {
      zone->TakeDamage(zone->GetTransform()->Position(), &kind, nullptr);
      if (model.Health() <= 0.0f) return shot;
    }
    return 0;
  }

  Game::Pooling::PoolManager* Pool = nullptr;
};

TEST_F(ShippedTemplatesTest, EveryPoolRowMakesItsModelWithoutATemplateMistake) {
  int rows = 0;
  for (int v = 1; *Game::Pooling::PoolableTypeName(static_cast<PoolableType>(v)); ++v) {
    const auto kind = static_cast<PoolableType>(v);
    SCOPED_TRACE(Game::Pooling::PoolableTypeName(kind));
    auto model = Pool->GetModel(kind, Side::Red);
    ASSERT_NE(model, nullptr);
    ASSERT_NE(model->View(), nullptr);
    ++rows;
  }
  EXPECT_EQ(rows, 35);
  for (const auto& line : Log.Lines()) {
    if (line.Level == Engine::LogLevel::Error) ADD_FAILURE() << line.Text;
  }
}

TEST_F(ShippedTemplatesTest, AStandardArrowKillsAnUnarmouredSoldierWithAHeadShotOrTwoOrThreeBodyShots) {
  for (PoolableType kind : {PoolableType::Paladin, PoolableType::Ranger, PoolableType::Patrol}) {
    SCOPED_TRACE(Game::Pooling::PoolableTypeName(kind));
    auto head = Take<Models::HumanModel>(kind, Side::Red);
    EXPECT_EQ(ShotsToDestroy(*head, "Head Zone", "StandartArrow"), 1);
    auto body = Take<Models::HumanModel>(kind, Side::Red);
    const int bodyShots = ShotsToDestroy(*body, "Body Zone", "StandartArrow");
    EXPECT_GE(bodyShots, 2);
    EXPECT_LE(bodyShots, 3);
    auto legs = Take<Models::HumanModel>(kind, Side::Red);
    EXPECT_EQ(ShotsToDestroy(*legs, "Legs Zone", "StandartArrow"), 3);
  }
  // Armour takes more.
  auto armoured = Take<Models::HumanModel>(PoolableType::PaladinArmored, Side::Red);
  EXPECT_GT(ShotsToDestroy(*armoured, "Head Zone", "StandartArrow"), 1);
}

TEST_F(ShippedTemplatesTest, OnlyHeavyArrowsBreakGates) {
  auto gate = Take<Models::StaticDestructibleModel>(PoolableType::Gate, Side::Neutral);
  EXPECT_EQ(ShotsToDestroy(*gate, "Hit Zone", "StandartArrow"), 0);
  EXPECT_EQ(ShotsToDestroy(*gate, "Hit Zone", "FireArrow"), 0);
  EXPECT_TRUE(gate->Effects().empty());
  const int heavy = ShotsToDestroy(*gate, "Hit Zone", "HeavyArrow");
  EXPECT_GE(heavy, 1);
  EXPECT_LE(heavy, 3);
}

TEST_F(ShippedTemplatesTest, FireBurnsSoldiersAndAnyArrowSetsOffABarrel) {
  auto soldier = Take<Models::HumanModel>(PoolableType::Paladin, Side::Red);
  Items::Arrow fire("FireArrow", 1, 2);
  Zone(*soldier, "Body Zone")->TakeDamage(soldier->Transform()->Position(), &fire, nullptr);
  EXPECT_EQ(soldier->Effects().size(), 1u);
  ASSERT_TRUE(soldier->DestructibleView()->BurningParticle);
  EXPECT_TRUE(soldier->DestructibleView()->BurningParticle->ActiveSelf());
  for (const char* arrow : {"StandartArrow", "HeavyArrow", "FireArrow"}) {
    auto barrel = Take<Models::ExplosiveModel>(PoolableType::ExplosiveBarrel, Side::Neutral);
    barrel->Transform()->SetPosition(Engine::Vector3(100, 0, 100));
    EXPECT_EQ(ShotsToDestroy(*barrel, "Hit Zone", arrow), 1) << arrow;
  }
}

TEST_F(ShippedTemplatesTest, ArrowBodiesMatchTheBowsPreviewAndTheHeavyOneWeighsMore) {
  auto standard = Take<Models::ArrowModel>(PoolableType::StandartArrow, Side::Blue);
  auto heavy = Take<Models::ArrowModel>(PoolableType::HeavyArrow, Side::Blue);
  ASSERT_TRUE(standard && standard->Body() && heavy && heavy->Body());
  EXPECT_FLOAT_EQ(standard->Body()->Mass, 1.0f);
  EXPECT_FLOAT_EQ(standard->Body()->Drag, 0.5f);
  EXPECT_GT(heavy->Body()->Mass, standard->Body()->Mass);
}

} // namespace
} // namespace Tests
