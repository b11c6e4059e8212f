/*
 * Keeps one table of 32 layer names and a list of tags, filled on first use with built-in names
 * and then with those of the settings asset. Every lookup and change goes through T(), which
 * rebuilds the table after Reload has marked it stale.
 */
#include "engine/core/Layers.h"

#include "engine/assets/JsonText.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>

namespace Engine {

namespace {
struct Table {
  std::array<std::string, Layers::Count> LayerNames;
  std::vector<std::string> TagNames;
  bool Loaded = false;
};

Table& T() {
  static Table table;
  if (!table.Loaded) {
    // Set before loading because Tags::Exists below calls T() again; with the flag still false
    // that call would recurse without end.
    table.Loaded = true;
    // A rebuild starts from the defaults, so names set by SetLayerName or Tags::Add are lost after
    // a Reload.
    table.LayerNames = {};
    table.LayerNames[0] = "Default";
    table.LayerNames[1] = "TransparentFX";
    table.LayerNames[2] = "Ignore Raycast";
    table.LayerNames[4] = "Water";
    table.LayerNames[5] = "UI";
    table.TagNames = {"Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player", "GameController"};
    auto text = Resources::Load<TextAsset>("ProjectSettings", false);
    if (!text) return table;
    nlohmann::json doc;
    std::string error;
    if (!ParseJsonText(text->Text, doc, error) || !doc.is_object()) {
      Log::Error("{}: not a valid settings object{}", text->Path, error.empty() ? "" : " (" + error + ")");
      return table;
    }
    if (auto layers = doc.find("layers"); layers != doc.end() && layers->is_object()) {
      for (auto it = layers->begin(); it != layers->end(); ++it) {
        // JSON keys are text: "8" with a string value names layer 8, while "32" is logged and
        // skipped.
        int index = std::atoi(it.key().c_str());
        if (index < 0 || index >= Layers::Count || !it->is_string())
          Log::Error("{}: layer \"{}\" is not a number from 0 to 31 with a name", text->Path, it.key());
        else table.LayerNames[index] = it->get<std::string>();
      }
    }
    if (auto tags = doc.find("tags"); tags != doc.end() && tags->is_array())
      for (const auto& tag : *tags)
        if (tag.is_string() && !Tags::Exists(tag.get<std::string>())) table.TagNames.push_back(tag);
  }
  return table;
}
} // namespace

// Unnamed layers hold empty strings, so an empty name is refused rather than matched to the first
// of them.
int Layers::NameToLayer(const std::string& name) {
  const auto& names = T().LayerNames;
  for (int i = 0; i < Count; ++i)
    if (!name.empty() && names[i] == name) return i;
  return -1;
}

std::string Layers::LayerToName(int layer) {
  return layer >= 0 && layer < Count ? T().LayerNames[layer] : std::string();
}

uint32_t Layers::GetMask(std::initializer_list<const char*> names) {
  // With the built-in names, {"Default", "UI"} sets bits 0 and 5, giving 1 + 32 = 33.
  uint32_t mask = 0;
  for (const char* name : names)
    if (int layer = NameToLayer(name); layer >= 0) mask |= 1u << layer;
  return mask;
}

void Layers::SetLayerName(int layer, const std::string& name) {
  if (layer >= 0 && layer < Count) T().LayerNames[layer] = name;
}

void Layers::Reload() { T().Loaded = false; }

bool Tags::Exists(const std::string& tag) {
  const auto& tags = T().TagNames;
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

void Tags::Add(const std::string& tag) {
  if (!Exists(tag)) T().TagNames.push_back(tag);
}

// Refers to the live list: an Add may reallocate it, so iterators must not be held across one.
const std::vector<std::string>& Tags::All() { return T().TagNames; }

} // namespace Engine
