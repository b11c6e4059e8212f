// The browser build reads glTF models with tinygltf (assimp is not built for the web). It turns
// them into the same nodes, meshes and materials as the desktop's reader: z mirrored into the
// engine's left-handed space, triangles only, colours as they look on screen.
#include "engine/render/Model.h"
#include "engine/render/ModelFiles.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_USE_CPP14
#include <tiny_gltf.h>

#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

namespace Engine {

namespace {
namespace fs = std::filesystem;
using ModelFiles::ReadTexture;
using ModelFiles::ToScreen;

// Pictures are the engine's to read (through its cache): tinygltf only keeps their names.
bool KeepImageName(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*,
                   int, void*) {
  // True tells tinygltf the picture is dealt with; false would make the whole load fail.
  return true;
}

// The values of an accessor as floats (positions, normals, uvs) or indices.
template <class Out>
bool ReadAccessor(const tinygltf::Model& file, int index, int components, std::vector<Out>& out) {
  // Also catches the -1 that ReadPrimitive passes for an attribute the primitive does not have.
  if (index < 0 || index >= static_cast<int>(file.accessors.size())) return false;
  const tinygltf::Accessor& accessor = file.accessors[index];
  if (accessor.bufferView < 0 || accessor.bufferView >= static_cast<int>(file.bufferViews.size()))
    return false;
  const tinygltf::BufferView& view = file.bufferViews[accessor.bufferView];
  if (view.buffer < 0 || view.buffer >= static_cast<int>(file.buffers.size())) return false;
  const std::vector<unsigned char>& data = file.buffers[view.buffer].data;
  const int size = tinygltf::GetComponentSizeInBytes(accessor.componentType);
  const int count = tinygltf::GetNumComponentsInType(accessor.type);
  // The accessor's type must match exactly: a caller that asks for 3 components gets nothing from
  // a two-component accessor.
  if (size <= 0 || count != components) return false;
  // A stride of 0 means the items lie tightly packed: three floats are 12 bytes apart, while
  // positions interleaved with normals would give a stride of 24.
  const size_t stride = view.byteStride ? view.byteStride : static_cast<size_t>(size * count);
  const size_t start = view.byteOffset + accessor.byteOffset;
  // The last item needs its own bytes but not a full stride. Three 12-byte items at stride 24 need
  // 24 * 2 + 12 = 60 bytes from `start`, not 72. With no items the test is skipped, because count
  // - 1 would wrap.
  if (accessor.count > 0 &&
      start + stride * (accessor.count - 1) + static_cast<size_t>(size * count) > data.size())
    return false;
  out.resize(accessor.count * static_cast<size_t>(components));
  for (size_t i = 0; i < accessor.count; ++i) {
    const unsigned char* item = data.data() + start + stride * i;
    for (int c = 0; c < components; ++c) {
      const unsigned char* p = item + static_cast<size_t>(c * size);
      Out value{};
      switch (accessor.componentType) {
      case TINYGLTF_COMPONENT_TYPE_FLOAT: {
        float f;
        // Copied, as the bytes of a buffer need not be aligned for the type.
        std::memcpy(&f, p, 4);
        value = static_cast<Out>(f);
        break;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
        uint32_t u;
        std::memcpy(&u, p, 4);
        value = static_cast<Out>(u);
        break;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        uint16_t u;
        std::memcpy(&u, p, 2);
        value = static_cast<Out>(u);
        break;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        value = static_cast<Out>(*p);
        break;
      // Signed bytes and shorts end up here. `out` has already been resized by then, so callers
      // must go by the result and not by its size.
      default:
        return false;
      }
      // The output is flat: component 1 of item 2, with three components each, lands at 2 * 3 + 1
      // = 7.
      out[i * static_cast<size_t>(components) + static_cast<size_t>(c)] = value;
    }
  }
  return true;
}

std::shared_ptr<Mesh> ReadPrimitive(const tinygltf::Model& file, const tinygltf::Primitive& primitive,
                                    const std::string& name) {
  // A mode of -1 means the file named none, which glTF takes as triangles. Strips, fans, lines and
  // points give no mesh, and FromFile leaves them out.
  if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1) return nullptr;
  auto attribute = [&](const char* key) {
    auto it = primitive.attributes.find(key);
    return it == primitive.attributes.end() ? -1 : it->second;
  };
  std::vector<float> p, n, t;
  // Positions are the one attribute a mesh cannot do without; normals and uvs may be missing.
  if (!ReadAccessor(file, attribute("POSITION"), 3, p)) return nullptr;
  const size_t vertices = p.size() / 3;
  auto mesh = std::make_shared<Mesh>();
  mesh->Name = name;
  std::vector<Vector3> positions(vertices), normals;
  std::vector<Vector2> uvs;
  for (size_t i = 0; i < vertices; ++i) positions[i] = {p[3 * i], p[3 * i + 1], -p[3 * i + 2]};
  // Normals that do not match the positions in number are treated as absent and worked out below,
  // so that the lists stay parallel.
  if (ReadAccessor(file, attribute("NORMAL"), 3, n) && n.size() == p.size()) {
    normals.resize(vertices);
    for (size_t i = 0; i < vertices; ++i) normals[i] = {n[3 * i], n[3 * i + 1], -n[3 * i + 2]};
  }
  // Uvs of another length than the positions are dropped in the same way, and the mesh then has
  // none.
  if (ReadAccessor(file, attribute("TEXCOORD_0"), 2, t) && t.size() == vertices * 2) {
    uvs.resize(vertices);
    for (size_t i = 0; i < vertices; ++i) uvs[i] = {t[2 * i], t[2 * i + 1]};
  }
  std::vector<uint32_t> indices;
  if (primitive.indices >= 0) {
    // Indices that are named but unreadable drop the whole primitive; falling back to vertex order
    // would join the wrong corners.
    if (!ReadAccessor(file, primitive.indices, 1, indices)) return nullptr;
  } else {
    // Without indices the vertices are taken in order, three to a triangle, so the loop below
    // serves both cases.
    indices.resize(vertices);
    for (size_t i = 0; i < vertices; ++i) indices[i] = static_cast<uint32_t>(i);
  }
  std::vector<uint32_t> triangles;
  triangles.reserve(indices.size());
  // i + 2 keeps the third corner inside the list: 7 indices give two triangles and the last one is
  // left over.
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    // Drops just the triangle that points past the vertices and keeps the rest of the mesh.
    if (indices[i] >= vertices || indices[i + 1] >= vertices || indices[i + 2] >= vertices) continue;
    // The mirror turns the winding inside out; swapping two corners turns it back.
    triangles.insert(triangles.end(), {indices[i], indices[i + 2], indices[i + 1]});
  }
  mesh->SetPositions(std::move(positions));
  mesh->SetUvs(std::move(uvs));
  mesh->SetTriangles(std::move(triangles));
  // Comes last because the normals are worked out from the positions and triangles set above.
  if (normals.empty())
    mesh->RecalculateNormals();
  else
    mesh->SetNormals(std::move(normals));
  return mesh;
}

std::shared_ptr<Material> ReadMaterial(const tinygltf::Model& file, const tinygltf::Material& source,
                                       const fs::path& folder) {
  const std::string& name = source.name;
  // As on the desktop, a shared asset wins over everything the file says about this material.
  if (!name.empty())
    if (auto shared = Resources::Load<Material>("Materials/" + name, false)) return shared;
  auto material = std::make_shared<Material>();
  material->Name = name;
  std::vector<double> colour = source.pbrMetallicRoughness.baseColorFactor;
  // A short or empty list is filled up with 1, so a material without a colour is opaque white.
  colour.resize(4, 1.0);
  std::vector<double> emissive = source.emissiveFactor;
  // Missing parts count as 0, which means no glow, and the three reads below stay in range.
  emissive.resize(3, 0.0);
  // A strongly glowing surface (a fire arrow's tip, a flame) shows its glow unlit.
  if (std::max({emissive[0], emissive[1], emissive[2]}) > 0.5) {
    // Alpha is taken from the old colour while the new list is being made, so a see-through flame
    // stays see-through.
    colour = {emissive[0], emissive[1], emissive[2], colour[3]};
    material->Lit = false;
    material->CastShadows = false;
  }
  material->SetColor(Color(ToScreen(static_cast<float>(colour[0])), ToScreen(static_cast<float>(colour[1])),
                           ToScreen(static_cast<float>(colour[2])), static_cast<float>(colour[3])));
  material->DoubleSided = source.doubleSided;
  if (source.alphaMode == "BLEND") material->Transparent = true;
  // The way to the picture has two steps: the material names a texture, the texture names an
  // image, and the image holds the uri. Each index may be -1 or out of range; the material then
  // simply has no picture.
  const int textureIndex = source.pbrMetallicRoughness.baseColorTexture.index;
  if (textureIndex >= 0 && textureIndex < static_cast<int>(file.textures.size())) {
    const int image = file.textures[textureIndex].source;
    if (image >= 0 && image < static_cast<int>(file.images.size())) {
      const std::string& uri = file.images[image].uri;
      // The uri is relative to the model's folder. A failed read is logged and leaves the material
      // untextured.
      if (auto texture = ReadTexture(folder / uri)) {
        texture->Mipmapped = true;
        material->SetTexture(std::move(texture));
      } else {
        Log::Error("Model material \"{}\": picture \"{}\" could not be read", name, uri);
      }
    }
  }
  return material;
}

void ReadPose(const tinygltf::Node& source, Model::Node& node) {
  glm::vec3 position(0.0f), scale(1.0f);
  glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
  // A glTF node gives its pose either as a matrix or as separate parts. A matrix of 16 values
  // wins; parts that are missing keep the identity pose set above.
  if (source.matrix.size() == 16) {
    glm::mat4 m;
    // glTF and glm both store matrices column by column, so the values go over in order without a
    // transpose.
    for (int i = 0; i < 16; ++i)
      glm::value_ptr(m)[i] = static_cast<float>(source.matrix[static_cast<size_t>(i)]);
    glm::vec3 skew;
    glm::vec4 perspective;
    // Skew and perspective are asked for only because decompose returns them; a node's pose has no
    // place for them.
    glm::decompose(m, scale, rotation, position, skew, perspective);
  } else {
    if (source.translation.size() == 3)
      position = {source.translation[0], source.translation[1], source.translation[2]};
    // glTF writes a rotation as x, y, z, w while glm's constructor takes w first, hence index 3
    // before 0, 1 and 2.
    if (source.rotation.size() == 4)
      rotation = glm::quat(static_cast<float>(source.rotation[3]), static_cast<float>(source.rotation[0]),
                           static_cast<float>(source.rotation[1]), static_cast<float>(source.rotation[2]));
    if (source.scale.size() == 3) scale = {source.scale[0], source.scale[1], source.scale[2]};
  }
  // The same mirror as the desktop's: z changes sign in the position, x and y in the rotation, and
  // scale stays. A position of (1, 2, 3) becomes (1, 2, -3). Vertices and poses must be mirrored
  // alike, or the parts would come apart.
  node.Position = {position.x, position.y, -position.z};
  node.Rotation = Quaternion(rotation.w, -rotation.x, -rotation.y, rotation.z);
  node.Scale = {scale.x, scale.y, scale.z};
}

} // namespace

std::shared_ptr<Model> Model::FromFile(const std::string& path, std::string& error) {
  tinygltf::TinyGLTF loader;
  loader.SetImageLoader(&KeepImageName, nullptr);
  tinygltf::Model file;
  std::string warning;
  // The extension alone decides how the file is read: ".glb" as the binary container, another one
  // as JSON text.
  const bool binary = fs::path(path).extension() == ".glb";
  const bool read = binary ? loader.LoadBinaryFromFile(&file, &error, &warning, path)
                           : loader.LoadASCIIFromFile(&file, &error, &warning, path);
  if (!read) {
    if (error.empty()) error = "no scene in the file";
    return nullptr;
  }
  // A file that names no default scene uses its first one.
  const int sceneIndex = file.defaultScene >= 0 ? file.defaultScene : 0;
  if (sceneIndex >= static_cast<int>(file.scenes.size()) || file.scenes[sceneIndex].nodes.empty()) {
    error = "no scene in the file";
    return nullptr;
  }
  auto model = std::make_shared<Model>();
  model->Name = fs::path(path).stem().string();
  const fs::path folder = fs::path(path).parent_path();
  std::vector<std::shared_ptr<Material>> materials;
  // One entry for each material of the file, in its order, so that a primitive's material index
  // can be used directly.
  for (const tinygltf::Material& m : file.materials) materials.push_back(ReadMaterial(file, m, folder));
  // Each primitive is a mesh of its own, as the desktop's reader has them.
  std::vector<std::vector<Part>> meshes(file.meshes.size());
  // Each glTF mesh becomes a list of parts, one for each primitive that can be read. Made before
  // the nodes, the lists are copied into every node that uses the mesh, and the copies share the
  // Mesh objects.
  for (size_t i = 0; i < file.meshes.size(); ++i) {
    const tinygltf::Mesh& source = file.meshes[i];
    for (size_t p = 0; p < source.primitives.size(); ++p) {
      const tinygltf::Primitive& primitive = source.primitives[p];
      // The number is added only when there are several primitives: "Body" in the model Archer is
      // "Archer/Body" with one, and "Archer/Body-0" and "Archer/Body-1" with two.
      const std::string name =
          model->Name + "/" + source.name + (source.primitives.size() > 1 ? "-" + std::to_string(p) : "");
      auto mesh = ReadPrimitive(file, primitive, name);
      // A primitive left out here still counts in the names, so the others keep their numbers.
      if (!mesh) continue;
      const std::shared_ptr<Material>& surface =
          primitive.material >= 0 && primitive.material < static_cast<int>(materials.size())
              ? materials[static_cast<size_t>(primitive.material)]
              : Material::Default();
      meshes[i].push_back({mesh, surface});
    }
  }

  // Marks the nodes on the path from the root down to the current one. A child that is already on
  // it would lead round in a circle without end, so it is skipped.
  std::vector<bool> visiting(file.nodes.size(), false);
  std::function<int(int)> add = [&](int sourceIndex) {
    const tinygltf::Node& source = file.nodes[static_cast<size_t>(sourceIndex)];
    // The node takes its index before its children are added, so parents come first and the root
    // is 0. Later lines go through this index, because adding a child may move the list.
    const int index = static_cast<int>(model->Nodes.size());
    model->Nodes.emplace_back();
    model->Nodes.back().Name = source.name;
    ReadPose(source, model->Nodes.back());
    if (source.mesh >= 0 && source.mesh < static_cast<int>(meshes.size()))
      model->Nodes[static_cast<size_t>(index)].Parts = meshes[static_cast<size_t>(source.mesh)];
    visiting[static_cast<size_t>(sourceIndex)] = true;
    for (int child : source.children) {
      if (child < 0 || child >= static_cast<int>(file.nodes.size()) || visiting[static_cast<size_t>(child)])
        continue;
      // Kept in a variable so that Nodes is indexed after add has grown it and not before.
      const int made = add(child);
      model->Nodes[static_cast<size_t>(index)].Children.push_back(made);
    }
    // Cleared on the way out, so a node that two parents name is built once under each; only a
    // node below itself is refused.
    visiting[static_cast<size_t>(sourceIndex)] = false;
    return index;
  };
  const std::vector<int>& roots = file.scenes[sceneIndex].nodes;
  if (roots.size() == 1) {
    // With a single root there is nothing to fall back on, so a bad index fails the load; a bad
    // child index above is merely skipped.
    if (roots[0] < 0 || roots[0] >= static_cast<int>(file.nodes.size())) {
      error = "the scene names a node that is not there";
      return nullptr;
    }
    add(roots[0]);
  } else {
    // Several roots hang under one unnamed root, as assimp gathers them.
    model->Nodes.emplace_back();
    model->Nodes[0].Name = "ROOT";
    for (int root : roots)
      if (root >= 0 && root < static_cast<int>(file.nodes.size())) {
        // add appends to Nodes, so Nodes[0] is looked up again after it returns. The gathered
        // roots start at index 1.
        const int made = add(root);
        model->Nodes[0].Children.push_back(made);
      }
  }
  return model;
}

// The browser reads its models as they are: the caches are the desktop importer's.
void Model::SetCacheWriting(bool) {}

} // namespace Engine
