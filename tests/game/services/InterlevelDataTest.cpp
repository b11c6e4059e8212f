/*
 * Exercises the holder of the data that outlives a level: settings in a plain JSON file, the
 * player's profile in an enciphered one, and the designers' read-only tables. A test puts its
 * files in place first and then calls Holder(), because the holder reads them once, when it
 * starts; Restart() stands for a new run of the game. Results are checked both in the records in
 * play and in the files on disk, since the two may differ on purpose. The last tests run the print
 * command, which reports the stored files.
 */
#include "ServicesTestSupport.h"

#include "game/services/DataReports.h"
#include "game/services/EncryptUtil.h"
#include "game/services/InterlevelData.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/SceneManager.h"

#include <regex>
#include <sstream>

using namespace Utils::Data;

namespace {

// Compared with the written file character by character, so key order, the two-space indent and
// the ".0" of whole floats all count.
constexpr const char* DefaultSettingsText = R"({
  "Quality": 1,
  "ControllerType": 0,
  "ApplicationLanguage": 0,
  "Sensitivity": 1.0,
  "SFXVolume": 1.0,
  "MusicVolume": 1.0,
  "IsScrollEnabled": true,
  "IsVibrationEnabled": true,
  "AdsLevelCount": 0
})";

// The profile's plain text before enciphering. An absent character is written as null, not left
// out.
constexpr const char* NewProfileText = R"({
  "Level": 0,
  "Scores": {},
  "Items": [],
  "SelectedCharacter": null
})";

class InterlevelDataTest : public ServicesTest::ServicesFixture {
protected:
  // The tables must be there before the first Holder() call. Level 0 gets three limits and level 1
  // only two, which the star test uses as its invalid entry.
  void SetUp() override {
    ServicesFixture::SetUp();
    UseResourceFolder("assets");
    Write("assets/ScoreConfig.json",
          R"({"ScoreSteps": [{"Limits": [100, 200, 300]}, {"Limits": [10, 20]}]})");
    Write("assets/ScenarioInventories.json",
          R"({"Inventories": [{"Standart": 9999, "Heavy": 5, "Fire": 2}]})");
  }

  // The run's holder, started on first use as at the game's start.
  static InterlevelData& Holder() {
    InterlevelData* holder = InterlevelData::Instance();
    EXPECT_NE(holder, nullptr);
    return *holder;
  }

  // A new run: every singleton is gone and the next Holder() reads the files again.
  InterlevelData& Restart() {
    // References from an earlier Holder() call dangle after this, so take the returned one. The
    // files on disk stay.
    Engine::Application::Reset();
    return Holder();
  }

  // Deciphers what is on disk instead of asking the holder, so a test can tell a saved value from
  // one that only changed in memory.
  std::string ProfilePlainText() const { return EncryptUtil::DecryptString(Read("Profile.json")); }

  // Enciphers with the current key, so loading gets past the cipher and the JSON itself is what
  // the test exercises.
  void WriteProfile(const std::string& json) const {
    Write("Profile.json", EncryptUtil::EncryptString(json));
  }
};

} // namespace

TEST_F(InterlevelDataTest, FirstRunWritesBothFilesWithDefaults) {
  InterlevelData& data = Holder();
  EXPECT_EQ(Read("AppConfig.json"), DefaultSettingsText);
  const std::string profile = Read("Profile.json");
  // The search looks for the first character outside the Base64 alphabet; npos means there is
  // none, not even a line break.
  EXPECT_EQ(profile.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
            std::string::npos);
  EXPECT_EQ(ProfilePlainText(), NewProfileText);

  EXPECT_EQ(*data.ApplicationConfig, ApplicationConfig{});
  EXPECT_EQ(data.Profile->Level, 0);
  EXPECT_EQ(data.NextScene, "MainMenu");
  ASSERT_EQ(data.ScoreConfig.ScoreSteps.size(), 2u);
  ASSERT_EQ(data.ScenarioInventory.size(), 1u);
  EXPECT_EQ(data.ScenarioInventory[0].Standart, 9999);
  EXPECT_EQ(data.ScenarioInventory[0].Fire, 2);
  // A missing file must not be taken for a damaged one, which would be moved aside with a warning.
  EXPECT_TRUE(FilesStartingWith("AppConfig.json.damaged").empty());
  EXPECT_TRUE(LinesAt(Engine::LogLevel::Warning).empty());
  // Files not there yet are what a first start looks like: information, not errors.
  EXPECT_TRUE(LinesAt(Engine::LogLevel::Error).empty());
}

TEST_F(InterlevelDataTest, StoredSettingsLoadWithTheSensitivityFloor) {
  // A value below 0.1 is replaced by the default 1.0, not raised to 0.1: 0.0999 loads as 1.0 while
  // 0.1 itself is kept.
  const std::pair<float, float> cases[] = {{0.05f, 1.0f}, {0.1f, 0.1f}, {0.0999f, 1.0f},
                                           {-3.0f, 1.0f}, {0.5f, 0.5f}, {2.0f, 2.0f}};
  for (auto [stored, expected] : cases) {
    // MusicVolume is left out so that its default can be checked. The float must survive the trip
    // through text exactly, because the comparison below allows no tolerance.
    const std::string text =
        "{\"Quality\": 2, \"ControllerType\": 1, \"ApplicationLanguage\": 25, \"Sensitivity\": " +
        ShortestFloatText(stored) + ", \"SFXVolume\": 0.25, \"AdsLevelCount\": 4}";
    Write("AppConfig.json", text);
    // A new run for each case, since a holder that has already started would not read the
    // rewritten file.
    InterlevelData& data = Restart();
    const ApplicationConfig& config = *data.ApplicationConfig;
    EXPECT_EQ(config.Sensitivity, expected) << stored;
    EXPECT_EQ(config.Quality, GraphicsQuality::High);
    EXPECT_EQ(config.ControllerType, ControllerType::Joystick);
    EXPECT_EQ(config.ApplicationLanguage, Utils::Localization::LanguageType::Russian);
    EXPECT_EQ(config.SFXVolume, 0.25f);
    EXPECT_EQ(config.MusicVolume, 1.0f) << "absent key keeps its default";
    EXPECT_EQ(config.AdsLevelCount, 4);
    EXPECT_EQ(Read("AppConfig.json"), text) << "loading does not rewrite the file";
  }
}

TEST_F(InterlevelDataTest, SaveMakesACopyTheHoldersRecordAndDropsUnknownKeys) {
  Write("AppConfig.json", R"({"Quality": 0, "OldSetting": "gone soon"})");
  InterlevelData& data = Holder();
  // This second reference keeps the old record usable after Save() has put a copy in the holder.
  auto original = data.ApplicationConfig;
  original->MusicVolume = 0.5f;
  ASSERT_TRUE(original->Save());

  EXPECT_NE(data.ApplicationConfig, original) << "the holder refers to the copy";
  EXPECT_EQ(*data.ApplicationConfig, *original);
  auto json = nlohmann::json::parse(Read("AppConfig.json"));
  EXPECT_FALSE(json.contains("OldSetting"));
  // 0.5 is exact in binary, so the stored float equals the double it is compared with.
  EXPECT_EQ(json["MusicVolume"], 0.5);
  // Quality 0 came from the file and differs from the default 1, so the save kept what was loaded.
  EXPECT_EQ(json["Quality"], 0);

  original->MusicVolume = 0.0f; // the old record is no longer the holder's
  EXPECT_EQ(data.ApplicationConfig->MusicVolume, 0.5f);

  // The reset works on the holder and the file together. It needs no record to be called on.
  ASSERT_TRUE(ApplicationConfig::ResetToDefaultValues());
  EXPECT_EQ(*data.ApplicationConfig, ApplicationConfig{});
  EXPECT_EQ(Read("AppConfig.json"), DefaultSettingsText);
}

TEST_F(InterlevelDataTest, ProfileRestoresProgressButNotTheSelectedCharacter) {
  {
    // The block ends the life of this reference before Restart() destroys the holder behind it.
    InterlevelData& data = Holder();
    data.Profile->Level = 2;
    data.Profile->Scores = {{0, 150.5f}, {1, 320.0f}};
    data.Profile->SelectedCharacter =
        std::make_shared<CharacterInfo>(CharacterInfo{"character_1", 150, 1.5f, "Character1"});
    ASSERT_TRUE(data.Profile->Save());
  }
  InterlevelData& data = Restart();
  EXPECT_EQ(data.Profile->Level, 2);
  EXPECT_EQ(data.Profile->Scores, (std::map<std::int32_t, float>{{0, 150.5f}, {1, 320.0f}}));
  // The choice of character is written but not restored, so each run starts without one.
  EXPECT_EQ(data.Profile->SelectedCharacter, nullptr);
  auto stored = nlohmann::json::parse(ProfilePlainText());
  EXPECT_EQ(stored["SelectedCharacter"]["ID"], "character_1") << "the file still holds the choice";
}

TEST_F(InterlevelDataTest, ProfileSaveWritesTheHoldersCurrentProfile) {
  InterlevelData& data = Holder();
  // Save() on a profile ignores the object it is called on and writes the holder's: 3 reaches the
  // file, not 9. Settings work the other way round, where the saved record's values become the
  // holder's.
  PlayerProfile detached;
  detached.Level = 9;
  data.Profile->Level = 3;
  ASSERT_TRUE(detached.Save());
  EXPECT_EQ(nlohmann::json::parse(ProfilePlainText())["Level"], 3);
}

TEST_F(InterlevelDataTest, DamagedFilesAreKeptAsideAndFreshOnesWritten) {
  // The "==" stands in the middle and the length is no multiple of four, so decoding the Base64
  // already fails.
  const std::string damagedProfile = "hvBpavRr0MWHxv9cnNzOn+dz+fkDMyS6==garbage";
  Write("Profile.json", damagedProfile);
  Write("AppConfig.json", "{\"Quality\": ");

  InterlevelData& data = Holder();

  auto profileAside = FilesStartingWith("Profile.json.damaged-");
  ASSERT_EQ(profileAside.size(), 1u);
  EXPECT_TRUE(std::regex_match(profileAside[0], std::regex(R"(Profile\.json\.damaged-\d{8}-\d{6})")));
  // The file set aside must hold the original text unchanged, so that nothing the player had is
  // lost.
  EXPECT_EQ(Read(profileAside[0]), damagedProfile);
  EXPECT_EQ(ProfilePlainText(), NewProfileText);
  EXPECT_EQ(data.Profile->Level, 0);

  auto settingsAside = FilesStartingWith("AppConfig.json.damaged-");
  ASSERT_EQ(settingsAside.size(), 1u);
  EXPECT_EQ(Read(settingsAside[0]), "{\"Quality\": ");
  EXPECT_EQ(Read("AppConfig.json"), DefaultSettingsText);

  auto warnings = LinesAt(Engine::LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 2u);
  // The settings load before the profile, so their warning comes first. Swapping the two loads
  // would break these indices.
  EXPECT_NE(warnings[0].find(settingsAside[0]), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[1].find(profileAside[0]), std::string::npos) << warnings[1];
}

// A file nested far deeper than any the game writes (a 200 KB file of 100 000 levels) is damage
// like any other: kept aside, defaults written, no recursive walk of it on the way.
TEST_F(InterlevelDataTest, DeeplyNestedFilesAreKeptAsideAndTheGameStartsWithDefaults) {
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  Write("AppConfig.json", deep);
  // The cipher text itself is valid here, so the nesting is met only after deciphering, when the
  // JSON is read.
  WriteProfile("{\"Level\": " + deep + "}");

  InterlevelData& data = Holder();

  EXPECT_EQ(*data.ApplicationConfig, ApplicationConfig{});
  EXPECT_EQ(Read("AppConfig.json"), DefaultSettingsText);
  auto settingsAside = FilesStartingWith("AppConfig.json.damaged-");
  ASSERT_EQ(settingsAside.size(), 1u);
  EXPECT_EQ(Read(settingsAside[0]), deep);

  EXPECT_EQ(data.Profile->Level, 0);
  EXPECT_EQ(ProfilePlainText(), NewProfileText);
  EXPECT_EQ(FilesStartingWith("Profile.json.damaged-").size(), 1u);
  // An error may quote the start of the damaged text but not all 200,000 characters of it.
  for (const auto& line : LinesAt(Engine::LogLevel::Error)) EXPECT_LT(line.size(), 400u) << line.substr(0, 400);
}

TEST_F(InterlevelDataTest, ProfileEncipheredWithAnotherKeyIsKeptAside) {
  CipherKey other;
  other.KeyText = "12345678";
  // This is valid Base64, and a wrong key does not make DecryptString throw. The damage shows only
  // when the garbage that comes out is read as JSON.
  const std::string foreign = EncryptUtil::EncryptString(R"({"Level": 5})", other);
  Write("Profile.json", foreign);
  InterlevelData& data = Holder();
  EXPECT_EQ(data.Profile->Level, 0);
  auto aside = FilesStartingWith("Profile.json.damaged-");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(Read(aside[0]), foreign);
}

TEST_F(InterlevelDataTest, StarsFollowTheLimits) {
  InterlevelData& data = Holder();
  ClearLog(); // the first run's missing files
  // Limits are inclusive and each one reached earns a star. With 100, 200 and 300, a score of
  // 299.5 reaches two of them and gives 2.
  const std::pair<float, int> cases[] = {{-5.0f, 0},  {99.0f, 0},  {100.0f, 1}, {199.99f, 1},
                                         {200.0f, 2}, {299.5f, 2}, {300.0f, 3}, {1.0e6f, 3}};
  for (auto [score, stars] : cases) EXPECT_EQ(data.CalculateStars(0, score), stars) << score;
  EXPECT_TRUE(LinesAt(Engine::LogLevel::Error).empty());

  for (int level : {1, 2, -1}) { // two limits only; no entry; negative
    ClearLog();
    // 1000 is above both limits of level 1, yet an entry without three limits gives no stars at
    // all, and one error.
    EXPECT_EQ(data.CalculateStars(level, 1000.0f), 0) << level;
    EXPECT_EQ(LinesAt(Engine::LogLevel::Error).size(), 1u) << level;
  }
}

TEST_F(InterlevelDataTest, RecordingWonLevels) {
  InterlevelData& data = Holder();
  // Reads the file again on every call, so a change that was never saved would be noticed.
  auto stored = [&] {
    auto json = nlohmann::json::parse(ProfilePlainText());
    return std::make_pair(json["Level"].get<int>(), json["Scores"]);
  };

  // Profile->Level is the highest open level. Winning level 0 while it stands at 0 records the
  // score and raises it to 1.
  data.RecordWonLevel(0, 150.0f); // first win opens the next level
  EXPECT_EQ(data.Profile->Level, 1);
  EXPECT_EQ(data.Profile->Scores, (std::map<std::int32_t, float>{{0, 150.0f}}));
  EXPECT_EQ(stored().first, 1);

  data.RecordWonLevel(0, 120.0f); // lower replay
  data.RecordWonLevel(0, 150.0f); // equal replay
  EXPECT_EQ(data.Profile->Level, 1);
  // Neither replay replaced the best score, and winning an already passed level again opened
  // nothing.
  EXPECT_EQ(data.Profile->Scores.at(0), 150.0f);

  data.RecordWonLevel(0, 180.5f); // better replay replaces only the score
  EXPECT_EQ(data.Profile->Level, 1);
  EXPECT_EQ(data.Profile->Scores, (std::map<std::int32_t, float>{{0, 180.5f}}));
  EXPECT_EQ(stored().second["0"], 180.5);

  // Level 1 is the highest open one, so a win on level 3 is ignored: no score is stored and no
  // level is skipped.
  data.RecordWonLevel(3, 999.0f); // not the highest open level: nothing changes
  EXPECT_EQ(data.Profile->Level, 1);
  EXPECT_EQ(data.Profile->Scores.size(), 1u);

  // Level 1 is now the highest open one, so this win adds a second score and opens level 2.
  data.RecordWonLevel(1, 50.0f);
  EXPECT_EQ(data.Profile->Level, 2);
  EXPECT_EQ(stored().second.size(), 2u);
}

TEST_F(InterlevelDataTest, MissingDesignerTablesLeaveThemEmpty) {
  // Only the test's folder is searched, so the shipped tables cannot stand in.
  Engine::Resources::SetRoots({(Dir / "assets").string()});
  // SetUp wrote both tables, so they have to go before the first Holder() call reads them.
  std::filesystem::remove(Dir / "assets" / "ScoreConfig.json");
  std::filesystem::remove(Dir / "assets" / "ScenarioInventories.json");
  InterlevelData& data = Holder();
  EXPECT_TRUE(data.ScoreConfig.ScoreSteps.empty());
  EXPECT_TRUE(data.ScenarioInventory.empty());
  // With no entry for the level, the lookup has to give 0 stars instead of reading past the end of
  // the empty list.
  EXPECT_EQ(data.CalculateStars(0, 10.0f), 0);
}

TEST_F(InterlevelDataTest, TheHolderIsAPersistentSingletonThatStartsOnce) {
  InterlevelData& data = Holder();
  EXPECT_EQ(&Holder(), &data);
  EXPECT_TRUE(Log.Contains("[Singleton] An instance of Utils.Data.InterlevelData is needed in the scene, so "
                           "'(singleton) Utils.Data.InterlevelData' was created with DontDestroyOnLoad."));
  // The test never asks for a DataManager; starting the holder brings it into being.
  EXPECT_TRUE(Log.Contains("[Singleton] An instance of Utils.Data.DataManager is needed in the scene, so "
                           "'(singleton) Utils.Data.DataManager' was created with DontDestroyOnLoad."));
  EXPECT_FALSE(Log.ContainsPart("Using instance already created")) << "start-up reaches its own holder";

  // Loading a scene destroys ordinary objects. The same address afterwards shows that the holder
  // was kept and not built anew.
  Engine::SceneManager::LoadEmptyScene("Elsewhere");
  EXPECT_EQ(&Holder(), &data) << "survives scene changes";
  EXPECT_EQ(data.GetGameObject()->Name, "(singleton) Utils.Data.InterlevelData");
}

TEST_F(InterlevelDataTest, ADestroyedHolderIsReplacedByOneThatReadsTheFilesAgain) {
  InterlevelData& first = Holder();
  EXPECT_EQ(first.Profile->Level, 0);
  // Written after the first holder has read its files, so level 3 can only come from a second
  // reading.
  WriteProfile(R"({"Level": 3, "Scores": {"0": 1, "1": 2, "2": 3}})");

  // Destroys the object at once, so the next Holder() call finds none and creates a new one. The
  // reference named first must not be used from here on.
  Engine::DestroyImmediate(first.GetGameObject());
  InterlevelData& second = Holder();
  EXPECT_EQ(second.Profile->Level, 3);
  EXPECT_EQ(second.Profile->Scores.size(), 3u);
}

TEST_F(InterlevelDataTest, AHolderPlacedInASceneStartsWhenTheSceneLoads) {
  // Must be written before the scene loads, because the placed holder reads it at that moment.
  Write("AppConfig.json", R"({"MusicVolume": 0.25})");
  LoadSceneFromJson("Boot", R"({"objects": [
    {"name": "Data", "components": [{"type": "Utils.Data.InterlevelData"}]}]})");
  // Drops the lines logged while loading, so the message checked below comes from the Holder()
  // call.
  ClearLog();
  InterlevelData& data = Holder();
  // The name is that of the scene's object; a holder created on demand would carry the
  // "(singleton)" prefix.
  EXPECT_EQ(data.GetGameObject()->Name, "Data");
  EXPECT_EQ(data.ApplicationConfig->MusicVolume, 0.25f);
  EXPECT_EQ(data.NextScene, "MainMenu");
  EXPECT_TRUE(Log.Contains("[Singleton] Using instance already created: Data"));
}

TEST_F(InterlevelDataTest, NothingIsStartedOrWrittenOnceTheApplicationQuits) {
  // The shared record outlives the holder, so Save() can still be called on it after shutdown.
  auto config = Holder().ApplicationConfig;
  // With the file gone, any write after shutdown would show up as a new file.
  std::filesystem::remove(File("AppConfig.json"));
  Engine::Application::Shutdown();
  ClearLog();

  EXPECT_EQ(InterlevelData::Instance(), nullptr);
  // Save() has no holder left to hand its copy to, so it reports failure and leaves the disk
  // alone.
  EXPECT_FALSE(config->Save());
  EXPECT_FALSE(std::filesystem::exists(File("AppConfig.json")));
  EXPECT_TRUE(
      Log.Contains("[Singleton] Instance 'Utils.Data.InterlevelData' already destroyed on application "
                   "quit. Won't create again - returning null."));
}

TEST_F(InterlevelDataTest, PrintCommandOnAFreshDataDirectoryCreatesAndPrintsTheDefaults) {
  std::ostringstream out;
  // The two flags ask for the settings and the profile, and 0 is the exit code for success. When
  // both are asked for, the settings are printed first.
  EXPECT_EQ(DataReports::RunPrintCommand(true, true, out), 0);
  EXPECT_EQ(out.str(), std::string(DefaultSettingsText) + "\n" + NewProfileText + "\n");
  EXPECT_EQ(Read("AppConfig.json"), DefaultSettingsText);
  EXPECT_EQ(ProfilePlainText(), NewProfileText);
}

TEST_F(InterlevelDataTest, PrintCommandShowsTheFilesAsStored) {
  // 0.05 lies below the sensitivity floor, so the stored value and the one in play differ.
  Write("AppConfig.json", R"({"Sensitivity": 0.05, "Extra": 1})");
  WriteProfile(R"({"Level": 1, "Scores": {"0": 42.5}, "SelectedCharacter": {"ID": "character_2"}})");

  std::ostringstream settings;
  EXPECT_EQ(DataReports::RunPrintCommand(true, false, settings), 0);
  auto shown = nlohmann::json::parse(settings.str());
  // The number must be printed in its short form. A float widened to double would read
  // 0.0500000007 and fail this comparison.
  EXPECT_EQ(shown["Sensitivity"], 0.05) << "the stored value, not the floored one in play";
  // The report goes through the record type and not the raw text, so a key the record does not
  // know is missing from it.
  EXPECT_FALSE(shown.contains("Extra"));
  EXPECT_EQ(Holder().ApplicationConfig->Sensitivity, 1.0f);

  std::ostringstream profile;
  EXPECT_EQ(DataReports::RunPrintCommand(false, true, profile), 0);
  auto stored = nlohmann::json::parse(profile.str());
  EXPECT_EQ(stored["Level"], 1);
  EXPECT_EQ(stored["Scores"]["0"], 42.5);
  EXPECT_EQ(stored["SelectedCharacter"]["ID"], "character_2") << "the report shows the file, choice included";
}

TEST_F(InterlevelDataTest, PrintCommandOnADamagedDataDirectoryKeepsTheFilesAsideAndPrintsFreshOnes) {
  Write("AppConfig.json", "{\"Quality\": 2,");
  Write("Profile.json", "damaged!");

  std::ostringstream out;
  // Damage does not count as failure: the files are replaced while loading, and the command still
  // returns 0.
  EXPECT_EQ(DataReports::RunPrintCommand(true, true, out), 0);
  EXPECT_EQ(out.str(), std::string(DefaultSettingsText) + "\n" + NewProfileText + "\n");

  auto settingsAside = FilesStartingWith("AppConfig.json.damaged-");
  auto profileAside = FilesStartingWith("Profile.json.damaged-");
  ASSERT_EQ(settingsAside.size(), 1u);
  ASSERT_EQ(profileAside.size(), 1u);
  EXPECT_EQ(Read(settingsAside[0]), "{\"Quality\": 2,");
  EXPECT_EQ(Read(profileAside[0]), "damaged!");
  // The log has to name the files set aside, so that a user can find them.
  EXPECT_TRUE(Log.ContainsPart(settingsAside[0]));
  EXPECT_TRUE(Log.ContainsPart(profileAside[0]));
}

TEST_F(InterlevelDataTest, PrintCommandFailsWhenTheFilesCannotBeWritten) {
  // A regular file stands where a directory is expected, so nothing can be created below it.
  Write("blocked", "a file where the data directory should be");
  DataManager::SetPersistentDataPath(Dir / "blocked");
  std::ostringstream out;
  // The defaults are still printed, but the exit code 1 tells the caller that they were not
  // stored.
  EXPECT_EQ(DataReports::RunPrintCommand(true, true, out), 1);
  EXPECT_EQ(out.str(), std::string(DefaultSettingsText) + "\n" + NewProfileText + "\n")
      << "the records in play, since the files cannot be read back";
  EXPECT_GT(Log.Count(Engine::LogLevel::Error), 0);
}
