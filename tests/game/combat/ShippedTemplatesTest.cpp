// The shipped pool table and view templates: every row makes its model without a template
// mistake, and the damage tables do what the game wants of them.
#include "CombatTestKit.h"

#include "game/combat/ArrowLauncher.h"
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
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace Tests {
namespace {

using Game::Pooling::PoolableType;
using Models::Side;

// Draws its models from the pool manager through Take instead of making test templates, so these
// tests guard the shipped data: a changed damage table, zone name, material or rigidbody figure
// can fail them with no code touched.
class ShippedTemplatesTest : public CombatTest {
protected:
  void SetUp() override {
    CombatTest::SetUp();
    // The view templates wear the art the build generates.
    Engine::Resources::SetRoots({QUIVER_ASSETS_DIR, QUIVER_GENERATED_ASSETS_DIR});
    // Follows the change of roots and comes before the level loads, so nothing cached under
    // earlier roots is used in its place.
    Engine::Resources::ClearCache();
    LoadLevel();
    Pool = Game::Pooling::PoolManager::Instance();
  }
  // Gives null both when the pool returns nothing and when the model is of another class, because
  // the dynamic cast of an empty or mismatched pointer is empty. The head zone test relies on this
  // to pass over kinds that are not soldiers.
  template <class T> std::shared_ptr<T> Take(PoolableType kind, Side side) {
    return std::dynamic_pointer_cast<T>(Pool->GetModel(kind, side));
  }
  // The zone of the view whose object has that name.
  static ViewHelpers::DestructibleElement* Zone(const Models::DestructibleModel& model,
                                                const std::string& name) {
    // Slots in Elements can be empty, so each is tested before its object's name is read. Names
    // must match exactly and the first match wins.
    for (const auto& zone : model.DestructibleView()->Elements)
      if (zone && zone->GetGameObject()->Name == name) return zone.Get();
    return nullptr;
  }
  // How many arrows of the kind into the zone it takes to destroy the model (0: it never breaks).
  static int ShotsToDestroy(Models::DestructibleModel& model, const std::string& zoneName,
                            const char* arrow) {
    ViewHelpers::DestructibleElement* zone = Zone(model, zoneName);
    EXPECT_NE(zone, nullptr) << zoneName;
    // EXPECT_NE records the failure but lets the function go on, so it has to leave here before
    // the zone is used. The caller's own check may then see a 0, but the test has already failed.
    if (!zone) return 0;
    Items::Arrow kind(arrow, 1, 0);
    // Health is read after each hit, so the fatal shot is counted: a model emptied by its third
    // arrow gives 3. Ten arrows are the limit, so one that needed eleven would give 0 as well.
    for (int shot = 1; shot <= 10; ++shot) {
      zone->TakeDamage(zone->GetTransform()->Position(), &kind, nullptr);
      if (model.Health() <= 0.0f) return shot;
    }
    return 0;
  }

  // Not owned by the fixture: null until the end of SetUp, and not deleted here.
  Game::Pooling::PoolManager* Pool = nullptr;
};

TEST_F(ShippedTemplatesTest, EveryPoolRowMakesItsModelWithoutATemplateMistake) {
  int rows = 0;
  // Starts at 1 and stops at the first value whose name is empty, so the kinds must be numbered
  // without gaps. A nameless value in the middle would end the walk early, and the count below
  // would show it.
  for (int v = 1; *Game::Pooling::PoolableTypeName(static_cast<PoolableType>(v)); ++v) {
    const auto kind = static_cast<PoolableType>(v);
    SCOPED_TRACE(Game::Pooling::PoolableTypeName(kind));
    auto model = Pool->GetModel(kind, Side::Red);
    ASSERT_NE(model, nullptr);
    ASSERT_NE(model->View(), nullptr);
    ++rows;
  }
  // Adding or removing a named kind means changing this number.
  EXPECT_EQ(rows, 35);
  // A template mistake is logged and the model is still made, so the null checks above cannot
  // catch one. An error line from any other source fails the test too.
  for (const auto& line : Log.Lines()) {
    if (line.Level == Engine::LogLevel::Error) ADD_FAILURE() << line.Text;
  }
}

TEST_F(ShippedTemplatesTest, AStandardArrowKillsAnUnarmouredSoldierWithAHeadShotOrTwoOrThreeBodyShots) {
  for (PoolableType kind : {PoolableType::Paladin, PoolableType::Ranger, PoolableType::Patrol}) {
    SCOPED_TRACE(Game::Pooling::PoolableTypeName(kind));
    // Each zone gets a soldier of its own, because damage adds up: health lost to one zone would
    // lower the count for the next.
    auto head = Take<Models::HumanModel>(kind, Side::Red);
    EXPECT_EQ(ShotsToDestroy(*head, "Head Zone", "StandartArrow"), 1);
    auto body = Take<Models::HumanModel>(kind, Side::Red);
    const int bodyShots = ShotsToDestroy(*body, "Body Zone", "StandartArrow");
    // The kinds may differ between two and three, but a soldier who never dies gives 0 and fails
    // here.
    EXPECT_GE(bodyShots, 2);
    EXPECT_LE(bodyShots, 3);
    auto legs = Take<Models::HumanModel>(kind, Side::Red);
    EXPECT_EQ(ShotsToDestroy(*legs, "Legs Zone", "StandartArrow"), 3);
  }
  // Armour takes more.
  auto armoured = Take<Models::HumanModel>(PoolableType::PaladinArmored, Side::Red);
  // As 0 means never destroyed, this also fails if ten head shots cannot kill the armoured
  // soldier.
  EXPECT_GT(ShotsToDestroy(*armoured, "Head Zone", "StandartArrow"), 1);
}

TEST_F(ShippedTemplatesTest, OnlyHeavyArrowsBreakGates) {
  auto gate = Take<Models::StaticDestructibleModel>(PoolableType::Gate, Side::Neutral);
  // A result of 0 says only that health stayed above zero through ten arrows, not that none was
  // lost.
  EXPECT_EQ(ShotsToDestroy(*gate, "Hit Zone", "StandartArrow"), 0);
  EXPECT_EQ(ShotsToDestroy(*gate, "Hit Zone", "FireArrow"), 0);
  EXPECT_TRUE(gate->Effects().empty());
  // Still the same gate, so any health taken by the twenty lighter arrows would make this count
  // too low.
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
    // About 141 units from the origin, which keeps the blast away from models standing near it.
    // The three barrels use the spot in turn, each struck before the next is taken.
    barrel->Transform()->SetPosition(Engine::Vector3(100, 0, 100));
    EXPECT_EQ(ShotsToDestroy(*barrel, "Hit Zone", arrow), 1) << arrow;
  }
}

TEST_F(ShippedTemplatesTest, ArrowBodiesMatchTheBowsPreviewAndTheHeavyOneWeighsMore) {
  auto standard = Take<Models::ArrowModel>(PoolableType::StandartArrow, Side::Blue);
  auto heavy = Take<Models::ArrowModel>(PoolableType::HeavyArrow, Side::Blue);
  ASSERT_TRUE(standard && standard->Body() && heavy && heavy->Body());
  // Exact figures, since the test ties them to the bow's preview. The preview's own values are not
  // read here, so a change to them has to be repeated in these lines.
  EXPECT_FLOAT_EQ(standard->Body()->Mass, 1.0f);
  EXPECT_FLOAT_EQ(standard->Body()->Drag, 0.5f);
  EXPECT_GT(heavy->Body()->Mass, standard->Body()->Mass);
}

// The material a part of a generated soldier model draws with.
static std::shared_ptr<Engine::Material> PartMaterial(const std::string& model, const std::string& node) {
  auto asset = Engine::Resources::Load<Engine::Model>(model);
  if (!asset) return nullptr;
  const int index = asset->FindNode(node);
  // The sign is tested before the cast, because a negative index turned into size_t would be huge.
  // A missing model, a missing node and a node without parts all give null, which the caller
  // asserts against.
  return index < 0 || asset->Nodes[static_cast<size_t>(index)].Parts.empty()
             ? nullptr
             : asset->Nodes[static_cast<size_t>(index)].Parts[0].Surface;
}

TEST_F(ShippedTemplatesTest, ASoldierWearsTheColoursOfTheSideItFightsFor) {
  const auto red = PartMaterial("Art/Characters/Swordsman_Red", "Torso");
  const auto blue = PartMaterial("Art/Characters/Swordsman_Blue", "Torso");
  ASSERT_TRUE(red && blue);
  // Were the two materials the same, the comparisons below would pass whatever the soldier wore.
  ASSERT_NE(red, blue);
  // One template serves both sides: the enemy row and the friendly row share the swordsman.
  for (PoolableType kind : {PoolableType::Paladin, PoolableType::InfantrySelcuqs}) {
    SCOPED_TRACE(Game::Pooling::PoolableTypeName(kind));
    // Starting from either side tests the repaint in both directions, red to blue and blue to red.
    for (Side first : {Side::Red, Side::Blue}) {
      auto soldier = Take<Models::HumanModel>(kind, first);
      ASSERT_TRUE(soldier && soldier->View());
      Engine::Transform* torso = soldier->View()->GetTransform()->Find("Model/Hips/Torso");
      ASSERT_NE(torso, nullptr);
      auto* renderer = torso->GetGameObject()->GetComponent<Engine::MeshRenderer>();
      ASSERT_NE(renderer, nullptr);
      // This compares pointers, not colours, so the view must draw with the very material the
      // loaded model holds; an equal copy would fail.
      EXPECT_EQ(renderer->SharedMaterial(), first == Side::Red ? red : blue);
      // Changing sides repaints the built model.
      const Side other = first == Side::Red ? Side::Blue : Side::Red;
      // No frame is stepped before the next check and the renderer pointer is kept, so setting the
      // side must repaint that same renderer at once.
      soldier->Side.Value(other);
      EXPECT_EQ(renderer->SharedMaterial(), other == Side::Red ? red : blue);
    }
  }
}

TEST_F(ShippedTemplatesTest, EverySoldiersHeadZoneSitsOnItsDrawnHead) {
  int soldiers = 0;
  for (int v = 1; *Game::Pooling::PoolableTypeName(static_cast<PoolableType>(v)); ++v) {
    const auto kind = static_cast<PoolableType>(v);
    auto soldier = Take<Models::HumanModel>(kind, Side::Red);
    if (!soldier || std::dynamic_pointer_cast<Models::PlayerModel>(soldier)) continue;
    SCOPED_TRACE(Game::Pooling::PoolableTypeName(kind));
    ++soldiers;
    Engine::Transform* head = soldier->View()->GetTransform()->Find("Model/Hips/Torso/Head");
    ASSERT_NE(head, nullptr);
    ViewHelpers::DestructibleElement* zone = Zone(*soldier, "Head Zone");
    ASSERT_NE(zone, nullptr);
    auto* sphere = zone->GetGameObject()->GetComponent<Engine::SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    // The head's ball sits 0.14 m above its neck joint.
    const Engine::Vector3 drawn = head->Position() + Engine::Vector3(0.0f, 0.14f, 0.0f);
    // The zone's centre may miss the drawn head by less than half its radius: a sphere of radius
    // 0.2 may be off by just under 0.1. Center is added as it stands, so the sum holds for zones
    // that are neither turned nor scaled.
    EXPECT_LT(glm::distance(zone->GetTransform()->Position() + sphere->Center, drawn), sphere->Radius * 0.5f);
  }
  // Keeps the test from passing empty: if the casts failed or the walk ended early, the checks in
  // the loop would not run.
  EXPECT_GE(soldiers, 10);
}

TEST_F(ShippedTemplatesTest, ThePlayerCanBeHitWhereEnemyArchersAim) {
  auto player = Take<Models::PlayerModel>(PoolableType::Player, Side::Blue);
  ASSERT_TRUE(player && player->View());
  const Engine::Vector3 eye = player->View()->GetTransform()->Position();
  bool covered = false;
  for (const auto& zone : player->DestructibleView()->Elements) {
    if (!zone) continue;
    auto* sphere = zone->GetGameObject()->GetComponent<Engine::SphereCollider>();
    // One sphere around the eye is enough. Zones without a sphere collider are passed over, not
    // counted as failures.
    if (sphere && glm::distance(zone->GetTransform()->Position() + sphere->Center, eye) < sphere->Radius)
      covered = true;
  }
  EXPECT_TRUE(covered);
}

// Enemy archers aim at the player's view; such an arrow must land in one of the player's zones
// rather than fly over the chest.
TEST_F(ShippedTemplatesTest, AnEnemyArrowAimedAtThePlayersViewHurtsThePlayer) {
  auto player = Take<Models::PlayerModel>(PoolableType::Player, Side::Blue);
  auto archer = Take<Models::HumanModel>(PoolableType::Ranger, Side::Red);
  ASSERT_TRUE(player && archer);
  player->Transform()->SetPosition(Engine::Vector3(0, 5, 0));
  // The archer is only named as the shooter. The arrow starts at the point given below, and the
  // archer stands 5 lower and 15 away, clear of its path.
  archer->Transform()->SetPosition(Engine::Vector3(0, 0, 15));
  const float before = player->Health();
  // A short, flat shot at eye height: it falls less than a centimetre on the way.
  const Engine::Vector3 at = player->View()->GetTransform()->Position();
  const Engine::Vector3 from = at + Engine::Vector3(0, 0, 3.0f);
  const Engine::Vector3 aim = at;
  const float speed = 30.0f;
  auto shot = std::make_shared<Items::Arrow>("StandartArrow", 10, 0);
  auto arrow = Game::Arrow::ArrowLauncher::Launch(shot, archer, Side::Red, from, aim - from, speed);
  ASSERT_NE(arrow, nullptr);
  // At a speed of 30 the 3 units take about 0.1 s, some five steps. The limit of 100 steps, 2 s,
  // only stops an arrow that never lands from looping for ever.
  for (int step = 0; step < 100 && !arrow->IsHit(); ++step) Seconds(0.02);
  EXPECT_TRUE(arrow->IsHit());
  // IsHit alone could mean that the arrow struck something else; the lost health shows that it
  // reached the player.
  EXPECT_LT(player->Health(), before);
}

} // namespace
} // namespace Tests
