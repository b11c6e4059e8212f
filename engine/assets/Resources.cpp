/*
 * Finds files under an ordered list of asset roots, reads them, and keeps loaded assets and
 * templates for reuse. FindAsset tries extensions through FindFile, which takes the first root
 * that has the file; the loaders then read it whole through ReadFile. Roots, assets and templates
 * share one cache object, created on first use. Assets are stored by Resources::Load in the
 * header, templates by LoadTemplate here.
 */
#include "engine/assets/Resources.h"

#include "engine/assets/JsonText.h"
#include "engine/assets/SceneReader.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/SceneManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace Engine {

namespace fs = std::filesystem;

namespace {
struct Cache {
  std::vector<std::string> Roots;
  // The type is part of the key, so one path can be loaded as two kinds. shared_ptr<void> still
  // destroys the asset as its real type.
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> Assets;
  std::map<std::string, Ref<GameObject>> Templates;

  Cache() : Roots(Paths::AssetRoots()) {}
};
// A local static is built on the first call, so static initialisers elsewhere can use it whatever
// their order.
Cache& C() {
  static Cache cache;
  return cache;
}

const bool s_resetHook = [] {
  Application::RegisterResetHook([] { Resources::ClearCache(); });
  return true;
}();
} // namespace

// Returns null and fills `error` without logging, which leaves the report to the caller.
std::shared_ptr<nlohmann::json> ParseJsonFile(const std::string& file, std::string& error) {
  std::string text;
  if (!Resources::ReadFile(file, text)) {
    error = file + ": the file cannot be read";
    return nullptr;
  }
  auto doc = std::make_shared<nlohmann::json>();
  std::string why;
  if (!ParseJsonText(text, *doc, why)) {
    error = file + ": not valid JSON (" + why + ")";
    return nullptr;
  }
  return doc;
}

std::shared_ptr<TextAsset> ResourceLoader<TextAsset>::Load(const std::string& file) {
  auto asset = std::make_shared<TextAsset>();
  asset->Path = file;
  if (!Resources::ReadFile(file, asset->Text)) {
    Log::Error("{}: the file cannot be read", file);
    return nullptr;
  }
  return asset;
}

void Resources::SetRoots(std::vector<std::string> roots) {
  C().Roots = std::move(roots);
  // The same path may lead to another file under the new roots, so earlier results are dropped.
  ClearCache();
}

void Resources::AddRoot(const std::string& root) {
  auto& roots = C().Roots;
  // A root already in the list keeps its place.
  if (std::find(roots.begin(), roots.end(), root) == roots.end()) roots.insert(roots.begin(), root);
}

const std::vector<std::string>& Resources::Roots() { return C().Roots; }

// The test looks at the text alone, so a name such as "a..b" is refused as well.
std::string Resources::FindFile(const std::string& relativePath) {
  // Paths never climb out of the asset roots.
  if (relativePath.empty() || relativePath.find("..") != std::string::npos || relativePath[0] == '/')
    return {};
  std::error_code ec;
  for (const std::string& root : C().Roots) {
    fs::path candidate = fs::path(root) / relativePath;
    // With an error code a missing or unreadable candidate does not throw, and the search goes on
    // to the next root.
    if (fs::is_regular_file(candidate, ec)) return candidate.string();
  }
  return {};
}

std::string Resources::FindAsset(const std::string& path, const std::vector<std::string>& extensions) {
  // Extensions are the outer loop, so they outrank roots: with ".json" before ".txt", a .json in
  // the last root wins over a .txt in the first.
  for (const std::string& ext : extensions) {
    std::string file = FindFile(path + ext);
    if (!file.empty()) return file;
  }
  return {};
}

std::vector<std::string> Resources::ListFolder(const std::string& folder, const std::string& extension) {
  std::vector<std::string> out;
  if (folder.find("..") != std::string::npos) return out;
  std::error_code ec;
  for (const std::string& root : C().Roots) {
    fs::path dir = fs::path(root) / folder;
    if (!fs::is_directory(dir, ec)) continue;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
      if (!entry.is_regular_file() || entry.path().extension() != extension) continue;
      // Only the last extension is removed: "Door.v2.json" is listed as "Door.v2".
      std::string path = (fs::path(folder) / entry.path().stem()).generic_string();
      // A file present in several roots is listed once; FindFile later decides which root supplies
      // it.
      if (std::find(out.begin(), out.end(), path) == out.end()) out.push_back(path);
    }
  }
  // Directory iteration has no fixed order, so sorting keeps the result the same between runs.
  std::sort(out.begin(), out.end());
  return out;
}

bool Resources::ReadFile(const std::string& file, std::string& out) {
  // Binary mode keeps the bytes as they are, without line-ending conversion.
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  out = buffer.str();
  return true;
}

GameObject* Resources::LoadTemplate(const std::string& path, bool logMissing) {
  auto& templates = C().Templates;
  // The stored reference is tested as well as the entry; when it is empty the template is built
  // again.
  if (auto it = templates.find(path); it != templates.end() && it->second) return it->second.Get();
  std::string file = FindAsset(path, {".json"});
  if (file.empty()) {
    if (logMissing) ReportMissing(path);
    return nullptr;
  }
  std::string error;
  auto doc = ParseJsonFile(file, error);
  if (!doc) {
    Log::Error("{}", error);
    return nullptr;
  }
  GameObject* root = SceneReader::BuildTemplate(*doc, file, *SceneManager::TemplateStore());
  // Only a successful build is stored, so a failed path is tried again on the next call.
  if (root) templates[path] = Ref<GameObject>(root);
  return root;
}

void Resources::ClearCache() {
  C().Assets.clear();
  C().Templates.clear();
}

// Load casts the result back to T, which is valid because the key contains the typeid the asset
// was stored under.
std::shared_ptr<void> Resources::Cached(std::type_index type, const std::string& path) {
  auto it = C().Assets.find({type, path});
  return it == C().Assets.end() ? nullptr : it->second;
}

void Resources::Store(std::type_index type, const std::string& path, std::shared_ptr<void> asset) {
  C().Assets[{type, path}] = std::move(asset);
}

void Resources::ReportMissing(const std::string& path) {
  Log::Error("Resources: no asset at \"{}\"", path);
}

} // namespace Engine
