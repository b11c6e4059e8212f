/*
 * Switches panels on and off through their canvas, and gives in-game panels a fade and pause
 * events. InGamePanel replaces the immediate switch with a tween of the canvas group's alpha, kept
 * in _fade. Show and Hide each end the running fade first, so that two never write the alpha
 * together. Init must run before both, as it finds the canvas and the group.
 */
#include "game/ui/PanelBase.h"

#include "game/ui/InGamePanel.h"
#include "game/ui/PanelManager.h"

#include "game/core/MessageBus.h"
#include "game/core/PauseGameEvent.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

namespace UI {

const char* PanelTypeName(PanelType type) {
  switch (type) {
  case PanelType::None:
    return "None";
  case PanelType::Campaing:
    return "Campaing";
  case PanelType::MainMenu:
    return "MainMenu";
  case PanelType::InGameMenu:
    return "InGameMenu";
  case PanelType::Settings:
    return "Settings";
  case PanelType::EndGame:
    return "EndGame";
  case PanelType::Characters:
    return "Characters";
  }
  // Reached only by a value outside the enumerators, for example one cast from a number.
  return "Unknown";
}

void PanelBase::Init(PanelManager* manager) {
  _panelManager = manager;
  _canvas = GetComponent<Engine::Canvas>();
  // Such a panel stays harmlessly invisible to its callers: the base Show and Hide do nothing and
  // IsShown returns false.
  if (!_canvas) Engine::Log::Error("Panel \"{}\" has no canvas of its own", GetGameObject()->Name);
}

void PanelBase::Show() {
  if (Engine::Canvas* canvas = _canvas.Get()) canvas->SetEnabled(true);
}

void PanelBase::Hide() {
  if (Engine::Canvas* canvas = _canvas.Get()) canvas->SetEnabled(false);
}

bool PanelBase::IsShown() const {
  Engine::Canvas* canvas = _canvas.Get();
  // An enabled canvas below an inactive parent counts as hidden.
  return canvas != nullptr && canvas->Enabled() && canvas->GetGameObject()->ActiveInHierarchy();
}

void InGamePanel::Init(PanelManager* manager) {
  PanelBase::Init(manager);
  _canvasGroup = GetComponent<Engine::CanvasGroup>();
  if (!_canvasGroup) _canvasGroup = GetGameObject()->AddComponent<Engine::CanvasGroup>();
  // Comes last because Hide uses the canvas and the group found above.
  Hide();
}

void InGamePanel::KillFade() {
  if (_fade) _fade->Kill();
  _fade.reset();
}

void InGamePanel::Show() {
  // Sent at once, before the delay and the fade.
  Game::Core::MessageBus::Publish(Game::Core::PauseGameEvent(true));
  KillFade();
  Engine::CanvasGroup* group = _canvasGroup.Get();
  if (group == nullptr) {
    PanelBase::Show();
    return;
  }
  Engine::Ref<Engine::CanvasGroup> groupRef(group);
  Engine::Ref<Engine::Canvas> canvas = _canvas;
  // Starts from the present alpha: a fade-out interrupted at 0.4 climbs from 0.4 to 1.
  _fade = Engine::Tweens::To([groupRef] { return groupRef ? groupRef->Alpha : 1.0f; },
                             [groupRef](float a) {
                               if (groupRef) groupRef->Alpha = a;
                             },
                             1.0f, FadeDuration);
  // The canvas is enabled only after ShowDelay, so IsShown can still be false right after Show.
  _fade->SetDelay(ShowDelay)->SetUpdate(true)->SetTarget(*this)->OnStart([canvas] {
    if (canvas) canvas->SetEnabled(true);
  });
}

void InGamePanel::Hide() {
  // Published even if the panel is already hidden, so a caller that swaps panels must hide the old
  // ones before showing the new one.
  Game::Core::MessageBus::Publish(Game::Core::PauseGameEvent(false));
  Engine::Canvas* canvas = _canvas.Get();
  // Also covers a Show still waiting out its delay: killing its fade keeps the canvas from being
  // enabled later.
  if (canvas == nullptr || !canvas->Enabled() || !canvas->GetGameObject()->ActiveInHierarchy()) {
    KillFade();
    if (canvas) canvas->SetEnabled(false);
    return;
  }
  KillFade();
  Engine::CanvasGroup* group = _canvasGroup.Get();
  if (group == nullptr) {
    canvas->SetEnabled(false);
    return;
  }
  Engine::Ref<Engine::CanvasGroup> groupRef(group);
  Engine::Ref<Engine::Canvas> canvasRef(canvas);
  _fade = Engine::Tweens::To([groupRef] { return groupRef ? groupRef->Alpha : 0.0f; },
                             [groupRef](float a) {
                               if (groupRef) groupRef->Alpha = a;
                             },
                             0.0f, FadeDuration);
  // Disabling the canvas waits for the end of the fade, or the panel would vanish at once.
  _fade->SetUpdate(true)->SetTarget(*this)->OnComplete([canvasRef] {
    if (canvasRef) canvasRef->SetEnabled(false);
  });
}

void InGamePanel::OnDestroy() { KillFade(); }

} // namespace UI

QUIVER_TYPE(UI::PanelBase, "UI.PanelBase") { type.Base<Engine::Behaviour>(); }
QUIVER_TYPE(UI::InGamePanel, "UI.InGamePanel") { type.Base<UI::PanelBase>(); }
