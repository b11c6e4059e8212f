#pragma once

// The languages a string table can be written in. The names are what the settings panel shows and
// what the device's language name is matched against.

#include <cstdint>
#include <string>
#include <string_view>

namespace Utils::Localization {

enum class LanguageType : std::int32_t {
  None,
  Afrikaans,
  Arabic,
  Bengali,
  Catalan,
  Croatian,
  Czech,
  Danish,
  Dutch,
  Lithuanian,
  English,
  Finnish,
  French,
  German,
  Greek,
  Hebrew,
  Hindi,
  Hungarian,
  Italian,
  Japanese,
  Korean,
  Norwegian,
  Polish,
  Portuguese,
  Romanian,
  Russian,
  Serbian,
  Slovak,
  Spanish,
  Swedish,
  Turkish,
  Ukrainian,
  Vietnamese,
  Welsh,
  Algerian,
  Armenian,
  Bosnian,
  Brazilian,
  Bulgarian,
  Scottish,
  Egyptian,
  Estonian,
  Finn,
  Georgian,
  Indonesian,
  Irish,
  Mandarin,
};

inline constexpr int LanguageTypeCount = 47;

// "English" for English; empty for a number outside the enumeration (LanguageNameText gives
// its decimal digits instead).
std::string_view LanguageName(LanguageType type);
std::string LanguageNameText(LanguageType type);

// The language whose name equals `name` ignoring case; None for any other text.
LanguageType ParseLanguageName(std::string_view name);

} // namespace Utils::Localization
