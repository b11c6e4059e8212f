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

} // namespace
} // namespace Tests
