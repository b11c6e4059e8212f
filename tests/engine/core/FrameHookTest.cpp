// The frame skips the per-frame hooks a component's kind leaves empty; every hook a kind does
// fill in must still run each frame, on every component of that kind, including copies.
#include "support/EngineTest.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"

namespace Tests {

// Fills in Update only.
class UpdatesOnly : public Engine::Behaviour {
public:
  int Updates = 0;
  void Update() override { ++Updates; }
};

// Fills in the two other hooks on top of a kind that fills in Update.
class AllThree : public UpdatesOnly {
public:
  int FixedUpdates = 0;
  int LateUpdates = 0;
  void FixedUpdate() override { ++FixedUpdates; }
  void LateUpdate() override { ++LateUpdates; }
};

} // namespace Tests

QUIVER_TYPE(Tests::UpdatesOnly, "Tests.UpdatesOnly") { type.Base<Engine::Behaviour>(); }
QUIVER_TYPE(Tests::AllThree, "Tests.AllThree") { type.Base<Tests::UpdatesOnly>(); }

namespace Tests {
namespace {

class FrameHookTest : public EngineTest {};

TEST_F(FrameHookTest, HooksAKindFillsInRunEveryFrameAndEmptyOnesAreSkipped) {
  Engine::GameObject* go = Engine::GameObject::Create("Holder");
  auto* some = go->AddComponent<UpdatesOnly>();
  auto* all = go->AddComponent<AllThree>();
  StepPhysics(3);
  EXPECT_EQ(some->Updates, 3);
  EXPECT_TRUE(some->LeavesEmpty(Engine::Component::EmptyFixedUpdate));
  EXPECT_TRUE(some->LeavesEmpty(Engine::Component::EmptyLateUpdate));
  EXPECT_FALSE(some->LeavesEmpty(Engine::Component::EmptyUpdate));
  EXPECT_EQ(all->Updates, 3);
  EXPECT_EQ(all->FixedUpdates, 3);
  EXPECT_EQ(all->LateUpdates, 3);
  for (auto hook : {Engine::Component::EmptyFixedUpdate, Engine::Component::EmptyUpdate,
                    Engine::Component::EmptyLateUpdate})
    EXPECT_FALSE(all->LeavesEmpty(hook)) << "a kind is judged by its own hooks, not its base's";

  // A copy of an object whose components were already judged keeps running what they fill in.
  Engine::GameObject* copy = Engine::Instantiate(go);
  auto* copied = copy->GetComponent<AllThree>();
  ASSERT_NE(copied, nullptr);
  copied->Updates = copied->FixedUpdates = copied->LateUpdates = 0; // the copy took the counts too
  StepPhysics(2);
  EXPECT_EQ(copied->Updates, 2);
  EXPECT_EQ(copied->FixedUpdates, 2);
  EXPECT_EQ(copied->LateUpdates, 2);
  EXPECT_EQ(all->LateUpdates, 5);
}

// What the frame learns of a kind holds for instances it has never called: one resting inactive
// from before the first frame (as pooled objects do) runs the hooks its kind fills in once it is
// switched on, and none of the empty ones.
TEST_F(FrameHookTest, AnInstanceSwitchedOnLaterRunsWhatItsKindFillsIn) {
  Engine::GameObject* resting = Engine::GameObject::Create("Resting");
  auto* late = resting->AddComponent<AllThree>();
  auto* lateSome = resting->AddComponent<UpdatesOnly>();
  resting->SetActive(false);
  Engine::GameObject* go = Engine::GameObject::Create("Holder");
  go->AddComponent<UpdatesOnly>();
  go->AddComponent<AllThree>();
  StepPhysics(3);
  EXPECT_EQ(late->Updates + late->FixedUpdates + late->LateUpdates + lateSome->Updates, 0);
  resting->SetActive(true);
  StepPhysics(2);
  EXPECT_EQ(late->Updates, 2);
  EXPECT_EQ(late->FixedUpdates, 2);
  EXPECT_EQ(late->LateUpdates, 2);
  EXPECT_EQ(lateSome->Updates, 2);
  EXPECT_FALSE(lateSome->LeavesEmpty(Engine::Component::EmptyLateUpdate))
      << "the frame passed over its empty hooks without calling them";
}

} // namespace
} // namespace Tests
