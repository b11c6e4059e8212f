#pragma once
// Loads assets by path under the asset roots ("Views/Soldier" -> assets/Views/Soldier.json), with
// the extension of each kind, cached by path. A missing asset gives none and an error line.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace Engine {

class GameObject;

// A text resource (string tables, XML or JSON documents read by the game itself).
struct TextAsset {
  std::string Path;
  std::string Text;
};

// How an asset kind is found and read. The primary template reads a JSON data asset into a
// registered record type; other kinds (sounds, pictures, materials) specialise it.
template <class T>
struct ResourceLoader {
  static std::vector<std::string> Extensions() { return {".json"}; }
  static std::shared_ptr<T> Load(const std::string& file);
};

template <>
struct ResourceLoader<TextAsset> {
  static std::vector<std::string> Extensions() { return {".json", ".txt", ".xml", ".bytes", ""}; }
  static std::shared_ptr<TextAsset> Load(const std::string& file);
};

class Resources {
public:
  static void SetRoots(std::vector<std::string> roots);
  static void AddRoot(const std::string& root); // searched first
  static const std::vector<std::string>& Roots();

  // The file under the first root that has it; empty when none does.
  static std::string FindFile(const std::string& relativePath);
  static std::string FindAsset(const std::string& path, const std::vector<std::string>& extensions);
  // Asset paths (without extension) of the files directly inside a folder, sorted.
  static std::vector<std::string> ListFolder(const std::string& folder, const std::string& extension);
  static bool ReadFile(const std::string& file, std::string& out);

  template <class T>
  static std::shared_ptr<T> Load(const std::string& path, bool logMissing = true) {
    if (auto cached = Cached(typeid(T), path)) return std::static_pointer_cast<T>(cached);
    std::string file = FindAsset(path, ResourceLoader<T>::Extensions());
    if (file.empty()) {
      if (logMissing) ReportMissing(path);
      return nullptr;
    }
    std::shared_ptr<T> asset = ResourceLoader<T>::Load(file);
    if (asset) Store(typeid(T), path, asset);
    return asset;
  }

  // Every asset of a kind in a folder, in path order.
  template <class T>
  static std::vector<std::shared_ptr<T>> LoadAll(const std::string& folder) {
    std::vector<std::shared_ptr<T>> out;
    for (const std::string& ext : ResourceLoader<T>::Extensions()) {
      if (ext.empty()) continue;
      for (const std::string& path : ListFolder(folder, ext))
        if (auto asset = Load<T>(path)) out.push_back(asset);
    }
    return out;
  }

  // A template (an object tree kept outside every scene, for Instantiate); none when absent.
  static GameObject* LoadTemplate(const std::string& path, bool logMissing = true);

  static void ClearCache();

private:
  static std::shared_ptr<void> Cached(std::type_index type, const std::string& path);
  static void Store(std::type_index type, const std::string& path, std::shared_ptr<void> asset);
  static void ReportMissing(const std::string& path);
};

} // namespace Engine

#include "engine/assets/DataAsset.h"
