#pragma once

// The settings panel: graphics quality, aiming sensitivity, effect and music volumes, vibration
// and language, and the controller choice row. Every change applies at once and is saved to the
// settings file; there is nothing to confirm or cancel.

#include "game/audio/AudioSourceHandle.h"
#include "game/services/GraphicsQuality.h"
#include "game/ui/InGamePanel.h"

#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <array>

namespace UI {

class ToggleButtonContainer;

class SettingsPanel : public InGamePanel {
public:
  static constexpr float MinSensitivityValue = 0.5f;
  static constexpr float MaxSensivityValue = 2.0f;

  Engine::Ref<ToggleButtonContainer> ControllerContainer;
  Engine::Ref<Engine::Button> NextQualityArrow;
  Engine::Ref<Engine::Button> PreviousQualityArrow;
  Engine::Ref<Engine::Text> CurrentQualityText;
  Engine::Ref<Engine::Button> BackButton;
  Engine::Ref<Engine::Slider> SensitivitySlider;
  Engine::Ref<Engine::Text> SenstivityValueText;
  Engine::Ref<Engine::Slider> SfxSlider;
  Engine::Ref<Engine::Text> SfxValueText;
  Engine::Ref<Engine::Slider> MusicSlider;
  Engine::Ref<Engine::Text> MusicValueText;
  Engine::Ref<Engine::Toggle> VibrationToggle;
  Engine::Ref<Engine::Button> NextLanguageArrow;
  Engine::Ref<Engine::Button> PreviousLanguageArrow;
  Engine::Ref<Engine::Text> CurrentLanguageText;

  PanelType GetPanelType() const override { return PanelType::Settings; }
  void Init(PanelManager* manager) override;
  void Show() override;

  // The slider position for a stored sensitivity, and the sensitivity for a slider position.
  static float SliderValueFor(float sensitivity, float sliderMax);
  static float SensitivityFor(float normalizedSlider);
  // Whole number, halves away from zero, with group separators.
  static std::string NumberText(double value);

  int CurrentQualityIndex() const { return _currentQuality; }

private:
  void StepQuality(int direction);
  void StepLanguage(int direction);
  void ShowQuality();
  void ShowLanguage();
  void SliderClick();

  std::array<Utils::Data::GraphicsQuality, 3> _qualities{Utils::Data::GraphicsQuality::Low,
                                                         Utils::Data::GraphicsQuality::Medium,
                                                         Utils::Data::GraphicsQuality::High};
  int _currentQuality = 1;
  Audio::AudioHandle _sliderHandle;
};

} // namespace UI
