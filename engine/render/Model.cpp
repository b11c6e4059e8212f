#include "engine/render/Model.h"
#include "engine/render/ModelFiles.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

namespace Engine {

// A picture named by the file: through the asset cache when it lies under an asset root.
std::shared_ptr<Texture> ModelFiles::ReadTexture(const std::filesystem::path& file) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // Both paths are made canonical so that the comparison below is not misled by links or "..".
  const fs::path full = fs::weakly_canonical(file, ec);
  for (const std::string& root : Resources::Roots()) {
    const fs::path base = fs::weakly_canonical(root, ec);
    fs::path relative = full.lexically_relative(base);
    // A relative path that starts with ".." lies outside this root. For a root /game/assets, the
    // file /game/assets/Textures/Wood.png is asked for as "Textures/Wood".
    if (!relative.empty() && *relative.begin() != "..")
      if (auto texture = Resources::Load<Texture>(relative.replace_extension().generic_string(), false))
        return texture;
  }
  // Reached when no root holds the file or the cached load gave nothing; this reads the file
  // directly, past the cache.
  return ResourceLoader<Texture>::Load(full.string());
}

// Gamma 2.2 encoding: 0.5 becomes about 0.73. The clamp also keeps negative input from turning
// into NaN in pow.
float ModelFiles::ToScreen(float linear) { return std::pow(std::clamp(linear, 0.0f, 1.0f), 1.0f / 2.2f); }

int Model::MeshCount() const {
  int count = 0;
  for (const Node& n : Nodes) count += static_cast<int>(n.Parts.size());
  return count;
}

// The first part goes on the holder itself. A node "Arm" with three parts adds "Arm.1" and "Arm.2"
// and returns 2.
int Model::AttachParts(const Node& node, GameObject& holder) const {
  int made = 0;
  for (size_t p = 0; p < node.Parts.size(); ++p) {
    // A second mesh on one node (a part with two materials) rides on a child of its own.
    GameObject* target = &holder;
    if (p > 0) {
      target = GameObject::Create(node.Name + "." + std::to_string(p), holder.GetScene());
      target->Layer = holder.Layer;
      target->GetTransform()->SetParent(holder.GetTransform(), false);
      ++made;
    }
    target->AddComponent<MeshFilter>()->SetMesh(node.Parts[p].Geometry);
    target->AddComponent<MeshRenderer>()->SetSharedMaterial(node.Parts[p].Surface);
  }
  return made;
}

// Creates the nodes below `index`, but not that node itself, whose parts are left to the caller.
// Child indices must be valid and free of cycles, or the recursion would not end.
int Model::BuildChildren(int index, GameObject& owner) const {
  int made = 0;
  for (int child : Nodes[index].Children) {
    const Node& node = Nodes[child];
    GameObject* go = GameObject::Create(node.Name, owner.GetScene());
    go->Layer = owner.Layer;
    Transform* t = go->GetTransform();
    t->SetParent(owner.GetTransform(), false);
    t->SetLocalPosition(node.Position);
    t->SetLocalRotation(node.Rotation);
    t->SetLocalScale(node.Scale);
    // One for this object, plus its extra part objects, plus everything below it.
    made += 1 + AttachParts(node, *go) + BuildChildren(child, *go);
  }
  return made;
}

// The parent takes the place of node 0. A root with one mesh and two plain children gives 3
// objects: the two children and one holder for the root's mesh.
int Model::Build(GameObject& parent) const {
  if (Nodes.empty()) return 0;
  int made = BuildChildren(0, parent);
  // A file whose root itself carries meshes keeps them on a child named after the model.
  if (!Nodes[0].Parts.empty()) {
    GameObject* go = GameObject::Create(Name, parent.GetScene());
    go->Layer = parent.Layer;
    go->GetTransform()->SetParent(parent.GetTransform(), false);
    made += 1 + AttachParts(Nodes[0], *go);
  }
  return made;
}

// With duplicate names the first in node order wins.
int Model::FindNode(const std::string& name) const {
  for (size_t i = 0; i < Nodes.size(); ++i)
    if (Nodes[i].Name == name) return static_cast<int>(i);
  return -1;
}

int Model::BuildPart(GameObject& target, const std::string& nodeName) const {
  const int index = FindNode(nodeName);
  // -1 means an unknown name, whereas 0 is a success that needed no new objects, such as a
  // childless node with one mesh.
  if (index < 0) return -1;
  return AttachParts(Nodes[index], target) + BuildChildren(index, target);
}

// Made on first use and shared by all placeholders, so editing it changes every one. Being unlit,
// its magenta shows without any light.
std::shared_ptr<Material> Model::PlaceholderMaterial() {
  static const std::shared_ptr<Material> material = [] {
    auto m = std::make_shared<Material>();
    m->Name = "MissingModel";
    m->Lit = false;
    m->SetColor(Color(1.0f, 0.0f, 1.0f, 1.0f));
    return m;
  }();
  return material;
}

GameObject* Model::BuildPlaceholder(GameObject& parent) {
  GameObject* go = GameObject::Create("Missing Model", parent.GetScene());
  go->Layer = parent.Layer;
  go->GetTransform()->SetParent(parent.GetTransform(), false);
  // Raised by half the cube's 1 m height.
  go->GetTransform()->SetLocalPosition({0.0f, 0.5f, 0.0f});
  go->AddComponent<MeshFilter>()->SetBuiltinMesh("Cube");
  go->AddComponent<MeshRenderer>()->SetSharedMaterial(PlaceholderMaterial());
  return go;
}

// A failed read is logged here and returned as null, so callers must check the result.
std::shared_ptr<Model> ResourceLoader<Model>::Load(const std::string& file) {
  std::string error;
  auto model = Model::FromFile(file, error);
  if (!model) Log::Error("Model {} could not be read: {}", file, error);
  return model;
}

} // namespace Engine
