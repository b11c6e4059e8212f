/*
 * Checks the identity of entities and the tie between a model and its view. Models are made
 * directly by the tests, bound with Init, then switched with Allocate and Release, without a
 * registry or pool in between. Binding needs a view and a model held by a shared_ptr; the pool
 * calls have an effect only after it has succeeded.
 */
#include "CoreTestKinds.h"

#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace Tests {
namespace {

class ModelBaseTest : public GameCoreTest {
protected:
  // A bare view object, not made by the game core.
  static SoldierView* MakeView() {
    Engine::GameObject* go = Engine::GameObject::Create("View");
    return go->AddComponent<SoldierView>();
  }
};

TEST(EntityTest, IdsAreDistinctLowercaseVersion4Uuids) {
  // The third group has to start with the version digit 4 and the fourth with a variant digit of
  // 8, 9, a or b; capital letters fail.
  const std::regex uuid("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
  std::set<std::string> seen;
  for (int i = 0; i < 500; ++i) {
    Models::Entity entity;
    ASSERT_EQ(entity.ID.size(), 36u);
    ASSERT_TRUE(std::regex_match(entity.ID, uuid)) << entity.ID;
    seen.insert(entity.ID);
  }
  EXPECT_EQ(seen.size(), 500u);
  Models::Entity renamed;
  renamed.ID = "owner";
  EXPECT_EQ(renamed.ID, "owner");
}

TEST_F(ModelBaseTest, InitBindsModelAndViewBothWays) {
  auto model = std::make_shared<SoldierModel>();
  SoldierView* view = MakeView();
  model->Init(view);
  EXPECT_EQ(model->View(), view);
  EXPECT_EQ(model->Transform(), view->GetTransform());
  EXPECT_EQ(view->Binds, 1);
  EXPECT_EQ(view->Bound, model);
}

TEST_F(ModelBaseTest, InitWithoutAViewLeavesTheModelUnbound) {
  auto model = std::make_shared<SoldierModel>();
  model->Init(nullptr);
  EXPECT_EQ(model->View(), nullptr);
  EXPECT_EQ(model->Transform(), nullptr);
  // Pool operations on an unbound model touch nothing.
  model->Allocate();
  model->Release();
  EXPECT_FALSE(model->IsInUse());
}

TEST_F(ModelBaseTest, AllocateAndReleaseSwitchTheViewAndResetTheSide) {
  auto model = std::make_shared<SoldierModel>();
  SoldierView* view = MakeView();
  model->Init(view);
  // Switched off by hand first, so that finding it active later proves that Allocate did it.
  view->GetGameObject()->SetActive(false);

  std::vector<Models::Side> seen;
  auto s = model->Side.Subscribe([&](const Models::Side& side) { seen.push_back(side); });

  model->Allocate();
  EXPECT_TRUE(model->IsInUse());
  EXPECT_TRUE(view->GetGameObject()->ActiveSelf());
  model->Side.Value(Models::Side::Red);

  model->Release();
  EXPECT_FALSE(model->IsInUse());
  EXPECT_FALSE(view->GetGameObject()->ActiveSelf());
  EXPECT_EQ(model->Side.Value(), Models::Side::Neutral);
  // Release goes through the most derived Reset.
  EXPECT_EQ(model->Resets, 1);
  // There are three entries for one explicit write: subscribing delivers the current Neutral at
  // once, then comes Red, then the Neutral set by Release.
  EXPECT_EQ(seen,
            (std::vector<Models::Side>{Models::Side::Neutral, Models::Side::Red, Models::Side::Neutral}));
}

TEST_F(ModelBaseTest, AModelNotOwnedBySharedPointerIsNotBound) {
  // Lives on the stack, so there is no shared owner for the view to hold; Init logs one error and
  // leaves the view alone.
  SoldierModel model;
  SoldierView* view = MakeView();
  model.Init(view);
  EXPECT_EQ(view->Binds, 0);
  EXPECT_EQ(Log.Count(Engine::LogLevel::Error), 1);
}

} // namespace
} // namespace Tests
