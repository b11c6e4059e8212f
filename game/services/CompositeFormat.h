#pragma once

// Composite formatting of display texts: "{0}", "{1:N0}", "{0,8:F2}", "{{" and "}}" as literal
// braces. Numbers follow the language on screen (SetNumberLanguage): English "1,000.5", German and
// Turkish "1.000,5", Russian "1 000,5" (a no-break space between groups); rounding halves away from
// zero.

#include "game/services/LanguageType.h"

#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace Utils::Localization {

// One argument of a composite format: a text or a number. A text that reads as a number in full
// takes numeric formats as that number ("12345.6" with N0 gives "12,346").
class FormatArgument {
public:
  FormatArgument(std::string text) : _value(std::move(text)) {}
  FormatArgument(const char* text) : _value(std::string(text)) {}
  FormatArgument(double number) : _value(number) {}
  FormatArgument(float number);
  FormatArgument(int number) : _value(static_cast<double>(number)) {}
  FormatArgument(long long number) : _value(static_cast<double>(number)) {}

  std::string Format(std::string_view format) const;

private:
  std::variant<std::string, double> _value;
};

class CompositeFormat {
public:
  // `format` with each item {index[,alignment][:format]} replaced by its argument. A malformed
  // format, an index without an argument (or too large for a number) or an alignment wider than
  // 1000 is logged and gives `format` unchanged.
  static std::string Format(std::string_view format, std::span<const FormatArgument> args);

  // A number in a standard numeric format: "N<k>" (groups, k decimals, k = 2 when left out),
  // "F<k>" (no groups), "D<k>" (whole number, at least k digits), or "" / "G" / "R" (shortest
  // text that reads back as the same number). Other formats fall back to the shortest text.
  static std::string FormatNumber(double value, std::string_view format);

  // The group and decimal separators of `language` for every later number (English until set).
  static void SetNumberLanguage(LanguageType language);
};

} // namespace Utils::Localization
