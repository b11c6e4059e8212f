#pragma once

// The player's settings, stored unenciphered as "AppConfig.json". Every change is saved at once:
// set the field on InterlevelData's record and call Save() on it.

#include "game/services/ControllerType.h"
#include "game/services/GraphicsQuality.h"
#include "game/services/LanguageType.h"
#include "game/services/Reflection.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Utils::Data {

struct ApplicationConfig {
  GraphicsQuality Quality = GraphicsQuality::Medium;
  Data::ControllerType ControllerType = Data::ControllerType::Swipe;
  Localization::LanguageType ApplicationLanguage = Localization::LanguageType::None; // None: not chosen yet
  float Sensitivity = 1.0f;
  float SFXVolume = 1.0f;
  float MusicVolume = 1.0f;
  bool IsScrollEnabled = true;
  bool IsVibrationEnabled = true;
  std::int32_t AdsLevelCount = 0; // levels finished since the last watched rewarded advertisement

  // A stored sensitivity below this is treated as damaged and read as 1.0.
  static constexpr float MinimumSensitivity = 0.1f;
  // The settings panel's highest sensitivity; a stored one above it is read as this.
  static constexpr float MaximumSensitivity = 2.0f;

  // Counts a finished level; the counter stops at the largest 32-bit value instead of wrapping.
  void CountFinishedLevel();

  // Mends values no panel can set (a negative volume, an unknown quality or language, a negative
  // counter): each becomes the nearest valid value or the default. One text per mended field,
  // naming it and the value found ("SFXVolume -5 is out of 0..1; set to 1").
  std::vector<std::string> RepairValues();

  // The file's record `stored` with this process's own changes applied: the fields in which
  // `mine` differs from `base` (what this process last read or wrote); a grown level counter
  // adds its growth to the stored count. Without a base, `mine` entirely.
  static ApplicationConfig MergeChanges(const ApplicationConfig& stored, const ApplicationConfig* base,
                                        const ApplicationConfig& mine);

  // Fills this record from the settings file; with no readable file, keeps a damaged one aside
  // and makes a saved default record the holder's.
  void Init();

  // Makes a default record the holder's and saves it.
  static bool ResetToDefaultValues();

  // Makes `config` the holder's record and saves it.
  static bool Save(std::shared_ptr<ApplicationConfig> config);

  // Saves a copy of this record; afterwards the holder refers to the copy, not to this record.
  bool Save() const;

  bool operator==(const ApplicationConfig&) const = default;

  static constexpr const char* TypeName = "ApplicationConfig";
  static constexpr auto Fields() {
    using R = ApplicationConfig;
    return std::make_tuple(
        Field("Quality", &R::Quality), Field("ControllerType", &R::ControllerType),
        Field("ApplicationLanguage", &R::ApplicationLanguage), Field("Sensitivity", &R::Sensitivity),
        Field("SFXVolume", &R::SFXVolume), Field("MusicVolume", &R::MusicVolume),
        Field("IsScrollEnabled", &R::IsScrollEnabled), Field("IsVibrationEnabled", &R::IsVibrationEnabled),
        Field("AdsLevelCount", &R::AdsLevelCount));
  }
};

} // namespace Utils::Data
