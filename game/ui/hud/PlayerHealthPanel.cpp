/*
 * Turns the health changes of a bound model into a target fill and eases the images towards it.
 * Update looks for the player's model until Init has bound one. From then on each change sets the
 * number at once and restarts the per-frame Step, which ends itself near the target.
 */
#include "game/ui/hud/PlayerHealthPanel.h"

#include "game/combat/PlayerModel.h"
#include "game/core/GameCore.h"
#include "game/services/CompositeFormat.h"

#include "engine/assets/Reflect.h"
#include "engine/core/Time.h"
#include "engine/rx/Scheduler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <cmath>

namespace UI {

void PlayerHealthPanel::Init(Models::DestructibleModel& model) {
  _health.Dispose();
  _bound = true;
  Engine::Ref<PlayerHealthPanel> self(this);
  // The model is held by plain pointer and read at each change, so it must outlive the
  // subscription; a maximum of zero or less gives an empty bar.
  Models::DestructibleModel* target = &model;
  auto show = [self, target](float health) {
    if (!self) return;
    self->_targetFill = target->MaxHealth > 0.0f ? health / target->MaxHealth : 0.0f;
    self->UpdateFill();
    if (self->_healthText) self->_healthText->SetText(Utils::Localization::FormatArgument(health).Format(""));
  };
  _health = model.OnHealthChanged.Subscribe([show](const float& health) { show(health); });
  show(model.Health());
}

void PlayerHealthPanel::UpdateFill() {
  _animation.Dispose();
  Engine::Ref<PlayerHealthPanel> self(this);
  _animation = Engine::Scheduler::Main().EveryUpdate([self] {
    if (self) self->Step();
  });
}

void PlayerHealthPanel::Step() {
  if (!_fillImage) {
    _animation.Dispose();
    return;
  }
  const float t = Engine::Time::DeltaTime() * FillSpeed;
  const float bar = std::lerp(_fillImage->FillAmount(), _targetFill, t);
  _fillImage->SetFillAmount(bar);
  // Starts from the bar's new fill, so the icon is a step nearer the target: from 1 towards 0 with
  // t at 0.05, the bar gets 0.95 and the icon 0.9025.
  if (_fillIcon) _fillIcon->SetFillAmount(std::lerp(bar, _targetFill, t));
  // Each step covers a share of the remaining gap, so closeness ends the easing, not equality.
  if (std::abs(bar - _targetFill) < StopDistance) _animation.Dispose();
}

void PlayerHealthPanel::Update() {
  // The player exists once the level has converted its markers; bind to it then.
  if (_bound || Engine::Time::GameTime() < _nextLookUp) return;
  // Set before the search, so that a failed one also waits.
  _nextLookUp = Engine::Time::GameTime() + LookUpSeconds;
  if (auto* core = Game::Core::GameCore::Instance())
    if (auto player = core->GetModel<Models::PlayerModel>()) Init(*player);
}

void PlayerHealthPanel::OnDestroy() {
  _animation.Dispose();
  _health.Dispose();
}

} // namespace UI

QUIVER_TYPE(UI::PlayerHealthPanel, "UI.PlayerHealthPanel") {
  using P = UI::PlayerHealthPanel;
  type.Base<Engine::Behaviour>();
  type.Field("_fillImage", &P::_fillImage);
  type.Field("_fillIcon", &P::_fillIcon);
  type.Field("_healthText", &P::_healthText);
}
