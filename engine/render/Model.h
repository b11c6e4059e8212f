#pragma once
// A model read from a glTF 2.0 file (through assimp): its node tree with names and local poses,
// and the meshes and materials each node draws. Models are assets by path ("Art/Characters/Archer"
// -> assets/Art/Characters/Archer.gltf), and ModelInstance builds one as child objects so that
// animation clips can move its parts by name. Loading touches no GPU, so headless runs read models
// just the same.
#include "engine/assets/Resources.h"
#include "engine/math/Vector.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class GameObject;
class Material;
class Mesh;

class Model {
public:
  struct Part {
    std::shared_ptr<const Mesh> Geometry;
    std::shared_ptr<Material> Surface;
  };
  struct Node {
    std::string Name;
    Vector3 Position{0.0f};
    Quaternion Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 Scale{1.0f};
    std::vector<Part> Parts;
    std::vector<int> Children;
  };

  std::string Name;
  // Nodes[0] is the file's root; its children become the instance's children.
  std::vector<Node> Nodes;

  // Reads a .gltf/.glb file; none with the reason in `error`. A material whose name is also a
  // material asset ("Materials/<name>") uses that asset, so looks can be shared and swapped.
  static std::shared_ptr<Model> FromFile(const std::string& file, std::string& error);

  // From now on every file read is imported and its cache written beside it (quiver --bake-models,
  // desktop only).
  static void SetCacheWriting(bool write);

  // Creates the root's children (and theirs) under `parent`, each with a mesh filter and renderer
  // per part; returns how many objects were made.
  int Build(GameObject& parent) const;
  // Makes `target` stand for one node: its meshes go on `target` and its children are built
  // under it (the node's own pose is left to `target`). -1 when the model has no such node.
  int BuildPart(GameObject& target, const std::string& nodeName) const;
  // The first node of that name in file order; -1 without one.
  int FindNode(const std::string& name) const;
  // The stand-in for a model that failed to load: a magenta box a metre high, named "Missing Model".
  static GameObject* BuildPlaceholder(GameObject& parent);
  static std::shared_ptr<Material> PlaceholderMaterial();

  int MeshCount() const;

private:
  int AttachParts(const Node& node, GameObject& holder) const;
  int BuildChildren(int index, GameObject& owner) const;
};

template <> struct ResourceLoader<Model> {
  static std::vector<std::string> Extensions() { return {".gltf", ".glb"}; }
  static std::shared_ptr<Model> Load(const std::string& file);
};

} // namespace Engine
