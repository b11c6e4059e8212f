// Composite formatting through the string table: arbitrary bytes as a table entry and its
// arguments. Formatting must never crash, throw or allocate without bound, and text without a
// brace must come back as it was.
//
// Input: parts separated by NUL bytes. The first is the text of key "Entry", the second the text
// of key "Other"; every further part is an argument, looked up as a key first when it starts '@'.

#include "FuzzSupport.h"

#include "game/services/CompositeFormat.h"
#include "game/services/LocalizationManager.h"

#include <string>
#include <vector>

namespace {

std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> parts(1);
  for (char c : text) {
    if (c == '\0')
      parts.emplace_back();
    else
      parts.back() += c;
  }
  return parts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::SetUpOnce();
  std::vector<std::string> parts = Split(Fuzz::Text(data, size));
  const std::string entry = parts[0];
  const std::string other = parts.size() > 1 ? parts[1] : std::string();
  std::vector<std::string> args;
  std::vector<bool> localized;
  for (size_t i = 2; i < parts.size(); ++i) {
    const bool lookUp = !parts[i].empty() && parts[i][0] == '@';
    args.push_back(lookUp ? parts[i].substr(1) : parts[i]);
    localized.push_back(lookUp);
  }

  using Utils::Localization::LanguageType;
  Utils::Localization::Language english;
  english.languageType = LanguageType::English;
  english.Words = {{"Entry", entry}, {"Other", other}};
  Utils::Localization::LocalizationManager manager(Utils::Localization::Localization{{english}});
  if (!manager.ChangeLanguage(LanguageType::English)) Fuzz::Fail("the only table cannot be chosen");

  const std::string shown = manager.GetString("Entry", args, localized);
  if (args.empty() && shown != entry) Fuzz::Fail("a text without arguments changed");
  if (entry.find_first_of("{}") == std::string::npos && shown != entry)
    Fuzz::Fail("a text without placeholders changed");

  std::vector<Utils::Localization::FormatArgument> values(args.begin(), args.end());
  (void)Utils::Localization::CompositeFormat::Format(entry, values);
  return 0;
}
