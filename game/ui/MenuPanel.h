#pragma once

// The main menu: campaign, settings, characters and exit. Its content slides down into place
// when shown and up out of the screen when hidden; the menu music plays while it exists.

#include "game/audio/AudioSourceHandle.h"
#include "game/ui/PanelBase.h"

#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace UI::MainMenu {

class MenuPanel : public PanelBase {
public:
  static constexpr float MusicVolume = 0.5f;
  static constexpr float SlideInSeconds = 1.0f;
  static constexpr float SlideOutSeconds = 0.5f;

  Engine::Ref<Engine::Button> CampaingButton;
  Engine::Ref<Engine::Button> SettingsButton;
  Engine::Ref<Engine::Button> CharactersButton;
  Engine::Ref<Engine::Button> ExitButton;
  // The rectangle that holds the menu's content and slides.
  Engine::Ref<Engine::RectTransform> Parent;

  PanelType GetPanelType() const override { return PanelType::MainMenu; }
  void Init(PanelManager* manager) override;
  void Show() override;
  void Hide() override;
  void OnDestroy() override;

  const Audio::AudioHandle& MusicHandle() const { return _musicHandle; }

private:
  void KillSlide();
  Engine::TweenHandle _slide;
  Audio::AudioHandle _musicHandle;
};

} // namespace UI::MainMenu
