#pragma once

// Support commands: the stored settings and the deciphered profile as indented JSON. Both start
// the data holder the way the game's start does, so missing files are created with defaults and
// damaged ones are reported and kept aside exactly as in play.

#include <string>

namespace Utils::Data {

class DataReports {
public:
  static std::string Settings();
  static std::string Profile();
};

} // namespace Utils::Data
