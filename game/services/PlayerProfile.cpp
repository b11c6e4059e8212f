#include "game/services/PlayerProfile.h"

#include "game/services/DataManager.h"
#include "game/services/EncryptUtil.h"
#include "game/services/InterlevelData.h"
#include "game/services/JsonDataProvider.h"
#include "game/services/SceneInfo.h"
#include "game/services/ServicesLog.h"
#include "game/services/StoredRecord.h"

#include "engine/core/Application.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace Utils::Data {

namespace {

const std::string& ProfileName() { return DataManager::FileName(FileType::Profile); }
std::string ProfileFile() { return JsonDataProvider::FilePath(ProfileName()); }

LastStored<PlayerProfile>& Last() {
  static LastStored<PlayerProfile> last;
  return last;
}

bool& LeftUntouched() {
  static bool untouched = false;
  return untouched;
}

bool SameCharacter(const std::shared_ptr<CharacterInfo>& a, const std::shared_ptr<CharacterInfo>& b) {
  if (!a || !b) return !a && !b;
  return *a == *b;
}

// The number of levels, from the scene list, for the repair; 0 when there is no list. Read once
// per run.
std::optional<int>& LevelCountCache() {
  static std::optional<int> count;
  return count;
}

int KnownLevelCount() {
  if (!LevelCountCache()) {
    InternalJsonDataProvider resources;
    auto list = resources.Load<SceneInfoList>("SceneInfos", false);
    LevelCountCache() = list ? static_cast<int>(list->SceneInfos.size()) : 0;
  }
  return *LevelCountCache();
}

const bool g_resetHook = [] {
  Engine::Application::RegisterResetHook([] {
    Last().Reset();
    LeftUntouched() = false;
    LevelCountCache().reset();
  });
  return true;
}();
} // namespace

bool PlayerProfile::IsLeftUntouched() { return LeftUntouched(); }

void PlayerProfile::Init() {
  auto provider = DataManager::CurrentProvider();
  if (!provider) return; // shutting down: keep the empty profile, touch no file
  if (auto problem = EncryptUtil::KeyFileProblem()) {
    // Without its key the profile only looks damaged: keeping it aside and starting anew would
    // lose the progress for good once the key file is mended.
    LeftUntouched() = true;
    LogError("The profile key file cannot be read (" + *problem + "), so " + ProfileFile() +
             " is left as it is and this run's progress is not saved. To recover it, mend " +
             EncryptUtil::KeyFileName + " (or put back the copy the profile was enciphered with; remove it " +
             "if the profile uses the built-in key) and start the game again");
    return;
  }
  std::optional<PlayerProfile> loaded;
  {
    DataDirectoryLock lock;
    loaded = provider->Load<PlayerProfile>(ProfileName(), true);
    // Keep the unreadable file so the progress in it can still be recovered by hand.
    if (!loaded) provider->MoveAside(ProfileName());
  }
  if (!loaded) {
    Last().Set(ProfileFile(), PlayerProfile{});
    ResetToDefaultValues();
    return;
  }
  Level = loaded->Level;
  Scores = std::move(loaded->Scores);
  Items = std::move(loaded->Items);
  // Every run starts with the default character until the player selects one again.
  Last().Set(ProfileFile(), *this);
  const std::vector<std::string> repairs = RepairValues(KnownLevelCount());
  for (const std::string& repair : repairs) LogWarning(ProfileName() + ": " + repair);
  // The merge keeps the higher of two levels and scores, and the stored file's values go through
  // the same mending, so the stored file ends up mended too.
  if (!repairs.empty()) Save();
}

std::vector<std::string> PlayerProfile::RepairValues(int levelCount) {
  std::vector<std::string> repairs;
  if (Level < 0) {
    repairs.push_back(fmt::format("Level {} is below 0; set to 0", Level));
    Level = 0;
  } else if (levelCount > 0 && Level > levelCount) {
    repairs.push_back(fmt::format("Level {} is out of 0..{}; set to {}", Level, levelCount, levelCount));
    Level = levelCount;
  }
  for (auto it = Scores.begin(); it != Scores.end();) {
    if (it->first < 0 || (levelCount > 0 && it->first >= levelCount)) {
      repairs.push_back(
          fmt::format("Scores has level {}, out of 0..{}; dropped", it->first, std::max(levelCount - 1, 0)));
      it = Scores.erase(it);
      continue;
    }
    if (!std::isfinite(it->second) || it->second < 0.0f) {
      repairs.push_back(fmt::format("Scores[{}] {} is below 0; set to 0", it->first, it->second));
      it->second = 0.0f;
    }
    ++it;
  }
  return repairs;
}

PlayerProfile PlayerProfile::MergeProgress(const PlayerProfile& stored, const PlayerProfile* base,
                                           const PlayerProfile& mine) {
  PlayerProfile merged = stored;
  merged.Level = std::max(stored.Level, mine.Level);
  for (const auto& [level, score] : mine.Scores) {
    auto found = merged.Scores.find(level);
    if (found == merged.Scores.end())
      merged.Scores.emplace(level, score);
    else
      found->second = std::max(found->second, score);
  }
  if (base == nullptr || mine.Items != base->Items) merged.Items = mine.Items;
  if (base == nullptr || !SameCharacter(mine.SelectedCharacter, base->SelectedCharacter))
    merged.SelectedCharacter = mine.SelectedCharacter;
  return merged;
}

void PlayerProfile::ResetToDefaultValues() {
  InterlevelData* holder = InterlevelData::Current();
  if (holder == nullptr) return;
  holder->Profile = std::make_shared<PlayerProfile>();
  holder->Profile->Save();
}

bool PlayerProfile::Save() const {
  InterlevelData* holder = InterlevelData::Current();
  auto provider = DataManager::CurrentProvider();
  if (holder == nullptr || !holder->Profile || !provider) return false;
  if (LeftUntouched()) {
    static bool told = false;
    if (!told) LogWarning("The profile is not saved this run: its key file cannot be read");
    told = true;
    return false;
  }
  const PlayerProfile mine = *holder->Profile;
  const std::string file = ProfileFile();
  const PlayerProfile* base = Last().For(file);
  const bool saved =
      SaveMerged<PlayerProfile>(*provider, ProfileName(), true, mine, [&](const PlayerProfile& stored) {
        PlayerProfile merged = MergeProgress(stored, base, mine);
        merged.RepairValues(KnownLevelCount());
        return merged;
      });
  Last().Set(file, mine);
  return saved;
}

} // namespace Utils::Data
