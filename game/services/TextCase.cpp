/*
 * Decodes UTF-8 one code point at a time, maps each to its capital and appends the result to a new
 * string. The one-argument overload passes on the language stored by SetCaseLanguage, a single
 * process-wide value. The language matters only for the letter i; the other mappings are the same
 * for each language.
 */
#include "game/services/TextCase.h"

#include "engine/core/Utf8.h"

#include <cstdint>

namespace Utils::Localization {

namespace {

// Upper case of an alternating lower/upper pair range: `upperIsEven` tells which of the two comes
// first.
bool PairUpper(char32_t& c, char32_t first, char32_t last, bool upperIsEven) {
  // Changes c only when it lies in the range, so the calls can be chained with ||. With
  // upperIsEven, 0x101 becomes 0x100 and 0x100 stays; without it, 0x13A becomes 0x139.
  if (c < first || c > last) return false;
  bool isEven = c % 2 == 0;
  if (isEven != upperIsEven) c -= 1;
  return true;
}

char32_t Upper(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 0x20;
  if (c < 0x80) return c;
  // 0xF7 is the division sign, which sits among the letters but has no case.
  if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;
  if (c == 0xFF) return 0x178;
  // Must come before the pair ranges: 0x131 lies inside 0x100 to 0x137 and would otherwise turn
  // into 0x130.
  if (c == 0x131) return U'I'; // dotless i
  if (c == 0x17F) return U'S'; // long s
  if (PairUpper(c, 0x100, 0x137, true) || PairUpper(c, 0x139, 0x148, false) ||
      PairUpper(c, 0x14A, 0x177, true) || PairUpper(c, 0x179, 0x17E, false)) {
    return c;
  }
  if (c == 0x1A1 || c == 0x1B0) return c - 1; // o and u with horn (Vietnamese)
  if (c == 0x3AC) return 0x386;
  if (c >= 0x3AD && c <= 0x3AF) return c - 0x25;
  // Needs its own line, because subtracting 0x20 would give 0x3A2, which is no letter.
  if (c == 0x3C2) return 0x3A3; // final sigma
  if ((c >= 0x3B1 && c <= 0x3C1) || (c >= 0x3C3 && c <= 0x3CB)) return c - 0x20;
  if (c == 0x3CC) return 0x38C;
  if (c == 0x3CD || c == 0x3CE) return c - 0x3F;
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;
  if (PairUpper(c, 0x460, 0x481, true) || PairUpper(c, 0x48A, 0x4BF, true) ||
      PairUpper(c, 0x4D0, 0x52F, true)) {
    return c;
  }
  if (c >= 0x561 && c <= 0x586) return c - 0x30;
  if (PairUpper(c, 0x1E00, 0x1E95, true) || PairUpper(c, 0x1EA0, 0x1EFF, true)) return c;
  return c;
}

LanguageType& CaseLanguage() {
  static LanguageType language = LanguageType::English;
  return language;
}

} // namespace

void SetCaseLanguage(LanguageType language) { CaseLanguage() = language; }

std::string ToUpperText(std::string_view text) { return ToUpperText(text, CaseLanguage()); }

std::string ToUpperText(std::string_view text, LanguageType language) {
  const bool turkish = language == LanguageType::Turkish;
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    auto lead = static_cast<unsigned char>(text[i]);
    size_t length = lead < 0x80           ? 1
                    : (lead >> 5) == 0x6  ? 2
                    : (lead >> 4) == 0xE  ? 3
                    : (lead >> 3) == 0x1E ? 4
                                          : 0;
    // A sequence cut off by the end of the text counts as invalid, so the loop below cannot read
    // past it.
    bool valid = length > 0 && i + length <= text.size();
    char32_t c = 0;
    if (valid) {
      // The mask keeps the payload bits of the lead byte. For C3 A9 the length is 2 and the mask
      // 0x1F, which gives 3; the next byte makes it 0xE9, and Upper returns 0xC9.
      c = length == 1 ? lead : lead & (0x7F >> length);
      for (size_t k = 1; k < length; ++k) {
        auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) {
          valid = false;
          break;
        }
        c = (c << 6) | (next & 0x3F);
      }
    }
    if (!valid) {
      // Not UTF-8: keep the byte untouched rather than lose text.
      out += text[i];
      // Moving on by one byte lets decoding resume at the next valid lead byte.
      ++i;
      continue;
    }
    i += length;
    // Tested before Upper, which would give the plain I.
    if (turkish && c == U'i') {
      Engine::AppendUtf8(out, 0x130);
      continue;
    }
    if (c == 0xDF) { // sharp s has no single capital in running text
      out += "SS";
      continue;
    }
    Engine::AppendUtf8(out, Upper(c));
  }
  return out;
}

} // namespace Utils::Localization
