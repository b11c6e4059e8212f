#pragma once

// Upper-casing of display texts in UTF-8 for the scripts the string tables use (Latin with its
// extensions, Greek, Cyrillic, Armenian); other characters are kept as they are.

#include <string>
#include <string_view>

namespace Utils::Localization {

std::string ToUpperText(std::string_view text);

} // namespace Utils::Localization
