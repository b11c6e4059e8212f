/*
 * Flashes the screen when a HurtEvent arrives on the message bus. Awake hides the panel and
 * subscribes; each event runs Flash, which shows the object and schedules Step every frame until
 * the progress reaches 1 and the object is hidden again.
 */
#include "game/ui/hud/HurtPanel.h"

#include "game/combat/events/CombatEvents.h"
#include "game/core/MessageBus.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/rx/Scheduler.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace UI {

// At 0 the result is cos(-0.56), about 0.85; it reaches 1 near 0.48 and 0 near 0.75.
float HurtPanel::Strength(float progress) {
  return std::clamp(std::cos(progress * progress * progress * 5.0f - 0.56f), 0.0f, 1.0f);
}

void HurtPanel::Awake() {
  GetGameObject()->SetActive(false);
  Engine::Ref<HurtPanel> self(this);
  _hurt = Game::Core::MessageBus::OnEvent<Game::Core::HurtEvent>().Subscribe(
      [self](const Game::Core::HurtEvent&) {
        if (self) self->Flash();
      });
}

void HurtPanel::Flash() {
  GetGameObject()->SetActive(true);
  _progress = 0.0f;
  // Drops a flash still running, so that a single Step a frame advances the progress.
  _flash.Dispose();
  if (_hurtImage)
    _hurtImage->SetColor(Engine::Color::Lerp(Engine::Color::Clear(), _targetColor, Strength(0.0f)));
  Engine::Ref<HurtPanel> self(this);
  _flash = Engine::Scheduler::Main().EveryUpdate([self] {
    if (self) self->Step();
  });
}

void HurtPanel::Step() {
  // Unscaled: a flash caught by the end panel (which stops game time) still fades out.
  _progress += _duration > 0.0f ? Engine::Time::UnscaledDeltaTime() / _duration : 1.0f;
  if (_hurtImage)
    _hurtImage->SetColor(Engine::Color::Lerp(Engine::Color::Clear(), _targetColor, Strength(_progress)));
  // The last step can overshoot, and Strength rises again past 1 (1.1 gives about 0.98), so the
  // object is hidden in that same step.
  if (_progress >= 1.0f) {
    _flash.Dispose();
    GetGameObject()->SetActive(false);
  }
}

void HurtPanel::OnDestroy() {
  _flash.Dispose();
  _hurt.Dispose();
}

} // namespace UI

QUIVER_TYPE(UI::HurtPanel, "UI.HurtPanel") {
  type.Base<Engine::Behaviour>();
  type.Field("_hurtImage", &UI::HurtPanel::_hurtImage);
  type.Field("_targetColor", &UI::HurtPanel::_targetColor);
  type.Field("_duration", &UI::HurtPanel::_duration);
}
