// The desktop reads glTF models through assimp, or from the cache the build made of what assimp
// read (ModelCache): the model is built the same way from either.
#include "engine/render/Model.h"
#include "engine/render/ModelFiles.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/ModelCache.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

namespace Engine {

namespace {
namespace fs = std::filesystem;

// glTF is right-handed and this engine left-handed: mirroring z converts positions, normals and
// poses; a mirror also reverses each triangle's winding, so two corners swap to keep fronts out.
Vector3 Mirror(const aiVector3D& v) { return {v.x, v.y, -v.z}; }
// Mirroring z reverses turns about x and y and keeps those about z. A quarter turn about y, (w
// 0.707, y 0.707), becomes (w 0.707, y -0.707).
Quaternion Mirror(const aiQuaternion& q) { return Quaternion(q.w, -q.x, -q.y, q.z); }

using ModelFiles::ReadTexture;
using ModelFiles::ToScreen;

// The importer's scene in the cache's form: everything the model is then built of.
void Import(const aiScene& scene, ModelCache& out) {
  // Materials and meshes keep the scene's order and count, even those no node draws, so the
  // importer's indices can go into Parts unchanged.
  out.Materials.resize(scene.mNumMaterials);
  for (unsigned i = 0; i < scene.mNumMaterials; ++i) {
    const aiMaterial& source = *scene.mMaterials[i];
    ModelCache::MaterialData& m = out.Materials[i];
    m.Name = source.GetName().C_Str();
    aiColor4D colour(1, 1, 1, 1);
    // The base colour comes first, then the older diffuse key; with neither, the material stays
    // white.
    if (source.Get(AI_MATKEY_BASE_COLOR, colour) != aiReturn_SUCCESS)
      source.Get(AI_MATKEY_COLOR_DIFFUSE, colour);
    aiColor3D emissive(0, 0, 0);
    source.Get(AI_MATKEY_COLOR_EMISSIVE, emissive);
    m.Colour[0] = colour.r, m.Colour[1] = colour.g, m.Colour[2] = colour.b, m.Colour[3] = colour.a;
    m.Emissive[0] = emissive.r, m.Emissive[1] = emissive.g, m.Emissive[2] = emissive.b;
    // Whether the key was there is kept apart from its value, so that MakeMaterial can leave the
    // material's own default alone when the file says nothing.
    m.HasTwoSided = source.Get(AI_MATKEY_TWOSIDED, m.TwoSided) == aiReturn_SUCCESS;
    aiString alphaMode;
    // Only "BLEND" makes a material transparent; another mode, such as "MASK", leaves this false.
    m.Blend = source.Get("$mat.gltf.alphaMode", 0, 0, alphaMode) == aiReturn_SUCCESS &&
              std::string(alphaMode.C_Str()) == "BLEND";
    aiString picture;
    m.HasPicture = source.GetTexture(aiTextureType_BASE_COLOR, 0, &picture) == aiReturn_SUCCESS ||
                   source.GetTexture(aiTextureType_DIFFUSE, 0, &picture) == aiReturn_SUCCESS;
    if (m.HasPicture) m.Picture = picture.C_Str();
  }
  out.Meshes.resize(scene.mNumMeshes);
  for (unsigned i = 0; i < scene.mNumMeshes; ++i) {
    const aiMesh& source = *scene.mMeshes[i];
    ModelCache::MeshData& mesh = out.Meshes[i];
    mesh.Name = source.mName.C_Str();
    mesh.Positions.resize(source.mNumVertices);
    for (unsigned v = 0; v < source.mNumVertices; ++v) mesh.Positions[v] = Mirror(source.mVertices[v]);
    // Without normals the list stays empty, which tells MakeMesh to work them out.
    if (source.HasNormals()) {
      mesh.Normals.resize(source.mNumVertices);
      for (unsigned v = 0; v < source.mNumVertices; ++v) mesh.Normals[v] = Mirror(source.mNormals[v]);
    }
    if (source.HasTextureCoords(0)) {
      mesh.Uvs.resize(source.mNumVertices);
      for (unsigned v = 0; v < source.mNumVertices; ++v)
        mesh.Uvs[v] = {source.mTextureCoords[0][v].x, source.mTextureCoords[0][v].y};
    }
    mesh.Triangles.reserve(static_cast<size_t>(source.mNumFaces) * 3);
    for (unsigned f = 0; f < source.mNumFaces; ++f) {
      const aiFace& face = source.mFaces[f];
      if (face.mNumIndices != 3) continue; // points and lines are not drawn
      // The mirror turns the winding inside out; swapping two corners turns it back.
      mesh.Triangles.insert(mesh.Triangles.end(), {face.mIndices[0], face.mIndices[2], face.mIndices[1]});
    }
  }
  // Walks depth first and numbers a node before its children. A root with children A and B, where
  // A has a child of its own, gives root 0, A 1, A's child 2 and B 3, so the root's Children are
  // {1, 3}. This puts the root at Nodes[0] and gives children indices above 0, as ModelCache::Read
  // demands.
  std::function<int(const aiNode&)> add = [&](const aiNode& source) {
    const int index = static_cast<int>(out.Nodes.size());
    out.Nodes.emplace_back();
    aiVector3D scaling, position;
    aiQuaternion rotation;
    source.mTransformation.Decompose(scaling, rotation, position);
    // Good only until the next emplace_back, which may move the whole list. Code that follows a
    // call of add goes through out.Nodes[index] instead.
    ModelCache::NodeData& node = out.Nodes.back();
    node.Name = source.mName.C_Str();
    node.Position = Mirror(position);
    node.Rotation = Mirror(rotation);
    // Scale runs along the node's own axes, so the mirror leaves it as it is; a sign change on z
    // would flip the shape once more.
    node.Scale = {scaling.x, scaling.y, scaling.z};
    for (unsigned m = 0; m < source.mNumMeshes; ++m) {
      const aiMesh& mesh = *scene.mMeshes[source.mMeshes[m]];
      if (!(mesh.mPrimitiveTypes & aiPrimitiveType_TRIANGLE)) continue;
      // A material index out of range becomes -1, which MakeModel turns into the default material.
      const int material = mesh.mMaterialIndex < scene.mNumMaterials ? static_cast<int>(mesh.mMaterialIndex) : -1;
      out.Nodes[index].Parts.push_back({static_cast<int>(source.mMeshes[m]), material});
    }
    for (unsigned c = 0; c < source.mNumChildren; ++c) {
      // The result is held first because add grows out.Nodes: a reference to this node's Children
      // taken before the call could dangle by the time of the push.
      const int child = add(*source.mChildren[c]);
      out.Nodes[index].Children.push_back(child);
    }
    return index;
  };
  add(*scene.mRootNode);
}

std::shared_ptr<Mesh> MakeMesh(const ModelCache::MeshData& source, const std::string& modelName) {
  auto mesh = std::make_shared<Mesh>();
  mesh->Name = modelName + "/" + source.Name;
  mesh->SetPositions(std::vector<Vector3>(source.Positions));
  mesh->SetUvs(std::vector<Vector2>(source.Uvs));
  mesh->SetTriangles(std::vector<uint32_t>(source.Triangles));
  // Comes after positions and triangles are set, since the normals are worked out from them.
  if (source.Normals.empty())
    mesh->RecalculateNormals();
  else
    mesh->SetNormals(std::vector<Vector3>(source.Normals));
  return mesh;
}

std::shared_ptr<Material> MakeMaterial(const ModelCache::MaterialData& source, const fs::path& folder) {
  // A shared asset is returned as it stands: the file's colour, glow, sidedness and picture are
  // then all ignored.
  if (!source.Name.empty())
    if (auto shared = Resources::Load<Material>("Materials/" + source.Name, false)) return shared;
  auto material = std::make_shared<Material>();
  material->Name = source.Name;
  float colour[4] = {source.Colour[0], source.Colour[1], source.Colour[2], source.Colour[3]};
  // A strongly glowing surface (a fire arrow's tip, a flame) shows its glow unlit.
  if (std::max({source.Emissive[0], source.Emissive[1], source.Emissive[2]}) > 0.5f) {
    // The glow replaces red, green and blue but leaves alpha. An emissive of (0.6, 0.2, 0) passes
    // the test and becomes the colour; one whose largest part is exactly 0.5 does not.
    colour[0] = source.Emissive[0], colour[1] = source.Emissive[1], colour[2] = source.Emissive[2];
    material->Lit = false;
    material->CastShadows = false;
  }
  // Alpha is a coverage and not a colour, so it skips the conversion.
  material->SetColor(Color(ToScreen(colour[0]), ToScreen(colour[1]), ToScreen(colour[2]), colour[3]));
  if (source.HasTwoSided) material->DoubleSided = source.TwoSided != 0;
  if (source.Blend) material->Transparent = true;
  if (source.HasPicture) {
    // A picture that cannot be read costs an error line only; the material goes on without a
    // texture and the model still loads.
    if (auto texture = ReadTexture(folder / source.Picture)) {
      texture->Mipmapped = true;
      material->SetTexture(std::move(texture));
    } else {
      Log::Error("Model material \"{}\": picture \"{}\" could not be read", source.Name, source.Picture);
    }
  }
  return material;
}

std::shared_ptr<Model> MakeModel(const ModelCache& source, const std::string& file) {
  auto model = std::make_shared<Model>();
  model->Name = fs::path(file).stem().string();
  const fs::path folder = fs::path(file).parent_path();
  // Built in full before the nodes, one entry per source entry, so that parts can look them up by
  // index. Nodes that draw the same mesh share one Mesh object.
  std::vector<std::shared_ptr<Material>> materials(source.Materials.size());
  for (size_t i = 0; i < source.Materials.size(); ++i) materials[i] = MakeMaterial(source.Materials[i], folder);
  std::vector<std::shared_ptr<Mesh>> meshes(source.Meshes.size());
  for (size_t i = 0; i < source.Meshes.size(); ++i) meshes[i] = MakeMesh(source.Meshes[i], model->Name);
  model->Nodes.resize(source.Nodes.size());
  for (size_t i = 0; i < source.Nodes.size(); ++i) {
    const ModelCache::NodeData& from = source.Nodes[i];
    Model::Node& node = model->Nodes[i];
    node.Name = from.Name;
    node.Position = from.Position;
    node.Rotation = from.Rotation;
    node.Scale = from.Scale;
    // The indices are used without a test here: Import makes them in range, and ModelCache::Read
    // refuses a file where they are not.
    for (const ModelCache::PartData& part : from.Parts)
      node.Parts.push_back({meshes[static_cast<size_t>(part.Mesh)],
                            part.Material >= 0 ? materials[static_cast<size_t>(part.Material)] : Material::Default()});
    node.Children = from.Children;
  }
  return model;
}

// Held inside a function so that it is set up on first use, whatever order other static objects
// are made in.
bool& WriteCaches() {
  static bool write = false;
  return write;
}

} // namespace

void Model::SetCacheWriting(bool write) { WriteCaches() = write; }

std::shared_ptr<Model> Model::FromFile(const std::string& file, std::string& error) {
  // Taken before the import and stored with its result. Should a source change in between, the
  // next load finds another hash and imports again.
  const uint64_t hash = ModelCache::SourceHash(file);
  const std::string cachePath = ModelCache::PathFor(file);
  ModelCache cache;
  // While caches are being written none is read, so each model is imported afresh. A hash of 0
  // means the glTF could not be read; the importer is then left to give the reason.
  if (!WriteCaches() && hash != 0) {
    switch (cache.Read(cachePath, hash)) {
    case ModelCache::Status::Loaded:
      return MakeModel(cache, file);
    // No warning here: a model that was not baked simply has no cache.
    case ModelCache::Status::Missing:
      break;
    case ModelCache::Status::Stale:
      Log::Warning("Model cache \"{}\" is stale (its glTF changed since the build); importing the glTF", cachePath);
      break;
    case ModelCache::Status::Unreadable:
      Log::Warning("Model cache \"{}\" is unreadable; importing the glTF", cachePath);
      break;
    }
  }
  Assimp::Importer importer;
  // SortByPType splits a mesh that mixes points, lines and triangles into one mesh for each kind,
  // so Import can leave out a whole part by its primitive type.
  const aiScene* scene = importer.ReadFile(file, aiProcess_Triangulate | aiProcess_JoinIdenticalVertices |
                                                     aiProcess_ValidateDataStructure | aiProcess_SortByPType);
  if (!scene || (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE) || !scene->mRootNode) {
    error = importer.GetErrorString();
    if (error.empty()) error = "no scene in the file";
    return nullptr;
  }
  // Import appends its nodes, so the list must start empty for the root to land at 0.
  cache = ModelCache{};
  // The scene belongs to the importer and goes with it; Import copies what is needed into the
  // cache.
  Import(*scene, cache);
  // A failed write has logged its own error, and the model just imported is returned all the same.
  if (WriteCaches() && hash != 0) cache.Write(cachePath, hash);
  return MakeModel(cache, file);
}

} // namespace Engine
