#pragma once
// Level geometry for the navigation tests: a box shape that feeds the bake, and a small level of a
// ground slab with a wall across its middle and a separate island out of reach.
#include "engine/core/Component.h"
#include "engine/core/StaticGeometry.h"
#include "engine/math/Vector.h"

#include <vector>

namespace Tests {

class TestBoxShape : public Engine::Component, public Engine::IStaticGeometrySource {
public:
  Engine::Vector3 Center{0.0f, 0.0f, 0.0f};
  Engine::Vector3 Size{1.0f, 1.0f, 1.0f};

  void AppendWorldTriangles(std::vector<Engine::Vector3>& vertices, std::vector<int>& indices) const override;
};

// A navigation-static box of the given world centre and size under `parent` (a new root when null).
Engine::GameObject* AddBox(const char* name, const Engine::Vector3& center, const Engine::Vector3& size,
                           Engine::GameObject* parent = nullptr);

// Ground: 20 x 20 m, top at y = 0, centred on the origin. Wall: 1 m thick across x = 0 from
// z = -6 to z = 6, 2 m high. Island: 6 x 6 m centred on (30, 0, 0), 20 m of void away.
struct TestLevel {
  static constexpr float GroundHalf = 10.0f;
  static constexpr float WallHalfLength = 6.0f;
  static inline const Engine::Vector3 IslandCenter{30.0f, 0.0f, 0.0f};

  // Builds the level in the active scene, marked navigation-static, and bakes it.
  static bool Build();
};

} // namespace Tests
