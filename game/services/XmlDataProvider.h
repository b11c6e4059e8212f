#pragma once

// XML providers: XmlDataProvider keeps records as "<persistent data dir>/<path>.xml";
// InternalXmlDataProvider reads them from the packed text resource "<path>" and never writes.
// None of the game's own data sets uses XML; these serve tools and designer data.

#include "game/services/IDataProvider.h"

namespace Utils::Data {

class XmlDataProvider : public IDataProvider {
public:
  // The record as an XML document; the empty text for an absent record. Any failure is rethrown
  // as std::runtime_error("An error occurred") carrying the original as its nested cause.
  template <Reflected T> static std::string Serialize(const T* value) {
    return value == nullptr ? std::string() : SerializeRecord(value, RecordCodec::Of<T>());
  }

  // The record read from an XML document; nothing for a document without a root element.
  // Failures are rethrown like Serialize's.
  template <Reflected T> static std::optional<T> Deserialize(const std::string& text) {
    T record{};
    if (!DeserializeRecord(text, RecordCodec::Of<T>(), &record)) return std::nullopt;
    return record;
  }

  std::optional<std::filesystem::path> MoveAside(const std::string& path) override;

  static std::string FilePath(const std::string& path);

protected:
  virtual std::string ReadText(const std::string& path);

  bool LoadRecord(const std::string& path, bool decrypt, const RecordCodec& codec, void* record) override;
  bool SaveRecord(const void* record, const std::string& path, bool encrypt,
                  const RecordCodec& codec) override;

private:
  static std::string SerializeRecord(const void* record, const RecordCodec& codec);
  static bool DeserializeRecord(const std::string& text, const RecordCodec& codec, void* record);
};

class InternalXmlDataProvider : public XmlDataProvider {
public:
  std::optional<std::filesystem::path> MoveAside(const std::string& path) override;

protected:
  std::string ReadText(const std::string& path) override;
  bool SaveRecord(const void* record, const std::string& path, bool encrypt,
                  const RecordCodec& codec) override;
};

// The message of a failure followed by the messages of its nested causes.
std::string DescribeFailure(const std::exception& failure);

} // namespace Utils::Data
