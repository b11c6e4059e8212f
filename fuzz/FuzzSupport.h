#pragma once

// What every fuzz program sets up once: no log output (the parsers log each rejected input), a
// private, empty persistent data directory that is removed at exit, and the shipped assets as
// the only resource root.

#include "game/services/JsonDataProvider.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Fuzz {

void SetUpOnce();

// The fuzz input as text.
inline std::string Text(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// Ends the run as a crash, so that libFuzzer keeps the input that broke a property.
[[noreturn]] void Fail(const char* what);

// The game's JSON provider reading its "file" from memory: every other step of Load (deciphering,
// the empty-text rule, parsing, filling the record) is the one used in play.
class MemoryJsonProvider : public Utils::Data::JsonDataProvider {
public:
  std::string Content;

protected:
  std::string ReadText(const std::string&) override { return Content; }
};

} // namespace Fuzz
