/*
 * Replaces a file in one step by writing a sibling first and renaming it over the target.
 */
#include "engine/core/AtomicFile.h"

#include <filesystem>
#include <fstream>

namespace Engine::AtomicFile {

bool Write(const std::string& path, std::initializer_list<std::string_view> pieces, std::string& error) {
  const std::string partial = path + ".part";
  {
    // The enclosing block closes the stream before the rename. A failed open also ends in the
    // check below, since writes to an unopened stream keep it failed.
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    for (std::string_view piece : pieces) out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    if (!out) {
      error = "the file could not be written";
      std::error_code ignored;
      std::filesystem::remove(partial, ignored);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(partial, path, ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  return true;
}

} // namespace Engine::AtomicFile
