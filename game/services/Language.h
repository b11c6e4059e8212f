#pragma once

// The string tables: one table of key -> text per language, all in the text resource
// "Localization". Texts may hold composite-format placeholders ({0}, {1:N0}, ...).

#include "game/services/LanguageType.h"
#include "game/services/Reflection.h"

#include <map>
#include <string>
#include <vector>

namespace Utils::Localization {

struct Language {
  LanguageType languageType = LanguageType::None; // stored under this key, so named as stored
  std::map<std::string, std::string> Words;

  static constexpr const char* TypeName = "Language";
  static constexpr auto Fields() {
    return std::make_tuple(Data::Field("languageType", &Language::languageType),
                           Data::Field("Words", &Language::Words));
  }
};

// All tables, in the order the settings panel steps through them.
struct Localization {
  std::vector<Language> Languages;

  static constexpr const char* TypeName = "Localization";
  static constexpr auto Fields() {
    return std::make_tuple(Data::Field("Languages", &Localization::Languages));
  }
};

} // namespace Utils::Localization
