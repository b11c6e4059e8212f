#pragma once

// File operations of the stored data: whole-file reads, saves that can never leave a half-written
// file behind, and keeping an unreadable file aside instead of overwriting it.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Utils::Data {

// Thrown by ReadAll for a file that does not exist: on a first start that is expected, not damage.
class FileNotFound : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class FileStorage {
public:
  // No settings, profile or key file of the game comes near this; a larger one is damage (or
  // mischief) and is not read into memory at all.
  static constexpr std::uintmax_t MaxDataFileBytes = 1024 * 1024;

  // The whole file as bytes; throws FileNotFound when it is missing, std::runtime_error when it
  // cannot be read or is larger than `maxBytes`.
  static std::string ReadAll(const std::filesystem::path& file, std::uintmax_t maxBytes = MaxDataFileBytes);

  // Writes `text` to a temporary file of its own ("<file>.tmp-XXXXXX", created exclusively in the
  // same directory, so two processes saving the same file never share one), flushes it to the
  // disk and renames it over `file`. On any failure the temporary file is removed, `file` is left
  // as it was, and std::runtime_error is thrown. Creates the directory when it does not exist yet,
  // and first removes stale temporaries of `file` left by a run that was killed while saving.
  static void WriteAtomically(const std::filesystem::path& file, std::string_view text);

  // Removes temporaries of `file` ("<file>.tmp-*", and the older fixed "<file>.tmp") last written
  // longer than `olderThan` ago; younger ones may belong to a save in progress in another process.
  static void
  RemoveStaleTemporaries(const std::filesystem::path& file,
                         std::filesystem::file_time_type::duration olderThan = std::chrono::minutes(1));

  // Renames an existing `file` to "<file>.damaged-YYYYMMDD-HHMMSS" (local time; "-2", "-3", ...
  // appended if that name is taken) and logs a warning naming the new file. Nothing when the
  // file does not exist or cannot be renamed (the latter logged as an error).
  static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file);

  // "<file>.tmp-": what the names of WriteAtomically's temporaries start with.
  static std::string TemporaryPrefixFor(const std::filesystem::path& file);
};

} // namespace Utils::Data
