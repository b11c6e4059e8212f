#pragma once
// Builds objects from scene and template files: a tree of objects (id, name, tag, layer, active,
// position, rotation as Euler degrees, scale, components, children), where an object may start
// from a template ("template": "Views/Soldier") and components are given by their registered type
// name with designer fields. Errors are logged with file, object and field; loading goes on.
#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>

namespace Engine {

class GameObject;
class ReadContext;
class Scene;
class Transform;

class SceneReader {
public:
  static std::shared_ptr<nlohmann::json> ParseFile(const std::string& file, std::string& error);
  // {"settings": {...}, "objects": [...]}. Nothing wakes: the scene is not running yet.
  static bool BuildScene(const nlohmann::json& doc, const std::string& file, Scene& scene);
  // One object tree ({"object": {...}} or the object itself), kept inactive-to-the-world in the
  // template store.
  static GameObject* BuildTemplate(const nlohmann::json& doc, const std::string& file, Scene& store);

private:
  static GameObject* BuildObject(const nlohmann::json& desc, ReadContext& ctx, Scene& scene, Transform* parent);
  static void ReadObjectHeader(const nlohmann::json& desc, ReadContext& ctx, GameObject& go);
  static void ReadComponents(const nlohmann::json& list, ReadContext& ctx, GameObject& go);
};

} // namespace Engine
