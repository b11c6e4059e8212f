// The frame skips the per-frame hooks a component's kind leaves empty; every hook a kind does
// fill in must still run each frame, on every component of that kind, including copies.
#include "support/EngineTest.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"

#include <random>
#include <utility>
#include <vector>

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

// Kinds for the random walk below: each logs the hooks it runs, with the number it was given.
struct HookLog {
  static std::vector<std::pair<int, char>>& Calls() {
    static std::vector<std::pair<int, char>> calls;
    return calls;
  }
};
class LoggedUpdate : public Engine::Behaviour {
public:
  int Id = 0;
  void Update() override { HookLog::Calls().emplace_back(Id, 'U'); }
};
class LoggedLate : public Engine::Behaviour {
public:
  int Id = 0;
  void LateUpdate() override { HookLog::Calls().emplace_back(Id, 'L'); }
};
class LoggedAll : public Engine::Behaviour {
public:
  int Id = 0;
  void FixedUpdate() override { HookLog::Calls().emplace_back(Id, 'F'); }
  void Update() override { HookLog::Calls().emplace_back(Id, 'U'); }
  void LateUpdate() override { HookLog::Calls().emplace_back(Id, 'L'); }
};
class LoggedNone : public Engine::Behaviour {
public:
  int Id = 0;
};

} // namespace Tests

QUIVER_TYPE(Tests::LoggedUpdate, "Tests.LoggedUpdate") { type.Base<Engine::Behaviour>(); }
QUIVER_TYPE(Tests::LoggedLate, "Tests.LoggedLate") { type.Base<Engine::Behaviour>(); }
QUIVER_TYPE(Tests::LoggedAll, "Tests.LoggedAll") { type.Base<Engine::Behaviour>(); }
QUIVER_TYPE(Tests::LoggedNone, "Tests.LoggedNone") { type.Base<Engine::Behaviour>(); }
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

// The frame's per-hook lists against the plain rule, on random play: objects made (some inactive,
// some under others), copied, switched on and off, components enabled and disabled, objects
// reparented and destroyed between frames. In every frame each hook runs on exactly the
// components that are active and enabled at the frame's start and whose kind fills the hook in, in
// the scene's creation order (the plain list of all its components), once each.
TEST_F(FrameHookTest, EveryHookRunsOnWhatThePlainRuleSaysInCreationOrder) {
  std::mt19937 rng(26);
  auto pick = [&](size_t n) {
    return static_cast<size_t>(std::uniform_int_distribution<size_t>(0, n - 1)(rng));
  };
  std::vector<Engine::Ref<Engine::GameObject>> objects;
  int nextId = 0;
  auto idOf = [](Engine::Component* c, char hook) -> int {
    if (auto* u = dynamic_cast<LoggedUpdate*>(c)) return hook == 'U' ? u->Id : -1;
    if (auto* l = dynamic_cast<LoggedLate*>(c)) return hook == 'L' ? l->Id : -1;
    if (auto* a = dynamic_cast<LoggedAll*>(c)) return a->Id;
    return -1;
  };
  auto renumber = [&](Engine::GameObject* go) {
    // Copies take their original's number; each component gets a fresh one.
    for (const auto& c : go->Components()) {
      if (auto* u = dynamic_cast<LoggedUpdate*>(c.get()))
        u->Id = nextId++;
      else if (auto* l = dynamic_cast<LoggedLate*>(c.get()))
        l->Id = nextId++;
      else if (auto* a = dynamic_cast<LoggedAll*>(c.get()))
        a->Id = nextId++;
      else if (auto* n = dynamic_cast<LoggedNone*>(c.get()))
        n->Id = nextId++;
    }
  };
  auto live = [&]() {
    std::erase_if(objects,
                  [](const Engine::Ref<Engine::GameObject>& r) { return !r || r->IsBeingDestroyed(); });
  };
  for (int frame = 0; frame < 400; ++frame) {
    live();
    for (int op = 0, ops = static_cast<int>(pick(6)); op < ops; ++op) {
      const size_t kind = objects.empty() ? 0 : pick(7);
      if (kind <= 1) {
        Engine::GameObject* go = Engine::GameObject::Create("Object");
        for (size_t c = 0, n = 1 + pick(3); c < n; ++c) {
          switch (pick(4)) {
          case 0:
            go->AddComponent<LoggedUpdate>();
            break;
          case 1:
            go->AddComponent<LoggedLate>();
            break;
          case 2:
            go->AddComponent<LoggedAll>();
            break;
          default:
            go->AddComponent<LoggedNone>();
            break;
          }
        }
        renumber(go);
        if (!objects.empty() && pick(2) == 0)
          go->GetTransform()->SetParent(objects[pick(objects.size())]->GetTransform());
        if (pick(4) == 0) go->SetActive(false);
        objects.emplace_back(go);
        continue;
      }
      Engine::GameObject* go = objects[pick(objects.size())].Get();
      switch (kind) {
      case 2:
        go->SetActive(!go->ActiveSelf());
        break;
      case 3: {
        const auto& components = go->Components();
        if (auto* b = dynamic_cast<Engine::Behaviour*>(components[pick(components.size())].get()))
          b->SetEnabled(!b->Enabled());
        break;
      }
      case 4:
        go->GetTransform()->SetParent(pick(3) == 0 ? nullptr : objects[pick(objects.size())]->GetTransform());
        break;
      case 5: {
        Engine::GameObject* copy = Engine::Instantiate(go);
        // The copy's whole tree is new: number its components.
        std::vector<Engine::GameObject*> stack{copy};
        while (!stack.empty()) {
          Engine::GameObject* o = stack.back();
          stack.pop_back();
          renumber(o);
          objects.emplace_back(o);
          for (size_t i = 0; i < o->ChildCount(); ++i) stack.push_back(o->Child(i));
        }
        break;
      }
      default:
        Engine::Destroy(go);
        break;
      }
    }
    live();

    // The plain rule, taken before the frame from the scene's list of every component.
    std::vector<std::pair<int, char>> expected;
    for (char hook : {'F', 'U', 'L'}) {
      Engine::SceneManager::ActiveScene()->ForEachComponent([&](Engine::Component* c) {
        const int id = idOf(c, hook);
        if (id >= 0 && c->IsActiveAndEnabled() && !c->IsBeingDestroyed()) expected.emplace_back(id, hook);
      });
    }
    HookLog::Calls().clear();
    StepPhysics(1);
    ASSERT_EQ(HookLog::Calls(), expected) << "frame " << frame;
  }
  EXPECT_GT(nextId, 300);
}

} // namespace
} // namespace Tests
