#pragma once
// Numbers as text and back, the same on every build: the shortest text that reads back as the
// same value (as std::to_chars writes it), and a strict reader of decimal numbers (as
// std::from_chars reads them). Floating-point std::to_chars/from_chars are missing from some
// standard libraries, so these stand in for them.
#include <cstddef>
#include <string>
#include <string_view>

namespace Engine {

class NumberText {
public:
  // "0.1", "1e+10", "1e-04", "-2.5": the shorter of the fixed and the scientific form of the
  // fewest digits that read back as the value (the fixed one on a tie); "inf", "-inf", "nan".
  static std::string Shortest(double value);
  static std::string Shortest(float value);

  // Reads a number from the start of [first, last): an optional '-', digits with an optional
  // fraction and exponent (no leading '+', no spaces, no hex). Returns how many characters were
  // read, 0 when the text does not start with a number; a value out of range reads as 0 characters.
  static std::size_t Parse(const char* first, const char* last, double& value);
  static std::size_t Parse(const char* first, const char* last, float& value);

  // The whole text is one number.
  static bool ParseAll(std::string_view text, double& value);
  static bool ParseAll(std::string_view text, float& value);
};

} // namespace Engine
