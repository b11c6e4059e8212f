/*
 * Fills the settings controls from the stored configuration and turns presses and slider moves
 * into changes. Init sets the controls and then attaches their listeners; Show refreshes the
 * quality, controller and language rows on each opening. Sliders, vibration and language are
 * stored through ChangeSetting, while quality is handed to the screen manager. The toggle row
 * works apart from the panel: a button forwards its click with itself as the argument, and its
 * container turns that into a one-of-many selection.
 */
#include "game/ui/SettingsPanel.h"

#include "game/ui/PanelManager.h"
#include "game/ui/ToggleButton.h"
#include "game/ui/UiSounds.h"

#include "game/audio/AudioManager.h"
#include "game/services/CompositeFormat.h"
#include "game/services/InterlevelData.h"
#include "game/services/LanguageType.h"
#include "game/services/LocalizationManager.h"
#include "game/services/SceneLoader.h"
#include "game/services/ScreenManager.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

#include <cmath>

namespace UI {

namespace {
// Null when there is no holder or it has no configuration, so callers must check. The raw pointer
// does not keep the record alive; look it up again instead of storing it.
Utils::Data::ApplicationConfig* Config() {
  auto* holder = Utils::Data::InterlevelData::Current();
  return holder != nullptr && holder->ApplicationConfig ? holder->ApplicationConfig.get() : nullptr;
}
// Every change is saved at once; Save replaces the holder's record with a copy.
template <class F> void ChangeSetting(F&& change) {
  // The record is looked up on each call because a pointer from before a Save may no longer be the
  // holder's. Without a record the change is dropped silently.
  if (Utils::Data::ApplicationConfig* config = Config()) {
    change(*config);
    config->Save();
  }
}
// The result is the ending of a localization key, not text for the player, so it must stay the
// same in every language.
const char* QualityName(Utils::Data::GraphicsQuality quality) {
  switch (quality) {
  case Utils::Data::GraphicsQuality::Low:
    return "Low";
  case Utils::Data::GraphicsQuality::Medium:
    return "Medium";
  case Utils::Data::GraphicsQuality::High:
    return "High";
  }
  return "Medium";
}
template <class F> void OnClick(const Engine::Ref<Engine::Button>& button, F&& f) {
  if (Engine::Button* b = button.Get()) b->OnClick.AddListener(std::forward<F>(f));
}
void SetText(const Engine::Ref<Engine::Text>& text, std::string value) {
  if (Engine::Text* t = text.Get()) t->SetText(std::move(value));
}
} // namespace

// Maps the sensitivity range 0.5 to 2.0 onto 0 to sliderMax, rounding up to a whole step. With a
// maximum of 10, 1.25 gives 0.75 / 1.5 * 10 = 5, and 1.0 gives 3.33, shown as 4.
float SettingsPanel::SliderValueFor(float sensitivity, float sliderMax) {
  const float range = MaxSensivityValue - MinSensitivityValue;
  return std::ceil((sensitivity - MinSensitivityValue) / range * sliderMax);
}

// Expects a position from 0 to 1: 0 gives 0.5, 0.4 gives 0.4 * 1.5 + 0.5 = 1.1, and 1 gives 2.0.
float SettingsPanel::SensitivityFor(float normalizedSlider) {
  return normalizedSlider * (MaxSensivityValue - MinSensitivityValue) + MinSensitivityValue;
}

std::string SettingsPanel::NumberText(double value) {
  return Utils::Localization::CompositeFormat::FormatNumber(value, "N0");
}

// Must run once per panel: a second call would add the listeners again, and one arrow press would
// then step twice.
void SettingsPanel::Init(PanelManager* manager) {
  InGamePanel::Init(manager);
  OnClick(NextQualityArrow, [this] { StepQuality(1); });
  OnClick(PreviousQualityArrow, [this] { StepQuality(-1); });
  OnClick(BackButton, [this] {
    PanelManager* panels = GetPanelManager();
    Engine::Scene* active = Engine::SceneManager::ActiveScene();
    // The panel is used both in the menu scene and in levels, so the active scene decides where
    // back leads. With no active scene it leads to the pause panel.
    const bool inMenu = active != nullptr && active->Name() == Utils::SceneLoader::MenuSceneName;
    if (panels) panels->ShowPanel(inMenu ? PanelType::MainMenu : PanelType::InGameMenu);
    PlayButtonSound(Audio::ClipType::BigButton);
  });

  // Stands in when no configuration is loaded, so the controls still get values. It must outlive
  // the reference below, which may refer to it.
  const Utils::Data::ApplicationConfig defaults;
  const Utils::Data::ApplicationConfig& config = Config() ? *Config() : defaults;
  if (Engine::Slider* slider = SensitivitySlider.Get()) {
    // Stored values are set without notifying, so filling the panel plays no click and saves
    // nothing. The label is then read back from the slider, to match what it holds.
    slider->SetValueWithoutNotify(SliderValueFor(config.Sensitivity, slider->MaxValue));
    SetText(SenstivityValueText, NumberText(slider->Value()));
  }
  if (Engine::Slider* slider = SfxSlider.Get()) {
    slider->SetValueWithoutNotify(config.SFXVolume);
    // Volumes are shown at ten times their value, as whole numbers: 0.5 reads 5, and 0.75 gives
    // 7.5, which reads 8.
    SetText(SfxValueText, NumberText(slider->Value() * 10.0));
  }
  if (Engine::Slider* slider = MusicSlider.Get()) {
    slider->SetValueWithoutNotify(config.MusicVolume);
    SetText(MusicValueText, NumberText(slider->Value() * 10.0));
  }
  if (Engine::Toggle* toggle = VibrationToggle.Get()) toggle->SetIsOnWithoutNotify(config.IsVibrationEnabled);

  if (Engine::Slider* slider = SensitivitySlider.Get())
    slider->OnValueChanged.AddListener([this](float value) {
      SliderClick();
      SetText(SenstivityValueText, NumberText(value));
      // The label shows the raw slider value, but the stored sensitivity comes from the normalized
      // position, so it does not depend on the slider's maximum.
      const float normalized = SensitivitySlider ? SensitivitySlider->NormalizedValue() : 0.0f;
      ChangeSetting([normalized](auto& c) { c.Sensitivity = SensitivityFor(normalized); });
    });
  if (Engine::Slider* slider = SfxSlider.Get())
    slider->OnValueChanged.AddListener([this](float value) {
      SliderClick();
      SetText(SfxValueText, NumberText(value * 10.0));
      // The new volume is heard at once when there is an audio manager; without one it is still
      // stored.
      if (auto* audio = Audio::AudioManager::Instance()) audio->SetVolume("SFXVolume", value);
      ChangeSetting([value](auto& c) { c.SFXVolume = value; });
    });
  if (Engine::Slider* slider = MusicSlider.Get())
    slider->OnValueChanged.AddListener([this](float value) {
      SliderClick();
      SetText(MusicValueText, NumberText(value * 10.0));
      if (auto* audio = Audio::AudioManager::Instance()) audio->SetVolume("MusicVolume", value);
      ChangeSetting([value](auto& c) { c.MusicVolume = value; });
    });
  if (Engine::Toggle* toggle = VibrationToggle.Get())
    toggle->OnValueChanged.AddListener([](bool on) {
      ChangeSetting([on](auto& c) { c.IsVibrationEnabled = on; });
      PlayButtonSound(Audio::ClipType::SmallButton);
    });
  OnClick(NextLanguageArrow, [this] { StepLanguage(1); });
  OnClick(PreviousLanguageArrow, [this] { StepLanguage(-1); });
}

void SettingsPanel::Show() {
  InGamePanel::Show();
  const Utils::Data::ApplicationConfig* config = Config();
  const Utils::Data::GraphicsQuality stored = config ? config->Quality : Utils::Data::GraphicsQuality::Medium;
  // Medium is the fallback when the stored quality matches no entry. The index must stay within
  // the array, since ShowQuality uses it unchecked.
  _currentQuality = 1;
  for (size_t i = 0; i < _qualities.size(); ++i)
    if (_qualities[i] == stored) _currentQuality = static_cast<int>(i);
  ShowQuality();
  if (ToggleButtonContainer* row = ControllerContainer.Get())
    row->Init(config ? static_cast<int>(config->ControllerType) : 0);
  ShowLanguage();
}

void SettingsPanel::ShowQuality() {
  auto* localization = Utils::Localization::LocalizationManager::Instance();
  // Index 0, for example, gives the key "Menu_Settings_Button_Low".
  const std::string key =
      std::string("Menu_Settings_Button_") + QualityName(_qualities[static_cast<size_t>(_currentQuality)]);
  SetText(CurrentQualityText, localization ? localization->GetString(key)
                                           : Utils::Localization::LocalizationManager::MissingText);
}

void SettingsPanel::ShowLanguage() {
  auto* localization = Utils::Localization::LocalizationManager::Instance();
  const auto* language = localization ? localization->CurrentLanguage() : nullptr;
  SetText(CurrentLanguageText,
          language ? Utils::Localization::LanguageNameText(language->languageType) : std::string("-"));
}

void SettingsPanel::StepQuality(int direction) {
  const int count = static_cast<int>(_qualities.size());
  // Adding the count before the remainder keeps the index from going negative, so the choice wraps
  // both ways: from 0, a step of -1 gives (0 - 1 + 3) % 3 = 2, and from 2, a step of 1 gives 0.
  _currentQuality = (_currentQuality + direction + count) % count;
  if (auto* screen = Utils::ScreenManager::Instance())
    screen->SetQuality(_qualities[static_cast<size_t>(_currentQuality)]);
  ShowQuality();
  PlayButtonSound(Audio::ClipType::SmallButton);
}

void SettingsPanel::StepLanguage(int direction) {
  auto* localization = Utils::Localization::LocalizationManager::Instance();
  if (localization == nullptr) return;
  if (direction > 0)
    localization->NextLanguage();
  else
    localization->PreviousLanguage();
  // The language is read back after the step, so the one stored is the one the manager settled on.
  if (const auto* language = localization->CurrentLanguage()) {
    const auto type = language->languageType;
    ChangeSetting([type](auto& c) { c.ApplicationLanguage = type; });
  }
  PlayButtonSound(Audio::ClipType::SmallButton);
  ShowLanguage();
  // The panel's own texts follow the new language at once, like the keyed ones around them.
  ShowQuality();
  if (Engine::Slider* slider = SensitivitySlider.Get())
    SetText(SenstivityValueText, NumberText(slider->Value()));
  if (Engine::Slider* slider = SfxSlider.Get()) SetText(SfxValueText, NumberText(slider->Value() * 10.0));
  if (Engine::Slider* slider = MusicSlider.Get()) SetText(MusicValueText, NumberText(slider->Value() * 10.0));
}

void SettingsPanel::SliderClick() {
  // Dragging a slider can report many values in quick succession; stopping the previous click
  // first keeps the sounds from piling up. The handle stays empty when there is no audio manager.
  if (_sliderHandle) _sliderHandle->Stop();
  _sliderHandle.reset();
  if (auto* audio = Audio::AudioManager::Instance())
    _sliderHandle = audio->Play2DAudio(Audio::ClipType::SmallButton, 1.0f);
}

void ToggleButton::Awake() {
  // The container also calls Awake directly, so this can run more than once; without the guard one
  // click would be forwarded twice.
  if (_wired) return;
  _wired = true;
  if (Engine::Button* button = Button.Get()) button->OnClick.AddListener([this] { OnClicked.Invoke(this); });
}

void ToggleButton::SetSelection(bool isSelected) {
  if (Engine::GameObject* image = SelectionImage.Get()) image->SetActive(isSelected);
}

// The image's active flag is the only record of the selection, so a button without an image reads
// as not selected.
bool ToggleButton::IsSelected() const {
  Engine::GameObject* image = SelectionImage.Get();
  return image != nullptr && image->ActiveSelf();
}

void ToggleButtonContainer::Awake() {
  if (_wired) return;
  _wired = true;
  for (auto& entry : Buttons) {
    ToggleButton* button = entry.Get();
    if (button == nullptr) continue;
    // Wires the button now, whichever of the two objects wakes first.
    button->Awake();
    button->OnClicked.AddListener([this](ToggleButton* pressed) {
      // Every button is set from the comparison, so the pressed one ends up selected and the
      // others cleared; pressing the selected button again leaves it selected.
      for (auto& other : Buttons)
        if (ToggleButton* b = other.Get()) b->SetSelection(b == pressed);
      PlayButtonSound(Audio::ClipType::SmallButton);
    });
  }
}

void ToggleButtonContainer::Init(int index) {
  // An index outside the row, or any index for an empty row, leaves the selection as it is. The
  // cast to an unsigned type is valid only after the negative check.
  if (index < 0 || static_cast<size_t>(index) >= Buttons.size()) return;
  if (ToggleButton* button = Buttons[static_cast<size_t>(index)].Get()) button->SetSelection(true);
}

} // namespace UI

// Registered names are separate strings, so renaming a member does not rename its field here. The
// current quality and the click handle are run-time state and are not registered.
QUIVER_TYPE(UI::SettingsPanel, "UI.SettingsPanel") {
  using UI::SettingsPanel;
  type.Base<UI::InGamePanel>();
  type.Field("ControllerContainer", &SettingsPanel::ControllerContainer);
  type.Field("NextQualityArrow", &SettingsPanel::NextQualityArrow);
  type.Field("PreviousQualityArrow", &SettingsPanel::PreviousQualityArrow);
  type.Field("CurrentQualityText", &SettingsPanel::CurrentQualityText);
  type.Field("BackButton", &SettingsPanel::BackButton);
  type.Field("SensitivitySlider", &SettingsPanel::SensitivitySlider);
  type.Field("SenstivityValueText", &SettingsPanel::SenstivityValueText);
  type.Field("SfxSlider", &SettingsPanel::SfxSlider);
  type.Field("SfxValueText", &SettingsPanel::SfxValueText);
  type.Field("MusicSlider", &SettingsPanel::MusicSlider);
  type.Field("MusicValueText", &SettingsPanel::MusicValueText);
  type.Field("VibrationToggle", &SettingsPanel::VibrationToggle);
  type.Field("NextLanguageArrow", &SettingsPanel::NextLanguageArrow);
  type.Field("PreviousLanguageArrow", &SettingsPanel::PreviousLanguageArrow);
  type.Field("CurrentLanguageText", &SettingsPanel::CurrentLanguageText);
}
QUIVER_TYPE(UI::ToggleButton, "UI.ToggleButton") {
  type.Base<Engine::Behaviour>();
  type.Field("Button", &UI::ToggleButton::Button);
  type.Field("SelectionImage", &UI::ToggleButton::SelectionImage);
}
// The wiring flag is left out, as it only describes listeners added during the run.
QUIVER_TYPE(UI::ToggleButtonContainer, "UI.ToggleButtonContainer") {
  type.Base<Engine::Behaviour>();
  type.Field("Buttons", &UI::ToggleButtonContainer::Buttons);
}
