/*
 * Checks the game's real data files for consistency instead of testing a class with made-up input.
 * The score and inventory tables are read through the read-only resource provider and must
 * describe the same number of levels. The string tables come through the LocalizationManager
 * singleton, and the number of levels decides which scenario keys they must hold. Adding a level
 * therefore means extending all three resources together.
 */
#include "ServicesTestSupport.h"

#include "game/services/LocalizationManager.h"
#include "game/services/ScenarioInventory.h"
#include "game/services/ScoreConfig.h"

#include <set>

using namespace Utils::Localization;
using namespace Utils::Data;

namespace {

// The shipped data tables under the real assets directory.
class ShippedDataTest : public ServicesTest::ServicesFixture {};

// Only the keys, so that languages can be compared without regard to their texts.
std::set<std::string> Keys(const Language& language) {
  std::set<std::string> keys;
  for (const auto& [key, text] : language.Words) keys.insert(key);
  return keys;
}

} // namespace

TEST_F(ShippedDataTest, TablesLoadAndAgreeOnTheLevelCount) {
  InternalJsonDataProvider resources;
  auto scores = resources.Load<ScoreConfig>("ScoreConfig", false);
  auto inventories = resources.Load<ScenarioInventories>("ScenarioInventories", false);
  ASSERT_TRUE(scores);
  ASSERT_TRUE(inventories);
  // An empty table would let the loops below pass without checking anything.
  ASSERT_FALSE(scores->ScoreSteps.empty());
  EXPECT_EQ(scores->ScoreSteps.size(), inventories->Inventories.size());
  for (const auto& step : scores->ScoreSteps) {
    // Must hold before the indexing below. The limits have to rise strictly, so two equal limits
    // fail as well.
    ASSERT_EQ(step.Limits.size(), 3u);
    EXPECT_LT(step.Limits[0], step.Limits[1]);
    EXPECT_LT(step.Limits[1], step.Limits[2]);
  }
  for (const auto& inventory : inventories->Inventories) EXPECT_GT(inventory.Standart, 0);
}

TEST_F(ShippedDataTest, StringTableHasTheProgramKeysInEveryLanguage) {
  LocalizationManager* shipped = LocalizationManager::Instance();
  ASSERT_NE(shipped, nullptr);
  LocalizationManager& manager = *shipped;
  // A reference to the manager's own list, which is walked below while ChangeLanguage is called;
  // that call must not alter the list.
  auto& languages = manager.Localization.Languages;
  std::set<LanguageType> types;
  for (const auto& language : languages) types.insert(language.languageType);
  for (auto type :
       {LanguageType::English, LanguageType::Turkish, LanguageType::German, LanguageType::Russian}) {
    EXPECT_TRUE(types.count(type)) << LanguageNameText(type);
  }
  ASSERT_FALSE(languages.empty());
  // The first table serves as the yardstick for the keys of the others, so it has to be English.
  EXPECT_EQ(languages[0].languageType, LanguageType::English);

  InternalJsonDataProvider resources;
  // If the config does not load, the count is 0 and only the fixed keys are required; the test
  // above reports the failed load.
  const size_t levels =
      resources.Load<ScoreConfig>("ScoreConfig", false).value_or(ScoreConfig{}).ScoreSteps.size();
  std::vector<std::string> required{"Menu_EndGame_Success",        "Menu_EndGame_Fail",
                                    "Game_TopBar_Header_Score",    "Menu_Settings_Button_Low",
                                    "Menu_Settings_Button_Medium", "Menu_Settings_Button_High"};
  // Levels are numbered from 1 in the keys: two levels would require Scenario_Level1,
  // Scenario_Level2 and their two descriptions.
  for (size_t level = 1; level <= levels; ++level) {
    required.push_back("Scenario_Level" + std::to_string(level));
    required.push_back("Scenario_Description_Level" + std::to_string(level));
  }

  const std::set<std::string> englishKeys = Keys(languages[0]);
  for (const auto& language : languages) {
    // Equal sets catch a key that is missing from a translation as well as one that only the
    // translation has.
    EXPECT_EQ(Keys(language), englishKeys) << LanguageNameText(language.languageType);
    ASSERT_TRUE(manager.ChangeLanguage(language.languageType));
    for (const auto& key : required) {
      EXPECT_NE(manager.GetString(key), "LOC") << key << " in " << LanguageNameText(language.languageType);
    }
    // An empty text would pass the comparison with "LOC" above, so it is checked separately.
    for (const auto& [key, text] : language.Words) EXPECT_FALSE(text.empty()) << key;
  }
}
