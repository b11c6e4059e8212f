/*
 * Loads the string tables, picks one as current and answers text lookups from it. Awake fills the
 * tables, ChangeLanguage then selects one by index, and GetString returns the "LOC" marker until
 * that selection has succeeded. A successful change also passes the language to the text-case and
 * number-format code before listeners are told. The run's language override and the language named
 * in overflow warnings are process-wide, not part of a manager.
 */
#include "game/services/LocalizationManager.h"

#include "game/services/CompositeFormat.h"
#include "game/services/DataManager.h"
#include "game/services/ServicesLog.h"
#include "game/services/TextCase.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/device/Device.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace Utils::Localization {

namespace {

// With no data manager, or when the provider returns nothing, the result is an empty table list
// rather than an error.
Utils::Localization::Localization LoadTables() {
  Data::DataManager* data = Data::DataManager::Instance();
  if (data == nullptr) return {};
  auto tables = data->LocalizationProvider()->Load<Utils::Localization::Localization>(
      Data::DataManager::FileName(Data::FileType::Localization), false);
  return tables.value_or(Utils::Localization::Localization{});
}

std::string EngineDeviceLanguage() { return Engine::Device::Language(); }

// An empty optional means no override. An override of None still counts as set, so StartLanguage
// returns it instead of the stored language.
std::optional<LanguageType>& RunLanguage() {
  static std::optional<LanguageType> language;
  return language;
}
// Kept outside the manager because ReportOverflow is a free function with no manager at hand. It
// changes only when a language change succeeds.
LanguageType& ShownLanguage() {
  static LanguageType language = LanguageType::None;
  return language;
}

// Walks from the object up to its root, putting each parent's name in front: Label inside Panel
// inside Canvas gives "Canvas/Panel/Label". A null object gives "?".
std::string ObjectPath(const Engine::GameObject* go) {
  std::string path = go ? go->Name : std::string("?");
  for (const Engine::GameObject* o = go ? go->ParentObject() : nullptr; o != nullptr; o = o->ParentObject())
    path = o->Name + "/" + path;
  return path;
}

// A text that cannot fit its box even at its smallest size names its key and the language.
void ReportOverflow(const Engine::Text& text) {
  const std::string key = text.LocalizationKey.empty() ? std::string("(no key)") : text.LocalizationKey;
  LogWarning("Text \"" + key + "\" in " + LanguageNameText(ShownLanguage()) + " does not fit its box \"" +
             ObjectPath(text.GetGameObject()) + "\": \"" + text.GetText() + "\"");
}

} // namespace

void LocalizationManager::SetRunLanguage(LanguageType language) { RunLanguage() = language; }

LanguageType LocalizationManager::StartLanguage(LanguageType stored) {
  return RunLanguage().value_or(stored);
}

LocalizationManager::LocalizationManager() : DeviceLanguageName(EngineDeviceLanguage) {
  Engine::Text::SetOverflowReporter(ReportOverflow);
}

LocalizationManager::LocalizationManager(Utils::Localization::Localization tables)
    : Localization(std::move(tables)), DeviceLanguageName(EngineDeviceLanguage), _tablesLoaded(true) {}

// The index stays valid in the copy because the tables it points into are copied with it.
LocalizationManager::LocalizationManager(const LocalizationManager& other)
    : Singleton<LocalizationManager>(other), Localization(other.Localization),
      DeviceLanguageName(other.DeviceLanguageName), _current(other._current),
      _tablesLoaded(other._tablesLoaded) {}

void LocalizationManager::Awake() {
  if (_tablesLoaded) return;
  // Set before loading, so a load that yields no tables is not tried again on a later Awake.
  _tablesLoaded = true;
  Localization = LoadTables();
}

const Language* LocalizationManager::CurrentLanguage() const {
  // The tables are a public field and may be replaced after a language was chosen, so the index is
  // checked on each call.
  if (!_current || *_current >= Localization.Languages.size()) return nullptr;
  return &Localization.Languages[*_current];
}

bool LocalizationManager::ChangeLanguage(LanguageType type) {
  const auto& languages = Localization.Languages;
  auto hasTable = [&](LanguageType wanted) {
    return std::any_of(languages.begin(), languages.end(),
                       [wanted](const Language& language) { return language.languageType == wanted; });
  };

  if (type == LanguageType::None) {
    type = ParseLanguageName(DeviceLanguageName ? DeviceLanguageName() : std::string());
    // Only device detection falls back to English; a language asked for by name without a table
    // fails below. With tables for English and Russian, a device set to Welsh gets English.
    if (!hasTable(type)) type = LanguageType::English;
  }

  auto found = std::find_if(languages.begin(), languages.end(),
                            [type](const Language& language) { return language.languageType == type; });
  if (found == languages.end()) {
    _current.reset();
    LogError("Language can not found");
    return false;
  }
  // Set before the listeners run, so a GetString call from one of them already reads the new
  // table.
  _current = static_cast<size_t>(found - languages.begin());
  // Case and number rules first, so every listener redraws with the new ones.
  ShownLanguage() = type;
  SetCaseLanguage(type);
  CompositeFormat::SetNumberLanguage(type);
  OnLanguageChanged.Invoke();
  LogInfo("Language changed to " + LanguageNameText(type));
  return true;
}

void LocalizationManager::NextLanguage() { StepLanguage(1); }

void LocalizationManager::PreviousLanguage() { StepLanguage(-1); }

void LocalizationManager::StepLanguage(int direction) {
  const auto count = static_cast<long>(Localization.Languages.size());
  if (count == 0) {
    ChangeLanguage(LanguageType::None); // logs that no table fits
    return;
  }
  const long position = _current && CurrentLanguage() != nullptr ? static_cast<long>(*_current) : -1;
  // Adding count keeps the remainder from going negative. With 3 tables, a step back from 0 gives
  // (0 + 3 - 1) % 3 = 2, and a step forward from 2 gives 0.
  const long next = direction > 0 ? (position + 1) % count : (position + count - 1) % count;
  ChangeLanguage(Localization.Languages[static_cast<size_t>(next)].languageType);
}

std::string LocalizationManager::GetString(const std::string& key, const std::vector<std::string>& args,
                                           const std::vector<bool>& argsLocalized) const noexcept {
  const Language* language = CurrentLanguage();
  if (language == nullptr) return MissingText;
  auto entry = language->Words.find(key);
  if (entry == language->Words.end()) return MissingText;
  // Without arguments the text skips formatting, so its placeholders stay as written.
  if (args.empty()) return entry->second;

  try {
    std::vector<FormatArgument> values;
    values.reserve(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
      // A flag list shorter than the arguments is allowed; arguments past its end are used
      // literally. A localized argument whose key is missing puts "LOC" into the sentence.
      bool localized = i < argsLocalized.size() && argsLocalized[i];
      values.emplace_back(localized ? GetString(args[i]) : args[i]);
    }
    return CompositeFormat::Format(entry->second, values);
  } catch (const std::exception& failure) {
    // Out of memory while formatting: the text as written is still better than none.
    LogError("Could not format the text of \"" + key + "\": " + failure.what());
    return entry->second;
  }
}

} // namespace Utils::Localization

QUIVER_TYPE(Utils::Localization::LocalizationManager, "Utils.Localization.LocalizationManager") {
  type.Base<Engine::Behaviour>();
}
