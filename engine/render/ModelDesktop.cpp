// The desktop reads glTF models through assimp.
#include "engine/render/Model.h"
#include "engine/render/ModelFiles.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"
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
Quaternion Mirror(const aiQuaternion& q) { return Quaternion(q.w, -q.x, -q.y, q.z); }

using ModelFiles::ReadTexture;
using ModelFiles::ToScreen;

std::shared_ptr<Mesh> ReadMesh(const aiMesh& source, const std::string& modelName) {
  auto mesh = std::make_shared<Mesh>();
  mesh->Name = modelName + "/" + source.mName.C_Str();
  std::vector<Vector3> positions(source.mNumVertices), normals;
  std::vector<Vector2> uvs;
  for (unsigned i = 0; i < source.mNumVertices; ++i) positions[i] = Mirror(source.mVertices[i]);
  if (source.HasNormals()) {
    normals.resize(source.mNumVertices);
    for (unsigned i = 0; i < source.mNumVertices; ++i) normals[i] = Mirror(source.mNormals[i]);
  }
  if (source.HasTextureCoords(0)) {
    uvs.resize(source.mNumVertices);
    for (unsigned i = 0; i < source.mNumVertices; ++i)
      uvs[i] = {source.mTextureCoords[0][i].x, source.mTextureCoords[0][i].y};
  }
  std::vector<uint32_t> triangles;
  triangles.reserve(static_cast<size_t>(source.mNumFaces) * 3);
  for (unsigned f = 0; f < source.mNumFaces; ++f) {
    const aiFace& face = source.mFaces[f];
    if (face.mNumIndices != 3) continue; // points and lines are not drawn
    // The mirror turns the winding inside out; swapping two corners turns it back.
    triangles.insert(triangles.end(), {face.mIndices[0], face.mIndices[2], face.mIndices[1]});
  }
  mesh->SetPositions(std::move(positions));
  mesh->SetUvs(std::move(uvs));
  mesh->SetTriangles(std::move(triangles));
  if (normals.empty())
    mesh->RecalculateNormals();
  else
    mesh->SetNormals(std::move(normals));
  return mesh;
}

std::shared_ptr<Material> ReadMaterial(const aiMaterial& source, const fs::path& folder) {
  const std::string name = source.GetName().C_Str();
  if (!name.empty())
    if (auto shared = Resources::Load<Material>("Materials/" + name, false)) return shared;
  auto material = std::make_shared<Material>();
  material->Name = name;
  aiColor4D colour(1, 1, 1, 1);
  if (source.Get(AI_MATKEY_BASE_COLOR, colour) != aiReturn_SUCCESS)
    source.Get(AI_MATKEY_COLOR_DIFFUSE, colour);
  aiColor3D emissive(0, 0, 0);
  source.Get(AI_MATKEY_COLOR_EMISSIVE, emissive);
  // A strongly glowing surface (a fire arrow's tip, a flame) shows its glow unlit.
  if (std::max({emissive.r, emissive.g, emissive.b}) > 0.5f) {
    colour = aiColor4D(emissive.r, emissive.g, emissive.b, colour.a);
    material->Lit = false;
    material->CastShadows = false;
  }
  material->SetColor(Color(ToScreen(colour.r), ToScreen(colour.g), ToScreen(colour.b), colour.a));
  int twoSided = 0;
  if (source.Get(AI_MATKEY_TWOSIDED, twoSided) == aiReturn_SUCCESS) material->DoubleSided = twoSided != 0;
  aiString alphaMode;
  if (source.Get("$mat.gltf.alphaMode", 0, 0, alphaMode) == aiReturn_SUCCESS &&
      std::string(alphaMode.C_Str()) == "BLEND")
    material->Transparent = true;
  aiString picture;
  if (source.GetTexture(aiTextureType_BASE_COLOR, 0, &picture) == aiReturn_SUCCESS ||
      source.GetTexture(aiTextureType_DIFFUSE, 0, &picture) == aiReturn_SUCCESS) {
    if (auto texture = ReadTexture(folder / picture.C_Str())) {
      texture->Mipmapped = true;
      material->SetTexture(std::move(texture));
    } else {
      Log::Error("Model material \"{}\": picture \"{}\" could not be read", name, picture.C_Str());
    }
  }
  return material;
}
} // namespace

std::shared_ptr<Model> Model::FromFile(const std::string& file, std::string& error) {
  Assimp::Importer importer;
  const aiScene* scene = importer.ReadFile(file, aiProcess_Triangulate | aiProcess_JoinIdenticalVertices |
                                                     aiProcess_ValidateDataStructure | aiProcess_SortByPType);
  if (!scene || (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE) || !scene->mRootNode) {
    error = importer.GetErrorString();
    if (error.empty()) error = "no scene in the file";
    return nullptr;
  }
  auto model = std::make_shared<Model>();
  model->Name = fs::path(file).stem().string();
  const fs::path folder = fs::path(file).parent_path();
  std::vector<std::shared_ptr<Material>> materials(scene->mNumMaterials);
  for (unsigned i = 0; i < scene->mNumMaterials; ++i)
    materials[i] = ReadMaterial(*scene->mMaterials[i], folder);
  std::vector<std::shared_ptr<Mesh>> meshes(scene->mNumMeshes);
  for (unsigned i = 0; i < scene->mNumMeshes; ++i) meshes[i] = ReadMesh(*scene->mMeshes[i], model->Name);

  std::function<int(const aiNode&)> add = [&](const aiNode& source) {
    const int index = static_cast<int>(model->Nodes.size());
    model->Nodes.emplace_back();
    aiVector3D scaling, position;
    aiQuaternion rotation;
    source.mTransformation.Decompose(scaling, rotation, position);
    Node& node = model->Nodes.back();
    node.Name = source.mName.C_Str();
    node.Position = Mirror(position);
    node.Rotation = Mirror(rotation);
    node.Scale = {scaling.x, scaling.y, scaling.z};
    for (unsigned m = 0; m < source.mNumMeshes; ++m) {
      const aiMesh& mesh = *scene->mMeshes[source.mMeshes[m]];
      if (!(mesh.mPrimitiveTypes & aiPrimitiveType_TRIANGLE)) continue;
      const std::shared_ptr<Material>& surface =
          mesh.mMaterialIndex < materials.size() ? materials[mesh.mMaterialIndex] : Material::Default();
      model->Nodes[index].Parts.push_back({meshes[source.mMeshes[m]], surface});
    }
    for (unsigned c = 0; c < source.mNumChildren; ++c) {
      const int child = add(*source.mChildren[c]);
      model->Nodes[index].Children.push_back(child);
    }
    return index;
  };
  add(*scene->mRootNode);
  return model;
}

} // namespace Engine
