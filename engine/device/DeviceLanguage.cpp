/*
 * Maps locale strings to English language names by cutting off the region and encoding, lowering
 * the case and searching a fixed table. The environment lookup tries the preference list first and
 * then single variables, using the same code lookup for both. An unknown code comes back empty
 * from the table search, which lets the list move on to its next entry; the locale and environment
 * lookups turn a final miss into "English".
 */
#include "engine/device/DeviceLanguage.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace Engine {

namespace {
// The languages the game's string tables and stores commonly cover, by ISO 639-1 code. Names
// are the plain English ones, which is what language settings are matched against.
constexpr std::array<std::pair<std::string_view, std::string_view>, 58> kLanguages{{
    {"af", "Afrikaans"},  {"ar", "Arabic"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},
    {"bn", "Bengali"},    {"bs", "Bosnian"},    {"ca", "Catalan"},    {"cs", "Czech"},
    {"cy", "Welsh"},      {"da", "Danish"},     {"de", "German"},     {"el", "Greek"},
    {"en", "English"},    {"es", "Spanish"},    {"et", "Estonian"},   {"eu", "Basque"},
    {"fa", "Persian"},    {"fi", "Finnish"},    {"fo", "Faroese"},    {"fr", "French"},
    {"ga", "Irish"},      {"gd", "Scottish"},   {"he", "Hebrew"},     {"hi", "Hindi"},
    {"hr", "Croatian"},   {"hu", "Hungarian"},  {"hy", "Armenian"},   {"id", "Indonesian"},
    {"in", "Indonesian"}, {"is", "Icelandic"},  {"it", "Italian"},    {"iw", "Hebrew"},
    {"ja", "Japanese"},   {"ka", "Georgian"},   {"kk", "Kazakh"},     {"ko", "Korean"},
    {"lt", "Lithuanian"}, {"lv", "Latvian"},    {"mk", "Macedonian"}, {"ms", "Malay"},
    {"nb", "Norwegian"},  {"nl", "Dutch"},      {"nn", "Norwegian"},  {"no", "Norwegian"},
    {"pl", "Polish"},     {"pt", "Portuguese"}, {"ro", "Romanian"},   {"ru", "Russian"},
    {"sk", "Slovak"},     {"sl", "Slovenian"},  {"sq", "Albanian"},   {"sr", "Serbian"},
    {"sv", "Swedish"},    {"th", "Thai"},       {"tr", "Turkish"},    {"uk", "Ukrainian"},
    {"vi", "Vietnamese"}, {"zh", "Chinese"},
}};

std::string Lower(std::string_view s) {
  std::string out(s);
  // Taking the character as unsigned matters: tolower is undefined for negative values other than
  // EOF, which plain char can hold for non-ASCII bytes.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// The language part of a locale: "tr_TR.UTF-8@euro" -> "tr".
std::string_view LanguagePart(std::string_view locale) {
  // With no separator the search gives npos, and substr then keeps the whole text: "de" stays
  // "de".
  const size_t end = locale.find_first_of("_-.@");
  return locale.substr(0, end);
}
} // namespace

std::string DeviceLanguage::NameOfCode(std::string_view code) {
  const std::string key = Lower(code);
  // The table's codes are all lower case, so the key has to be lowered first: "TR" matches "tr"
  // and gives "Turkish".
  for (const auto& [iso, name] : kLanguages)
    if (iso == key) return std::string(name);
  return {};
}

std::string DeviceLanguage::FromLocale(std::string_view locale) {
  std::string name = NameOfCode(LanguagePart(locale));
  return name.empty() ? "English" : name;
}

std::string DeviceLanguage::FromEnvironment() {
  // LANGUAGE is a colon-separated list of preferences; the first known one wins.
  if (const char* list = std::getenv("LANGUAGE"); list && *list) {
    std::string_view rest(list);
    while (!rest.empty()) {
      const size_t colon = rest.find(':');
      std::string name = NameOfCode(LanguagePart(rest.substr(0, colon)));
      if (!name.empty()) return name;
      if (colon == std::string_view::npos) break;
      // Skips the entry and its colon. For "xx:tr_TR", "xx" is unknown, three characters go, and
      // "tr_TR" then gives "Turkish".
      rest.remove_prefix(colon + 1);
    }
  }
  // The first variable that is set and not empty decides, even if its language is unknown:
  // LC_ALL=C gives "English" although LANG may say de_DE.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return FromLocale(value);
  }
  return "English";
}

} // namespace Engine
