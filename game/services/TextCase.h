#pragma once

// Upper-casing of display texts in UTF-8 for the scripts the string tables use (Latin with its
// extensions, Greek, Cyrillic, Armenian); other characters are kept as they are.

#include "game/services/LanguageType.h"

#include <string>
#include <string_view>

namespace Utils::Localization {

// Upper case by the rules of `language`: Turkish (and Azeri-like tables) give i a dotted capital
// (i -> U+0130, dotless U+0131 -> I); German sharp s becomes SS.
std::string ToUpperText(std::string_view text, LanguageType language);
// By the rules of the language of the texts on screen (SetCaseLanguage; English until set).
std::string ToUpperText(std::string_view text);
void SetCaseLanguage(LanguageType language);

} // namespace Utils::Localization
