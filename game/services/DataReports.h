#pragma once

// Support commands: the stored settings and the deciphered profile as indented JSON. Both start
// the data holder the way the game's start does, so missing files are created with defaults and
// damaged ones are reported and kept aside exactly as in play.

#include <iosfwd>
#include <optional>
#include <string>

namespace Utils::Data {

class DataReports {
public:
  // The record stored in the settings file, or none when it cannot be read back (logged).
  static std::optional<std::string> Settings();
  // The deciphered record stored in the profile file, or none when it cannot be read back.
  static std::optional<std::string> Profile();

  // `quiver --print-settings` / `--print-profile`: writes each asked record to `out` (settings
  // first), each followed by a line break, and returns the process exit code: 0, or 1 when a
  // record could not be read back after start-up (an unwritable data directory, say); the holder's
  // record is printed then instead.
  static int RunPrintCommand(bool settings, bool profile, std::ostream& out);
  static int RunPrintCommand(bool settings, bool profile);
};

} // namespace Utils::Data
