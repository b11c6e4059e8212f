#pragma once
// Turns world triangles into a Detour navigation mesh with the Recast pipeline (voxelise, filter
// by slope, climb and head room, erode by the agent radius, partition, build polygons and their
// height detail). One tile covers the whole level.
#include "engine/math/Vector.h"
#include "engine/navigation/NavMeshBuildSettings.h"

#include <vector>

class dtNavMesh;

namespace Engine {

class NavMeshBuilder {
public:
  struct Result {
    dtNavMesh* Mesh = nullptr; // owned by the caller (dtFreeNavMesh); null when nothing is walkable
    int PolygonCount = 0;
    int TriangleCount = 0;
    // The Detour tile data the mesh was made from, when Build is asked to keep a copy (to be
    // written to a file).
    std::vector<unsigned char> Data;
  };

  // Triangles whose indices are out of range are skipped with one error line. Triangles count as
  // walkable from either side, so the winding of the sources does not matter.
  static Result Build(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
                      const NavMeshBuildSettings& settings, bool keepData = false);
};

} // namespace Engine
