/*
 * Converts between language values and their English names through one table indexed by the
 * enumeration's number. Both directions rely on the table keeping the enumeration's order.
 */
#include "game/services/LanguageType.h"

#include <array>
#include <string>

namespace Utils::Localization {

namespace {

// A new language needs its name at the same position here as in the enumeration, or later names
// shift to the wrong values.
constexpr std::array<std::string_view, LanguageTypeCount> Names{
    "None",       "Afrikaans",  "Arabic",   "Bengali",  "Catalan",    "Croatian",  "Czech",     "Danish",
    "Dutch",      "Lithuanian", "English",  "Finnish",  "French",     "German",    "Greek",     "Hebrew",
    "Hindi",      "Hungarian",  "Italian",  "Japanese", "Korean",     "Norwegian", "Polish",    "Portuguese",
    "Romanian",   "Russian",    "Serbian",  "Slovak",   "Spanish",    "Swedish",   "Turkish",   "Ukrainian",
    "Vietnamese", "Welsh",      "Algerian", "Armenian", "Bosnian",    "Brazilian", "Bulgarian", "Scottish",
    "Egyptian",   "Estonian",   "Finn",     "Georgian", "Indonesian", "Irish",     "Mandarin",
};

// Stops the build when an enumerator is added at the end without raising the count.
static_assert(static_cast<int>(LanguageType::Mandarin) == LanguageTypeCount - 1);

// Folds only A to Z and ignores the locale; other bytes must match exactly.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

} // namespace

std::string_view LanguageName(LanguageType type) {
  auto index = static_cast<std::int32_t>(type);
  // The range test comes before indexing because a stored number may lie outside the enumeration.
  return index >= 0 && index < LanguageTypeCount ? Names[static_cast<size_t>(index)] : std::string_view();
}

std::string LanguageNameText(LanguageType type) {
  std::string_view name = LanguageName(type);
  // An unknown value 99 gives "99".
  return name.empty() ? std::to_string(static_cast<std::int32_t>(type)) : std::string(name);
}

LanguageType ParseLanguageName(std::string_view name) {
  for (size_t i = 0; i < Names.size(); ++i) {
    // "english" matches entry 10, which is English.
    if (EqualIgnoringCase(Names[i], name)) return static_cast<LanguageType>(i);
  }
  return LanguageType::None;
}

} // namespace Utils::Localization
