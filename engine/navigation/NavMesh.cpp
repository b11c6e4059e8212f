#include "engine/navigation/NavMesh.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/navigation/NavCrowd.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshFile.h"
#include "engine/navigation/NavigationStatic.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace Engine {

namespace {

// Search space of one path query; a level of a few thousand polygons fits comfortably.
constexpr int QueryNodes = 4096;
constexpr int MaxPathPolys = 512;
// Sizes the stack buffers of the path functions: 256 corners of three floats take 3072 bytes.
constexpr int MaxPathCorners = 256;
// Destinations may lie this far beside the mesh (a target standing on an obstacle): the agent
// walks to the nearest mesh point.
constexpr float DestinationReach = 3.0f;

struct MeshState {
  dtNavMesh* Mesh = nullptr;
  dtNavMeshQuery* Query = nullptr;
  dtQueryFilter Filter;
  NavMeshBuildSettings Settings;
  int Polygons = 0;
  unsigned long long Generation = 0;
  // The connected part of the mesh each polygon belongs to (by tile, then polygon), found on the
  // first reachability question after a bake; Exact when one path search covers the whole mesh.
  bool PartsKnown = false;
  bool PartsExact = false;
  std::vector<int> TileBase;
  std::vector<int> PartOf;
};

MeshState& M() {
  static MeshState state;
  return state;
}

// Replaces the mesh; agents leave the old one first and are placed on the new one after.
void Install(dtNavMesh* mesh, int polygons, const NavMeshBuildSettings& settings) {
  MeshState& m = M();
  NavCrowd::DetachFromMesh();
  if (m.Query) dtFreeNavMeshQuery(m.Query);
  if (m.Mesh) dtFreeNavMesh(m.Mesh);
  m.Query = nullptr;
  m.Mesh = mesh;
  m.Polygons = mesh ? polygons : 0;
  m.Settings = settings;
  m.PartsKnown = false;
  ++m.Generation;
  if (mesh) {
    m.Query = dtAllocNavMeshQuery();
    if (!m.Query || dtStatusFailed(m.Query->init(mesh, QueryNodes))) {
      Log::Error("Navigation: could not create the path query; the scene has no navigation mesh");
      if (m.Query) dtFreeNavMeshQuery(m.Query);
      dtFreeNavMesh(mesh);
      m.Query = nullptr;
      m.Mesh = nullptr;
      m.Polygons = 0;
    }
  }
  NavCrowd::AttachToMesh();
}

std::string& BakeOutput() {
  static std::string folder;
  return folder;
}

// A scene's mesh as the build baked it when the file is there and was baked from the scene's
// geometry and settings as they are now (the same inputs give the same mesh); else baked here.
// With a bake output folder, the mesh is baked and written there.
void LoadOrBake(Scene& scene) {
  const auto start = std::chrono::steady_clock::now();
  const NavMeshBuildSettings settings =
      NavMeshBuildSettings::FromSceneSettings(scene.Settings(), scene.Name());
  std::vector<Vector3> vertices;
  std::vector<int> indices;
  NavigationStatic::CollectGeometry(scene, vertices, indices);
  const uint64_t hash = NavMeshFile::InputHash(vertices, indices, settings);
  if (!BakeOutput().empty()) {
    NavMeshBuilder::Result built = NavMeshBuilder::Build(vertices, indices, settings, true);
    const std::string path = BakeOutput() + "/" + scene.Name() + ".navmesh";
    if (built.Mesh && NavMeshFile::Write(path, hash, built))
      Log::Info("Navigation: wrote the mesh of scene \"{}\" ({} polygons) to \"{}\"", scene.Name(),
                built.PolygonCount, path);
    Install(built.Mesh, built.PolygonCount, settings);
    return;
  }
  const std::string path = NavMeshFile::PathFor(scene.Name());
  NavMeshBuilder::Result loaded;
  switch (NavMeshFile::Load(path, hash, loaded)) {
  case NavMeshFile::Status::Loaded: {
    Install(loaded.Mesh, loaded.PolygonCount, settings);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    Log::Info("Navigation: loaded {} polygons of scene \"{}\" baked at build time in {:.1f} ms",
              loaded.PolygonCount, scene.Name(), ms);
    if (NavMesh::HasMesh()) return;
    break;
  }
  case NavMeshFile::Status::Missing:
    Log::Info("Navigation: no baked mesh for scene \"{}\" (\"{}\" is missing); baking at load", scene.Name(),
              path);
    break;
  case NavMeshFile::Status::Stale:
    Log::Warning(
        "Navigation: the baked mesh \"{}\" is stale (scene \"{}\" changed since the build); baking at load",
        path, scene.Name());
    break;
  case NavMeshFile::Status::Unreadable:
    Log::Warning("Navigation: the baked mesh \"{}\" is unreadable; baking scene \"{}\" at load", path,
                 scene.Name());
    break;
  }
  if (!NavMesh::Bake(vertices, indices, settings) && !indices.empty())
    Log::Warning("Navigation: scene \"{}\" has navigation-static geometry but nothing walkable",
                 scene.Name());
}

void OnSceneActivated(Scene* scene) {
  if (scene && NavigationStatic::SceneHasAny(*scene))
    LoadOrBake(*scene);
  else
    NavMesh::Clear();
}

void OnReset() {
  NavMesh::Clear();
  // Comes after Clear, which passes the current settings back into the install and would otherwise
  // keep them.
  M().Settings = NavMeshBuildSettings{};
}

[[maybe_unused]] const bool s_registered = [] {
  SceneManager::RegisterActivationHook(&OnSceneActivated);
  Application::RegisterResetHook(&OnReset);
  return true;
}();

bool Nearest(const Vector3& point, const Vector3& halfExtents, dtPolyRef& ref, Vector3& nearest) {
  const MeshState& m = M();
  ref = 0;
  if (!m.Query) return false;
  float found[3];
  // A search that finds nothing in the box may still report success with ref 0, so both are
  // checked.
  if (dtStatusFailed(m.Query->findNearestPoly(&point.x, &halfExtents.x, &m.Filter, &ref, found)) || ref == 0)
    return false;
  nearest = Vector3(found[0], found[1], found[2]);
  return true;
}

// What the path search's filter lets through (the filter's own test is not exported).
bool Passes(const dtQueryFilter& filter, const dtPoly* poly) {
  return (poly->flags & filter.getIncludeFlags()) != 0 && (poly->flags & filter.getExcludeFlags()) == 0;
}

// Index of a polygon in PartOf, or -1.
int PartIndex(const MeshState& m, dtPolyRef ref) {
  unsigned int salt = 0, tile = 0, poly = 0;
  m.Mesh->decodePolyId(ref, salt, tile, poly);
  if (static_cast<size_t>(tile) + 1 >= m.TileBase.size()) return -1;
  const int index = m.TileBase[tile] + static_cast<int>(poly);
  return index < m.TileBase[tile + 1] ? index : -1;
}

// Floods the mesh over the links a path search may follow (polygons the filter lets through;
// off-mesh links lead one way only, so a mesh with any is left to the path search).
void FindParts(MeshState& m) {
  m.PartsKnown = true;
  m.PartsExact = false;
  m.TileBase.clear();
  m.PartOf.clear();
  const dtNavMesh* mesh = m.Mesh;
  if (!mesh) return;
  int total = 0;
  bool offMesh = false;
  for (int t = 0; t < mesh->getMaxTiles(); ++t) {
    m.TileBase.push_back(total);
    const dtMeshTile* tile = mesh->getTile(t);
    if (!tile || !tile->header) continue;
    total += tile->header->polyCount;
    offMesh = offMesh || tile->header->offMeshConCount > 0;
  }
  m.TileBase.push_back(total);
  m.PartOf.assign(static_cast<size_t>(total), -1);
  std::vector<dtPolyRef> open;
  int parts = 0;
  for (int t = 0; t < mesh->getMaxTiles(); ++t) {
    const dtMeshTile* tile = mesh->getTile(t);
    if (!tile || !tile->header) continue;
    for (int p = 0; p < tile->header->polyCount; ++p) {
      const dtPolyRef seed = mesh->getPolyRefBase(tile) | static_cast<dtPolyRef>(p);
      const int seedIndex = m.TileBase[static_cast<size_t>(t)] + p;
      if (m.PartOf[static_cast<size_t>(seedIndex)] >= 0 || !Passes(m.Filter, &tile->polys[p])) continue;
      m.PartOf[static_cast<size_t>(seedIndex)] = parts;
      open.assign(1, seed);
      while (!open.empty()) {
        const dtPolyRef ref = open.back();
        open.pop_back();
        const dtMeshTile* at = nullptr;
        const dtPoly* poly = nullptr;
        mesh->getTileAndPolyByRefUnsafe(ref, &at, &poly);
        for (unsigned int k = poly->firstLink; k != DT_NULL_LINK; k = at->links[k].next) {
          const dtPolyRef next = at->links[k].ref;
          const int index = next ? PartIndex(m, next) : -1;
          if (index < 0 || m.PartOf[static_cast<size_t>(index)] >= 0) continue;
          const dtMeshTile* nextTile = nullptr;
          const dtPoly* nextPoly = nullptr;
          mesh->getTileAndPolyByRefUnsafe(next, &nextTile, &nextPoly);
          if (!Passes(m.Filter, nextPoly)) continue;
          m.PartOf[static_cast<size_t>(index)] = parts;
          open.push_back(next);
        }
      }
      ++parts;
    }
  }
  // A search visits each polygon once at most and a path holds each once at most: with no more
  // polygons than either limit, the search ends complete exactly when the ends are connected.
  m.PartsExact = !offMesh && total <= std::min(QueryNodes, MaxPathPolys);
}

} // namespace

bool NavMesh::Bake(Scene* scene) {
  if (!scene) scene = SceneManager::ActiveScene();
  // Without a scene the existing mesh is left as it is.
  if (!scene) return false;
  return Bake(scene, NavMeshBuildSettings::FromSceneSettings(scene->Settings(), scene->Name()));
}

bool NavMesh::Bake(Scene* scene, const NavMeshBuildSettings& settings) {
  if (!scene) scene = SceneManager::ActiveScene();
  std::vector<Vector3> vertices;
  std::vector<int> indices;
  if (scene) NavigationStatic::CollectGeometry(*scene, vertices, indices);
  const bool ok = Bake(vertices, indices, settings);
  if (!ok && scene && !indices.empty())
    Log::Warning("Navigation: scene \"{}\" has navigation-static geometry but nothing walkable",
                 scene->Name());
  return ok;
}

bool NavMesh::Bake(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
                   const NavMeshBuildSettings& settings) {
  const auto start = std::chrono::steady_clock::now();
  NavMeshBuilder::Result built = NavMeshBuilder::Build(vertices, indices, settings);
  Install(built.Mesh, built.PolygonCount, settings);
  if (!HasMesh()) return false;
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  Log::Info("Navigation: baked {} polygons from {} triangles in {:.1f} ms", built.PolygonCount,
            built.TriangleCount, ms);
  return true;
}

void NavMesh::SetBakeOutput(const std::string& folder) { BakeOutput() = folder; }

void NavMesh::Clear() {
  // Keeps the settings and skips the detach and attach of the crowd when there is nothing to
  // remove.
  if (M().Mesh || M().Query) Install(nullptr, 0, M().Settings);
}

bool NavMesh::HasMesh() { return M().Query != nullptr; }
unsigned long long NavMesh::Generation() { return M().Generation; }
int NavMesh::PolygonCount() { return M().Polygons; }
const NavMeshBuildSettings& NavMesh::Settings() { return M().Settings; }
dtNavMesh* NavMesh::DetourMesh() { return M().Mesh; }
dtNavMeshQuery* NavMesh::DetourQuery() { return M().Query; }
const dtQueryFilter* NavMesh::DetourFilter() { return &M().Filter; }

Vector3 NavMesh::QueryHalfExtents() {
  const NavMeshBuildSettings& s = M().Settings;
  // Half sizes of the search box: radius 0.5 and height 2 give (1, 2, 1), while a radius of 0.1 is
  // raised to 0.5 sideways.
  const float horizontal = std::max(2.0f * s.AgentRadius, 0.5f);
  return Vector3(horizontal, std::max(s.AgentHeight, 1.0f), horizontal);
}

Vector3 NavMesh::DestinationHalfExtents() {
  const Vector3 near = QueryHalfExtents();
  // Widens only sideways, so (1, 2, 1) becomes (3, 2, 3) and a destination reaches no further up
  // or down than a placement does.
  return Vector3(std::max(near.x, DestinationReach), near.y, std::max(near.z, DestinationReach));
}

bool NavMesh::SamplePosition(const Vector3& point, float maxDistance, NavMeshHit& hit) {
  hit = NavMeshHit{};
  // Written as a negation so that a NaN distance is rejected along with negative ones.
  if (!HasMesh() || !(maxDistance >= 0.0f)) return false;
  // A box search finds the candidates; the sphere decides.
  const float reach = std::max(maxDistance, 1e-3f);
  dtPolyRef ref = 0;
  Vector3 nearest;
  if (!Nearest(point, Vector3(reach, reach, reach), ref, nearest)) return false;
  const float distance = glm::length(nearest - point);
  // The box reaches further at its corners: with a distance of 1 a corner lies about 1.73 away and
  // is refused here.
  if (distance > maxDistance) return false;
  hit.Hit = true;
  hit.Position = nearest;
  hit.Distance = distance;
  return true;
}

namespace {
// The straight path between the mesh points nearest to from and to, into a caller's buffer.
// Returns the corner count, or -1 when either end is off the mesh or no path exists.
int StraightPath(const Vector3& from, const Vector3& to, float* corners, int maxCorners, bool& complete) {
  complete = false;
  if (!NavMesh::HasMesh()) return -1;
  const MeshState& m = M();
  const Vector3 extents = NavMesh::QueryHalfExtents();
  dtPolyRef startRef = 0, endRef = 0;
  Vector3 start, end;
  if (!Nearest(from, extents, startRef, start) || !Nearest(to, extents, endRef, end)) return -1;

  dtPolyRef polys[MaxPathPolys];
  int polyCount = 0;
  const dtStatus status =
      m.Query->findPath(startRef, endRef, &start.x, &end.x, &m.Filter, polys, &polyCount, MaxPathPolys);
  if (dtStatusFailed(status) || polyCount == 0) return -1;
  complete = polys[polyCount - 1] == endRef && !dtStatusDetail(status, DT_PARTIAL_RESULT);
  if (!complete) {
    // End at the reachable point nearest to the requested end.
    float closest[3];
    if (dtStatusSucceed(m.Query->closestPointOnPoly(polys[polyCount - 1], &end.x, closest, nullptr)))
      end = Vector3(closest[0], closest[1], closest[2]);
  }
  int cornerCount = 0;
  if (dtStatusFailed(m.Query->findStraightPath(&start.x, &end.x, polys, polyCount, corners, nullptr, nullptr,
                                               &cornerCount, maxCorners)))
    return -1;
  return cornerCount;
}
} // namespace

bool NavMesh::CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path) {
  path.Clear();
  float corners[MaxPathCorners * 3];
  bool complete = false;
  const int count = StraightPath(from, to, corners, MaxPathCorners, complete);
  if (count < 0) return false;
  path.Corners.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    path.Corners.emplace_back(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
  path.Status = complete ? NavMeshPathStatus::Complete : NavMeshPathStatus::Partial;
  return complete;
}

bool NavMesh::IsReachable(const Vector3& from, const Vector3& to) {
  MeshState& m = M();
  if (!HasMesh()) return false;
  const Vector3 extents = QueryHalfExtents();
  dtPolyRef startRef = 0, endRef = 0;
  Vector3 start, end;
  if (!Nearest(from, extents, startRef, start) || !Nearest(to, extents, endRef, end)) return false;
  if (!m.PartsKnown) FindParts(m);
  if (m.PartsExact) {
    const int a = PartIndex(m, startRef), b = PartIndex(m, endRef);
    if (a >= 0 && b >= 0)
      return m.PartOf[static_cast<size_t>(a)] >= 0 &&
             m.PartOf[static_cast<size_t>(a)] == m.PartOf[static_cast<size_t>(b)];
  }
  dtPolyRef polys[MaxPathPolys];
  int polyCount = 0;
  const dtStatus status =
      m.Query->findPath(startRef, endRef, &start.x, &end.x, &m.Filter, polys, &polyCount, MaxPathPolys);
  return !dtStatusFailed(status) && polyCount > 0 && polys[polyCount - 1] == endRef &&
         !dtStatusDetail(status, DT_PARTIAL_RESULT);
}

float NavMesh::PathLength(const Vector3& from, const Vector3& to) {
  float corners[MaxPathCorners * 3];
  bool complete = false;
  const int count = StraightPath(from, to, corners, MaxPathCorners, complete);
  // Separates having no path from a path of length 0. A partial path is measured to where it ends,
  // as complete is not consulted here.
  if (count < 0) return -1.0f;
  float length = 0.0f;
  for (int i = 1; i < count; ++i)
    length += glm::length(Vector3(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]) -
                          Vector3(corners[i * 3 - 3], corners[i * 3 - 2], corners[i * 3 - 1]));
  return length;
}

float NavMeshPath::Length() const {
  float length = 0.0f;
  // Starting at 1 makes an empty or single-corner path give 0 without an index before the first
  // corner.
  for (size_t i = 1; i < Corners.size(); ++i) length += glm::length(Corners[i] - Corners[i - 1]);
  return length;
}

} // namespace Engine
