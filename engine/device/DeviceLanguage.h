#pragma once
// Turns a locale setting ("tr_TR.UTF-8", "de", "pt-BR") into the English name of its language
// ("Turkish", "German", "Portuguese"). Unknown or neutral locales ("C", "POSIX", "") give "English".
#include <string>
#include <string_view>

namespace Engine {

class DeviceLanguage {
public:
  static std::string FromLocale(std::string_view locale);
  // The English name of an ISO 639-1 code (two letters, either case); empty when unknown.
  static std::string NameOfCode(std::string_view code);
  // The language the environment asks for: the first usable entry of LANGUAGE, then LC_ALL,
  // LC_MESSAGES and LANG.
  static std::string FromEnvironment();
};

} // namespace Engine
