#pragma once
// Marks an object whose shapes go into the navigation bake: every enabled component of the object
// (and, with IncludeChildren, of its active descendants) that can describe itself as world
// triangles (IStaticGeometrySource: box and mesh colliders, ...).
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

#include <vector>

namespace Engine {

class Scene;

class NavigationStatic : public Behaviour {
public:
  bool IncludeChildren = true;

  // The world triangles this marker contributes.
  void AppendGeometry(std::vector<Vector3>& vertices, std::vector<int>& indices) const;

  // Gathers every active marker of the scene; a shape reached by several markers counts once.
  static void CollectGeometry(Scene& scene, std::vector<Vector3>& vertices, std::vector<int>& indices);
  static bool SceneHasAny(Scene& scene);
};

} // namespace Engine
