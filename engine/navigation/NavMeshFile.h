#pragma once
// A navigation mesh baked ahead of time: the Detour tile data in a file, with the hash of the
// geometry and settings it was baked from. The build bakes every level's mesh into the generated
// assets ("Navigation/<scene>.navmesh"); a scene whose geometry or settings no longer give the
// file's hash bakes at load instead.
#include "engine/math/Vector.h"
#include "engine/navigation/NavMeshBuilder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

class NavMeshFile {
public:
  enum class Status { Loaded, Missing, Stale, Unreadable };

  // What a bake is a function of: the triangles and the settings.
  static uint64_t InputHash(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
                            const NavMeshBuildSettings& settings);
  // The file for a scene: in the first asset root that has one, else where the generated
  // assets would keep it.
  static std::string PathFor(const std::string& scene);
  // Reads a file baked from inputs with this hash into `out` (whose Mesh the caller then owns).
  static Status Load(const std::string& path, uint64_t hash, NavMeshBuilder::Result& out);
  // Writes a bake made with its data kept; false (with an error line) when the file cannot be
  // written.
  static bool Write(const std::string& path, uint64_t hash, const NavMeshBuilder::Result& built);
};

} // namespace Engine
