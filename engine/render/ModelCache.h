#pragma once
// A glTF model as the importer read it, before the engine's meshes and materials are made of it:
// what the desktop's Model::FromFile builds a model from. The build keeps it in a file beside the
// glTF ("<file>.cache", quiver --bake-models) with a hash of the glTF and its buffers, so that a
// level's start reads the models instead of importing them; a file that no longer matches its
// glTF is imported again.
#include "engine/math/Vector.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

struct ModelCache {
  struct MeshData {
    std::string Name;                        // the file's own mesh name
    std::vector<Vector3> Positions, Normals; // no normals: they are worked out from the triangles
    std::vector<Vector2> Uvs;
    std::vector<uint32_t> Triangles;
  };
  struct MaterialData {
    std::string Name;
    float Colour[4] = {1.0f, 1.0f, 1.0f, 1.0f}; // linear, as in the file
    float Emissive[3] = {0.0f, 0.0f, 0.0f};
    bool HasTwoSided = false;
    int TwoSided = 0;
    bool Blend = false;
    bool HasPicture = false;
    std::string Picture; // relative to the model's folder
  };
  struct PartData {
    int Mesh = 0;
    int Material = -1; // -1: the default material
  };
  struct NodeData {
    std::string Name;
    Vector3 Position{0.0f};
    Quaternion Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 Scale{1.0f};
    std::vector<PartData> Parts;
    std::vector<int> Children;
  };

  std::vector<MaterialData> Materials;
  std::vector<MeshData> Meshes;
  // Nodes[0] is the root, the others in the order a walk from it meets them.
  std::vector<NodeData> Nodes;

  enum class Status { Loaded, Missing, Stale, Unreadable };

  // The hash of the glTF file and of every file its "uri"s name; 0 when the glTF cannot be read.
  static uint64_t SourceHash(const std::string& gltf);
  static std::string PathFor(const std::string& gltf) { return gltf + ".cache"; }
  // Reads a cache made from sources with this hash.
  Status Read(const std::string& path, uint64_t hash);
  // False (with an error line) when the file cannot be written.
  bool Write(const std::string& path, uint64_t hash) const;
};

} // namespace Engine
