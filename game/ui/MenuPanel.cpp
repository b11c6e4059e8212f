/*
 * Runs the main menu, the campaign panel's return button and the version label. The buttons don't
 * switch panels themselves: they ask the PanelManager for a panel type, and it calls Hide on the
 * other panels and Show on the wanted one. MenuPanel answers these calls by sliding its content
 * with a single tween kept in _slide. Init must come first, since it supplies the manager and the
 * canvas that the rest relies on.
 */
#include "game/ui/MenuPanel.h"

#include "game/ui/CampaingPanel.h"
#include "game/ui/PanelManager.h"
#include "game/ui/UiSounds.h"
#include "game/ui/VersionNumber.h"

#include "game/audio/AudioManager.h"
#include "game/services/ScreenManager.h"

#include "engine/assets/Reflect.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/device/Device.h"
#include "engine/device/Screen.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"

namespace UI::MainMenu {

namespace {
template <class F> void OnClick(const Engine::Ref<Engine::Button>& button, F&& f) {
  // An unassigned button is skipped, so a scene may leave one out.
  if (Engine::Button* b = button.Get()) b->OnClick.AddListener(std::forward<F>(f));
}
} // namespace

void MenuPanel::Init(PanelManager* manager) {
  PanelBase::Init(manager);
  // The handle is kept because OnDestroy needs it to stop the music; hiding the menu leaves it
  // playing.
  if (auto* audio = Audio::AudioManager::Instance())
    _musicHandle = audio->Play2DAudio(Audio::ClipType::MusicMenu, MusicVolume, true);
  OnClick(CampaingButton, [this] {
    // The manager is fetched at each press and tested, so a press without one only makes the
    // sound.
    PlayButtonSound(Audio::ClipType::BigButton);
    if (auto* m = GetPanelManager()) m->ShowPanel(PanelType::Campaing);
  });
  OnClick(SettingsButton, [this] {
    if (auto* m = GetPanelManager()) m->ShowPanel(PanelType::Settings);
    PlayButtonSound(Audio::ClipType::BigButton);
  });
  OnClick(CharactersButton, [this] {
    if (auto* m = GetPanelManager()) m->ShowPanel(PanelType::Characters);
    PlayButtonSound(Audio::ClipType::BigButton);
  });
  OnClick(ExitButton, [] { Engine::Device::Quit(); });
  if (Engine::RectTransform* parent = Parent.Get()) {
    const float width = static_cast<float>(Engine::Screen::Width());
    const float height = static_cast<float>(Engine::Screen::Height());
    const float r = Utils::ScreenManager::GetScaleRatio(width, height, {1920.0f, 1080.0f}, 0.5f);
    // Dividing by the ratio turns screen pixels into layout units: with a ratio of 2, a 3840 by
    // 2160 screen gives 1920 by 1080. The size is set once, during Init.
    parent->SetSizeDelta({width / r, height / r});
  }
}

void MenuPanel::KillSlide() {
  // An old slide must end before a new one starts: both would write the same position, and a
  // slide-out would switch the canvas off at its end.
  if (_slide) _slide->Kill();
  _slide.reset();
}

void MenuPanel::Show() {
  PanelBase::Show();
  KillSlide();
  Engine::RectTransform* parent = Parent.Get();
  if (parent == nullptr) return;
  Engine::Ref<Engine::RectTransform> rect(parent);
  // The slide starts from the current position, so showing the menu halfway through a slide-out
  // turns it back from there. The reference is tested on each step in case the rectangle is gone.
  _slide = Engine::Tweens::To([rect] { return rect ? rect->AnchoredPosition() : Engine::Vector2{}; },
                              [rect](Engine::Vector2 v) {
                                if (rect) rect->SetAnchoredPosition(v);
                              },
                              Engine::Vector2{0.0f, 0.0f}, SlideInSeconds);
  // OutBack runs slightly past the target and then settles on it.
  _slide->SetEase(Engine::Ease::OutBack)->SetTarget(*this);
}

void MenuPanel::Hide() {
  KillSlide();
  Engine::RectTransform* parent = Parent.Get();
  if (parent == nullptr) {
    // With nothing to slide, the canvas is switched off at once.
    PanelBase::Hide();
    return;
  }
  Engine::Ref<Engine::RectTransform> rect(parent);
  Engine::Ref<Engine::Canvas> canvas = _canvas;
  // Screen pixels, as the menu has always measured its slide.
  const float up = static_cast<float>(Engine::Screen::Height());
  // On a screen 1080 pixels high the content moves to (0, 1080), which is also where the next Show
  // starts from.
  _slide = Engine::Tweens::To([rect] { return rect ? rect->AnchoredPosition() : Engine::Vector2{}; },
                              [rect](Engine::Vector2 v) {
                                if (rect) rect->SetAnchoredPosition(v);
                              },
                              Engine::Vector2{0.0f, up}, SlideOutSeconds);
  // The canvas stays enabled until the slide ends, so IsShown can remain true for SlideOutSeconds
  // after Hide.
  _slide->SetTarget(*this)->OnComplete([canvas] {
    if (canvas) canvas->SetEnabled(false);
  });
}

void MenuPanel::OnDestroy() {
  KillSlide();
  if (_musicHandle) _musicHandle->Stop();
  _musicHandle.reset();
}

void CampaingPanel::Init(PanelManager* manager) {
  // The base Init ends by hiding the panel, so it starts closed until the manager shows it.
  InGamePanel::Init(manager);
  OnClick(ReturnButton, [this] {
    if (auto* m = GetPanelManager()) m->ShowPanel(PanelType::MainMenu);
    PlayButtonSound(Audio::ClipType::BigButton);
  });
}

void VersionNumber::Start() {
  // An unassigned label falls back to the text on the same object; version "1.2" would appear as
  // "v_1.2".
  if (!VersionText) VersionText = GetComponent<Engine::Text>();
  if (Engine::Text* text = VersionText.Get()) text->SetText("v_" + Engine::Device::ApplicationVersion());
}

} // namespace UI::MainMenu

QUIVER_TYPE(UI::MainMenu::MenuPanel, "UI.MainMenu.MenuPanel") {
  using UI::MainMenu::MenuPanel;
  type.Base<UI::PanelBase>();
  type.Field("CampaingButton", &MenuPanel::CampaingButton);
  type.Field("SettingsButton", &MenuPanel::SettingsButton);
  type.Field("CharactersButton", &MenuPanel::CharactersButton);
  type.Field("ExitButton", &MenuPanel::ExitButton);
  type.Field("Parent", &MenuPanel::Parent);
}
// InGamePanel as the base gives this panel the fade and the pause events, which MenuPanel lacks.
QUIVER_TYPE(UI::MainMenu::CampaingPanel, "UI.MainMenu.CampaingPanel") {
  type.Base<UI::InGamePanel>();
  type.Field("ReturnButton", &UI::MainMenu::CampaingPanel::ReturnButton);
}
QUIVER_TYPE(UI::MainMenu::VersionNumber, "UI.MainMenu.VersionNumber") {
  type.Base<Engine::Behaviour>();
  type.Field("VersionText", &UI::MainMenu::VersionNumber::VersionText);
}
