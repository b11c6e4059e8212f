// The shipped menu scene: the main menu is shown at once, panels are exclusive and publish pause
// events, the level list shows locks and stars from the profile, the pop-up fills itself from the
// designer tables, and the character panel selects and deselects.
#include "UiTestSupport.h"

#include "game/core/MessageBus.h"
#include "game/core/PauseGameEvent.h"
#include "game/ui/CharacterCatalogue.h"
#include "game/ui/CharacterPanel.h"
#include "game/ui/LevelObject.h"
#include "game/ui/LevelPopUp.h"
#include "game/ui/LevelSelection.h"
#include "game/ui/PanelBase.h"
#include "game/ui/PanelManager.h"

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

#include <vector>

namespace UiTest {
namespace {

using UI::PanelType;

// Drives the shipped menu scene as a player would, by tapping buttons found by their object paths,
// and then reads back the panels, the level list, the pop-up and the character cards. State comes
// from the shared profile and game data behind Data(): a test that needs a certain profile writes
// it before the scene opens, and later checks what the taps stored there. Panel changes are read
// after Settle. Tests that watch pause events subscribe only once the opening has settled, so the
// events of the start are not recorded.
class MainMenuTest : public MenuFixture {
protected:
  // Opens the menu with a profile of `level` open levels and the given best scores.
  void OpenWithProfile(int level, std::map<std::int32_t, float> scores) {
    // Level is the zero-based index of the highest open level, not a count: 3 opens indices 0 to
    // 3, which is four levels. The keys of the scores are zero-based too.
    Data().Profile->Level = level;
    Data().Profile->Scores = std::move(scores);
    Open("MainMenu");
  }
  static UI::PanelManager* Panels() { return UI::PanelManager::Find(); }
  static bool Shown(PanelType type) { return Panels()->GetPanel(type)->IsShown(); }
  // Indices count from zero while the scene's object names count from one, so Level(4) finds
  // "Map/Level 5".
  static UI::MainMenu::LevelObject* Level(int index) {
    return FindComponent<UI::MainMenu::LevelObject>("Map/Level " + std::to_string(index + 1));
  }
  // Counts the star objects that are switched on, so that a test can compare what is displayed
  // with the level's own StarCount.
  static int StarsShown(const UI::MainMenu::LevelObject& level) {
    int shown = 0;
    for (const auto& star : level.Stars) shown += star->ActiveSelf() ? 1 : 0;
    return shown;
  }
};

TEST_F(MainMenuTest, MainMenuIsShownAndEveryOtherPanelHidden) {
  Open("MainMenu");
  ASSERT_NE(Panels(), nullptr);
  // The main menu itself and the three panels checked in the loop below.
  EXPECT_EQ(Panels()->PanelCount(), 4u);
  Settle();
  EXPECT_TRUE(Shown(PanelType::MainMenu));
  for (PanelType type : {PanelType::Campaing, PanelType::Settings, PanelType::Characters})
    EXPECT_FALSE(Shown(type));
  EXPECT_EQ(Log.Count(Engine::LogLevel::Error), 0);
}

TEST_F(MainMenuTest, OpeningAPanelHidesTheOthersAndPausesUntilItIsHidden) {
  Open("MainMenu");
  Settle();
  std::vector<bool> pauses;
  auto subscription = Game::Core::MessageBus::OnEvent<Game::Core::PauseGameEvent>().Subscribe(
      [&](const Game::Core::PauseGameEvent& e) { pauses.push_back(e.Pause); });

  Tap("Buttons/Settings Button");
  Settle();
  EXPECT_TRUE(Shown(PanelType::Settings));
  EXPECT_FALSE(Shown(PanelType::MainMenu));
  // Hiding the campaign and character panels says "run", showing settings says "pause" last.
  ASSERT_FALSE(pauses.empty());
  EXPECT_TRUE(pauses.back());

  Tap("Settings/Card/Back Button");
  Settle();
  EXPECT_TRUE(Shown(PanelType::MainMenu));
  EXPECT_FALSE(Shown(PanelType::Settings));
  // Only the last event is compared, because switching panels hides the others as well and each
  // Hide publishes its own "run".
  EXPECT_FALSE(pauses.back());
  // The handler writes to the local vector by reference, so it is disposed while that vector still
  // exists.
  subscription.Dispose();
}

TEST_F(MainMenuTest, HidingAnAlreadyHiddenPanelOnlyPublishesRun) {
  Open("MainMenu");
  Settle();
  auto* campaign = Panels()->GetPanel(PanelType::Campaing);
  ASSERT_FALSE(campaign->IsShown());
  std::vector<bool> pauses;
  auto subscription = Game::Core::MessageBus::OnEvent<Game::Core::PauseGameEvent>().Subscribe(
      [&](const Game::Core::PauseGameEvent& e) { pauses.push_back(e.Pause); });
  campaign->Hide();
  // Comparing the whole list also fixes the number of events: a Hide on a hidden panel still
  // publishes exactly one false. Code that hides a panel must therefore expect play to be told to
  // run, whatever was shown before.
  EXPECT_EQ(pauses, std::vector<bool>{false});
  EXPECT_FALSE(campaign->GetCanvas()->Enabled());
  subscription.Dispose();
}

TEST_F(MainMenuTest, LocksAndStarsFollowTheProfile) {
  // Limits of levels 0..2: 15/25/38, 40/75/106, 100/175/250.
  OpenWithProfile(3, {{0, 60.0f}, {1, 45.0f}, {2, 100.0f}});
  // A score equal to a limit earns its star. 60 passes all of 15/25/38 for three stars, 45 passes
  // only 40 for one, 100 just meets the first limit of 100 for one, and level index 3 is open but
  // has no score, so it has none.
  const int expectedStars[] = {3, 1, 1, 0};
  for (int i = 0; i < 12; ++i) {
    UI::MainMenu::LevelObject* level = Level(i);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->Index, i);
    const bool open = i <= 3;
    EXPECT_EQ(level->GetButton()->Interactable, open) << i;
    EXPECT_EQ(level->Lock->ActiveSelf(), !open) << i;
    EXPECT_EQ(level->StarParent->ActiveSelf(), open) << i;
    // The table above has entries for the four open levels only; looking up a locked one would
    // read past its end.
    if (open) {
      EXPECT_EQ(level->StarCount, expectedStars[i]) << i;
      EXPECT_EQ(StarsShown(*level), expectedStars[i]) << i;
    }
    // A level may have no connectors, so the parent is checked first. Where there are some, every
    // dot takes the colour of this level's own state: green when open, red when locked.
    if (level->ConnectorsParent) {
      const auto& wanted = open ? level->ConnectorGreen : level->ConnectorRed;
      for (auto* dot : level->ConnectorsParent->GetComponentsInChildren<Engine::Image>(true))
        EXPECT_EQ(dot->GetSprite(), wanted) << i;
    }
  }
  EXPECT_EQ(Log.Count(Engine::LogLevel::Error), 0);
}

TEST_F(MainMenuTest, AHighOpenLevelOpensEveryLevelUpToIt) {
  OpenWithProfile(8, {});
  // With no scores at all, indices 0 to 8 are still open and 9 to 11 locked: the lock depends on
  // the profile's level and not on what has been played.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(Level(i)->GetButton()->Interactable, i <= 8) << i;
}

TEST_F(MainMenuTest, ScoresWithAGapLogOneErrorAndTheMenuStillWorks) {
  // Index 1 is missing between 0 and 2. That costs one logged error and counts as no stars, while
  // its neighbours keep their own: 15 meets the first limit of 15, and 150 lies between 100 and
  // 175, so both earn one.
  OpenWithProfile(3, {{0, 15.0f}, {2, 150.0f}});
  EXPECT_EQ(Log.Count(Engine::LogLevel::Error), 1);
  EXPECT_EQ(Level(0)->StarCount, 1);
  EXPECT_EQ(Level(1)->StarCount, 0);
  EXPECT_EQ(Level(2)->StarCount, 1);
  EXPECT_TRUE(Level(3)->GetButton()->Interactable);
}

TEST_F(MainMenuTest, PressingALockedLevelOpensNothing) {
  // Level 0 leaves only the first level open, so index 4 below is locked.
  OpenWithProfile(0, {});
  Tap("Buttons/Campaign Button");
  Settle();
  Level(4)->GetButton()->Press();
  StepFrames(2);
  EXPECT_FALSE(Find("Campaign/Level Pop-up")->ActiveSelf());
  // An opened pop-up would have stored its level here, as the next test shows for Level 2.
  EXPECT_EQ(Data().NextScene, "MainMenu");
}

TEST_F(MainMenuTest, ThePopUpShowsTheLevelsArrowsStarsAndLimitsAndStoresTheTarget) {
  OpenWithProfile(2, {{0, 30.0f}, {1, 20.0f}});
  // The key is the zero-based level, so 1 is Level 2, and the counts are standard, heavy and fire
  // arrows in that order. 1001 and 1000 sit on either side of the bound at which a count turns
  // into the infinity sign. They are set after the scene has opened, so the pop-up has to read
  // them when it is shown.
  Data().ScenarioInventory[1] = {1001, 1000, 0};
  Tap("Buttons/Campaign Button");
  Settle();
  Tap("Map/Level 2");
  auto* popUp = FindComponent<UI::MainMenu::LevelPopUp>("Campaign/Level Pop-up");
  ASSERT_TRUE(popUp->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(Find("Campaign/Pop-up Background")->ActiveSelf());
  EXPECT_FALSE(Find("Header Safe Area/Return Button")->ActiveSelf());
  EXPECT_EQ(popUp->Header->GetText(), "PRACTICE RANGE");
  EXPECT_EQ(popUp->StandartAmt->GetText(), "\u221E");
  EXPECT_EQ(popUp->HeavyAmt->GetText(), "1000");
  EXPECT_EQ(popUp->FireAmt->GetText(), "0");
  EXPECT_EQ(popUp->StarInfos[0]->GetText(), "40");
  EXPECT_EQ(popUp->StarInfos[2]->GetText(), "106");
  int stars = 0;
  for (const auto& star : popUp->Stars) stars += star->ActiveSelf() ? 1 : 0;
  EXPECT_EQ(stars, 0); // 20 is below the first limit of level 2
  // The target is stored as soon as the pop-up opens, before the start button is pressed.
  EXPECT_EQ(Data().NextScene, "Level2");

  // Pressing the card itself closes it and brings the return button back.
  Tap("Campaign/Level Pop-up");
  EXPECT_FALSE(popUp->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(Find("Header Safe Area/Return Button")->ActiveSelf());

  Tap("Map/Level 1");
  int earned = 0;
  for (const auto& star : popUp->Stars) earned += star->ActiveSelf() ? 1 : 0;
  // The same pop-up object is filled again for another level: 30 passes 15 and 25 but not 38, so
  // two stars come on where there were none.
  EXPECT_EQ(earned, 2);
  Tap("Level Pop-up/Start Button");
  StepFrames(1);
  EXPECT_EQ(Engine::SceneManager::ActiveScene()->Name(), "LoadingScene");
  EXPECT_EQ(Data().NextScene, "Level1");
}

TEST(LevelPopUpTexts, CountsAboveOneThousandShowAsInfinity) {
  EXPECT_EQ(UI::MainMenu::LevelPopUp::ArrowCountText(1001), "\u221E");
  EXPECT_EQ(UI::MainMenu::LevelPopUp::ArrowCountText(1000), "1000");
  EXPECT_EQ(UI::MainMenu::LevelPopUp::ArrowCountText(0), "0");
  // A whole limit is written without decimals, and a fraction is kept.
  EXPECT_EQ(UI::MainMenu::LevelPopUp::LimitText(1500.0f), "1500");
  EXPECT_EQ(UI::MainMenu::LevelPopUp::LimitText(1500.5f), "1500.5");
}

TEST_F(MainMenuTest, SelectingACharacterReplacesTheOtherAndDeselectingRestoresTheDefault) {
  Open("MainMenu");
  Tap("Buttons/Characters Button");
  Settle();
  auto* panel = static_cast<UI::MainMenu::CharacterPanel*>(Panels()->GetPanel(PanelType::Characters));
  auto entries = Find("Characters/Entries")->GetComponentsInChildren<UI::MainMenu::CharacterButton>();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0]->NameText->GetText(), "Ranger");
  EXPECT_EQ(entries[0]->SelectText()->GetText(), "Select");

  Tap("Character character_1/Select Button");
  // The second card is pressed without deselecting the first, so the catalogue has to drop the
  // earlier choice itself and both cards have to renew their texts.
  Tap("Character character_2/Select Button");
  ASSERT_NE(Data().Profile->SelectedCharacter, nullptr);
  EXPECT_EQ(Data().Profile->SelectedCharacter->ID, "character_2");
  EXPECT_EQ(Data().Profile->SelectedCharacter->MaxHealth, 400);
  EXPECT_EQ(entries[0]->SelectText()->GetText(), "Select");
  EXPECT_EQ(entries[1]->SelectText()->GetText(), "Deselect");
  EXPECT_TRUE(UI::MainMenu::CharacterCatalogue::Instance()->IsSelected("character_2"));
  EXPECT_FALSE(UI::MainMenu::CharacterCatalogue::Instance()->IsSelected("character_1"));

  // The same button works as a toggle: pressed on the selected character, it clears the profile's
  // choice to null.
  Tap("Character character_2/Select Button");
  EXPECT_EQ(Data().Profile->SelectedCharacter, nullptr);
  EXPECT_EQ(entries[1]->SelectText()->GetText(), "Select");

  // Opening the panel again makes no second set of cards.
  Tap("Characters/Back Button");
  Settle();
  panel->Show();
  Settle();
  EXPECT_EQ(Find("Characters/Entries")->GetComponentsInChildren<UI::MainMenu::CharacterButton>().size(), 2u);
}

TEST_F(MainMenuTest, TheSelectedCharacterIsSavedButNotRestoredAtTheNextStart) {
  Open("MainMenu");
  UI::MainMenu::CharacterCatalogue::Instance()->SelectCharacter("character_1", true);
  Engine::Application::Reset();
  // The reset stands for a restart, and pointing the data manager at the same directory lets the
  // second run start from the files of the first.
  Utils::Data::DataManager::SetPersistentDataPath(Dir);
  EXPECT_EQ(Data().Profile->SelectedCharacter, nullptr);
  // Selecting an unknown character changes nothing.
  UI::MainMenu::CharacterCatalogue::Instance()->SelectCharacter("character_9", true);
  EXPECT_EQ(Data().Profile->SelectedCharacter, nullptr);
}

} // namespace
} // namespace UiTest
