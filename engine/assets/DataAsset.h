#pragma once
// Reading a JSON data asset into a registered record type.
#include "engine/assets/JsonRead.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"

#include <fstream>
#include <sstream>

namespace Engine {

std::shared_ptr<nlohmann::json> ParseJsonFile(const std::string& file, std::string& error);
std::string JsonKindName(const nlohmann::json& j);

// Reads a JSON file into a new record of a registered type. None, with the reason logged, when the
// type is not registered or the file cannot be read, is not JSON or holds no object; bad fields
// are logged and keep their defaults.
template <class T>
std::shared_ptr<T> ReadDataAsset(const std::string& file) {
  const TypeInfo* info = TypeRegistry::Find(typeid(T));
  if (!info) {
    Log::Error("{}: no data type is registered for this asset", file);
    return nullptr;
  }
  std::string error;
  auto doc = ParseJsonFile(file, error);
  if (!doc) {
    Log::Error("{}", error);
    return nullptr;
  }
  if (!doc->is_object()) {
    Log::Error("{}: expected an object for {}, got {}", file, info->Name, JsonKindName(*doc));
    return nullptr;
  }
  auto record = std::make_shared<T>();
  ReadContext ctx(file);
  ReadRecordFields(*info, record.get(), *doc, ctx);
  return record;
}

template <class T>
std::shared_ptr<T> ResourceLoader<T>::Load(const std::string& file) {
  return ReadDataAsset<T>(file);
}

} // namespace Engine
