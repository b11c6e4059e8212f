// What the game does with stored values it cannot use as they are: values out of range are mended
// and logged once, counters stop at their largest value, an oversized file is set aside unread, a
// key file that cannot be read leaves the profile alone, and a save merges with what another game
// stored meanwhile instead of overwriting it.
#include "ServicesTestSupport.h"

#include "game/services/EncryptUtil.h"
#include "game/services/InterlevelData.h"

#include "engine/core/Application.h"

#include <nlohmann/json.hpp>

#include <climits>

using namespace Utils::Data;

namespace {

// Gives each test two small level tables and a way to start the game again on the same files. The
// tables hold three levels, which is where the ranges 0..2 for a score's level and 0..3 for Level
// in the expected messages come from.
class StoredValuesTest : public ServicesTest::ServicesFixture {
protected:
  void SetUp() override {
    ServicesFixture::SetUp();
    // Comes before the writes because it creates the folder; an ofstream does not make missing
    // directories, and Write would then fail without a word.
    UseResourceFolder("assets");
    Write("assets/ScoreConfig.json", R"({"ScoreSteps": [{"Limits": [1, 2, 3]}, {"Limits": [1, 2, 3]}]})");
    Write(
        "assets/SceneInfos.json",
        R"({"SceneInfos": [{"SceneName": "Level1", "SceneIndex": 0}, {"SceneName": "Level2", "SceneIndex": 1},
                             {"SceneName": "Level3", "SceneIndex": 2}]})");
  }

  // Plays a new start of the game: the engine is reset and the stored files are loaded again. Take
  // the returned reference anew after each call, since the singletons start over. The data path is
  // set before Instance is asked for, so that loading finds this test's directory.
  InterlevelData& Restart() {
    Engine::Application::Reset();
    DataManager::SetPersistentDataPath(Dir);
    return *InterlevelData::Instance();
  }

  nlohmann::json StoredSettings() const { return nlohmann::json::parse(Read("AppConfig.json")); }
  // Unlike the settings, the profile is stored encrypted, so it is decrypted before parsing. A
  // file that is no valid JSON makes parse throw, which fails the test.
  nlohmann::json StoredProfile() const {
    return nlohmann::json::parse(EncryptUtil::DecryptString(Read("Profile.json")));
  }
  void WriteProfile(const std::string& json) const {
    Write("Profile.json", EncryptUtil::EncryptString(json));
  }
};

TEST_F(StoredValuesTest, SettingsOutOfRangeAreMendedLoggedOnceAndWrittenBack) {
  struct Case {
    const char* Field;
    const char* Stored;
    double Mended;
    const char* Message;
  };
  // The mended value is not always the nearest bound: a volume of -5 becomes 1, not 0, and quality
  // 7 becomes 1, not 2, while sensitivity 40 does go to its upper bound 2.
  const Case cases[] = {
      {"SFXVolume", "-5", 1.0, "SFXVolume -5 is out of 0..1; set to 1"},
      {"MusicVolume", "3.5", 1.0, "MusicVolume 3.5 is out of 0..1; set to 1"},
      {"Quality", "7", 1, "Quality 7 is not a known quality (0..2); set to 1"},
      {"ControllerType", "-1", 0, "ControllerType -1 is not a known controller (0..1); set to 0"},
      {"ApplicationLanguage", "999", 0, "ApplicationLanguage 999 is not a known language (0..46); set to 0"},
      {"AdsLevelCount", "-4", 0, "AdsLevelCount -4 is below 0; set to 0"},
      {"Sensitivity", "40", 2.0, "Sensitivity 40 is out of 0.1..2; set to 2"},
  };
  for (const Case& c : cases) {
    // The field under test comes last. For Quality and SFXVolume the key then stands twice in the
    // file, and the case relies on the later, bad value being the one that is read.
    Write("AppConfig.json",
          std::string("{\"Quality\": 2, \"SFXVolume\": 0.25, \"") + c.Field + "\": " + c.Stored + "}");
    ClearLog();
    Restart();
    const auto warnings = LinesAt(Engine::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u) << c.Field;
    EXPECT_NE(warnings[0].find(c.Message), std::string::npos) << warnings[0];
    const nlohmann::json stored = StoredSettings();
    EXPECT_DOUBLE_EQ(stored[c.Field].get<double>(), c.Mended) << "the file is written again: " << c.Field;
    // Skipped for the Quality case, where the stored 2 was replaced by the bad value and mended to
    // 1.
    if (std::string(c.Field) != "Quality") {
      EXPECT_EQ(stored["Quality"], 2) << "the rest is kept";
    }
    // Mended once: the next start finds nothing to mend.
    ClearLog();
    Restart();
    EXPECT_TRUE(LinesAt(Engine::LogLevel::Warning).empty()) << c.Field;
  }
}

TEST_F(StoredValuesTest, ProgressOutOfRangeIsMendedLoggedAndWrittenBack) {
  // Each text has exactly one fault, since one warning is expected for each. In the second, Level
  // is the largest int and comes down to 3, the number of levels in the table.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"Level": -3, "Scores": {}})", "Level -3 is below 0; set to 0"},
      {R"({"Level": 2147483647, "Scores": {"0": 5, "1": 6}})", "Level 2147483647 is out of 0..3; set to 3"},
      {R"({"Level": 1, "Scores": {"0": 5, "7": 9}})", "Scores has level 7, out of 0..2; dropped"},
      {R"({"Level": 1, "Scores": {"0": -5}})", "Scores[0] -5 is below 0; set to 0"},
  };
  for (auto [text, message] : cases) {
    WriteProfile(text);
    ClearLog();
    InterlevelData& data = Restart();
    const auto warnings = LinesAt(Engine::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u) << text;
    EXPECT_NE(warnings[0].find(message), std::string::npos) << warnings[0];
    // Read before the second Restart below, so it shows what the mending start itself wrote; file
    // and memory must agree.
    const nlohmann::json stored = StoredProfile();
    EXPECT_EQ(stored["Level"].get<int>(), data.Profile->Level) << text;
    EXPECT_GE(data.Profile->Level, 0);
    EXPECT_LE(data.Profile->Level, 3);
    EXPECT_EQ(stored["Scores"].size(), data.Profile->Scores.size()) << text;
    for (const auto& [level, score] : data.Profile->Scores) EXPECT_GE(score, 0.0f);
    ClearLog();
    Restart();
    EXPECT_TRUE(LinesAt(Engine::LogLevel::Warning).empty()) << text;
  }
}

TEST_F(StoredValuesTest, TheFinishedLevelCounterStopsAtItsLargestValue) {
  Write("AppConfig.json", R"({"AdsLevelCount": 2147483647})");
  InterlevelData& data = Restart();
  ApplicationConfig& config = *data.ApplicationConfig;
  // The counter already stands at INT_MAX, where a plain increment would overflow a signed int,
  // which is undefined behaviour.
  config.CountFinishedLevel();
  EXPECT_EQ(config.AdsLevelCount, INT_MAX);
  ASSERT_TRUE(config.Save());
  EXPECT_EQ(StoredSettings()["AdsLevelCount"], INT_MAX);
  // Another game's count merged with ours cannot wrap either.
  ApplicationConfig base;
  // From base 1 to 5 this game counted 4 levels. Added to the stored INT_MAX - 1 that would pass
  // the largest int by 3, so the merged count stops at INT_MAX.
  base.AdsLevelCount = 1;
  ApplicationConfig mine;
  mine.AdsLevelCount = 5;
  ApplicationConfig stored;
  stored.AdsLevelCount = INT_MAX - 1;
  EXPECT_EQ(ApplicationConfig::MergeChanges(stored, &base, mine).AdsLevelCount, INT_MAX);
}

TEST_F(StoredValuesTest, AnOversizedFileIsSetAsideUnread) {
  // Valid JSON of a little over 2 MiB, about twice the limit, so its size is the only reason to
  // refuse it.
  std::string big = "{\"Quality\": 2, \"Padding\": \"" + std::string(2 * 1024 * 1024, 'x') + "\"}";
  Write("AppConfig.json", big);
  InterlevelData& data = Restart();
  EXPECT_EQ(*data.ApplicationConfig, ApplicationConfig{});
  auto aside = FilesStartingWith("AppConfig.json.damaged-");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(std::filesystem::file_size(File(aside[0])), big.size());
  bool told = false;
  for (const auto& line : LinesAt(Engine::LogLevel::Error))
    told = told || line.find("over the 1048576 a data file may have") != std::string::npos;
  EXPECT_TRUE(told);
}

TEST_F(StoredValuesTest, AnUnreadableKeyFileLeavesTheProfileUntouched) {
  // Encrypted while no ProfileCipher.json exists, thus with the built-in key; the last check
  // depends on that.
  const std::string profile = EncryptUtil::EncryptString(R"({"Level": 2, "Scores": {"0": 5, "1": 6}})");
  Write("Profile.json", profile);
  // The first two are not valid JSON; the other two parse, but hold a key or IV that is not
  // accepted.
  for (const char* keyFile :
       {"{\"Key\": \"12345", "not json at all", R"({"Key": "short"})", R"({"IV": "xyz"})"}) {
    Write("ProfileCipher.json", keyFile);
    ClearLog();
    InterlevelData& data = Restart();
    EXPECT_EQ(data.Profile->Level, 0) << keyFile;
    data.RecordWonLevel(0, 50.0f);
    EXPECT_EQ(Read("Profile.json"), profile) << "kept as it is: " << keyFile;
    EXPECT_TRUE(FilesStartingWith("Profile.json.damaged-").empty()) << keyFile;
    const auto errors = LinesAt(Engine::LogLevel::Error);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("profile key file cannot be read"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("To recover it, mend ProfileCipher.json"), std::string::npos) << errors[0];
  }
  // Mended (here: removed, the profile uses the built-in key), the progress is there again.
  std::filesystem::remove(File("ProfileCipher.json"));
  EXPECT_EQ(Restart().Profile->Level, 2);
}

// The merge itself, with the other game simulated by writing the file between two saves.
TEST_F(StoredValuesTest, ASaveKeepsWhatAnotherGameSavedMeanwhile) {
  InterlevelData& data = Restart();
  data.RecordWonLevel(0, 10.0f);
  // The other game's file is worse on level 0 (4 against 10), better on level 1 (20 against the
  // coming 15) and alone has level 2, so the merge must choose score by score.
  WriteProfile(
      R"({"Level": 3, "Scores": {"0": 4, "1": 20, "2": 30}, "Items": [], "SelectedCharacter": null})");
  Write("AppConfig.json", R"({"Quality": 0, "MusicVolume": 0.25, "AdsLevelCount": 5})");

  data.RecordWonLevel(1, 15.0f); // this game's second win
  nlohmann::json profile = StoredProfile();
  EXPECT_EQ(profile["Level"], 3) << "a won level stays won";
  EXPECT_EQ(profile["Scores"]["0"], 10.0) << "the better score";
  EXPECT_EQ(profile["Scores"]["1"], 20.0);
  EXPECT_EQ(profile["Scores"]["2"], 30.0);

  // These settings were loaded before the file above was written, so the other game's values can
  // only come in through the merge done by Save.
  ApplicationConfig& config = *data.ApplicationConfig;
  config.SFXVolume = 0.5f;
  config.CountFinishedLevel();
  ASSERT_TRUE(config.Save());
  nlohmann::json settings = StoredSettings();
  EXPECT_EQ(settings["SFXVolume"], 0.5) << "this game's change";
  EXPECT_EQ(settings["MusicVolume"], 0.25) << "the other game's change stays";
  EXPECT_EQ(settings["Quality"], 0);
  // This game counted one level since it loaded and the file holds 5, so the merge adds the
  // difference: 5 + 1 = 6. Keeping the larger count would give 5 and lose a level.
  EXPECT_EQ(settings["AdsLevelCount"], 6) << "both games' finished levels count";
}

} // namespace
