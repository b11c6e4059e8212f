// Built-in shapes and procedural meshes: sizes, outward normals, front faces, recomputed normals,
// bounds and the checks that keep a broken mesh from being drawn.
#include "support/EngineTest.h"

#include "engine/render/Mesh.h"

#include <glm/geometric.hpp>

namespace Tests {
namespace {

using Engine::Mesh;
using Engine::Vector3;

struct ShapeCase {
  const char* Name;
  Vector3 Size;
  bool Closed; // every normal points away from the centre
};

TEST(BuiltinMeshTest, ShapesHaveTheirSizesAndFaceOutwards) {
  const ShapeCase cases[] = {
      {"Cube", {1, 1, 1}, true},     {"Sphere", {1, 1, 1}, true},   {"Capsule", {1, 2, 1}, true},
      {"Cylinder", {1, 2, 1}, true}, {"Plane", {10, 0, 10}, false}, {"Quad", {1, 1, 0}, false},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto mesh = Mesh::Builtin(c.Name);
    ASSERT_TRUE(mesh);
    EXPECT_TRUE(mesh->IsValid()) << mesh->ValidationError();
    EXPECT_EQ(mesh->Normals().size(), mesh->Positions().size());
    EXPECT_EQ(mesh->Uvs().size(), mesh->Positions().size());
    const Vector3 size = mesh->GetBounds().Size();
    EXPECT_NEAR(size.x, c.Size.x, 1e-4f);
    EXPECT_NEAR(size.y, c.Size.y, 1e-4f);
    EXPECT_NEAR(size.z, c.Size.z, 1e-4f);
    const auto& p = mesh->Positions();
    const auto& n = mesh->Normals();
    const auto& t = mesh->Triangles();
    int frontFacing = 0, triangles = 0;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
      // Clockwise front faces: (b - a) x (c - a) points the way the surface faces.
      const Vector3 face = glm::cross(p[t[i + 1]] - p[t[i]], p[t[i + 2]] - p[t[i]]);
      if (glm::length(face) < 1e-9f) continue; // the sphere's pole triangles have no area
      ++triangles;
      if (glm::dot(face, n[t[i]] + n[t[i + 1]] + n[t[i + 2]]) > 0.0f) ++frontFacing;
      if (c.Closed) {
        const Vector3 centroid = (p[t[i]] + p[t[i + 1]] + p[t[i + 2]]) / 3.0f;
        EXPECT_GT(glm::dot(face, centroid), 0.0f) << "triangle " << i / 3 << " faces inwards";
      }
    }
    EXPECT_GT(triangles, 0);
    EXPECT_EQ(frontFacing, triangles);
  }
  EXPECT_EQ(Mesh::Builtin("Cube"), Mesh::Builtin("Cube"));
  EXPECT_FALSE(Mesh::Builtin("Teapot"));
  // A camera looking along +Z sees the quad's front.
  EXPECT_LT(Mesh::Builtin("Quad")->Normals()[0].z, 0.0f);
  EXPECT_GT(Mesh::Builtin("Plane")->Normals()[0].y, 0.0f);
}

TEST(ProceduralMeshTest, RecalculatedNormalsAverageTheFacesOfEachVertex) {
  Mesh mesh;
  // Two triangles folded along the z axis: one lying flat, one tilted up towards -X.
  mesh.SetPositions({{0, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {1, 1, 0}});
  mesh.SetTriangles({0, 2, 1, 0, 1, 3});
  mesh.RecalculateNormals();
  const auto& n = mesh.Normals();
  ASSERT_EQ(n.size(), 4u);
  EXPECT_NEAR(glm::length(n[0]), 1.0f, 1e-5f);
  // The lone vertex of the flat triangle gets its face normal, straight up.
  EXPECT_NEAR(n[2].y, 1.0f, 1e-5f);
  // The tilted triangle's own vertex leans to -X; the shared edge lies between the two faces.
  EXPECT_LT(n[3].x, 0.0f);
  EXPECT_GT(n[0].y, n[3].y);
  EXPECT_NEAR(n[0].x, n[1].x, 1e-5f);
}

// Normals are worked out when read; what is read is still the geometry they were asked for.
TEST(ProceduralMeshTest, NormalsAskedForMatchTheGeometryOfTheirRequest) {
  Mesh mesh;
  mesh.SetPositions({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}});
  mesh.SetTriangles({0, 1, 2}); // facing up
  mesh.RecalculateNormals();
  const uint64_t asked = mesh.Version();
  // Turned over after the request: the normals still face up, as they did when asked for.
  mesh.SetTriangles({0, 2, 1});
  ASSERT_EQ(mesh.Normals().size(), 3u);
  EXPECT_NEAR(mesh.Normals()[0].y, 1.0f, 1e-5f);
  EXPECT_GT(mesh.Version(), asked);
  // A copy taken while normals wait has them too.
  mesh.RecalculateNormals();
  Mesh copy(mesh);
  ASSERT_EQ(copy.Normals().size(), 3u);
  EXPECT_NEAR(copy.Normals()[0].y, -1.0f, 1e-5f);
  EXPECT_TRUE(copy.IsValid());
}

// A mesh whose normals follow its geometry reads the normals of what it holds now, rebuild after
// rebuild, until it is given normals of its own.
TEST(ProceduralMeshTest, NormalsThatFollowTheGeometryTrackEveryRebuild) {
  Mesh mesh;
  mesh.SetNormalsFollowGeometry();
  const Vector3 positions[] = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
  const uint32_t up[] = {0, 1, 2}, down[] = {0, 2, 1};
  mesh.AssignPositions(positions);
  mesh.AssignTriangles(up);
  EXPECT_TRUE(mesh.IsValid());
  EXPECT_NEAR(mesh.Normals()[1].y, 1.0f, 1e-5f);
  mesh.AssignTriangles(down);
  EXPECT_NEAR(mesh.Normals()[1].y, -1.0f, 1e-5f);
  const Vector3 more[] = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {5, 5, 5}};
  mesh.AssignPositions(more);
  EXPECT_TRUE(mesh.IsValid());
  ASSERT_EQ(mesh.Normals().size(), 4u);
  EXPECT_EQ(mesh.Normals()[3], Vector3(0, 1, 0)) << "a vertex in no triangle gets the default";
  mesh.SetNormals({{1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}});
  mesh.AssignTriangles(up);
  EXPECT_EQ(mesh.Normals()[1], Vector3(1, 0, 0));
  mesh.Clear();
  EXPECT_TRUE(mesh.Normals().empty());
}

TEST(ProceduralMeshTest, BoundsFollowThePositions) {
  Mesh mesh;
  mesh.SetPositions({{-1, 2, 3}, {4, -5, 6}, {0, 0, -7}});
  EXPECT_EQ(mesh.GetBounds().Min(), Vector3(-1, -5, -7));
  EXPECT_EQ(mesh.GetBounds().Max(), Vector3(4, 2, 6));
  const uint64_t before = mesh.Version();
  mesh.SetUvs({{0, 0}, {1, 0}, {0, 1}});
  EXPECT_GT(mesh.Version(), before);
  mesh.Clear();
  EXPECT_EQ(mesh.GetBounds().Size(), Vector3(0, 0, 0));
}

TEST(ProceduralMeshTest, ValidationNamesWhatIsWrong) {
  Mesh mesh;
  mesh.SetPositions({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}});
  mesh.SetTriangles({0, 1, 2});
  EXPECT_TRUE(mesh.IsValid());
  mesh.SetTriangles({0, 1, 3});
  EXPECT_EQ(mesh.ValidationError(), "triangle index 3 is past the 3 vertices");
  mesh.SetTriangles({0, 1});
  EXPECT_EQ(mesh.ValidationError(), "the triangle list is not a multiple of three");
  mesh.SetTriangles({0, 1, 2});
  mesh.SetNormals({{0, 0, 1}});
  EXPECT_EQ(mesh.ValidationError(), "the normals are not one per vertex");
  // A copy keeps the geometry but no GPU slot of the original.
  mesh.BackendHandle = 7;
  Mesh copy(mesh);
  EXPECT_EQ(copy.Positions(), mesh.Positions());
  EXPECT_EQ(copy.BackendHandle, 0u);
  mesh.BackendHandle = 0;
}

} // namespace
} // namespace Tests
