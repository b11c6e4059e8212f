// Weak handles, destruction, copies of templates and searches of the scene.
#include "Recorder.h"
#include "support/EngineTest.h"

#include "engine/assets/Reflect.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Lifecycle.h"

namespace Tests {

// Carries three references to show what copying does to them: in the template test Child and Peer
// point inside the copied tree, Outside at an object beyond it.
class Linker : public Engine::Behaviour {
public:
  Engine::Ref<Engine::Transform> Child;
  Engine::Ref<Recorder> Peer;
  Engine::Ref<Engine::GameObject> Outside;
};

} // namespace Tests

// The template test sets only Outside in code, so Child and Peer must already be filled in when
// the template is loaded.
QUIVER_TYPE(Tests::Linker, "Tests.Linker") {
  type.Base<Engine::Behaviour>();
  type.Field("Child", &Tests::Linker::Child);
  type.Field("Peer", &Tests::Linker::Peer);
  type.Field("Outside", &Tests::Linker::Outside);
}

namespace Tests {
namespace {

class ObjectsTest : public EngineTest {};

TEST_F(ObjectsTest, DestroyedHandlesReadNoneAfterTheFrame) {
  Engine::GameObject* parent = Engine::GameObject::Create("Parent");
  Engine::GameObject* child = Engine::GameObject::Create("Child");
  child->GetTransform()->SetParent(parent->GetTransform());
  // The handles are taken before the destruction because the raw pointers must not be followed
  // once the frame has ended. The recorder sits on the child, so its handle shows whether
  // destroying the parent reaches down the tree.
  Engine::Ref<Engine::GameObject> parentRef(parent);
  Engine::Ref<Recorder> recorderRef(child->AddComponent<Recorder>());

  Engine::Destroy(parent);
  EXPECT_TRUE(parentRef) << "destruction waits for the end of the frame";
  StepFrames(1);
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(recorderRef) << "children and their components go with their parent";
  EXPECT_TRUE(recorderRef.IsDestroyed());
  EXPECT_EQ(recorderRef.Get(), nullptr);
}

TEST_F(ObjectsTest, DestroyingOneComponentKeepsTheObject) {
  Engine::GameObject* go = Engine::GameObject::Create("Holder");
  Engine::Ref<Recorder> r(go->AddComponent<Recorder>());
  // Two stages are checked: the lookup stops finding the component at once, while the handle reads
  // none after the frame.
  Engine::Destroy(r.Get());
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr) << "a component being destroyed is no longer found";
  StepFrames(1);
  EXPECT_FALSE(r);
  // The component left is the one the object was created with; the test added only the Recorder.
  EXPECT_EQ(go->Components().size(), 1u);
}

TEST_F(ObjectsTest, InstantiateFixesReferencesInsideTheCopy) {
  Engine::GameObject* tpl = Engine::Resources::LoadTemplate("Templates/Linked");
  ASSERT_NE(tpl, nullptr);
  Engine::GameObject* outside = Engine::GameObject::Create("Outside");
  // Set before the copies are made, since they take the reference from the template as it stands
  // then.
  tpl->GetComponent<Linker>()->Outside = outside;

  Engine::GameObject* a = Engine::Instantiate(tpl);
  Engine::GameObject* b = Engine::Instantiate(tpl, Engine::Vector3(5, 0, 0), Engine::Quat::Identity());
  for (Engine::GameObject* copy : {a, b}) {
    auto* linker = copy->GetComponent<Linker>();
    ASSERT_NE(linker, nullptr);
    // Compared with the copy's own Arm, so a reference still pointing into the template, or into
    // the other copy, fails.
    EXPECT_EQ(linker->Child.Get(), copy->GetTransform()->Find("Arm"));
    EXPECT_EQ(linker->Peer.Get(), copy->GetTransform()->Find("Arm/Hand")->GetGameObject()->GetComponent<Recorder>());
    EXPECT_EQ(linker->Outside.Get(), outside) << "a reference leaving the copied tree stays as it was";
    EXPECT_FALSE(copy->IsTemplate());
  }
  EXPECT_NE(a->GetComponent<Linker>()->Child.Get(), b->GetComponent<Linker>()->Child.Get());
  // Placing the copy at x = 5 moves its whole tree. The arm reads exactly 5 because it has no
  // offset along x from the root.
  EXPECT_FLOAT_EQ(b->GetTransform()->Find("Arm")->Position().x, 5.0f);
  // The template itself never runs.
  EXPECT_FALSE(tpl->GetComponent<Linker>()->IsAwake());
  // No frame has been stepped yet, so the copy has to wake during Instantiate itself.
  EXPECT_TRUE(a->GetComponent<Linker>()->IsAwake());
}

TEST_F(ObjectsTest, TransformHierarchyKeepsWorldPoseAndSiblingOrder) {
  Engine::GameObject* parent = Engine::GameObject::Create("P");
  parent->GetTransform()->SetPosition({1, 2, 3});
  parent->GetTransform()->SetRotation(Engine::Quat::Euler(0, 90, 0));
  Engine::GameObject* child = Engine::GameObject::Create("C");
  child->GetTransform()->SetPosition({1, 2, 4});
  // With true the world pose stays and the local one is worked out again; with false, as for the
  // second child below, the local pose stays and the world one follows the parent.
  child->GetTransform()->SetParent(parent->GetTransform(), true);
  EXPECT_NEAR(child->GetTransform()->Position().z, 4.0f, 1e-5f);
  // Heading 90 turns +Z to +X: the child one metre ahead in the world is at local -X.
  EXPECT_NEAR(child->GetTransform()->LocalPosition().x, -1.0f, 1e-5f);

  Engine::GameObject* second = Engine::GameObject::Create("D");
  second->GetTransform()->SetParent(parent->GetTransform(), false);
  // The second child was attached last; moving it to the front pushes the first child from index 0
  // to 1.
  second->GetTransform()->SetAsFirstSibling();
  EXPECT_EQ(parent->GetTransform()->GetChild(0), second->GetTransform());
  EXPECT_EQ(child->GetTransform()->SiblingIndex(), 1);
  EXPECT_EQ(parent->GetTransform()->Find("C"), child->GetTransform());
  EXPECT_EQ(parent->GetTransform()->Find("Missing"), nullptr);
}

// The world pose is worked out once and kept while nothing changes: every change that moves a
// transform in the world (its own pose, an ancestor's, a new parent, a copy) must be seen by a
// transform whose world pose was read just before.
TEST_F(ObjectsTest, AWorldPoseReadBeforeAChangeFollowsTheChange) {
  Engine::GameObject* root = Engine::GameObject::Create("Root");
  Engine::GameObject* middle = Engine::GameObject::Create("Middle");
  Engine::GameObject* leaf = Engine::GameObject::Create("Leaf");
  Engine::GameObject* other = Engine::GameObject::Create("Other");
  middle->GetTransform()->SetParent(root->GetTransform(), false);
  leaf->GetTransform()->SetParent(middle->GetTransform(), false);
  leaf->GetTransform()->SetLocalPosition({0, 0, 1});
  other->GetTransform()->SetPosition({10, 0, 0});
  Engine::Transform* t = leaf->GetTransform();
  // The rows run in order on one tree and each starts from what the last one left, so adding,
  // dropping or moving a row changes the expected positions after it. The lambdas capture nothing,
  // as plain function pointers require, and get the objects as arguments.
  const struct {
    const char* Change;
    void (*Apply)(Engine::GameObject* root, Engine::GameObject* middle, Engine::GameObject* leaf,
                  Engine::GameObject* other);
    Engine::Vector3 Expected;
  } cases[] = {
      {"root moves",
       [](auto* r, auto*, auto*, auto*) {
         r->GetTransform()->SetPosition({0, 5, 0});
       },
       {0, 5, 1}},
      {"middle turns",
       [](auto*, auto* m, auto*, auto*) {
         // The leaf's local offset of +Z 1 now points along +X, so it moves from (0, 5, 1) to (1,
         // 5, 0).
         m->GetTransform()->SetLocalRotation(Engine::Quat::Euler(0, 90, 0));
       },
       {1, 5, 0}},
      {"root grows",
       [](auto* r, auto*, auto*, auto*) {
         // Scale stretches the offsets below the root, not the root's own position: x goes from 1
         // to 2 while y stays 5.
         r->GetTransform()->SetLocalScale({2, 2, 2});
       },
       {2, 5, 0}},
      {"leaf moves",
       [](auto*, auto*, auto* l, auto*) {
         // The local offset of 2 is turned to +X by the middle and doubled by the root, giving x =
         // 4. Under the other parent, at x = 10 and unscaled, the same offset gives 12.
         l->GetTransform()->SetLocalPosition({0, 0, 2});
       },
       {4, 5, 0}},
      {"middle moves to another parent",
       [](auto*, auto* m, auto*, auto* o) { m->GetTransform()->SetParent(o->GetTransform(), false); },
       {12, 0, 0}},
      {"middle leaves its parent",
       [](auto*, auto* m, auto*, auto*) { m->GetTransform()->SetParent(nullptr, false); },
       {2, 0, 0}},
  };
  for (const auto& c : cases) {
    (void)t->Position(); // read (and kept) before the change
    c.Apply(root, middle, leaf, other);
    const Engine::Vector3 p = t->Position();
    EXPECT_NEAR(glm::distance(p, c.Expected), 0.0f, 1e-4f)
        << c.Change << ": at " << p.x << ", " << p.y << ", " << p.z;
    // The local origin is the transform's position, so both ways of reading the world pose must
    // agree; this catches one of them going stale alone.
    EXPECT_NEAR(glm::distance(t->TransformPoint({0, 0, 0}), p), 0.0f, 1e-5f) << c.Change;
  }
  // A copy of a tree whose poses were read stands where its own parent puts it.
  other->GetTransform()->SetPosition({0, 0, -7});
  // The middle has no parent by now and its leaf stands at (2, 0, 0). Under the new parent at z =
  // -7 the copied leaf must read (2, 0, -7); a world pose carried over from the original would
  // still say z = 0.
  Engine::GameObject* copy = Engine::Instantiate(middle, other->GetTransform());
  Engine::Transform* copiedLeaf = copy->GetTransform()->Find("Leaf");
  ASSERT_NE(copiedLeaf, nullptr);
  EXPECT_NEAR(glm::distance(copiedLeaf->Position(), Engine::Vector3(2, 0, -7)), 0.0f, 1e-4f);
}

TEST_F(ObjectsTest, FindObjectOfTypeFollowsHierarchyOrderAndSkipsInactive) {
  Engine::GameObject* first = Engine::GameObject::Create("First");
  first->AddComponent<Recorder>()->Label = "first";
  Engine::GameObject* second = Engine::GameObject::Create("Second");
  second->AddComponent<Recorder>()->Label = "second";
  second->Tag = "Player";
  // Switching off the older object separates the two searches: the plain one must pass over it and
  // find "second", while the one given true must find it first.
  first->SetActive(false);

  EXPECT_EQ(Engine::FindObjectOfType<Recorder>()->Label, "second");
  EXPECT_EQ(Engine::FindObjectOfType<Recorder>(true)->Label, "first");
  EXPECT_EQ(Engine::FindObjectsOfType<Recorder>().size(), 1u);
  EXPECT_EQ(Engine::FindObjectsOfType<Recorder>(true).size(), 2u);
  EXPECT_EQ(Engine::FindWithTag("Player"), second);
  // Searching by name skips inactive objects too: "First" still exists but is switched off.
  EXPECT_EQ(Engine::FindObjectByName("First"), nullptr);
}

} // namespace
} // namespace Tests
