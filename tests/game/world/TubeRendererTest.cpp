/*
 * Checks how a line of points with radii becomes a tube mesh. A test sets the line through
 * SetPoints, which adds a cap vertex at both ends, or writes the vertices directly, which adds
 * none; Draw() then builds the mesh that BuiltMesh() returns. Positions lie ring after ring, so
 * corner c of line vertex p is at p * crossSegments + c, and the index checks rely on that layout.
 * Changes to the line or the corner count reach the mesh at the next Draw().
 */
#include "game/world/TubeRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace Tests {
namespace {

using Engine::Vector3;
using Visuals::TubeRenderer;

class TubeRendererTest : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    Engine::GameObject* go = Engine::GameObject::Create("Tube");
    Filter = go->AddComponent<Engine::MeshFilter>();
    Renderer = go->AddComponent<Engine::MeshRenderer>();
    Tube = go->AddComponent<TubeRenderer>();
  }

  // Takes one radius for each point, in the same order; the colour is white throughout because no
  // test here looks at it.
  void SetLine(const std::vector<Vector3>& points, const std::vector<float>& radii) {
    Tube->SetPoints(points, radii, Engine::Color::White());
  }

  // Borrowed pointers: the components belong to the game object made in SetUp, and the fixture
  // never deletes them.
  Engine::MeshFilter* Filter = nullptr;
  Engine::MeshRenderer* Renderer = nullptr;
  TubeRenderer* Tube = nullptr;
};

void ExpectNear(const Vector3& a, const Vector3& b, const char* what) {
  EXPECT_NEAR(glm::distance(a, b), 0.0f, 1e-5f) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ")";
}

TEST_F(TubeRendererTest, ResetLeavesAUnitLineAndOnePointLeavesTheLineAlone) {
  Tube->Reset();
  ASSERT_EQ(Tube->vertices.size(), 2u);
  ExpectNear(Tube->vertices[0].point, Vector3(0.0f), "first");
  ExpectNear(Tube->vertices[1].point, Vector3(1.0f, 0.0f, 0.0f), "second");
  EXPECT_EQ(Tube->vertices[1].radius, 1.0f);

  // A single point makes no line, so the call must leave the two vertices from Reset() in place.
  SetLine({Vector3(5.0f, 5.0f, 5.0f)}, {0.3f});
  ASSERT_EQ(Tube->vertices.size(), 2u);
  ExpectNear(Tube->vertices[1].point, Vector3(1.0f, 0.0f, 0.0f), "unchanged");
}

TEST_F(TubeRendererTest, TwoPointsGetPointedCapsOnePercentBeyondTheEnds) {
  SetLine({Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 10.0f)}, {0.5f, 0.7f});
  ASSERT_EQ(Tube->vertices.size(), 4u);
  // The cap lies beyond the end by 1% of the length: 10 * 0.01 = 0.1, giving -0.1 in front and
  // 10.1 behind. Its radius of 0 closes the tube to a point.
  ExpectNear(Tube->vertices[0].point, Vector3(0.0f, 0.0f, -0.1f), "front cap");
  ExpectNear(Tube->vertices[3].point, Vector3(0.0f, 0.0f, 10.1f), "back cap");
  EXPECT_EQ(Tube->vertices[0].radius, 0.0f);
  EXPECT_EQ(Tube->vertices[1].radius, 0.5f);
  EXPECT_EQ(Tube->vertices[2].radius, 0.7f);
  EXPECT_EQ(Tube->vertices[3].radius, 0.0f);
}

TEST_F(TubeRendererTest, FourVerticesOfThreeCornersGiveTwelveVerticesAndADegenerateFirstRing) {
  Tube->crossSegments = 3;
  // Written directly, so no caps are added and four line vertices stay four rings.
  Tube->vertices = {{Vector3(0, 0, 0), 1.0f, {}},
                    {Vector3(0, 0, 1), 1.0f, {}},
                    {Vector3(0, 0, 2), 1.0f, {}},
                    {Vector3(0, 0, 3), 1.0f, {}}};
  Tube->Draw();
  const Engine::Mesh* mesh = Tube->BuiltMesh();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(Filter->GetMesh().get(), mesh);
  EXPECT_EQ(mesh->VertexCount(), 12);
  // Each ring has 3 corners with 6 indices apiece, so 4 rings make 72. The first ring has no ring
  // before it to join; its 18 indices stay 0, which draws nothing but keeps ring p starting at
  // index p * 18.
  ASSERT_EQ(mesh->Triangles().size(), 72u);
  for (size_t i = 0; i < 18; ++i) EXPECT_EQ(mesh->Triangles()[i], 0u) << i;
  // The second ring joins ring 0 (vertices 0..2) to ring 1 (3..5).
  const std::vector<uint32_t> ring1(mesh->Triangles().begin() + 18, mesh->Triangles().begin() + 24);
  // The two triangles of one side: 0 and 1 lie on the first ring, 3 and 4 are the same corners on
  // the next.
  EXPECT_EQ(ring1, (std::vector<uint32_t>{0, 1, 3, 3, 1, 4}));
  EXPECT_EQ(mesh->Normals().size(), 12u);
  EXPECT_TRUE(Renderer->Enabled());
}

TEST_F(TubeRendererTest, AStraightLineAlongZGivesRingsInTheXyPlaneAndVRunsOverTheRings) {
  Tube->crossSegments = 4;
  Tube->vertices = {{Vector3(0, 0, 0), 2.0f, {}},
                    {Vector3(0, 0, 1), 2.0f, {}},
                    {Vector3(0, 0, 2), 2.0f, {}},
                    {Vector3(0, 0, 3), 2.0f, {}}};
  Tube->Draw();
  const Engine::Mesh* mesh = Tube->BuiltMesh();
  ASSERT_NE(mesh, nullptr);
  // V is the ring number divided by the ring count, so the last of four rings ends at 0.75 and not
  // at 1. U follows the same rule over the corners.
  const float vs[] = {0.0f, 0.25f, 0.5f, 0.75f};
  for (int p = 0; p < 4; ++p)
    for (int c = 0; c < 4; ++c) {
      const Vector3 v = mesh->Positions()[p * 4 + c];
      EXPECT_NEAR(v.z, static_cast<float>(p), 1e-5f);
      EXPECT_NEAR(glm::length(Engine::Vector2(v.x, v.y)), 2.0f, 1e-4f);
      EXPECT_NEAR(mesh->Uvs()[p * 4 + c].y, vs[p], 1e-6f);
      EXPECT_NEAR(mesh->Uvs()[p * 4 + c].x, static_cast<float>(c) / 4.0f, 1e-6f);
    }
  // Corner 1 of a square section sits a quarter turn from corner 0.
  ExpectNear(mesh->Positions()[0], Vector3(2.0f, 0.0f, 0.0f), "corner 0");
  ExpectNear(mesh->Positions()[1], Vector3(0.0f, 2.0f, 0.0f), "corner 1");
}

TEST_F(TubeRendererTest, ChangingTheCornersRebuildsTheCircleBeforeTheNextMesh) {
  SetLine({Vector3(0, 0, 0), Vector3(0, 0, 1)}, {1.0f, 1.0f});
  Tube->crossSegments = 3;
  Tube->Draw();
  EXPECT_EQ(Tube->LastCrossSegments(), 3);
  EXPECT_EQ(Tube->CrossPoints().size(), 3u);
  EXPECT_EQ(Tube->BuiltMesh()->VertexCount(), 12);
  // Only the corner count changes, with no new SetLine call; Draw() must notice it and make the
  // circle again. The two points plus two caps then give 4 * 6 = 24 vertices.
  Tube->crossSegments = 6;
  Tube->Draw();
  EXPECT_EQ(Tube->LastCrossSegments(), 6);
  ASSERT_EQ(Tube->CrossPoints().size(), 6u);
  // Point 3 of 6 is at 3 * 60 = 180 degrees on a circle of radius 1.
  ExpectNear(Tube->CrossPoints()[3], Vector3(-1.0f, 0.0f, 0.0f), "half turn");
  EXPECT_EQ(Tube->BuiltMesh()->VertexCount(), 24);
}

TEST_F(TubeRendererTest, TooShortALineSwitchesTheRendererOffAndEnablingFollowsTheComponent) {
  Tube->vertices.clear();
  Tube->Draw();
  EXPECT_FALSE(Renderer->Enabled());
  // No mesh has been built yet at this point, so there is none to return.
  EXPECT_EQ(Tube->BuiltMesh(), nullptr);
  Tube->Reset();
  Tube->Draw();
  EXPECT_TRUE(Renderer->Enabled());
  Tube->SetEnabled(false);
  EXPECT_FALSE(Renderer->Enabled());
  Tube->SetEnabled(true);
  EXPECT_TRUE(Renderer->Enabled());
}

TEST_F(TubeRendererTest, RedrawingTheSameLineKeepsOneMeshAndBumpsItsVersion) {
  SetLine({Vector3(0, 0, 0), Vector3(0, 1, 1), Vector3(0, 0, 2)}, {0.1f, 0.2f, 0.3f});
  Tube->Draw();
  const Engine::Mesh* first = Tube->BuiltMesh();
  // Copied out now, because the second Draw() changes this same mesh in place.
  const uint64_t version = first->Version();
  SetLine({Vector3(0, 0, 0), Vector3(0, 2, 1), Vector3(0, 0, 2)}, {0.1f, 0.2f, 0.3f});
  Tube->Draw();
  EXPECT_EQ(Tube->BuiltMesh(), first);
  EXPECT_GT(first->Version(), version);
  // The middle ring (centre-line vertex 2) moved up with its point.
  EXPECT_NEAR(first->Positions()[2 * 3].y, 2.0f, 0.31f);
  // Vertex 0 is the front cap and 1 the first point, so 2 is the middle point; times 3 relies on
  // the default of three corners. Before the change this ring, with radius 0.2 around a height of
  // 1, could reach about 1.2 at most, so passing 1.6 proves that it moved.
  EXPECT_GT(first->Positions()[2 * 3].y, 1.6f);
}

} // namespace
} // namespace Tests
