/*
 * Turns records into XML text and back through a RecordCodec, and keeps that text in files or, in
 * the read-only variant, takes it from text resources. Loading goes from path to text, through
 * optional decryption, to the parser; saving goes from record to text, through optional
 * encryption, to an atomic write. The XML helpers wrap a failure in one general exception with the
 * cause nested inside, and LoadRecord and SaveRecord turn it into a log line and false. The
 * internal provider inherits the loading path and replaces the source of the text.
 */
#include "game/services/XmlDataProvider.h"

#include "game/services/DataManager.h"
#include "game/services/EncryptUtil.h"
#include "game/services/FileStorage.h"
#include "game/services/ServicesLog.h"
#include "game/services/TextResources.h"

#include <sstream>

namespace Utils::Data {

namespace {

constexpr const char* EmptyTextMessage = "Xml file null or empty";

// Must be called from inside a catch block: std::throw_with_nested captures the exception being
// handled as the nested cause.
[[noreturn]] void RethrowAsGeneralFailure() {
  std::throw_with_nested(std::runtime_error("An error occurred"));
}

} // namespace

// Walks the chain recursively, outermost message first: a general failure around "bad value" reads
// "An error occurred: bad value".
std::string DescribeFailure(const std::exception& failure) {
  std::string text = failure.what();
  try {
    // Does nothing when there is no nested cause, which ends the recursion.
    std::rethrow_if_nested(failure);
  } catch (const std::exception& cause) {
    text += ": " + DescribeFailure(cause);
  } catch (...) {
    text += ": unknown failure";
  }
  return text;
}

std::string XmlDataProvider::SerializeRecord(const void* record, const RecordCodec& codec) {
  try {
    pugi::xml_document document;
    auto declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version").set_value("1.0");
    declaration.append_attribute("encoding").set_value("utf-8");
    codec.WriteXml(document.append_child(codec.TypeName), record);
    std::ostringstream text;
    document.save(text, "  ", pugi::format_default | pugi::format_no_declaration);
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + text.str();
  } catch (...) {
    RethrowAsGeneralFailure();
  }
}

bool XmlDataProvider::DeserializeRecord(const std::string& text, const RecordCodec& codec, void* record) {
  try {
    pugi::xml_document document;
    pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
    // Has to precede the general check: this status also counts as a parse failure there and would
    // throw instead of returning false.
    if (parsed.status == pugi::status_no_document_element) return false;
    if (!parsed) {
      throw std::runtime_error(std::string("XML parse error at offset ") + std::to_string(parsed.offset) +
                               ": " + parsed.description());
    }
    pugi::xml_node root = document.document_element();
    if (!root) return false;
    // A document of another record type is refused before the codec touches the record. The
    // exception passes through the catch below, so callers find this message as the nested cause.
    if (std::string(root.name()) != codec.TypeName) {
      throw std::runtime_error(std::string("expected the element <") + codec.TypeName + ">, found <" +
                               root.name() + ">");
    }
    codec.ReadXml(root, record);
    return true;
  } catch (...) {
    RethrowAsGeneralFailure();
  }
}

std::string XmlDataProvider::FilePath(const std::string& path) { return DataManager::GetPath(path) + ".xml"; }

// The step of loading that a derived provider can replace; LoadRecord does the rest the same way
// for both.
std::string XmlDataProvider::ReadText(const std::string& path) {
  return FileStorage::ReadAll(FilePath(path));
}

bool XmlDataProvider::LoadRecord(const std::string& path, bool decrypt, const RecordCodec& codec,
                                 void* record) {
  try {
    std::string text = ReadText(path);
    if (decrypt) text = EncryptUtil::DecryptString(text);
    // Tested after decryption, so it covers an empty file as well as a text that decrypts to
    // nothing.
    if (text.empty()) {
      LogError(EmptyTextMessage);
      return false;
    }
    return DeserializeRecord(text, codec, record);
  } catch (const FileNotFound&) {
    // Nothing stored yet (a first start): the caller starts from defaults.
    LogInfo(std::string("No ") + codec.TypeName + " stored at \"" + path + "\" yet; starting from defaults");
    return false;
  } catch (const std::exception& failure) {
    LogError(std::string("Could not load ") + codec.TypeName + " from \"" + path +
             "\": " + DescribeFailure(failure));
    return false;
  }
}

bool XmlDataProvider::SaveRecord(const void* record, const std::string& path, bool encrypt,
                                 const RecordCodec& codec) {
  try {
    const std::string file = FilePath(path);
    std::string text = SerializeRecord(record, codec);
    if (encrypt) text = EncryptUtil::EncryptString(text);
    // The text is complete before the file is written, so a failure in the codec or in encryption
    // leaves the stored file as it was.
    FileStorage::WriteAtomically(file, text);
    return true;
  } catch (const std::exception& failure) {
    LogError(std::string("Could not save ") + codec.TypeName + " to \"" + path +
             "\": " + DescribeFailure(failure));
    return false;
  }
}

std::optional<std::filesystem::path> XmlDataProvider::MoveAside(const std::string& path) {
  return FileStorage::MoveAside(FilePath(path));
}

std::string InternalXmlDataProvider::ReadText(const std::string& path) {
  return TextResources::Read(path, ".xml");
}

// Reports success without writing, so callers that save through this provider take no failure
// path.
bool InternalXmlDataProvider::SaveRecord(const void*, const std::string&, bool, const RecordCodec&) {
  return true;
}

std::optional<std::filesystem::path> InternalXmlDataProvider::MoveAside(const std::string&) {
  return std::nullopt;
}

} // namespace Utils::Data
