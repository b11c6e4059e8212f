/*
 * Gives a model health, timed effects and an end. Damage reported by the view's hit zones and by
 * TakeDamageEvent meets in ProcessDamage, which lowers the health, calls Destruct at zero, and
 * then has the number shown and the score published. Destruct announces the end and leaves the
 * release to the view's fade. Effects share one timer that starts with the first and stops with
 * the last. Allocate restores full health, and Reset clears the effects.
 */
#include "game/combat/DestructibleModel.h"

#include "game/combat/PlayerModel.h"
#include "game/combat/events/CombatEvents.h"
#include "game/core/GameCore.h"
#include "game/core/MessageBus.h"
#include "game/effects/Effect.h"
#include "game/views/DestructibleView.h"
#include "game/world/DestructibleElement.h"

#include "engine/assets/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/rx/Scheduler.h"

#include <algorithm>

namespace Models {

namespace {
constexpr float EffectTickSeconds = 1.0f;
constexpr float FadeDelaySeconds = 3.0f;
} // namespace

DestructibleModel::~DestructibleModel() { _effectDisp.Dispose(); }

// The value is stored before listeners are told, so one that reads Health() sees the new value.
// The unit label goes off at zero and comes back with any health above it.
void DestructibleModel::SetHealth(float value) {
  _health = value;
  OnHealthChanged.OnNext(value);
  if (auto* view = DestructibleView()) view->SetUnitLabelState(value > 0.0f);
}

Views::DestructibleView* DestructibleModel::DestructibleView() const {
  return dynamic_cast<Views::DestructibleView*>(View());
}

// The view's limit wins over the model's own, which counts only while there is no such view.
float DestructibleModel::ViewMaxHealth() const {
  auto* view = DestructibleView();
  return view ? view->MaxHealth : MaxHealth;
}

void DestructibleModel::Init(Views::ViewBase* view) {
  ModelBase::Init(view);
  if (!View()) return;
  // Weak, because the model owns these subscriptions and a shared pointer in them would keep it
  // alive.
  std::weak_ptr<DestructibleModel> weak = std::static_pointer_cast<DestructibleModel>(shared_from_this());
  if (auto* destructibleView = DestructibleView()) {
    for (const auto& element : destructibleView->Elements) {
      if (!element) continue;
      element->OnDamage
          .Subscribe([weak](const ViewHelpers::DamageReport& report) {
            if (auto self = weak.lock())
              self->ProcessDamage(report.Damage, report.Position, report.Owner, report.ScoreMultiplier);
          })
          .AddTo(_subscriptions);
      element->OnAddEffect
          .Subscribe([weak](const ViewHelpers::EffectReport& report) {
            if (auto self = weak.lock()) self->AddEffect(report.Effect, report.Owner);
          })
          .AddTo(_subscriptions);
    }
  }
  Side.Subscribe([weak](const Models::Side& side) {
        auto self = weak.lock();
        if (!self) return;
        auto* dv = self->DestructibleView();
        if (!dv) return;
        if (side == Models::Side::Blue) dv->SetLabelIndicator(false);
        dv->SetColorScheme(side);
      })
      .AddTo(_subscriptions);
  Game::Core::MessageBus::OnEvent<Game::Core::TakeDamageEvent>()
      .Subscribe([weak](const Game::Core::TakeDamageEvent& e) {
        auto self = weak.lock();
        if (!self || !self->View()) return;
        // The event goes to every subscribed model and lists the views it struck, so each model
        // first looks for its own.
        if (std::find(e.Views.begin(), e.Views.end(), self->View()) == e.Views.end()) return;
        // An owner that is no registered model has no side to spare anyone by: the blow hits.
        std::shared_ptr<ModelBase> ownerModel;
        if (e.Owner)
          if (auto* core = Game::Core::GameCore::Instance()) ownerModel = core->ResolveModel(e.Owner->ID);
        // A Blue owner's blow that lists a Blue and a Red view hurts only the Red one.
        if (ownerModel && ownerModel->Side.Value() == self->Side.Value()) return;
        self->Hit(e.Damage, e.Owner, e.ScoreMultiplier);
      })
      .AddTo(_subscriptions);
}

void DestructibleModel::ProcessDamage(float damage, const Engine::Vector3& damagePosition,
                                      const std::shared_ptr<Entity>& owner, int scoreMult) {
  // An owner that is itself a destructible model scales its blows: 10 with a multiplier of 1.5
  // becomes 15. Other owners, or none, leave the damage as it is.
  if (auto* dealer = dynamic_cast<const DestructibleModel*>(owner.get())) damage *= dealer->DamageMultiplier;
  const float health = Health();
  // Capped at the health left, since this is what is shown and scored. A blow of 15 against 8
  // health deals 8, and with a score multiplier of 2 it scores 16.
  const float dealt = std::min(damage, health);
  // A model already at zero takes no more, so one death cannot run Destruct or score twice.
  if (health <= 0.0f) return;
  // The upper bound is kept at 0 or more because std::clamp is undefined when its bounds are
  // reversed.
  SetHealth(std::clamp(health - damage, 0.0f, std::max(0.0f, ViewMaxHealth())));
  if (Health() <= 0.0f) Destruct(owner);

  // Numbers appear for what the player deals and for what Blue models suffer; a Red model hurt by
  // anyone else shows none.
  const bool byPlayer = dynamic_cast<const PlayerModel*>(owner.get()) != nullptr;
  if (auto* view = DestructibleView(); view && (byPlayer || Side.Value() == Models::Side::Blue))
    view->SpawnDamage(dealt, damagePosition);

  if (Side.Value() == Models::Side::Red) {
    Game::Core::AddScoreEvent score;
    score.Owner = owner;
    score.Score = dealt * static_cast<float>(scoreMult);
    Game::Core::MessageBus::Publish(score);
  }
}

void DestructibleModel::Destruct(const std::shared_ptr<Entity>&) {
  OnDestruct.OnNext();
  if (auto* view = DestructibleView()) {
    // The fade callback may run after the model is gone, so it must not rely on the model or keep
    // it alive.
    std::weak_ptr<ModelBase> weak = std::static_pointer_cast<ModelBase>(shared_from_this());
    view->Fade(
        [weak] {
          if (auto self = weak.lock()) self->Release();
        },
        FadeDelaySeconds);
  }
  RemoveEffects();
}

// For damage without a point of impact: the number appears at the model's own position, or at the
// world origin if it has no transform.
void DestructibleModel::Hit(float damage, const std::shared_ptr<Entity>& owner, int scoreMult) {
  const Engine::Transform* t = Transform();
  ProcessDamage(damage, t ? t->Position() : Engine::Vector3(0.0f), owner, scoreMult);
}

void DestructibleModel::AddEffect(const std::shared_ptr<Game::Effects::Effect>& effect,
                                  const std::shared_ptr<Entity>& owner) {
  if (!effect) return;
  // Compared by pointer, so another effect object of the same kind is added beside the first.
  auto listed = std::find(_effects.begin(), _effects.end(), effect);
  if (listed != _effects.end()) {
    // The very same effect again: it lasts longer.
    (*listed)->Duration += effect->Duration;
    return;
  }
  effect->Init(owner, this);
  _effects.push_back(effect);
  // The timer is already running, so this effect shares its beat and may get its first tick less
  // than a second from now.
  if (_hasEffects) return;
  _hasEffects = true;
  _effectDisp.Dispose();
  std::weak_ptr<DestructibleModel> weak = std::static_pointer_cast<DestructibleModel>(shared_from_this());
  _effectDisp = Engine::Scheduler::Main().Interval(EffectTickSeconds, [weak] {
    if (auto self = weak.lock()) self->TickEffects();
  });
}

void DestructibleModel::TickEffects() {
  // A tick may add or remove effects (a burn that kills the model clears them all).
  _tickScratch = _effects;
  // The copied list keeps its effects alive and ticking through this pass even if RemoveEffects
  // runs midway, and an effect added meanwhile waits for the next tick. Completed ones are
  // collected and removed after the loop.
  std::vector<std::shared_ptr<Game::Effects::Effect>> completed;
  for (const auto& effect : _tickScratch) {
    effect->Tick();
    if (effect->IsCompleted) completed.push_back(effect);
  }
  _tickScratch.clear();
  for (const auto& effect : completed) RemoveEffect(effect);
}

// An effect that ran its course is dropped without Clear, which RemoveEffects calls on those it
// cuts short. Removing one that is already gone changes nothing in the list.
void DestructibleModel::RemoveEffect(const std::shared_ptr<Game::Effects::Effect>& effect) {
  std::erase(_effects, effect);
  if (_effects.empty()) {
    _hasEffects = false;
    _effectDisp.Dispose();
  }
}

void DestructibleModel::RemoveEffects() {
  // Clearing may run view code; work on the list as it was.
  auto effects = std::move(_effects);
  _effects.clear();
  for (const auto& effect : effects) effect->Clear();
  _hasEffects = false;
  _effectDisp.Dispose();
}

void DestructibleModel::Allocate() {
  ModelBase::Allocate();
  // A model from the pool may come back with the zero health it died with; going through SetHealth
  // also restores its label and tells listeners.
  SetHealth(ViewMaxHealth());
}

void DestructibleModel::Reset() {
  ModelBase::Reset();
  // Without this the timer would go on ticking effects on a model that rests in the pool.
  RemoveEffects();
}

} // namespace Models

QUIVER_TYPE(Models::DestructibleModel, "Models.DestructibleModel") {
  type.Base<Models::ModelBase>();
  type.Creates<Models::ModelBase>();
}
