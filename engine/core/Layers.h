#pragma once
// Named tags and layers from the project settings asset ("ProjectSettings": "tags" and "layers").
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace Engine {

class Layers {
public:
  static constexpr int Count = 32;
  // -1 for a name that no layer has.
  static int NameToLayer(const std::string& name);
  static std::string LayerToName(int layer);
  // A mask of the named layers; unknown names are skipped.
  static uint32_t GetMask(std::initializer_list<const char*> names);
  static void SetLayerName(int layer, const std::string& name);
  static void Reload();
};

class Tags {
public:
  static bool Exists(const std::string& tag);
  static void Add(const std::string& tag);
  static const std::vector<std::string>& All();
};

} // namespace Engine
