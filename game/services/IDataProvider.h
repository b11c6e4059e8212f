#pragma once

// Loads and saves one stored record. Implementations differ in text format (JSON, XML) and in
// where the text lives (a writable file in the persistent data directory or a packed, read-only
// text resource). Load never throws: any failure is logged and gives nothing.

#include "game/services/JsonCodec.h"
#include "game/services/XmlCodec.h"

#include <filesystem>
#include <optional>
#include <string>

namespace Utils::Data {

// What a provider needs to read or write a record without knowing its type.
struct RecordCodec {
  const char* TypeName;
  JsonValue (*WriteJson)(const void* record);
  void (*ReadJson)(const JsonValue& json, void* record);
  void (*WriteXml)(pugi::xml_node node, const void* record);
  void (*ReadXml)(pugi::xml_node node, void* record);

  template <Reflected T> static const RecordCodec& Of() {
    static const RecordCodec codec{
        T::TypeName,
        [](const void* record) { return ToJson(*static_cast<const T*>(record)); },
        [](const JsonValue& json, void* record) { FromJson(json, *static_cast<T*>(record)); },
        [](pugi::xml_node node, const void* record) { ToXml(node, *static_cast<const T*>(record)); },
        [](pugi::xml_node node, void* record) { FromXml(node, *static_cast<T*>(record)); },
    };
    return codec;
  }
};

class IDataProvider {
public:
  virtual ~IDataProvider() = default;

  // Reads the record stored under `path`, deciphering it first when asked. Nothing when the
  // text is missing, empty, null, damaged or wrongly enciphered (each logged as an error).
  template <Reflected T> std::optional<T> Load(const std::string& path, bool decrypt) {
    T record{};
    if (!LoadRecord(path, decrypt, RecordCodec::Of<T>(), &record)) return std::nullopt;
    return record;
  }

  // Writes `data` under `path`, enciphered when asked; false after a logged failure.
  template <Reflected T> bool Save(const T& data, const std::string& path, bool encrypt) {
    return SaveRecord(&data, path, encrypt, RecordCodec::Of<T>());
  }

  // Keeps an unreadable stored file instead of letting the next save overwrite it: renames it to
  // "<file>.damaged-YYYYMMDD-HHMMSS" and logs a warning naming it. Nothing when there is no such
  // file, or for read-only providers.
  virtual std::optional<std::filesystem::path> MoveAside(const std::string& path) = 0;

  // Whether anything is stored under `path` (a readable record or not). Read-only providers
  // answer true: their Load tells.
  virtual bool Exists(const std::string& path) { return !path.empty(); }

protected:
  // Fills `record` and returns true, or logs and returns false.
  virtual bool LoadRecord(const std::string& path, bool decrypt, const RecordCodec& codec, void* record) = 0;
  virtual bool SaveRecord(const void* record, const std::string& path, bool encrypt,
                          const RecordCodec& codec) = 0;
};

} // namespace Utils::Data
