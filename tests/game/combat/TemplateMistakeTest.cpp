/*
 * Makes models from templates with deliberate mistakes and checks that each mistake is logged
 * while the model is still made and does what it can. The tests search the log for a whole message
 * or count the error lines holding a fragment. Messages are matched word for word, so rewording
 * one means changing it here too.
 */
#include "CombatTestKit.h"

#include "game/combat/ArrowLauncher.h"
#include "game/combat/ArrowModel.h"
#include "game/combat/HumanModel.h"
#include "game/combat/items/Arrow.h"
#include "game/views/DestructibleView.h"
#include "game/world/DestructibleElement.h"

#include <gtest/gtest.h>

namespace Tests {
namespace {

using Models::Side;

class TemplateMistakeTest : public CombatTest {
protected:
  void SetUp() override {
    CombatTest::SetUp();
    LoadLevel();
  }
  // Counts matching lines, at error level only, so a report made twice shows up, which a plain
  // Contains would not reveal.
  int ErrorsMentioning(const std::string& part) const {
    int n = 0;
    for (const auto& line : Log.Lines())
      if (line.Level == Engine::LogLevel::Error && line.Text.find(part) != std::string::npos) ++n;
    return n;
  }
};

TEST_F(TemplateMistakeTest, BrokenHitZonesAreReportedOnceAndTheRestWorks) {
  auto first = Make<Models::HumanModel>("Models.HumanModel", "BrokenSoldier", Side::Red);
  auto second = Make<Models::HumanModel>("Models.HumanModel", "BrokenSoldier", Side::Red);
  ASSERT_TRUE(first && second);
  // The reader names the file, object and field of the unknown arrow name.
  EXPECT_EQ(ErrorsMentioning("unknown value \"Longbow\""), 1);
  EXPECT_TRUE(Log.Contains("Template \"Broken Soldier\": Elements[1] names no hit zone"));
  EXPECT_TRUE(Log.Contains(
      "Template \"Broken Soldier\": hit zone \"Head\" DamageMaskItems[1].Arrow names no arrow kind"));
  EXPECT_TRUE(Log.Contains("Template \"Broken Soldier\": hit zone \"Hand\" is missing from Elements; arrows "
                           "that strike it do nothing"));
  // Two soldiers of the template, each mistake said once.
  EXPECT_EQ(ErrorsMentioning("Template \"Broken Soldier\""), 3);
  // The listed head still works with its good entry.
  Items::Arrow standard("StandartArrow", 1, 0);
  // Elements[0] is the intact zone; entry 1 is the one reported above as naming none.
  first->DestructibleView()->Elements[0]->TakeDamage(Engine::Vector3(0), &standard, nullptr);
  EXPECT_FLOAT_EQ(first->Health(), 0.0f);
}

TEST_F(TemplateMistakeTest, AModelOnTheWrongViewIsReportedAndKeepsGoing) {
  auto soldier = Make<Models::HumanModel>("Models.HumanModel", "PlainSoldier", Side::Red);
  ASSERT_NE(soldier, nullptr);
  EXPECT_TRUE(Log.Contains("Template \"Plain Soldier\": a soldier needs a Views.HumanView"));
  // The soldier has 80 to begin with: 30 off leaves 50, and the next 60 kills him. His agent must
  // then stop even though the view is of the wrong kind.
  soldier->Hit(30, nullptr, 1);
  EXPECT_FLOAT_EQ(soldier->Health(), 50.0f);
  soldier->Hit(60, nullptr, 1);
  EXPECT_FALSE(soldier->Agent()->IsActive());

  auto arrow = Make<Models::ArrowModel>("Models.ArrowModel", "ArrowWithoutBody", Side::Blue);
  ASSERT_NE(arrow, nullptr);
  EXPECT_TRUE(Log.Contains("Template \"Arrow Without Body\": an arrow needs an Engine.Rigidbody to fly"));
  // With no body to move, the arrow must get through the physics steps without counting as a hit.
  StepPhysics(3);
  EXPECT_FALSE(arrow->IsHit());
}

} // namespace
} // namespace Tests
