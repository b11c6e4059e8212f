// GetComponent remembers its recent answers per object; these cases change the object between two
// asks, so a remembered answer that was not forgotten shows up as the wrong component.
#include "Recorder.h"
#include "support/EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Transform.h"

#include <functional>

namespace Tests {
namespace {

// Asks for components before and after an object changes, so that an answer remembered from the
// first ask is put to the test by the second. Marker turns each number into a component type of
// its own, which gives the tests as many unrelated types as they need. The cases cover adding,
// removing, many types in turn, teardown and reparenting. In each, the early lookup matters as
// much as the later one: without it there would be no remembered answer to go stale.
template <int N> class Marker : public Engine::Component {};

// Asks its own object for a Marker<1> while being torn down, as a component that unhooks itself
// from a sibling would.
class AsksWhileDying : public Engine::Component {
public:
  std::function<void(AsksWhileDying&)> OnGone;
  // Runs while the Component base is still intact, since a derived destructor's body comes before
  // the base's, so the callback can still ask for the game object.
  ~AsksWhileDying() override {
    if (OnGone) OnGone(*this);
  }
};

class ComponentLookupTest : public EngineTest {};

TEST_F(ComponentLookupTest, AMissBecomesAHitOnceTheComponentIsAdded) {
  Engine::GameObject* go = Engine::GameObject::Create("Holder");
  // Both misses are asked for on purpose: adding one Recorder has to clear the remembered null for
  // its own type and for its base type.
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(go->GetComponent<Engine::Behaviour>(), nullptr);
  auto* r = go->AddComponent<Recorder>();
  EXPECT_EQ(go->GetComponent<Recorder>(), r);
  EXPECT_EQ(go->GetComponent<Engine::Behaviour>(), r) << "a base type finds the derived component";
  EXPECT_EQ(go->GetComponent<Engine::Transform>(), go->GetTransform());
}

TEST_F(ComponentLookupTest, RemovedComponentsAreNoLongerFound) {
  struct Case {
    const char* Name;
    std::function<void(Engine::GameObject*, Engine::Component*)> Remove;
  };
  const Case cases[] = {
      {"Destroy", [](Engine::GameObject*, Engine::Component* c) { Engine::Destroy(c); }},
      {"DestroyImmediate", [](Engine::GameObject*, Engine::Component* c) { Engine::DestroyImmediate(c); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    Engine::GameObject* go = Engine::GameObject::Create("Holder");
    auto* first = go->AddComponent<Marker<1>>();
    // Two of the same type: the lookup gives the one added first, and removing that one must
    // uncover the other instead of giving null.
    auto* second = go->AddComponent<Marker<1>>();
    ASSERT_EQ(go->GetComponent<Marker<1>>(), first);
    k.Remove(go, first);
    // Checked before any frame is stepped, so a component passed to Destroy must also stop being
    // found at once, not only when it is finally deleted.
    EXPECT_EQ(go->GetComponent<Marker<1>>(), second) << "the next one of the type takes its place";
    k.Remove(go, second);
    EXPECT_EQ(go->GetComponent<Marker<1>>(), nullptr);
    // Gives a removal that was put off the chance to finish; the answer must be the same null on
    // both sides of it.
    StepFrames(1);
    EXPECT_EQ(go->GetComponent<Marker<1>>(), nullptr);
    // Null is the remembered answer by now, so this add must clear it again.
    auto* third = go->AddComponent<Marker<1>>();
    EXPECT_EQ(go->GetComponent<Marker<1>>(), third);
  }
}

TEST_F(ComponentLookupTest, ManyTypesAskedInTurnAllAnswerRight) {
  Engine::GameObject* go = Engine::GameObject::Create("Holder");
  // Only odd markers are added, so hits and misses alternate below. An answer stored under the
  // wrong type would show as a wrong pointer or as something where null is due.
  auto* m1 = go->AddComponent<Marker<1>>();
  auto* m3 = go->AddComponent<Marker<3>>();
  auto* m5 = go->AddComponent<Marker<5>>();
  auto* m7 = go->AddComponent<Marker<7>>();
  auto* m9 = go->AddComponent<Marker<9>>();
  auto* m11 = go->AddComponent<Marker<11>>();
  // More types than the object remembers, twice round, so answers are pushed out and asked again.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(go->GetComponent<Marker<1>>(), m1);
    EXPECT_EQ(go->GetComponent<Marker<2>>(), nullptr);
    EXPECT_EQ(go->GetComponent<Marker<3>>(), m3);
    EXPECT_EQ(go->GetComponent<Marker<4>>(), nullptr);
    EXPECT_EQ(go->GetComponent<Marker<5>>(), m5);
    EXPECT_EQ(go->GetComponent<Marker<6>>(), nullptr);
    EXPECT_EQ(go->GetComponent<Marker<7>>(), m7);
    EXPECT_EQ(go->GetComponent<Marker<8>>(), nullptr);
    EXPECT_EQ(go->GetComponent<Marker<9>>(), m9);
    EXPECT_EQ(go->GetComponent<Marker<10>>(), nullptr);
    EXPECT_EQ(go->GetComponent<Marker<11>>(), m11);
  }
}

TEST_F(ComponentLookupTest, AComponentTornDownWithItsObjectIsNotHandedOut) {
  Engine::GameObject* go = Engine::GameObject::Create("Holder");
  auto* asker = go->AddComponent<AsksWhileDying>();
  // Added after the asker, because teardown runs from the last added to the first: the marker is
  // already gone when the asker's destructor looks for it.
  go->AddComponent<Marker<1>>();
  // Besides checking the setup, this makes the object remember the marker, which is the pointer
  // that must not be handed out later.
  ASSERT_NE(go->GetComponent<Marker<1>>(), nullptr);
  // Tells a lookup that gave null from a callback that never ran, as seen starts out null as well.
  bool asked = false;
  Engine::Component* seen = nullptr;
  asker->OnGone = [&](AsksWhileDying& self) {
    asked = true;
    seen = self.GetGameObject()->GetComponent<Marker<1>>();
  };
  Engine::DestroyImmediate(go);
  EXPECT_TRUE(asked);
  EXPECT_EQ(seen, nullptr) << "the marker went first, last added goes first";
}

TEST_F(ComponentLookupTest, ParentSearchFollowsReparenting) {
  Engine::GameObject* a = Engine::GameObject::Create("A");
  Engine::GameObject* b = Engine::GameObject::Create("B");
  Engine::GameObject* child = Engine::GameObject::Create("Child");
  auto* ma = a->AddComponent<Marker<1>>();
  child->GetTransform()->SetParent(a->GetTransform());
  EXPECT_EQ(child->GetComponentInParent<Marker<1>>(), ma);
  // The child's own components do not change here, only its ancestors, so an answer remembered for
  // the child alone would still point to A's marker.
  child->GetTransform()->SetParent(b->GetTransform());
  EXPECT_EQ(child->GetComponentInParent<Marker<1>>(), nullptr);
  // The change is now on the parent, and the child must see it although its last answer was null.
  auto* mb = b->AddComponent<Marker<1>>();
  EXPECT_EQ(child->GetComponentInParent<Marker<1>>(), mb);
}

} // namespace
} // namespace Tests
