/*
 * Builds object trees out of parsed scene and template JSON. BuildScene and BuildTemplate each set
 * up a ReadContext and hand every object description to BuildObject, which clones a template or
 * creates an empty object, applies the header keys, adds components and then recurses into the
 * children. Ids are registered along the way, and references are resolved once the whole tree
 * stands. Faults are reported to the shared context and reading goes on, so a file with errors
 * still yields the objects that could be built.
 */
#include "engine/assets/SceneReader.h"

#include "engine/assets/DataAsset.h"
#include "engine/assets/JsonRead.h"
#include "engine/assets/ReadContext.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

#include <nlohmann/json.hpp>

namespace Engine {

namespace {
// Holds the keys that ReadObjectHeader and BuildObject look up. A new key has to be added here
// too, or every object using it is reported as having an unknown key.
const char* const kObjectKeys[] = {"id", "name", "tag", "layer", "active", "position", "rotation",
                                   "scale", "components", "children", "template"};

bool IsObjectKey(const std::string& key) {
  for (const char* k : kObjectKeys)
    if (key == k) return true;
  return false;
}

// A string member of an object; the fallback when it is absent or not a string (json::value
// would throw for the latter).
std::string StringMember(const nlohmann::json& desc, const char* key, const char* fallback) {
  // A component entry may be a bare number or a list. It gets the fallback here, so ReadComponents
  // reports it as having no type and never searches it for fields.
  if (!desc.is_object()) return fallback;
  auto it = desc.find(key);
  return it != desc.end() && it->is_string() ? it->get<std::string>() : std::string(fallback);
}
} // namespace

std::shared_ptr<nlohmann::json> SceneReader::ParseFile(const std::string& file, std::string& error) {
  if (file.empty()) {
    error = "Scene file not found";
    return nullptr;
  }
  return ParseJsonFile(file, error);
}

// False means that at least one error was reported, not that the scene is empty: whatever was
// built before or after the fault stays in it.
bool SceneReader::BuildScene(const nlohmann::json& doc, const std::string& file, Scene& scene) {
  ReadContext ctx(file);
  ctx.AllowReferences = true;
  ctx.CountErrors = true;
  if (!doc.is_object()) {
    ctx.Error("a scene file holds an object with \"objects\"");
    return false;
  }
  if (auto settings = doc.find("settings"); settings != doc.end()) scene.SetSettings(*settings);
  auto objects = doc.find("objects");
  if (objects != doc.end() && objects->is_array()) {
    for (const auto& desc : *objects) BuildObject(desc, ctx, scene, nullptr);
  } else if (objects != doc.end()) {
    ctx.Error("\"objects\" must be a list");
  }
  // Has to follow the loop, since ids are registered while objects are built and a reference may
  // point at a later object.
  ctx.ResolveReferences();
  return ctx.Errors == 0;
}

// CountErrors stays off here, so faults in a template are logged without adding to the run's
// counter. The result is none only when the description is not an object.
GameObject* SceneReader::BuildTemplate(const nlohmann::json& doc, const std::string& file, Scene& store) {
  ReadContext ctx(file);
  ctx.AllowReferences = true;
  // The const operator[] of the JSON library must not be given a missing key, so contains is asked
  // first.
  const nlohmann::json& desc = doc.is_object() && doc.contains("object") ? doc["object"] : doc;
  GameObject* root = BuildObject(desc, ctx, store, nullptr);
  ctx.ResolveReferences();
  return root;
}

// Touches only what the description mentions. An object cloned from a template therefore keeps the
// template's name, layer, pose and so on for every key left out.
void SceneReader::ReadObjectHeader(const nlohmann::json& desc, ReadContext& ctx, GameObject& go) {
  if (auto it = desc.find("name"); it != desc.end()) JsonRead(go.Name, *it, ctx);
  // Replaces the provisional name set by BuildObject, which for a template copy without a "name"
  // key was just "GameObject". BuildObject's ScopedName undoes this on return.
  ctx.ObjectName = go.Name;
  if (auto it = desc.find("tag"); it != desc.end()) {
    ScopedName field(ctx.FieldName, "tag");
    JsonRead(go.Tag, *it, ctx);
    if (!Tags::Exists(go.Tag)) ctx.Error("unknown tag \"" + go.Tag + "\"");
  }
  if (auto it = desc.find("layer"); it != desc.end()) {
    ScopedName field(ctx.FieldName, "layer");
    if (it->is_string()) {
      int layer = Layers::NameToLayer(it->get<std::string>());
      // NameToLayer signals an unknown name with a negative number; the object then keeps the
      // layer it had.
      if (layer < 0) ctx.Error("unknown layer \"" + it->get<std::string>() + "\"");
      else go.Layer = layer;
    } else {
      JsonRead(go.Layer, *it, ctx);
    }
  }
  if (auto it = desc.find("active"); it != desc.end()) {
    ScopedName field(ctx.FieldName, "active");
    bool active = go.ActiveSelf();
    JsonRead(active, *it, ctx);
    // The flag is written directly, so the activity derived from it for the hierarchy must be
    // refreshed right after.
    go._activeSelf = active;
    go.RefreshHierarchyActivity();
  }
  Transform* t = go.GetTransform();
  if (auto it = desc.find("position"); it != desc.end()) {
    ScopedName field(ctx.FieldName, "position");
    // Starts from the present value, so the transform is given back its own position if JsonRead
    // leaves p alone. Rotation and scale work the same way.
    Vector3 p = t->LocalPosition();
    JsonRead(p, *it, ctx);
    t->SetLocalPosition(p);
  }
  if (auto it = desc.find("rotation"); it != desc.end()) {
    ScopedName field(ctx.FieldName, "rotation");
    Quaternion q = t->LocalRotation();
    JsonRead(q, *it, ctx);
    t->SetLocalRotation(q);
  }
  if (auto it = desc.find("scale"); it != desc.end()) {
    ScopedName field(ctx.FieldName, "scale");
    Vector3 s = t->LocalScale();
    JsonRead(s, *it, ctx);
    t->SetLocalScale(s);
  }
  for (auto it = desc.begin(); it != desc.end(); ++it)
    if (!IsObjectKey(it.key())) ctx.Error("unknown object key \"" + it.key() + "\"");
}

// Adds one new component per entry. A bad entry is reported and skipped, and the ones after it are
// still read.
void SceneReader::ReadComponents(const nlohmann::json& list, ReadContext& ctx, GameObject& go) {
  if (!list.is_array()) {
    ScopedName field(ctx.FieldName, "components");
    ctx.Error("\"components\" must be a list");
    return;
  }
  for (const auto& desc : list) {
    std::string typeName = StringMember(desc, "type", "");
    if (typeName.empty()) {
      ctx.Error("a component needs a \"type\"");
      continue;
    }
    std::unique_ptr<Component> component = TypeRegistry::Create<Component>(typeName);
    if (!component) {
      ctx.Error("unknown component type \"" + typeName + "\"");
      continue;
    }
    // Cannot be none, because Create has just found the same name.
    const TypeInfo* info = TypeRegistry::Find(typeName);
    Component* c = go.AddComponent(std::move(component));
    if (!c) {
      ctx.Error("component \"" + typeName + "\" cannot be added");
      continue;
    }
    // Hands out the id before the fields are read, so it is known even if some of them are faulty.
    if (auto id = desc.find("id"); id != desc.end() && id->is_string()) ctx.RegisterId(*id, c);
    // The JSON library keeps members sorted by key, so fields are read in alphabetical order and
    // not in the order of the file.
    for (auto it = desc.begin(); it != desc.end(); ++it) {
      if (it.key() == "type" || it.key() == "id") continue;
      ScopedName field(ctx.FieldName, it.key());
      const FieldInfo* f = info->FindField(it.key());
      if (!f) ctx.Error("unknown field of " + typeName);
      else f->Read(c, it.value(), ctx);
    }
  }
}

// The order matters: the template copy comes first so that the header can override it, and the
// object exists before its children, which need its transform as their parent.
GameObject* SceneReader::BuildObject(const nlohmann::json& desc, ReadContext& ctx, Scene& scene, Transform* parent) {
  if (!desc.is_object()) {
    ctx.Error("an object must be a JSON object");
    return nullptr;
  }
  ScopedName object(ctx.ObjectName, StringMember(desc, "name", "GameObject"));
  GameObject* go = nullptr;
  if (auto tpl = desc.find("template"); tpl != desc.end()) {
    // Asks LoadTemplate not to log a missing file, because the error below also names the object
    // and the field.
    GameObject* source = tpl->is_string() ? Resources::LoadTemplate(tpl->get<std::string>(), false) : nullptr;
    if (!source) {
      ScopedName field(ctx.FieldName, "template");
      ctx.Error("missing template \"" + (tpl->is_string() ? tpl->get<std::string>() : JsonKindName(*tpl)) + "\"");
    } else {
      bool active = true;
      // The active state is settled before the header is read, so an "active" key in the
      // description has the last word.
      go = Cloner::CloneTree(source, scene, parent, active);
      go->_activeSelf = active;
      go->RefreshHierarchyActivity();
    }
  }
  // Also reached when the template is missing: a plain object takes its place, so the components
  // and children listed are still read.
  if (!go) {
    go = GameObject::Create("GameObject", &scene);
    if (parent) go->GetTransform()->SetParent(parent, false);
  }
  ReadObjectHeader(desc, ctx, *go);
  if (auto id = desc.find("id"); id != desc.end() && id->is_string()) ctx.RegisterId(*id, go);
  // Entries here always ask for new components; they do not set fields on those a template copy
  // brought along.
  if (auto list = desc.find("components"); list != desc.end()) ReadComponents(*list, ctx, *go);
  if (auto children = desc.find("children"); children != desc.end()) {
    if (!children->is_array()) ctx.Error("\"children\" must be a list");
    else
      for (const auto& child : *children) BuildObject(child, ctx, scene, go->GetTransform());
  }
  return go;
}

} // namespace Engine
