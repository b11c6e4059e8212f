#include "engine/physics/BoxCollider.h"

#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

namespace Engine {

ShapeKey BoxCollider::CurrentShapeKey() const { return {{Size.x, Size.y, Size.z, 0.0f}, 0}; }

void BoxCollider::BuildShape(const Vector3& scale, ShapeStorage& out) const {
  const Vector3 half = glm::max(glm::abs(Size) * scale * 0.5f, Vector3(1e-4f));
  auto box = std::make_unique<btBoxShape>(BulletConvert::ToBt(half));
  // Bullet keeps the margin inside the box; thin boxes (arrows, boards) need a thinner one.
  box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
  out.Shape = std::move(box);
}

void BoxCollider::AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
  if (IsTrigger || !IsActiveAndEnabled()) return;
  const Transform* t = GetTransform();
  const int base = static_cast<int>(vertices.size());
  const Vector3 h = Size * 0.5f;
  for (int i = 0; i < 8; ++i) {
    const Vector3 corner(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
    vertices.push_back(t->TransformPoint(Center + corner));
  }
  // Two triangles per face, wound so that (b - a) x (c - a) points out of the box.
  static const int kFaces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                                    {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
  for (const auto& face : kFaces)
    for (int corner : face) indices.push_back(base + corner);
}

} // namespace Engine
