#pragma once
// The navigation mesh of the active scene and the queries on it. When a scene activates, its mesh
// comes from the geometry under its NavigationStatic objects with the scene's "navigation"
// settings: read from the file the build baked (NavMeshFile) while that was baked from the same
// geometry and settings, else baked there and then. Scenes without navigation-static objects have
// no mesh. Code and tests may bake and clear by hand.
#include "engine/math/Vector.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshHit.h"
#include "engine/navigation/NavMeshPath.h"

#include <string>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace Engine {

class Scene;

class NavMesh {
public:
  // Bakes from the navigation-static geometry of the scene (the active scene when null) with its
  // settings, or with the given ones. Returns whether a walkable mesh came out; otherwise the scene
  // has no mesh. Agents already on the old mesh are placed on the new one.
  static bool Bake(Scene* scene = nullptr);
  static bool Bake(Scene* scene, const NavMeshBuildSettings& settings);
  // Bakes from world triangles given directly (tools, benchmarks).
  static bool Bake(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
                   const NavMeshBuildSettings& settings);
  // From now on a scene that activates bakes its mesh and writes it to FOLDER/<scene>.navmesh
  // (the build's bake of the levels); empty goes back to loading such files.
  static void SetBakeOutput(const std::string& folder);
  // Drops the mesh; every agent is then off the mesh.
  static void Clear();

  static bool HasMesh();
  // Changes whenever the mesh is replaced or cleared, so that answers kept from it can be checked.
  static unsigned long long Generation();
  static int PolygonCount();
  static const NavMeshBuildSettings& Settings();

  // The nearest point on the mesh within maxDistance of point. False (and an empty hit) when
  // there is none that close.
  static bool SamplePosition(const Vector3& point, float maxDistance, NavMeshHit& hit);
  // A path between the points nearest to from and to on the mesh. True only when it is complete;
  // a partial path keeps its corners up to the reachable point nearest to `to`.
  static bool CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path);
  // Whether CalculatePath between the points would be complete, without making the path: on a
  // mesh small enough for one search to cover it, whether both ends lie on the same connected
  // part of the mesh.
  static bool IsReachable(const Vector3& from, const Vector3& to);

  // Metres along the path between the mesh points nearest to from and to (to the reachable point
  // nearest to `to` when the path is partial); negative when there is none.
  static float PathLength(const Vector3& from, const Vector3& to);

  // How far from a point the queries that place agents and path ends look for the mesh (half
  // sizes of a box), and how far from a destination its nearest mesh point may be.
  static Vector3 QueryHalfExtents();
  static Vector3 DestinationHalfExtents();

  // Engine internals: the Detour objects behind the mesh (null without a mesh).
  static dtNavMesh* DetourMesh();
  static dtNavMeshQuery* DetourQuery();
  static const dtQueryFilter* DetourFilter();
};

} // namespace Engine
