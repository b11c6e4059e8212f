#pragma once

// JSON providers: JsonDataProvider keeps records as "<persistent data dir>/<path>.json";
// InternalJsonDataProvider reads them from the packed text resource "<path>" and never writes.

#include "game/services/IDataProvider.h"

namespace Utils::Data {

class JsonDataProvider : public IDataProvider {
public:
  // Serializer settings shared by both directions. Records are values, so there are no
  // reference loops to skip; the output is indented.
  struct SerializerSettings {
    int Indent = 2;
  };

  SerializerSettings Settings;

  std::optional<std::filesystem::path> MoveAside(const std::string& path) override;
  bool Exists(const std::string& path) override;

  // The file that holds the record stored under `path`.
  static std::string FilePath(const std::string& path);

protected:
  // The raw text stored under `path`; throws when there is none.
  virtual std::string ReadText(const std::string& path);

  bool LoadRecord(const std::string& path, bool decrypt, const RecordCodec& codec, void* record) override;
  bool SaveRecord(const void* record, const std::string& path, bool encrypt,
                  const RecordCodec& codec) override;
};

class InternalJsonDataProvider : public JsonDataProvider {
public:
  std::optional<std::filesystem::path> MoveAside(const std::string& path) override;
  bool Exists(const std::string&) override { return true; }

protected:
  std::string ReadText(const std::string& path) override;
  bool SaveRecord(const void* record, const std::string& path, bool encrypt,
                  const RecordCodec& codec) override;
};

} // namespace Utils::Data
