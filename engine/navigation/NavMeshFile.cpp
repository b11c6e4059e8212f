/*
 * Stores a baked mesh as a fixed header followed by the raw Detour tile data, and reads it back.
 * InputHash condenses the geometry and settings into one number, which Write puts in the header
 * and Load compares with the caller's, so a mesh is used only for the inputs it was baked from. A
 * second hash, over the tile data, catches damaged content.
 */
#include "engine/navigation/NavMeshFile.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace Engine {

namespace {

// "QNAV", then the version of this layout and of what goes into the hash.
constexpr char Magic[4] = {'Q', 'N', 'A', 'V'};
// Load turns down any other version as Unreadable before it looks at the input hash. Raise it
// whenever Header or the hashed inputs change.
constexpr uint32_t Version = 1;

// Written and read as raw memory, so field order and sizes are the file format: 40 bytes, with the
// 64-bit fields at offsets 8 and 16.
struct Header {
  char Magic[4];
  uint32_t Version;
  uint64_t InputHash;
  uint64_t DataHash;
  int32_t Polygons;
  int32_t Triangles;
  uint32_t DataSize;
  uint32_t Reserved;
};

// FNV-1a over bytes.
struct Hasher {
  uint64_t Value = 14695981039346656037ull;
  void Add(const void* bytes, size_t size) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < size; ++i) {
      Value ^= p[i];
      Value *= 1099511628211ull;
    }
  }
  template <class T> void AddValue(const T& value) { Add(&value, sizeof(value)); }
};

} // namespace

uint64_t NavMeshFile::InputHash(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
                                const NavMeshBuildSettings& settings) {
  Hasher h;
  h.AddValue(Version);
  // Hashing the counts as well keeps the boundary between vertices and indices part of the result.
  h.AddValue(vertices.size());
  for (const Vector3& v : vertices) {
    h.AddValue(v.x);
    h.AddValue(v.y);
    h.AddValue(v.z);
  }
  h.AddValue(indices.size());
  if (!indices.empty()) h.Add(indices.data(), indices.size() * sizeof(int));
  // A setting added to NavMeshBuildSettings must join this list, or a file baked with another
  // value of it would still count as current.
  for (const float value :
       {settings.AgentRadius, settings.AgentHeight, settings.AgentMaxClimb, settings.AgentMaxSlope,
        settings.CellSize, settings.CellHeight, settings.MinRegionArea})
    h.AddValue(value);
  return h.Value;
}

std::string NavMeshFile::PathFor(const std::string& scene) {
  const std::vector<std::string> roots = Paths::AssetRoots();
  for (const std::string& root : roots) {
    const std::filesystem::path candidate = std::filesystem::path(root) / "Navigation" / (scene + ".navmesh");
    // The error_code form doesn't throw, so a root that can't be examined is simply passed over.
    std::error_code ec;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate.string();
  }
  return roots.empty() ? std::string()
                       : (std::filesystem::path(roots.back()) / "Navigation" / (scene + ".navmesh")).string();
}

NavMeshFile::Status NavMeshFile::Load(const std::string& path, uint64_t hash, NavMeshBuilder::Result& out) {
  out = NavMeshBuilder::Result{};
  std::ifstream in(path, std::ios::binary);
  if (!in) return Status::Missing;
  Header header{};
  // Checked before the allocation, so a corrupt size can't ask for more than 64 MiB (67108864
  // bytes).
  if (!in.read(reinterpret_cast<char*>(&header), sizeof(header)) ||
      std::memcmp(header.Magic, Magic, sizeof(Magic)) != 0 || header.Version != Version ||
      header.DataSize == 0 || header.DataSize > (64u << 20))
    return Status::Unreadable;
  // Decided from the header alone, before the tile data is read.
  if (header.InputHash != hash) return Status::Stale;
  // Must come from Detour's allocator, because the mesh will release it with dtFree.
  auto* data = static_cast<unsigned char*>(dtAlloc(header.DataSize, DT_ALLOC_PERM));
  if (!data) return Status::Unreadable;
  Hasher check;
  // The order matters: the data is hashed only once it has been read in full and the file has
  // proved to end right after it.
  if (!in.read(reinterpret_cast<char*>(data), header.DataSize) ||
      in.peek() != std::char_traits<char>::eof() ||
      (check.Add(data, header.DataSize), check.Value != header.DataHash)) {
    dtFree(data);
    return Status::Unreadable;
  }
  dtNavMesh* mesh = dtAllocNavMesh();
  if (!mesh || dtStatusFailed(mesh->init(data, static_cast<int>(header.DataSize), DT_TILE_FREE_DATA))) {
    // A failed init leaves the data with us.
    if (mesh) dtFreeNavMesh(mesh);
    dtFree(data);
    return Status::Unreadable;
  }
  // Filled in only on success; with any other status, out stays the empty result set at the top.
  out.Mesh = mesh;
  out.PolygonCount = header.Polygons;
  out.TriangleCount = header.Triangles;
  return Status::Loaded;
}

bool NavMeshFile::Write(const std::string& path, uint64_t hash, const NavMeshBuilder::Result& built) {
  // Data is filled only when Build ran with keepData; without it this returns false and logs
  // nothing.
  if (!built.Mesh || built.Data.empty()) return false;
  std::error_code ec;
  // The outcome in ec isn't looked at; the write below decides the result.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  Header header{};
  std::memcpy(header.Magic, Magic, sizeof(Magic));
  header.Version = Version;
  header.InputHash = hash;
  Hasher data;
  // Covers the same bytes that Load hashes again, without the header.
  data.Add(built.Data.data(), built.Data.size());
  header.DataHash = data.Value;
  header.Polygons = built.PolygonCount;
  header.Triangles = built.TriangleCount;
  header.DataSize = static_cast<uint32_t>(built.Data.size());
  std::string error;
  const bool written = AtomicFile::Write(
      path,
      {std::string_view(reinterpret_cast<const char*>(&header), sizeof(header)),
       std::string_view(reinterpret_cast<const char*>(built.Data.data()), built.Data.size())},
      error);
  if (!written) {
    Log::Error("Navigation: could not write the baked mesh to \"{}\": {}", path, error);
    return false;
  }
  return true;
}

} // namespace Engine
