#include "game/services/JsonDataProvider.h"

#include "engine/assets/JsonText.h"
#include "game/services/DataManager.h"
#include "game/services/EncryptUtil.h"
#include "game/services/FileStorage.h"
#include "game/services/ServicesLog.h"
#include "game/services/TextResources.h"

namespace Utils::Data {

namespace {
constexpr const char* EmptyTextMessage = "Json file null or empty";
}

std::string JsonDataProvider::FilePath(const std::string& path) {
  return DataManager::GetPath(path) + ".json";
}

std::string JsonDataProvider::ReadText(const std::string& path) {
  return FileStorage::ReadAll(FilePath(path));
}

bool JsonDataProvider::LoadRecord(const std::string& path, bool decrypt, const RecordCodec& codec,
                                  void* record) {
  try {
    std::string text = ReadText(path);
    if (decrypt) text = EncryptUtil::DecryptString(text);
    // Tested after deciphering, because a stored text may also decipher to nothing.
    if (text.empty()) {
      LogError(EmptyTextMessage);
      return false;
    }
    JsonValue json;
    std::string error;
    // The parser reports failure by its result; throwing sends it to the same log line as the
    // other failures.
    if (!Engine::ParseJsonText(text, json, error)) throw std::runtime_error(error);
    // The codec would accept a JSON null and leave the record at its defaults, so a file holding
    // just null has to be refused here.
    if (json.is_null()) {
      LogError(EmptyTextMessage);
      return false;
    }
    // A bad field throws midway and leaves the record half filled; Load drops it when this returns
    // false.
    codec.ReadJson(json, record);
    return true;
  } catch (const FileNotFound&) {
    // Nothing stored yet (a first start): the caller starts from defaults.
    LogInfo(std::string("No ") + codec.TypeName + " stored at \"" + path + "\" yet; starting from defaults");
    return false;
  } catch (const std::exception& failure) {
    LogError(std::string("Could not load ") + codec.TypeName + " from \"" + path + "\": " + failure.what());
    return false;
  }
}

bool JsonDataProvider::SaveRecord(const void* record, const std::string& path, bool encrypt,
                                  const RecordCodec& codec) {
  try {
    const std::string file = FilePath(path);
    // The whole text is built before the file is written, so a dump that throws, as on invalid
    // UTF-8, never reaches WriteAtomically.
    std::string text = codec.WriteJson(record).dump(Settings.Indent);
    if (encrypt) text = EncryptUtil::EncryptString(text);
    FileStorage::WriteAtomically(file, text);
    return true;
  } catch (const std::exception& failure) {
    LogError(std::string("Could not save ") + codec.TypeName + " to \"" + path + "\": " + failure.what());
    return false;
  }
}

std::optional<std::filesystem::path> JsonDataProvider::MoveAside(const std::string& path) {
  return FileStorage::MoveAside(FilePath(path));
}

bool JsonDataProvider::Exists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(FilePath(path), error));
}

std::string InternalJsonDataProvider::ReadText(const std::string& path) {
  return TextResources::Read(path, ".json");
}

bool InternalJsonDataProvider::SaveRecord(const void*, const std::string&, bool, const RecordCodec&) {
  // Callers see success although nothing is stored.
  return true;
}

std::optional<std::filesystem::path> InternalJsonDataProvider::MoveAside(const std::string&) {
  return std::nullopt;
}

} // namespace Utils::Data
