#include "engine/core/NumberText.h"

#include <fast_float/fast_float.h>
#include <fmt/format.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <system_error>

namespace Engine {
namespace {

// fmt writes the fewest digits that read back as the value; its choice between the fixed and the
// scientific form differs from std::to_chars, so the digits and the exponent are taken from it and
// laid out again.
// `exact` writes the value's exact whole digits, which the fixed form of a whole number beyond the
// shortest digits shows (as std::to_chars does: 1234567890123456768, not ...800).
std::string Layout(std::string text, const std::function<std::string()>& exact) {
  std::string sign;
  if (!text.empty() && text[0] == '-') {
    sign = "-";
    text.erase(0, 1);
  }
  if (text == "inf" || text == "nan") return sign + text;
  int exponent = 0;
  if (const auto e = text.find_first_of("eE"); e != std::string::npos) {
    exponent = std::stoi(text.substr(e + 1));
    text.resize(e);
  }
  // text is now "ddd", "ddd.ddd" or "0.000ddd": digits with the point after position `point`.
  std::string digits;
  int point = static_cast<int>(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '.') {
      point = static_cast<int>(i);
    } else {
      digits += text[i];
    }
  }
  point += exponent;
  // Leading zeros move the point; trailing zeros are not significant.
  std::size_t lead = 0;
  while (lead + 1 < digits.size() && digits[lead] == '0') ++lead;
  digits.erase(0, lead);
  point -= static_cast<int>(lead);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  if (digits == "0") return sign + "0";

  const int count = static_cast<int>(digits.size());
  std::string fixed;
  if (point <= 0) {
    fixed = "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
  } else if (point >= count) {
    fixed = digits + std::string(static_cast<std::size_t>(point - count), '0');
  } else {
    fixed = digits.substr(0, static_cast<std::size_t>(point)) + "." +
            digits.substr(static_cast<std::size_t>(point));
  }
  const int scientificExponent = point - 1;
  std::string scientific = digits.substr(0, 1);
  if (count > 1) scientific += "." + digits.substr(1);
  scientific += scientificExponent < 0 ? "e-" : "e+";
  const int magnitude = std::abs(scientificExponent);
  if (magnitude < 10) scientific += '0';
  scientific += std::to_string(magnitude);
  if (scientific.size() < fixed.size()) return sign + scientific;
  if (point > count) {
    fixed = exact();
    if (!fixed.empty() && fixed[0] == '-') fixed.erase(0, 1);
  }
  return sign + fixed;
}

template <class T> std::size_t ParseAny(const char* first, const char* last, T& value) {
  if (first == last || *first == '+') return 0;
  T parsed{};
  const auto result = fast_float::from_chars(first, last, parsed);
  if (result.ec != std::errc()) return 0;
  // A number too large for the type is out of range, as std::from_chars has it; "inf" is not.
  const char digit = *first == '-' && first + 1 != last ? first[1] : *first;
  if (std::isinf(parsed) && (std::isdigit(static_cast<unsigned char>(digit)) || digit == '.')) return 0;
  value = parsed;
  return static_cast<std::size_t>(result.ptr - first);
}

} // namespace

std::string NumberText::Shortest(double value) {
  return Layout(fmt::format("{}", value), [value] { return fmt::format("{:.0f}", value); });
}
std::string NumberText::Shortest(float value) {
  return Layout(fmt::format("{}", value), [value] { return fmt::format("{:.0f}", value); });
}

std::size_t NumberText::Parse(const char* first, const char* last, double& value) {
  return ParseAny(first, last, value);
}
std::size_t NumberText::Parse(const char* first, const char* last, float& value) {
  return ParseAny(first, last, value);
}

bool NumberText::ParseAll(std::string_view text, double& value) {
  double parsed = 0;
  if (text.empty() || Parse(text.data(), text.data() + text.size(), parsed) != text.size()) return false;
  value = parsed;
  return true;
}
bool NumberText::ParseAll(std::string_view text, float& value) {
  float parsed = 0;
  if (text.empty() || Parse(text.data(), text.data() + text.size(), parsed) != text.size()) return false;
  value = parsed;
  return true;
}

} // namespace Engine
