/*
 * Builds display texts from a format with numbered placeholders. CompositeFormat::Format scans the
 * text once from left to right, lets the chosen FormatArgument render itself and pads the result;
 * numbers, and texts that read as numbers, go on to FormatNumber. That method rounds to decimal
 * digits first and then adds the separators held in one style shared by the whole process, so
 * SetNumberLanguage affects only texts formatted after it. A malformed format is logged and
 * returned as it came, never half filled in.
 */
#include "game/services/CompositeFormat.h"
#include "engine/core/NumberText.h"

#include "game/services/Reflection.h"
#include "game/services/ServicesLog.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace Utils::Localization {

namespace {

// Wider than any line a screen shows; a wider alignment in a string table is a typing mistake.
constexpr int MaxAlignment = 1000;
// How much of a bad format text an error line quotes.
constexpr size_t MaxQuoted = 120;
// Strings rather than characters, because a separator may take several bytes in UTF-8.
struct NumberStyle {
  std::string Group = ",";
  std::string Decimal = ".";
};
NumberStyle& Style() {
  static NumberStyle style;
  return style;
}

struct RoundedNumber {
  bool Negative = false;
  std::string Whole;    // digits before the decimal separator
  std::string Fraction; // exactly the requested number of digits
};

// `value` rounded to `decimals` places, halves away from zero.
RoundedNumber Round(double value, int decimals) {
  RoundedNumber result;
  const double magnitude = std::fabs(value);
  // Shifts the wanted decimals in front of the point so that one whole-number rounding settles
  // them: 0.25 with 1 decimal becomes 2.5, then 3.
  const double scaled = magnitude * std::pow(10.0, decimals);
  std::string digits;
  // Below 9.0e15 a double still holds each whole number exactly, and the result fits the integer
  // type.
  if (decimals <= 15 && scaled < 9.0e15) {
    digits = std::to_string(static_cast<unsigned long long>(std::round(scaled)));
  } else {
    // Too large for whole-number rounding; printf's rounding is as good as the value's precision.
    char buffer[512];
    // The buffer holds the longest case: 309 whole digits, the point, 99 decimals and the
    // terminating zero make 410. FormatNumber keeps `decimals` at 99 or less.
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, magnitude);
    for (const char* c = buffer; *c != '\0'; ++c) {
      if (*c != '.') digits += *c;
    }
  }
  // Pads so that at least one digit is left for the whole part. The 3 from 0.25 becomes "03",
  // which splits into "0" and "3"; without the zero, the text would start with the separator, and
  // for smaller values the length below would underflow.
  if (digits.size() < static_cast<size_t>(decimals) + 1) {
    digits.insert(0, static_cast<size_t>(decimals) + 1 - digits.size(), '0');
  }
  result.Whole = digits.substr(0, digits.size() - static_cast<size_t>(decimals));
  result.Fraction = digits.substr(digits.size() - static_cast<size_t>(decimals));
  // No "-0": a negative value that rounds to zero shows as zero.
  result.Negative = value < 0 && digits.find_first_not_of('0') != std::string::npos;
  return result;
}

// Puts a separator wherever the digits still to come are a multiple of three: "1234567" gets one
// before the 2 and one before the 5. The test for i > 0 keeps "123" from starting with one.
std::string Grouped(const std::string& whole) {
  std::string text;
  const size_t length = whole.size();
  for (size_t i = 0; i < length; ++i) {
    if (i > 0 && (length - i) % 3 == 0) text += Style().Group;
    text += whole[i];
  }
  return text;
}

std::string Shortest(double value) { return Engine::NumberText::Shortest(value); }

// Counts the bytes that do not continue a UTF-8 character, so "1 000" with a no-break space is 5
// wide although it takes 6 bytes.
size_t CodePoints(const std::string& text) {
  size_t count = 0;
  for (unsigned char c : text) {
    if ((c & 0xC0) != 0x80) ++count;
  }
  return count;
}

bool ParseNumber(const std::string& text, double& number) {
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  if (begin != end && *begin == '+') ++begin;
  return Engine::NumberText::ParseAll(std::string_view(begin, static_cast<size_t>(end - begin)), number);
}

} // namespace

// Plain widening would turn 0.1f into 0.10000000149011612, and the shortest text would show all of
// those digits.
FormatArgument::FormatArgument(float number) : _value(Data::FloatAsDecimalDouble(number)) {}

std::string FormatArgument::Format(std::string_view format) const {
  if (const double* number = std::get_if<double>(&_value))
    return CompositeFormat::FormatNumber(*number, format);
  const std::string& text = std::get<std::string>(_value);
  double number = 0;
  // Without a format the text stays exactly as given: "007" remains "007", while N0 turns it into
  // "7".
  if (!format.empty() && ParseNumber(text, number)) return CompositeFormat::FormatNumber(number, format);
  return text;
}

void CompositeFormat::SetNumberLanguage(LanguageType language) {
  NumberStyle& style = Style();
  switch (language) {
  case LanguageType::German:
  case LanguageType::Turkish:
  case LanguageType::Dutch:
  case LanguageType::Italian:
  case LanguageType::Spanish:
  case LanguageType::Portuguese:
  case LanguageType::Brazilian:
  case LanguageType::Danish:
  case LanguageType::Indonesian:
    style = {".", ","};
    break;
  case LanguageType::Russian:
  case LanguageType::Ukrainian:
  case LanguageType::Bulgarian:
  case LanguageType::French:
  case LanguageType::Polish:
  case LanguageType::Czech:
  case LanguageType::Slovak:
  case LanguageType::Finnish:
  case LanguageType::Finn:
  case LanguageType::Swedish:
  case LanguageType::Norwegian:
  case LanguageType::Estonian:
  case LanguageType::Lithuanian:
  case LanguageType::Hungarian:
    style = {"\xC2\xA0", ","}; // a no-break space: "1 000" stays on one line
    break;
  // Sets the English style again instead of keeping the last one, so switching from German to an
  // unlisted language leaves no German separators behind.
  default:
    style = {",", "."};
    break;
  }
}

std::string CompositeFormat::FormatNumber(double value, std::string_view format) {
  // NaN and infinity must leave here, because Round would take the letters printed for them as
  // digits.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "\xE2\x88\x9E" : "-\xE2\x88\x9E";

  char kind = format.empty() ? 'G' : static_cast<char>(std::toupper(static_cast<unsigned char>(format[0])));
  int precision = -1;
  if (format.size() > 1) {
    // The whole rest of the format must be a number up to 99, so "N2x" and "N100" give the
    // shortest text. A precision that is left out stays -1, which N and F read as 2 decimals.
    precision = 0;
    auto result = std::from_chars(format.data() + 1, format.data() + format.size(), precision);
    if (result.ec != std::errc() || result.ptr != format.data() + format.size() || precision > 99) {
      kind = 'G';
    }
  }

  switch (kind) {
  case 'N':
  case 'F': {
    RoundedNumber rounded = Round(value, precision < 0 ? 2 : precision);
    std::string text = rounded.Negative ? "-" : "";
    text += kind == 'N' ? Grouped(rounded.Whole) : rounded.Whole;
    if (!rounded.Fraction.empty()) text += Style().Decimal + rounded.Fraction;
    return text;
  }
  case 'D': {
    // Rounds to a whole number first, then pads the digits without counting the sign: -7 with D3
    // gives "-007".
    RoundedNumber rounded = Round(value, 0);
    std::string whole = rounded.Whole;
    if (precision > 0 && whole.size() < static_cast<size_t>(precision)) {
      whole.insert(0, static_cast<size_t>(precision) - whole.size(), '0');
    }
    return (rounded.Negative ? "-" : "") + whole;
  }
  default:
    return Shortest(value);
  }
}

std::string CompositeFormat::Format(std::string_view format, std::span<const FormatArgument> args) {
  std::string result;
  size_t i = 0;
  const size_t n = format.size();
  // The caller returns this result at once, which drops whatever had been built so far.
  auto fail = [&](const std::string& reason) {
    const std::string quoted =
        format.size() > MaxQuoted ? std::string(format.substr(0, MaxQuoted)) + "..." : std::string(format);
    LogError("Bad format text \"" + quoted + "\": " + reason);
    return std::string(format);
  };

  while (i < n) {
    char c = format[i];
    if (c == '}') {
      if (i + 1 < n && format[i + 1] == '}') {
        result += '}';
        i += 2;
        continue;
      }
      return fail("unmatched '}'");
    }
    if (c != '{') {
      result += c;
      ++i;
      continue;
    }
    // Tested before a placeholder is read, so "{{0}}" comes out as the literal "{0}".
    if (i + 1 < n && format[i + 1] == '{') {
      result += '{';
      i += 2;
      continue;
    }
    ++i;
    size_t indexStart = i;
    while (i < n && std::isdigit(static_cast<unsigned char>(format[i]))) ++i;
    if (i == indexStart) return fail("a placeholder needs an argument number");
    size_t index = 0;
    // Only digits reach this call, so it can fail only when the number does not fit.
    if (std::from_chars(format.data() + indexStart, format.data() + i, index).ec != std::errc())
      return fail("argument number " +
                  std::string(format.substr(indexStart, std::min<size_t>(i - indexStart, 40))) +
                  " is too large");
    while (i < n && format[i] == ' ') ++i;

    int alignment = 0;
    if (i < n && format[i] == ',') {
      ++i;
      while (i < n && format[i] == ' ') ++i;
      bool left = i < n && format[i] == '-';
      if (left) ++i;
      size_t widthStart = i;
      while (i < n && std::isdigit(static_cast<unsigned char>(format[i]))) ++i;
      if (i == widthStart) return fail("an alignment needs a width");
      // The limit is checked before the sign is applied, so it holds for both directions. On
      // overflow from_chars leaves `alignment` at 0, which is why the error code is tested too.
      const auto parsed = std::from_chars(format.data() + widthStart, format.data() + i, alignment);
      if (parsed.ec != std::errc() || alignment > MaxAlignment)
        return fail("an alignment is at most " + std::to_string(MaxAlignment) + " wide");
      if (left) alignment = -alignment;
      while (i < n && format[i] == ' ') ++i;
    }

    std::string itemFormat;
    if (i < n && format[i] == ':') {
      ++i;
      // The first '}' ends the item, so in "{0:N0}}}" the two that follow give one literal brace.
      while (i < n && format[i] != '}') {
        if (format[i] == '{') return fail("'{' inside an item format");
        itemFormat += format[i++];
      }
    }
    if (i >= n || format[i] != '}') return fail("unclosed placeholder");
    ++i;
    // Keeps the access below in range; as it comes after the parsing, a syntax error is reported
    // before a missing argument.
    if (index >= args.size()) return fail("no argument " + std::to_string(index));

    std::string text = args[index].Format(itemFormat);
    // A positive width puts the spaces in front, a negative one behind: "42" gets four spaces
    // either way for 6 or -6. A longer text is not cut.
    size_t width = static_cast<size_t>(alignment < 0 ? -alignment : alignment);
    size_t length = CodePoints(text);
    if (length < width) {
      if (alignment > 0) {
        text.insert(0, width - length, ' ');
      } else {
        text.append(width - length, ' ');
      }
    }
    // The argument's text is not scanned again, so braces inside it appear as they are.
    result += text;
  }
  return result;
}

} // namespace Utils::Localization
