/*
 * Loads, mends, merges and saves the player's settings. Init reads the file under the directory
 * lock, remembers what it held as the base in Last(), and passes the values through RepairValues.
 * The other saving methods end in the static Save, which hands the record to the holder and then
 * writes it through MergeChanges, so that only fields differing from the base replace what is in
 * the file. The base therefore has to be set after each load and after each merge, never before
 * the merge has run.
 */
#include "game/services/ApplicationConfig.h"

#include "game/services/DataManager.h"
#include "game/services/InterlevelData.h"
#include "game/services/JsonDataProvider.h"
#include "game/services/ServicesLog.h"
#include "game/services/StoredRecord.h"

#include "engine/core/Application.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

namespace Utils::Data {

namespace {

const std::string& SettingsName() { return DataManager::FileName(FileType::AppConfig); }

// A function-local static is built on first use, so the reset hook and other start-up code can
// reach it whatever the order of static initialisation.
LastStored<ApplicationConfig>& Last() {
  static LastStored<ApplicationConfig> last;
  return last;
}

// The bool exists only so that its initialiser runs before main and registers the hook.
const bool g_resetHook = [] {
  Engine::Application::RegisterResetHook([] { Last().Reset(); });
  return true;
}();

std::string SettingsFile() { return JsonDataProvider::FilePath(SettingsName()); }

// Adds in 64 bits and clamps to 0..2147483647: 2147483647 + 1 stays 2147483647, and 3 + (-5) gives
// 0.
std::int32_t SaturatingSum(std::int64_t a, std::int64_t b) {
  const std::int64_t sum = a + b;
  if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (sum < 0) return 0;
  return static_cast<std::int32_t>(sum);
}

// Takes the valid values to be 0 to count - 1 without gaps. The message is built before the
// assignment, as it quotes the value found.
template <class Enum>
void RepairEnum(Enum& value, int count, Enum fallback, const char* field, const char* what,
                std::vector<std::string>& repairs) {
  const int raw = static_cast<int>(value);
  if (raw >= 0 && raw < count) return;
  repairs.push_back(fmt::format("{} {} is not a known {} (0..{}); set to {}", field, raw, what, count - 1,
                                static_cast<int>(fallback)));
  value = fallback;
}

// Both bounds are valid values. NaN and the infinities fail the isfinite test and take the
// fallback.
void RepairRange(float& value, float low, float high, float fallback, const char* field,
                 std::vector<std::string>& repairs) {
  if (std::isfinite(value) && value >= low && value <= high) return;
  repairs.push_back(fmt::format("{} {} is out of {}..{}; set to {}", field, value, low, high, fallback));
  value = fallback;
}

} // namespace

void ApplicationConfig::Init() {
  auto provider = DataManager::CurrentProvider();
  if (!provider) return; // shutting down: keep the defaults, touch no file
  std::optional<ApplicationConfig> loaded;
  {
    // The lock covers both the read and the move: otherwise another game could write a good file
    // in between, and that one would be moved aside.
    DataDirectoryLock lock;
    loaded = provider->Load<ApplicationConfig>(SettingsName(), false);
    if (!loaded) provider->MoveAside(SettingsName());
  }
  if (!loaded) {
    // This run holds the defaults: what another game may have saved since is not a change of ours.
    Last().Set(SettingsFile(), ApplicationConfig{});
    // The saved record equals the base just set, so a merge takes no field from it and leaves
    // another game's newer values alone.
    ResetToDefaultValues();
    return;
  }
  *this = *loaded;
  // What the file held is the base of this run's changes, so that a mended value counts as one.
  Last().Set(SettingsFile(), *loaded);
  // The long-standing floor: a tiny or negative sensitivity quietly reads as 1.0.
  if (std::isfinite(Sensitivity) && Sensitivity < MinimumSensitivity) Sensitivity = 1.0f;
  // Low finite sensitivities are already 1.0 here, so they cause no warning and no save of their
  // own. A stored 0.05 differs from the mended 1.0, though, so the next save writes it.
  const std::vector<std::string> repairs = RepairValues();
  for (const std::string& repair : repairs) LogWarning(SettingsName() + ": " + repair);
  if (!repairs.empty()) Save();
}

std::vector<std::string> ApplicationConfig::RepairValues() {
  std::vector<std::string> repairs;
  RepairEnum(Quality, 3, GraphicsQuality::Medium, "Quality", "quality", repairs);
  RepairEnum(ControllerType, 2, Data::ControllerType::Swipe, "ControllerType", "controller", repairs);
  RepairEnum(ApplicationLanguage, Localization::LanguageTypeCount, Localization::LanguageType::None,
             "ApplicationLanguage", "language", repairs);
  // The isfinite test has to come first: NaN would pass both comparisons, and positive infinity
  // would become 2.0 instead of 1.0.
  if (!std::isfinite(Sensitivity) || Sensitivity < MinimumSensitivity) {
    repairs.push_back(fmt::format("Sensitivity {} is out of {}..{}; set to 1", Sensitivity,
                                  MinimumSensitivity, MaximumSensitivity));
    Sensitivity = 1.0f;
  } else if (Sensitivity > MaximumSensitivity) {
    repairs.push_back(fmt::format("Sensitivity {} is out of {}..{}; set to {}", Sensitivity,
                                  MinimumSensitivity, MaximumSensitivity, MaximumSensitivity));
    Sensitivity = MaximumSensitivity;
  }
  // A muted game is a worse guess than a loud one: a damaged volume reads as full.
  RepairRange(SFXVolume, 0.0f, 1.0f, 1.0f, "SFXVolume", repairs);
  RepairRange(MusicVolume, 0.0f, 1.0f, 1.0f, "MusicVolume", repairs);
  if (AdsLevelCount < 0) {
    repairs.push_back(fmt::format("AdsLevelCount {} is below 0; set to 0", AdsLevelCount));
    AdsLevelCount = 0;
  }
  return repairs;
}

// Changes only the record in memory; the caller has to save it.
void ApplicationConfig::CountFinishedLevel() { AdsLevelCount = SaturatingSum(AdsLevelCount, 1); }

// A three-way merge that touches none of its inputs. With a base volume of 1.0, mine 0.5 and
// stored 0.8, the result is 0.5; had mine stayed at 1.0, the stored 0.8 would remain.
ApplicationConfig ApplicationConfig::MergeChanges(const ApplicationConfig& stored,
                                                  const ApplicationConfig* base,
                                                  const ApplicationConfig& mine) {
  if (base == nullptr) return mine;
  ApplicationConfig merged = stored;
  auto take = [&](auto member) {
    if (mine.*member != base->*member) merged.*member = mine.*member;
  };
  // A new field needs a line here as well as in Fields(); without one, a change made in this
  // process gives way to the stored value.
  take(&ApplicationConfig::Quality);
  take(&ApplicationConfig::ControllerType);
  take(&ApplicationConfig::ApplicationLanguage);
  take(&ApplicationConfig::Sensitivity);
  take(&ApplicationConfig::SFXVolume);
  take(&ApplicationConfig::MusicVolume);
  take(&ApplicationConfig::IsScrollEnabled);
  take(&ApplicationConfig::IsVibrationEnabled);
  // The level counter is a count: two games that each finished a level finished two. Setting it
  // to 0 (an advertisement watched) is a reset, not a count.
  if (mine.AdsLevelCount != base->AdsLevelCount) {
    // With base 3, mine 5 and stored 4 the result is 4 + (5 - 3) = 6. A negative stored count is
    // taken as 0, and the cast keeps the subtraction from overflowing 32 bits.
    merged.AdsLevelCount =
        mine.AdsLevelCount == 0
            ? 0
            : SaturatingSum(std::max(stored.AdsLevelCount, 0),
                            static_cast<std::int64_t>(mine.AdsLevelCount) - base->AdsLevelCount);
  }
  return merged;
}

bool ApplicationConfig::ResetToDefaultValues() { return Save(std::make_shared<ApplicationConfig>()); }

bool ApplicationConfig::Save(std::shared_ptr<ApplicationConfig> config) {
  // Done before the provider check, so the running game uses the new settings even when nothing
  // can be written. `config` must not be null, since it is dereferenced below.
  if (InterlevelData* holder = InterlevelData::Current()) holder->ApplicationConfig = config;
  auto provider = DataManager::CurrentProvider();
  if (!provider) return false;
  const std::string file = SettingsFile();
  const ApplicationConfig* base = Last().For(file);
  const bool saved = SaveMerged<ApplicationConfig>(
      *provider, SettingsName(), false, *config, [&](const ApplicationConfig& stored) {
        ApplicationConfig merged = MergeChanges(stored, base, *config);
        merged.RepairValues(); // another game's damage too
        return merged;
      });
  // The base is this process's own record, not the merged one. If another game had stored a music
  // volume of 0.3 and that became the base, our unchanged 1.0 would look like a change and
  // overwrite it next time.
  Last().Set(file, *config);
  return saved;
}

bool ApplicationConfig::Save() const { return Save(std::make_shared<ApplicationConfig>(*this)); }

} // namespace Utils::Data
