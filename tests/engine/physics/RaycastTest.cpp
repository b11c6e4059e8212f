// Ray casts and sphere overlaps: nearest hit with its point, normal, distance and collider, layer
// masks, triggers, and colliders moved or switched since the last step.
#include "PhysicsFixture.h"

#include "engine/core/Layers.h"

#include <gmock/gmock.h>

#include <functional>

namespace Tests {
namespace {

using Engine::Vector3;

class RaycastTest : public PhysicsTest {};

// One row of the shape test. Build is a function because parameters are made when the tests are
// registered, while the collider has to be created in the scene of the running test.
struct ShapeCase {
  const char* Name;
  // Builds a shape whose near surface along +z, seen from the origin, is at z = 5 facing -z.
  std::function<Engine::Collider*()> Build;
};
// GoogleTest finds this by the argument's namespace and prints the case name in place of the raw
// bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.Name; }

class RaycastShapeTest : public RaycastTest, public ::testing::WithParamInterface<ShapeCase> {};

// Each shape must give the same hit, so one set of expectations serves them all. A second box
// starts at z = 8.5 on the same ray, within range, to show that the nearest hit wins.
TEST_P(RaycastShapeTest, ReportsPointNormalDistanceAndCollider) {
  Engine::Collider* target = GetParam().Build();
  Box("Farther", {0, 0, 9}, {3, 3, 1});
  Engine::RaycastHit hit;
  // The direction has length 2 on purpose: the distance must still come out as 5 metres, not as
  // 2.5 direction lengths.
  ASSERT_TRUE(Engine::Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit, 20.0f));
  EXPECT_EQ(hit.Collider, target);
  // Null for the shapes without a body; for the child of a dynamic body it is the parent's
  // Rigidbody.
  EXPECT_EQ(hit.Rigidbody, target->AttachedRigidbody());
  EXPECT_NEAR(hit.Distance, 5.0f, 1e-3f);
  EXPECT_NEAR(glm::distance(hit.Point, Vector3(0, 0, 5)), 0.0f, 1e-3f);
  EXPECT_NEAR(glm::distance(hit.Normal, Vector3(0, 0, -1)), 0.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, RaycastShapeTest,
    ::testing::Values(
        ShapeCase{"Box",
                  [] {
                    // The box is 1 deep around z = 5.5, which puts its near face at 5.
                    return Box("Box", {0, 0, 5.5f}, {2, 2, 1});
                  }},
        ShapeCase{"ScaledBoxWithCentre",
                  [] {
                    Engine::BoxCollider* box = Box("Box", {0, 0, 4}, {1, 1, 0.5f});
                    box->Center = {0, 0, 0.75f}; // scaled by 2: the centre sits at z = 5.5
                    // The scale also doubles the depth from 0.5 to 1, so the near face is at 5.5 -
                    // 0.5 = 5.
                    box->GetTransform()->SetLocalScale({2, 2, 2});
                    return box;
                  }},
        ShapeCase{"Sphere",
                  [] {
                    return Sphere("Sphere", {0, 0, 6}, 1.0f);
                  }},
        ShapeCase{"CapsuleAlongZ",
                  [] {
                    auto* c = Spawn("Capsule", {0, 0, 6}, nullptr)->AddComponent<Engine::CapsuleCollider>();
                    c->Radius = 0.3f;
                    // The height includes the round caps, so the tip is at 6 - 1 = 5 whatever the
                    // radius.
                    c->Height = 2.0f;
                    c->Direction = Engine::CapsuleAxis::Z;
                    return c;
                  }},
        ShapeCase{"TurnedCapsule",
                  [] {
                    auto* c = Spawn("Capsule", {0, 0, 6}, nullptr)->AddComponent<Engine::CapsuleCollider>();
                    c->Radius = 0.3f;
                    c->Height = 2.0f;
                    // Unturned, the capsule would stand upright and the ray would meet its side at
                    // 6 - 0.3 = 5.7.
                    c->GetTransform()->SetRotation(Engine::Quat::Euler(90, 0, 0)); // local Y onto world Z
                    return c;
                  }},
        ShapeCase{"MeshSeenFromItsBack",
                  [] {
                    auto* m = Spawn("Wall", {0, 0, 5}, nullptr)->AddComponent<Engine::MeshCollider>();
                    // Wound to face +z: a ray from -z still hits it and gets a normal facing back.
                    m->SetMesh({{-2, -2, 0}, {2, -2, 0}, {2, 2, 0}, {-2, 2, 0}}, {0, 1, 2, 0, 2, 3});
                    return m;
                  }},
        ShapeCase{"ChildOfDynamicBody",
                  [] {
                    // The root has no collider and stands at z = 8; the ray meets the head, whose
                    // near surface is at 5.5 - 0.5 = 5. The torso lies below the ray and serves to
                    // check that a collider finds the body on its parent.
                    Engine::GameObject* root = Spawn("Soldier", {0, 0, 8}, nullptr);
                    Engine::Rigidbody* body = root->AddComponent<Engine::Rigidbody>();
                    body->UseGravity = false;
                    Engine::SphereCollider* head = Sphere("Head", {0, 0, 5.5f}, 0.5f, root->GetTransform());
                    Engine::BoxCollider* torso = Box("Torso", {0, -2, 8}, {1, 1, 1}, root->GetTransform());
                    EXPECT_EQ(torso->AttachedRigidbody(), body);
                    return head;
                  }}),
    [](const auto& info) { return std::string(info.param.Name); });

// The wall's near face is at z = 5, so lengths of 5.1 and 4.9 fall on either side of it. A zero
// direction and a zero length count as a miss, not as an error.
TEST_F(RaycastTest, MissesBeyondMaxDistanceAndForDegenerateRays) {
  Box("Wall", {0, 0, 5.5f}, {2, 2, 1});
  EXPECT_TRUE(Engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 5.1f));
  EXPECT_FALSE(Engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.9f));
  EXPECT_FALSE(Engine::Physics::Raycast({0, 0, 0}, {0, 0, 0}));
  EXPECT_FALSE(Engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 0.0f));
  EXPECT_FALSE(Engine::Physics::Raycast({0, 0, 0}, {0, 0, -1}));
}

// The origin lies inside both the sphere and the box. Colliders that contain the start of the ray
// are passed over, so a shot from within the player's own shape still finds the wall.
TEST_F(RaycastTest, RayStartingInsideAColliderHitsWhatLiesBeyondIt) {
  Engine::SphereCollider* around = Sphere("Player", {0, 0, 0}, 1.0f);
  Engine::BoxCollider* box = Box("Box", {0, 0, 0}, {1, 1, 1});
  Engine::BoxCollider* wall = Box("Wall", {0, 0, 5.5f}, {2, 2, 1});
  Engine::RaycastHit hit;
  ASSERT_TRUE(Engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.Collider, wall);
  EXPECT_NE(hit.Collider, around);
  EXPECT_NE(hit.Collider, box);
}

// Along the ray stand a trigger from z = 1.5, a shield from 3.9 and a wall from 7.5. Each query
// changes the mask or the trigger setting, and the first collider left over is the expected hit.
TEST_F(RaycastTest, LayerMaskAndTriggersChooseWhatIsHit) {
  const int deflector = Engine::Layers::NameToLayer("Deflector");
  // The number is used as a shift count below, and shifting by a negative count is undefined.
  ASSERT_GE(deflector, 0);
  Engine::BoxCollider* zone = Box("Zone", {0, 0, 2}, {2, 2, 1});
  zone->IsTrigger = true;
  Engine::BoxCollider* shield = Box("Shield", {0, 0, 4}, {2, 2, 0.2f});
  shield->GetGameObject()->Layer = deflector;
  Engine::BoxCollider* wall = Box("Wall", {0, 0, 8}, {2, 2, 1});

  Engine::RaycastHit hit;
  ASSERT_TRUE(Engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.Collider, shield); // triggers are ignored unless asked for
  ASSERT_TRUE(Engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Engine::Physics::Infinity,
                                       Engine::Physics::AllLayers, Engine::QueryTriggerInteraction::Collide));
  EXPECT_EQ(hit.Collider, zone);
  // The mask has each bit set but the shield's, so the ray goes through the shield to the wall.
  ASSERT_TRUE(
      Engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Engine::Physics::Infinity, ~(1u << deflector)));
  EXPECT_EQ(hit.Collider, wall);
  // None of the three boxes is on the Arrow layer.
  EXPECT_FALSE(Engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, Engine::Physics::Infinity,
                                        Engine::Layers::GetMask({"Arrow"})));

  auto all =
      Engine::Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, Engine::Physics::Infinity, Engine::Physics::AllLayers,
                                  Engine::QueryTriggerInteraction::Collide);
  // The hits come in order of distance, though the boxes were also created in that order.
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].Collider, zone);
  EXPECT_EQ(all[1].Collider, shield);
  EXPECT_EQ(all[2].Collider, wall);
  EXPECT_NEAR(all[2].Distance, 7.5f, 1e-3f);
  // This overload fills the caller's vector and returns the count. The vector still holds three
  // hits from before, with the zone first, so finding the shield in front shows that the old
  // entries are replaced. The wall at 7.5 is beyond the limit of 5.
  EXPECT_EQ(Engine::Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, all, 5.0f), 1); // the zone is a trigger
  EXPECT_EQ(all[0].Collider, shield);
}

// Two triangles of one mesh, at z = 3 and z = 6, both lie across the ray. A collider gives one
// hit, so the farther triangle is not listed.
TEST_F(RaycastTest, RaycastAllReportsEachMeshOnceAtItsNearestTriangle) {
  auto* m = Spawn("Folded", {0, 0, 0}, nullptr)->AddComponent<Engine::MeshCollider>();
  m->SetMesh({{-1, -1, 3}, {1, -1, 3}, {0, 1, 3}, {-1, -1, 6}, {1, -1, 6}, {0, 1, 6}}, {0, 1, 2, 3, 4, 5});
  auto all = Engine::Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
  ASSERT_EQ(all.size(), 1u);
  EXPECT_NEAR(all[0].Distance, 3.0f, 1e-4f);
}

// A head collider on a soldier (a kinematic body) and a standalone sphere: moving the centre is
// seen by ray casts only once the scene has taken it up.
class MovedCentreTest : public RaycastTest, public ::testing::WithParamInterface<bool> {};

// Runs once with the head under a kinematic body and once on its own, since both must take up a
// changed centre in the same way.
TEST_P(MovedCentreTest, IsSeenAfterSyncTransforms) {
  Engine::Transform* parent = nullptr;
  if (GetParam()) {
    Engine::GameObject* soldier = Spawn("Soldier", {0, 0, 10});
    soldier->AddComponent<Engine::Rigidbody>()->IsKinematic = true;
    parent = soldier->GetTransform();
  }
  Engine::SphereCollider* head = Sphere("Head", {0, 1.7f, 10}, 0.15f, parent);
  StepPhysics(1);
  // The ray runs 2 m to the side of the head, so it misses until the centre is shifted there.
  const Vector3 origin(2, 1.7f, 0), ahead(0, 0, 1);
  EXPECT_FALSE(Engine::Physics::Raycast(origin, ahead));

  head->Center = {2, 0, 0}; // where the head will be when the arrow arrives
  // Setting the field alone changes nothing for the query; the scene still has the old centre.
  EXPECT_FALSE(Engine::Physics::Raycast(origin, ahead));
  Engine::Physics::SyncTransforms();
  Engine::RaycastHit hit;
  ASSERT_TRUE(Engine::Physics::Raycast(origin, ahead, hit));
  EXPECT_EQ(hit.Collider, head);
  // The head is at z = 10 with a radius of 0.15, so the ray meets it at 9.85.
  EXPECT_NEAR(hit.Distance, 9.85f, 1e-3f);

  head->Center = Vector3(0.0f); // put back
  // Putting the centre back needs a sync as well. The two rays after it check that the shifted
  // place is empty and that the original one is occupied again.
  Engine::Physics::SyncTransforms();
  EXPECT_FALSE(Engine::Physics::Raycast(origin, ahead));
  EXPECT_TRUE(Engine::Physics::Raycast({0, 1.7f, 0}, ahead));
}

INSTANTIATE_TEST_SUITE_P(Owner, MovedCentreTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "OnKinematicBody" : "Standalone"; });

// A new collider is hit without a step or a sync; a later move of its transform is what has to be
// taken up. With automatic syncing on, the query itself sees the move.
TEST_F(RaycastTest, MovedTransformsAreSeenAfterSyncAndAutoSyncSeesThemAtOnce) {
  Engine::BoxCollider* door = Box("Door", {0, 0, 5}, {2, 2, 0.2f});
  EXPECT_TRUE(Engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}));
  door->GetTransform()->SetPosition({10, 0, 5});
  EXPECT_TRUE(Engine::Physics::Raycast({0, 0, 0}, {0, 0, 1})); // not yet taken up
  Engine::Physics::SyncTransforms();
  EXPECT_FALSE(Engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}));

  Engine::Physics::SetAutoSyncTransforms(true);
  door->GetTransform()->SetPosition({0, 0, 5});
  EXPECT_TRUE(Engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}));
}

// Switching the component or its object on and off shows in the next ray without a sync, unlike a
// move.
TEST_F(RaycastTest, CollidersFollowTheirEnabledAndActiveState) {
  Engine::BoxCollider* wall = Box("Wall", {0, 0, 5}, {2, 2, 0.2f});
  wall->SetEnabled(false);
  EXPECT_FALSE(Engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}));
  wall->SetEnabled(true);
  EXPECT_TRUE(Engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}));
  wall->GetGameObject()->SetActive(false);
  EXPECT_FALSE(Engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}));
  wall->GetGameObject()->SetActive(true);
  EXPECT_TRUE(Engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}));
  wall->IsTrigger = true; // a changed kind is taken up by the next sync
  Engine::Physics::SyncTransforms();
  // The wall is still there, but it is now a trigger, and the default query skips triggers.
  EXPECT_FALSE(Engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}));
}

// The sphere has radius 2. Near begins at x = 0.7 and Touching reaches in to z = 1.9, so both
// count; Far begins at x = 3.5 and does not. The zone surrounds the centre, but is a trigger.
TEST_F(RaycastTest, OverlapSphereFindsEachTouchingColliderOnce) {
  Engine::BoxCollider* near = Box("Near", {1.2f, 0, 0}, {1, 1, 1});
  Engine::SphereCollider* touching = Sphere("Touching", {0, 0, 2.4f}, 0.5f);
  Box("Far", {4, 0, 0}, {1, 1, 1});
  Engine::BoxCollider* zone = Box("Zone", {0, 0, 0}, {1, 1, 1});
  zone->IsTrigger = true;
  Engine::GameObject* barrel = Spawn("Barrel", {-1.5f, 0, 0});
  barrel->AddComponent<Engine::Rigidbody>()->IsKinematic = true;
  // Two colliders of one body: the result lists colliders, not bodies, so both staves must appear.
  Engine::BoxCollider* stave1 = Box("Stave1", {-1.5f, 0.2f, 0}, {0.5f, 0.2f, 0.5f}, barrel->GetTransform());
  Engine::BoxCollider* stave2 = Box("Stave2", {-1.5f, -0.2f, 0}, {0.5f, 0.2f, 0.5f}, barrel->GetTransform());

  auto found = Engine::Physics::OverlapSphere({0, 0, 0}, 2.0f);
  EXPECT_THAT(found, ::testing::UnorderedElementsAre(near, touching, stave1, stave2));
  found = Engine::Physics::OverlapSphere({0, 0, 0}, 2.0f, Engine::Physics::AllLayers,
                                         Engine::QueryTriggerInteraction::Collide);
  EXPECT_THAT(found, ::testing::UnorderedElementsAre(near, touching, zone, stave1, stave2));
  stave1->GetGameObject()->Layer = Engine::Layers::NameToLayer("HitZone");
  // Only the first stave was moved to the layer. The change of layer is seen without a sync, and
  // the second stave on the same body stays out.
  found = Engine::Physics::OverlapSphere({0, 0, 0}, 2.0f, Engine::Layers::GetMask({"HitZone"}));
  EXPECT_THAT(found, ::testing::ElementsAre(stave1));
  // A negative radius gives an empty result.
  EXPECT_TRUE(Engine::Physics::OverlapSphere({0, 0, 0}, -1.0f).empty());
}

// A triangle with a bad index is left out as a whole and the rest of the mesh stays usable, for
// rays as well as for the exported geometry.
TEST_F(RaycastTest, MeshDropsTrianglesWithBadIndicesAndDescribesTheRest) {
  auto* m = Spawn("Floor", {10, 0, 0})->AddComponent<Engine::MeshCollider>();
  m->GetTransform()->SetLocalScale({2, 1, 2});
  // The second triangle names a vertex that does not exist.
  m->SetMesh({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}}, {0, 2, 1, 0, 3, 7});
  // With scale 2 and the object at x = 10, the mesh spans x from 8 to 12 and z from -2 to 2. The
  // kept triangle covers the half where z is at most x - 10, which holds (11.5, -1) but not (8.5,
  // 1).
  EXPECT_TRUE(Engine::Physics::Raycast({11.5f, 5, -1}, {0, -1, 0})); // first triangle, scaled
  EXPECT_FALSE(Engine::Physics::Raycast({8.5f, 5, 1}, {0, -1, 0}));  // where the dropped one was
  EXPECT_TRUE(Log.ContainsPart("dropped 1 triangles"));

  std::vector<Vector3> vertices;
  std::vector<int> indices;
  m->AppendWorldTriangles(vertices, indices);
  ASSERT_EQ(indices.size(), 3u);
  // The second index named the corner (1, 0, 1), which scale and position carry to (10 + 2, 0, 2).
  EXPECT_EQ(vertices[static_cast<size_t>(indices[1])], Vector3(12, 0, 2));
}

// The collider's centre is an offset from the object, so the bounds sit at (1, 2 + 1, 3). The
// extents are half the size.
TEST_F(RaycastTest, BoundsAndStaticGeometryDescribeTheBox) {
  Engine::BoxCollider* box = Box("Box", {1, 2, 3}, {2, 4, 6});
  box->Center = {0, 1, 0};
  const Engine::Bounds b = box->GetBounds();
  EXPECT_NEAR(glm::distance(b.Center, Vector3(1, 3, 3)), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(b.Extents, Vector3(1, 2, 3)), 0.0f, 1e-3f);

  // One vertex is already in the list, so the indices have to be offset by what was there: 1 + 8
  // corners make 9 vertices, and 12 triangles make 36 indices.
  std::vector<Vector3> vertices{{9, 9, 9}};
  std::vector<int> indices;
  box->AppendWorldTriangles(vertices, indices);
  ASSERT_EQ(vertices.size(), 9u);
  ASSERT_EQ(indices.size(), 36u);
  // Every triangle faces away from the centre.
  for (size_t i = 0; i < indices.size(); i += 3) {
    // Index 0 is the vertex put in beforehand; a triangle using it would mean that the offset was
    // left out.
    ASSERT_GE(indices[i], 1);
    const Vector3 a = vertices[indices[i]], bb = vertices[indices[i + 1]], c = vertices[indices[i + 2]];
    // The winding gives the normal. Its dot product with the way from the box centre to the
    // triangle's middle is positive when the triangle faces outwards.
    const Vector3 normal = Engine::Vec3::Cross(bb - a, c - a);
    EXPECT_GT(Engine::Vec3::Dot(normal, (a + bb + c) / 3.0f - Vector3(1, 3, 3)), 0.0f)
        << "triangle " << i / 3;
  }
}

} // namespace
} // namespace Tests
