// Every control of the settings panel in the menu scene applies at once and is in the settings
// file straight after.
#include "UiTestSupport.h"

#include "game/ui/PanelManager.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/ToggleButton.h"

#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <nlohmann/json.hpp>

namespace UiTest {
namespace {

using UI::SettingsPanel;

class SettingsPanelTest : public MenuFixture {
protected:
  // Settle runs after the tap so that the panel's fade is over before a test presses any control
  // inside it. The returned pointer is found through the panel manager, and tests that only press
  // widgets by path ignore it.
  SettingsPanel* OpenSettings() {
    Open("MainMenu");
    Tap("Buttons/Settings Button");
    Settle();
    return static_cast<SettingsPanel*>(UI::PanelManager::Find()->GetPanel(UI::PanelType::Settings));
  }
  // The settings as the file holds them now.
  nlohmann::json Stored() const { return nlohmann::json::parse(SettingsFileText()); }
};

// The sensitivity range 0.5 to 2 is spread over the slider's length and rounded up to a whole
// step: for 1.0 that is (1.0 - 0.5) / 1.5 * 10 = 3.33, so 4. The way back takes a fraction from 0
// to 1 instead of a slider position: 0.5 + 1.5 * fraction.
TEST(SettingsPanelRules, SensitivitySliderMapsOntoHalfToTwo) {
  EXPECT_EQ(SettingsPanel::SliderValueFor(1.0f, 10.0f), 4.0f); // ceil(3.33)
  EXPECT_EQ(SettingsPanel::SliderValueFor(2.0f, 10.0f), 10.0f);
  EXPECT_EQ(SettingsPanel::SliderValueFor(0.5f, 10.0f), 0.0f);
  EXPECT_FLOAT_EQ(SettingsPanel::SensitivityFor(1.0f), 2.0f);
  EXPECT_FLOAT_EQ(SettingsPanel::SensitivityFor(0.0f), 0.5f);
  // A half goes up to 3, where rounding to the nearest even number would give 2.
  EXPECT_EQ(SettingsPanel::NumberText(2.5), "3");
  EXPECT_EQ(SettingsPanel::NumberText(10.0), "10");
}

TEST_F(SettingsPanelTest, ControlsStartFromTheStoredSettings) {
  Config().SFXVolume = 0.25f;
  Config().MusicVolume = 1.0f;
  Config().IsVibrationEnabled = false;
  // The changed values are saved before the scene opens, because the panel takes its starting
  // state while it opens. Sensitivity is left at its default, which lands on slider position 4.
  Config().Save();
  SettingsPanel* panel = OpenSettings();
  EXPECT_EQ(panel->SensitivitySlider->Value(), 4.0f);
  EXPECT_EQ(panel->SenstivityValueText->GetText(), "4");
  // Volumes are shown in tenths: 0.25 becomes 2.5 and is shown as 3.
  EXPECT_EQ(panel->SfxValueText->GetText(), "3");
  EXPECT_EQ(panel->MusicValueText->GetText(), "10");
  EXPECT_FALSE(panel->VibrationToggle->IsOn());
  EXPECT_EQ(panel->CurrentQualityText->GetText(), "Medium");
  EXPECT_EQ(panel->CurrentLanguageText->GetText(), "English");
  EXPECT_TRUE(FindComponent<UI::ToggleButton>("Choices/Swipe Button")->IsSelected());
  EXPECT_FALSE(FindComponent<UI::ToggleButton>("Choices/Joystick Button")->IsSelected());
}

TEST_F(SettingsPanelTest, EverySliderAndTheSwitchAreSavedAtOnce) {
  SettingsPanel* panel = OpenSettings();
  panel->SensitivitySlider->SetValue(10.0f);
  // Stored() parses the file anew on each call and no frame runs after SetValue, so the save has
  // to happen inside the slider's own change handling.
  EXPECT_FLOAT_EQ(Stored()["Sensitivity"].get<float>(), 2.0f);
  EXPECT_EQ(panel->SenstivityValueText->GetText(), "10");
  panel->SensitivitySlider->SetValue(0.0f);
  EXPECT_FLOAT_EQ(Stored()["Sensitivity"].get<float>(), 0.5f);

  panel->SfxSlider->SetValue(0.25f);
  EXPECT_FLOAT_EQ(Stored()["SFXVolume"].get<float>(), 0.25f);
  EXPECT_EQ(panel->SfxValueText->GetText(), "3");
  panel->MusicSlider->SetValue(0.6f);
  EXPECT_FLOAT_EQ(Stored()["MusicVolume"].get<float>(), 0.6f);
  EXPECT_EQ(panel->MusicValueText->GetText(), "6");

  Tap("Vibration Row/Switch");
  EXPECT_FALSE(Stored()["IsVibrationEnabled"].get<bool>());
  Tap("Vibration Row/Switch");
  EXPECT_TRUE(Stored()["IsVibrationEnabled"].get<bool>());
}

TEST_F(SettingsPanelTest, QualityStepsWrapAndEveryStepWritesTheFile) {
  OpenSettings();
  const auto start = Config().Quality;
  for (int i = 0; i < 3; ++i) {
    // Removing the file before each tap makes its existence proof of a write by this very step; a
    // file left by an earlier step would hide a missing save.
    std::filesystem::remove(Dir / "AppConfig.json");
    Tap("Quality Row/Next");
    ASSERT_TRUE(std::filesystem::exists(Dir / "AppConfig.json")) << "step " << i;
  }
  // Three steps forward come back to the start, so the choice wraps over three values. The start
  // is Medium, and one step back from it gives Low, stored as 0.
  EXPECT_EQ(Config().Quality, start);
  Tap("Quality Row/Previous");
  EXPECT_EQ(Stored()["Quality"].get<int>(), 0);
  EXPECT_EQ(FindComponent<Engine::Text>("Quality Row/Value/Text")->GetText(), "Low");
}

TEST_F(SettingsPanelTest, LanguageStepsChangeTheTextsAndAreSaved) {
  OpenSettings();
  Tap("Language Row/Next");
  const int stored = Stored()["ApplicationLanguage"].get<int>();
  EXPECT_NE(stored, 0);
  EXPECT_EQ(
      static_cast<int>(Utils::Localization::LocalizationManager::Instance()->CurrentLanguage()->languageType),
      stored);
  EXPECT_NE(FindComponent<Engine::Text>("Language Row/Value/Text")->GetText(), "English");
  // Labels shown through the string table follow at once, and so does the quality value the
  // panel writes itself.
  EXPECT_NE(FindComponent<Engine::Text>("Settings/Card/Header")->GetText(), "SETTINGS");
  auto* panel = static_cast<SettingsPanel*>(UI::PanelManager::Find()->GetPanel(UI::PanelType::Settings));
  EXPECT_EQ(panel->CurrentQualityText->GetText(),
            Utils::Localization::LocalizationManager::Instance()->GetString("Menu_Settings_Button_Medium"));
  // Guards the comparison above: if the new language fell back to the English text, both sides
  // could still be equal.
  EXPECT_NE(panel->CurrentQualityText->GetText(), "Medium");
  Tap("Language Row/Previous");
  EXPECT_EQ(panel->CurrentQualityText->GetText(), "Medium");
  EXPECT_EQ(FindComponent<Engine::Text>("Language Row/Value/Text")->GetText(), "English");
  // English is stored as 10, so the number in the file is the language's own type value, not its
  // position in the row.
  EXPECT_EQ(Stored()["ApplicationLanguage"].get<int>(), 10);
}

TEST_F(SettingsPanelTest, TheControllerRowOnlyMovesTheHighlight) {
  OpenSettings();
  Tap("Choices/Joystick Button");
  EXPECT_TRUE(FindComponent<UI::ToggleButton>("Choices/Joystick Button")->IsSelected());
  EXPECT_FALSE(FindComponent<UI::ToggleButton>("Choices/Swipe Button")->IsSelected());
  // The tap changes which button is selected, while the controller type in the settings stays
  // Swipe.
  EXPECT_EQ(Config().ControllerType, Utils::Data::ControllerType::Swipe);
}

} // namespace
} // namespace UiTest
