// glTF 2.0 output: one buffer file per model, one mesh per node that has one, materials with a
// linear base colour (and emission for glowing ones). glTF is right-handed, so z is mirrored on
// the way out (and each triangle's winding swapped with it); the engine's loader mirrors it back.
#include "tools/artgen/Model.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace ArtGen {

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

std::array<float, 3> Linear(const std::string& hex) {
  unsigned r = 204, g = 204, b = 204;
  std::sscanf(hex.c_str(), "#%02x%02x%02x", &r, &g, &b);
  auto lin = [](unsigned v) { return std::pow(v / 255.0f, 2.2f); };
  return {lin(r), lin(g), lin(b)};
}

// Collects one model's document and its binary buffer together. Each method appends its entry and
// returns the index, which the next level up stores, so entries must never be removed or
// reordered. Use a fresh one per model, because the indices only make sense within one file.
struct Writer {
  json Doc;
  std::vector<uint8_t> Bin;
  std::map<std::string, int> MaterialIndex;
  std::map<std::string, int> ImageIndex;

  // Copies the bytes into the buffer, so the caller's array may go away afterwards. The padding
  // keeps offsets on the 4-byte boundary that float and 32-bit index data need: a buffer of 10
  // bytes would grow to 12 first.
  int View(const void* data, size_t bytes, int target) {
    while (Bin.size() % 4) Bin.push_back(0);
    const size_t offset = Bin.size();
    Bin.resize(offset + bytes);
    std::memcpy(Bin.data() + offset, data, bytes);
    Doc["bufferViews"].push_back(
        {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", bytes}, {"target", target}});
    return static_cast<int>(Doc["bufferViews"].size()) - 1;
  }

  // Only min is tested, so pass both bounds or neither. glTF requires them for positions, which is
  // why Mesh gives them there alone.
  int Accessor(int view, int componentType, size_t count, const char* type, json min = nullptr,
               json max = nullptr) {
    json a = {{"bufferView", view}, {"componentType", componentType}, {"count", count}, {"type", type}};
    if (!min.is_null()) a["min"] = min, a["max"] = max;
    Doc["accessors"].push_back(a);
    return static_cast<int>(Doc["accessors"].size()) - 1;
  }

  int Mesh(const MeshData& m, int material, const std::string& name) {
    std::vector<float> pos, nor, uv;
    // The bounds start inside out, so the first vertex replaces both.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (size_t i = 0; i < m.Positions.size(); ++i) {
      // The bounds are taken after z is mirrored, since they have to describe the numbers stored
      // in the file. Normals and Uvs are read with the same index, so both need an entry for every
      // position.
      const glm::vec3 p(m.Positions[i].x, m.Positions[i].y, -m.Positions[i].z);
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
      pos.insert(pos.end(), {p.x, p.y, p.z});
      nor.insert(nor.end(), {m.Normals[i].x, m.Normals[i].y, -m.Normals[i].z});
      // glTF pictures have v running down from the top row.
      uv.insert(uv.end(), {m.Uvs[i].x, 1.0f - m.Uvs[i].y});
    }
    // The byte size counts floats, at 4 bytes each, while the accessor counts vertices.
    const int p = Accessor(View(pos.data(), pos.size() * 4, 34962), 5126, m.Positions.size(), "VEC3",
                           {lo.x, lo.y, lo.z}, {hi.x, hi.y, hi.z});
    const int n = Accessor(View(nor.data(), nor.size() * 4, 34962), 5126, m.Positions.size(), "VEC3");
    const int t = Accessor(View(uv.data(), uv.size() * 4, 34962), 5126, m.Positions.size(), "VEC2");
    // Mirroring z reverses the winding; swapping two corners of each triangle restores it.
    std::vector<uint32_t> indices(m.Indices);
    // Works on a copy, leaving the model unchanged: corners 0, 1, 2 become 0, 2, 1.
    for (size_t k = 0; k + 2 < indices.size(); k += 3) std::swap(indices[k + 1], indices[k + 2]);
    const int i = Accessor(View(indices.data(), indices.size() * 4, 34963), 5125, indices.size(), "SCALAR");
    json prim = {{"attributes", {{"POSITION", p}, {"NORMAL", n}, {"TEXCOORD_0", t}}}, {"indices", i}};
    // A negative index means no paint; the key is then left out and the reader applies its default
    // material.
    if (material >= 0) prim["material"] = material;
    Doc["meshes"].push_back({{"name", name}, {"primitives", json::array({prim})}});
    return static_cast<int>(Doc["meshes"].size()) - 1;
  }

  // Writes each paint once per file and returns the stored index on later calls, so parts with the
  // same paint name share one material.
  int Material(const std::string& name, const Paint& paint, const fs::path& modelDir,
               const fs::path& outRoot) {
    if (auto it = MaterialIndex.find(name); it != MaterialIndex.end()) return it->second;
    const auto c = Linear(paint.Hex);
    json pbr = {
        {"baseColorFactor", {c[0], c[1], c[2], 1.0}}, {"metallicFactor", 0.0}, {"roughnessFactor", 0.9}};
    if (!paint.Picture.empty()) {
      int image;
      if (auto it = ImageIndex.find(paint.Picture); it != ImageIndex.end()) {
        image = it->second;
      } else {
        const fs::path file = outRoot / (paint.Picture + ".png");
        // The address is relative to the model's folder, so the output tree can be moved as a
        // whole. For a model in Art/Player, a picture named Art/Cloth becomes "../Cloth.png".
        Doc["images"].push_back({{"uri", fs::relative(file, modelDir).generic_string()}});
        image = static_cast<int>(Doc["images"].size()) - 1;
        // One texture is added per image, so the image's index is also the texture's index below.
        // Adding either without the other would break that.
        Doc["textures"].push_back({{"source", image}});
        ImageIndex[paint.Picture] = image;
      }
      pbr["baseColorTexture"] = {{"index", image}};
    }
    json m = {{"name", name}, {"pbrMetallicRoughness", pbr}};
    if (paint.Glow) m["emissiveFactor"] = {c[0], c[1], c[2]};
    Doc["materials"].push_back(m);
    return MaterialIndex[name] = static_cast<int>(Doc["materials"].size()) - 1;
  }

  // Writes a node and then its subtree, depth first, so a parent's index is lower than its
  // children's: the root is 0, its first child 1. Position, rotation and scale are left out when
  // they are the glTF defaults.
  int Node(const ArtGen::Node& n, const ArtModel& model, const fs::path& modelDir, const fs::path& outRoot) {
    json j = {{"name", n.Name}};
    if (n.Position != glm::vec3(0.0f)) j["translation"] = {n.Position.x, n.Position.y, -n.Position.z};
    if (n.Euler != glm::vec3(0.0f)) {
      const glm::quat q = Euler(n.Euler);
      // Mirroring z reverses turns about x and y but not about z. A turn of 90 about x, (0.707, 0,
      // 0, 0.707), becomes (-0.707, 0, 0, 0.707).
      j["rotation"] = {-q.x, -q.y, q.z, q.w};
    }
    if (n.Scale != glm::vec3(1.0f)) j["scale"] = {n.Scale.x, n.Scale.y, n.Scale.z};
    if (!n.Mesh.Empty()) {
      // A paint name missing from the model prints a warning, and the part is still written
      // without a material. An empty name does the same silently.
      int material = -1;
      if (auto it = model.Materials.find(n.Material); it != model.Materials.end())
        material = Material(n.Material, it->second, modelDir, outRoot);
      else if (!n.Material.empty())
        std::cerr << "artgen: " << model.Path << ": part \"" << n.Name << "\" has unknown paint \""
                  << n.Material << "\"\n";
      j["mesh"] = Mesh(n.Mesh, material, n.Name);
    }
    // The entry is added before the recursion to claim its index. Children push more nodes and may
    // move the array's storage, so the entry is looked up again by index afterwards.
    const int index = static_cast<int>(Doc["nodes"].size());
    Doc["nodes"].push_back(j);
    json children = json::array();
    for (const ArtGen::Node& c : n.Children) children.push_back(Node(c, model, modelDir, outRoot));
    if (!children.empty()) Doc["nodes"][index]["children"] = children;
    return index;
  }
};
} // namespace

// Writes the two files side by side, creating folders as needed. A folder that cannot be created
// throws instead of returning false.
bool WriteGltf(const ArtModel& model, const std::string& outRoot) {
  const fs::path gltf = fs::path(outRoot) / (model.Path + ".gltf");
  const fs::path bin = fs::path(outRoot) / (model.Path + ".bin");
  fs::create_directories(gltf.parent_path());
  Writer w;
  w.Doc = {{"asset", {{"version", "2.0"}, {"generator", "quiver artgen"}}},
           {"scene", 0},
           {"nodes", json::array()},
           {"meshes", json::array()},
           {"accessors", json::array()},
           {"bufferViews", json::array()}};
  // One root node stands for the model itself (readers take a lone root as the file's root); its
  // children are the parts.
  const int root = w.Node(model.Root, model, gltf.parent_path(), outRoot);
  w.Doc["scenes"] = json::array({{{"name", model.Root.Name}, {"nodes", {root}}}});
  // Looking up a missing key inserts a null, so a model without materials needs it erased again to
  // keep it out of the file.
  if (w.Doc["materials"].is_null()) w.Doc.erase("materials");
  // Must come after the nodes are written, because only then is the buffer's length final. The
  // address is a bare file name, so the pair has to stay in one folder.
  w.Doc["buffers"] = json::array({{{"uri", bin.filename().string()}, {"byteLength", w.Bin.size()}}});
  std::ofstream b(bin, std::ios::binary);
  b.write(reinterpret_cast<const char*>(w.Bin.data()), static_cast<std::streamsize>(w.Bin.size()));
  std::ofstream g(gltf);
  g << w.Doc.dump(1);
  if (!b || !g) {
    std::cerr << "artgen: cannot write " << gltf << "\n";
    return false;
  }
  return true;
}

} // namespace ArtGen
