/*
 * Runs Recast's stages in their fixed order, each working on the output of the one before: height
 * field, compact field, regions, outlines, polygons, height detail, and last the packed block a
 * Detour mesh is made from. Settings given in metres are first turned into grid cells. A stage
 * that fails logs an error and returns the result gathered so far with a null Mesh, while the
 * owning pointers release the intermediate data. Input without usable triangles or walkable ground
 * also ends with a null Mesh.
 */
#include "engine/navigation/NavMeshBuilder.h"

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <memory>

namespace Engine {

namespace {

// Recast reports problems through its context; they reach the game's log.
class BakeContext : public rcContext {
public:
  BakeContext() : rcContext(true) { enableTimer(false); }

protected:
  // The text is cut by len rather than by a terminator, and a negative len gives an empty string.
  // Anything that is neither progress nor an error goes out as a warning.
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_PROGRESS) return;
    const std::string text(msg, static_cast<size_t>(len > 0 ? len : 0));
    if (category == RC_LOG_ERROR) Log::Error("Navigation bake: {}", text);
    else Log::Warning("Navigation bake: {}", text);
  }
};

// Recast's objects must go back through its own free functions. Holding them in unique_ptr with
// these deleters lets Build return early at any stage without leaking.
struct HeightfieldDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// The largest grid side the bake accepts; polygon vertices are stored as 16-bit cell coordinates.
constexpr int MaxGridSide = 8192;
// Detour's default query filter passes over polygons whose flags are zero, so walkable ones need a
// bit set.
constexpr unsigned short WalkFlag = 1;

} // namespace

NavMeshBuilder::Result NavMeshBuilder::Build(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
                                             const NavMeshBuildSettings& s, bool keepData) {
  Result result;
  const int vertexCount = static_cast<int>(vertices.size());

  // Keep only well-formed triangles.
  std::vector<int> tris;
  tris.reserve(indices.size());
  int bad = 0;
  // Stops before an incomplete last triangle: 8 indices give the triangles at 0 and 3, and the 2
  // left over count as one malformed triangle in the message.
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= vertexCount || b >= vertexCount || c >= vertexCount) {
      ++bad;
      continue;
    }
    tris.insert(tris.end(), {a, b, c});
  }
  if (indices.size() % 3 != 0 || bad > 0)
    Log::Error("Navigation bake: skipped {} malformed triangles ({} indices for {} vertices)",
               bad + (indices.size() % 3 != 0 ? 1 : 0), indices.size(), vertexCount);
  const int triCount = static_cast<int>(tris.size() / 3);
  result.TriangleCount = triCount;
  if (triCount == 0) return result;

  // At least one triangle survived, so there is a first vertex to point at. Recast reads packed
  // floats, which the assertion below guarantees for Vector3.
  const float* verts = &vertices[0].x;
  static_assert(sizeof(Vector3) == 3 * sizeof(float));

  rcConfig cfg{};
  cfg.cs = s.CellSize;
  cfg.ch = s.CellHeight;
  cfg.walkableSlopeAngle = s.AgentMaxSlope;
  // Rounding leans to the cautious side: head room and radius up, climb down. With the defaults,
  // 2.0 m of height is 20 cells, 0.4 m of climb is 4, and a radius of 0.5 m is 2.5, so 3 cells or
  // 0.6 m of clearance.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.AgentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.AgentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.AgentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Counted in cells: 2.0 square metres at a cell size of 0.5 are 2.0 / 0.25 = 8 cells. The merge
  // limit below is a plain cell count, so the area it stands for shrinks with finer cells.
  cfg.minRegionArea = static_cast<int>(s.MinRegionArea / (cfg.cs * cfg.cs));
  cfg.mergeRegionArea = 400;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  // Recast wants a sampling distance of 0 or at least 0.9. Cells of 0.2 give 1.2, which is kept;
  // cells of 0.1 give 0.6, which becomes 0 and turns the extra height samples off.
  cfg.detailSampleDist = cfg.cs * 6.0f < 0.9f ? 0.0f : cfg.cs * 6.0f;
  cfg.detailSampleMaxError = cfg.ch;

  // Bounds over the vertices actually used, widened a little so border cells are not lost.
  float bmin[3] = {Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
  float bmax[3] = {-Mathf::Infinity, -Mathf::Infinity, -Mathf::Infinity};
  for (int index : tris)
    for (int k = 0; k < 3; ++k) {
      bmin[k] = std::fmin(bmin[k], verts[index * 3 + k]);
      bmax[k] = std::fmax(bmax[k], verts[index * 3 + k]);
    }
  for (int k = 0; k < 3; ++k) {
    // The vertical minimum set here is replaced below. For a lowest vertex at 0 and cells of 0.1
    // it becomes -0.0999, so a floor at 0 lies 0.999 cells up, rounds to 1 and ends at 0.0001.
    cfg.bmin[k] = bmin[k] - cfg.cs;
    cfg.bmax[k] = bmax[k] + cfg.cs;
  }
  // Recast rounds surface heights up to whole cells. Aligning the grid to a whole number of cells
  // (nudged by a hair) keeps floors at round heights exactly where they are, instead of a cell
  // higher through rounding noise.
  cfg.bmin[1] = (std::floor(bmin[1] / cfg.ch) - 1.0f + 1e-3f) * cfg.ch;
  cfg.bmax[1] += s.AgentHeight;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // Width and height are the x and z sides of the grid; with cells of 0.2 m the limit is about
  // 1638 m a side.
  if (cfg.width > MaxGridSide || cfg.height > MaxGridSide) {
    Log::Error("Navigation bake: the level spans {}x{} cells of {} m, more than {} per side; raise \"cellSize\"",
               cfg.width, cfg.height, cfg.cs, MaxGridSide);
    return result;
  }

  BakeContext ctx;

  // Walkable triangles, from either side: the normal's vertical part against the slope limit.
  const float walkableY = std::cos(s.AgentMaxSlope * Mathf::Deg2Rad);
  // Triangles that stay at the null area are still rasterised below, so steep walls act as
  // obstacles.
  std::vector<unsigned char> areas(static_cast<size_t>(triCount), RC_NULL_AREA);
  for (int t = 0; t < triCount; ++t) {
    const Vector3& a = vertices[static_cast<size_t>(tris[t * 3])];
    const Vector3& b = vertices[static_cast<size_t>(tris[t * 3 + 1])];
    const Vector3& c = vertices[static_cast<size_t>(tris[t * 3 + 2])];
    const Vector3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    // Guards the division below; a triangle without area has no normal to judge.
    if (len <= 1e-12f) continue;
    // A limit of 45 degrees gives 0.707: a 30 degree slope has 0.866 and passes, a 60 degree one
    // has 0.5 and does not.
    if (std::fabs(n.y) / len > walkableY) areas[static_cast<size_t>(t)] = RC_WALKABLE_AREA;
  }

  std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    Log::Error("Navigation bake: could not create the height field");
    return result;
  }
  if (!rcRasterizeTriangles(&ctx, verts, vertexCount, tris.data(), areas.data(), triCount, *solid,
                            cfg.walkableClimb)) {
    Log::Error("Navigation bake: could not rasterise the level");
    return result;
  }
  // This filter makes low obstacles such as kerbs walkable, so it comes before the two that take
  // walkability away; run later, it could bring back spans they had ruled out.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
    Log::Error("Navigation bake: could not build the compact height field");
    return result;
  }
  solid.reset();
  // Erosion comes first so that the distances and regions are computed on ground already shrunk by
  // the agent radius, and the regions are grown from the distance field. The border size is 0
  // because there are no neighbouring tiles.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
      !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
    Log::Error("Navigation bake: could not partition the walkable area");
    return result;
  }

  std::unique_ptr<rcContourSet, ContourDeleter> contours(rcAllocContourSet());
  if (!contours ||
      !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours, RC_CONTOUR_TESS_WALL_EDGES)) {
    Log::Error("Navigation bake: could not trace the region outlines");
    return result;
  }
  std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh)) {
    Log::Error("Navigation bake: could not build the polygons");
    return result;
  }
  std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
    Log::Error("Navigation bake: could not build the height detail");
    return result;
  }
  // Kept until now because the height detail samples it.
  chf.reset();
  contours.reset();
  if (pmesh->npolys == 0) return result;

  for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? WalkFlag : 0;

  // The arrays are only borrowed from pmesh and dmesh, which must live until dtCreateNavMeshData
  // has packed them into its own block.
  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  // These three are in metres, unlike the cell counts of the same names in cfg.
  params.walkableHeight = s.AgentHeight;
  params.walkableRadius = s.AgentRadius;
  params.walkableClimb = s.AgentMaxClimb;
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
    Log::Error("Navigation bake: could not pack the navigation mesh ({} polygons, {} vertices)", pmesh->npolys,
               pmesh->nverts);
    return result;
  }
  dtNavMesh* mesh = dtAllocNavMesh();
  // With DT_TILE_FREE_DATA a successful init hands the block to the mesh, which frees it along
  // with itself.
  if (!mesh || dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
    Log::Error("Navigation bake: could not initialise the navigation mesh");
    // A failed init leaves the data with us.
    if (mesh) dtFreeNavMesh(mesh);
    dtFree(data);
    return result;
  }
  result.Mesh = mesh;
  result.PolygonCount = pmesh->npolys;
  // The mesh owns the original block by now, so the caller gets a copy.
  if (keepData) result.Data.assign(data, data + dataSize);
  return result;
}

} // namespace Engine
