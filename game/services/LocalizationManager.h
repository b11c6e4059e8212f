#pragma once

// Keeps the string tables and the current language, looks texts up by key (with optional
// arguments), steps through the languages for the settings panel and tells listeners when the
// language changes. A missing key, or no current language, shows as "LOC". A persistent
// singleton: loaded once per run.

#include "game/core/Singleton.h"
#include "game/services/CallbackList.h"
#include "game/services/Language.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Utils::Localization {

class LocalizationManager : public Game::Core::Singleton<LocalizationManager> {
public:
  static constexpr const char* QualifiedName = "Utils.Localization.LocalizationManager";
  static constexpr const char* MissingText = "LOC";

  // Tables are loaded from the text resource "Localization" when the manager wakes; a missing or
  // unreadable resource leaves them empty (logged by the provider).
  LocalizationManager();
  // A manager with these tables; it loads nothing when it wakes.
  explicit LocalizationManager(Utils::Localization::Localization tables);
  // A copy keeps the tables and the current language but none of the listeners.
  LocalizationManager(const LocalizationManager& other);

  void Awake() override;

  Utils::Localization::Localization Localization;

  // Called after every successful language change.
  CallbackList OnLanguageChanged;

  // The device's language name in English ("Russian"); the engine's device language unless
  // replaced (tests).
  std::function<std::string()> DeviceLanguageName;

  // --language: the language of this run, over the stored setting (not saved).
  static void SetRunLanguage(LanguageType language);
  // The language a run starts in: the run's own if set, else `stored`.
  static LanguageType StartLanguage(LanguageType stored);

  // The table in use; none until a ChangeLanguage succeeds.
  const Language* CurrentLanguage() const;

  // Makes the first table of `type` current. None detects the device's language, falling back to
  // English when there is no table for it. False (and no current language) when no table fits.
  bool ChangeLanguage(LanguageType type);

  // The next or previous table in Localization.Languages, wrapping around.
  void NextLanguage();
  void PreviousLanguage();

  // The text of `key` in the current language, with its placeholders replaced by `args`; an
  // argument whose `argsLocalized` entry is true is itself looked up as a key first. Never throws:
  // a text that cannot be formatted is logged and shown as written.
  std::string GetString(const std::string& key, const std::vector<std::string>& args = {},
                        const std::vector<bool>& argsLocalized = {}) const noexcept;

private:
  void StepLanguage(int direction);

  std::optional<size_t> _current;
  bool _tablesLoaded = false;
};

} // namespace Utils::Localization
