/*
 * Builds the level that the navigation tests share and bakes it. Build creates one parent marked
 * navigation-static and hangs unmarked boxes under it, so the bake reaches them through the
 * parent. Each box hands over its triangles in world space. The ground and island boxes are 1 m
 * thick and centred half a metre down, which puts their tops at y = 0.
 */
#include "NavTestLevel.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavigationStatic.h"

QUIVER_TYPE(Tests::TestBoxShape, "Tests.TestBoxShape") {
  type.Base<Engine::Component>();
  type.Field("Center", &Tests::TestBoxShape::Center);
  type.Field("Size", &Tests::TestBoxShape::Size);
}

namespace Tests {

void TestBoxShape::AppendWorldTriangles(std::vector<Engine::Vector3>& vertices, std::vector<int>& indices) const {
  const Engine::Transform* t = GetTransform();
  const int base = static_cast<int>(vertices.size());
  const Engine::Vector3 h = Size * 0.5f;
  for (int i = 0; i < 8; ++i) {
    const Engine::Vector3 local(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
    vertices.push_back(t->TransformPoint(Center + local));
  }
  // Corner numbers are bit masks (1 = +x, 2 = +y, 4 = +z), so corner 6 is (-x, +y, +z). The
  // triangles are wound with their normals pointing out of the box.
  static const int faces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                                   {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
  for (const auto& f : faces)
    for (int k = 0; k < 3; ++k) indices.push_back(base + f[k]);
}

Engine::GameObject* AddBox(const char* name, const Engine::Vector3& center, const Engine::Vector3& size,
                           Engine::GameObject* parent) {
  Engine::GameObject* go = Engine::GameObject::Create(name);
  if (parent) go->GetTransform()->SetParent(parent->GetTransform(), false);
  go->GetTransform()->SetPosition(center);
  go->AddComponent<TestBoxShape>()->Size = size;
  // Only a box without a parent marks itself; a child depends on a marker further up.
  if (!parent) go->AddComponent<Engine::NavigationStatic>();
  return go;
}

bool TestLevel::Build() {
  Engine::GameObject* level = Engine::GameObject::Create("Level");
  level->AddComponent<Engine::NavigationStatic>();
  AddBox("Ground", {0.0f, -0.5f, 0.0f}, {2 * GroundHalf, 1.0f, 2 * GroundHalf}, level);
  AddBox("Wall", {0.0f, 1.0f, 0.0f}, {1.0f, 2.0f, 2 * WallHalfLength}, level);
  AddBox("Island", IslandCenter - Engine::Vector3(0.0f, 0.5f, 0.0f), {6.0f, 1.0f, 6.0f}, level);
  return Engine::NavMesh::Bake();
}

} // namespace Tests
