/*
 * Turns hits into the behaviour of four kinds of target, each built on the damage processing of
 * DestructibleModel. Static objects record their pieces' poses in Init, break in Destruct and are
 * put together again in Reset. Explosives add a blast to that break: they gather the active views
 * in range and publish one damage event, through which further barrels can go off. Dummies drop on
 * a hit and rise by a timer, while archery targets replace the incoming damage with points for the
 * ring that was struck.
 */
#include "game/combat/TargetModels.h"
#include "game/world/DestructibleElement.h"

#include "game/combat/events/CombatEvents.h"
#include "game/core/GameCore.h"
#include "game/core/MessageBus.h"
#include "game/views/TargetViews.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/RunStats.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rx/Scheduler.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace Models {

namespace {
// Walks depth first from the root, so the root's own pose is recorded too. Local poses let each
// piece be restored without regard to where its parent is at the time.
void RecordPoses(Engine::Transform* t, std::vector<StaticDestructibleModel::Pose>& out) {
  out.push_back({t, t->LocalPosition(), t->LocalRotation()});
  for (Engine::Transform* child : t->Children()) RecordPoses(child, out);
}
} // namespace

// ---- StaticDestructibleModel -----------------------------------------------------------------

void StaticDestructibleModel::Init(Views::ViewBase* view) {
  DestructibleModel::Init(view);
  _firstPositions.clear();
  if (View()) RecordPoses(View()->GetTransform(), _firstPositions);
}

void StaticDestructibleModel::Destruct(const std::shared_ptr<Entity>& owner) {
  DestructibleModel::Destruct(owner);
  if (auto* view = dynamic_cast<Views::StaticDestructibleView*>(View())) view->BrokeObject();
}

void StaticDestructibleModel::Reset() {
  ModelBase::Reset();
  RemoveEffects();
  for (const Pose& pose : _firstPositions) {
    // A piece may have been destroyed since Init; its reference is then empty and the rest are
    // still restored.
    if (!pose.Transform) continue;
    pose.Transform->SetLocalPosition(pose.LocalPosition);
    pose.Transform->SetLocalRotation(pose.LocalRotation);
    if (auto* body = pose.Transform->GetGameObject()->GetComponent<Engine::Rigidbody>()) {
      // A piece that broke off may still be moving; without this it would drift from its restored
      // pose when the object is used again.
      body->Velocity = Engine::Vector3(0.0f);
      body->AngularVelocity = Engine::Vector3(0.0f);
    }
  }
  if (auto* view = dynamic_cast<Views::StaticDestructibleView*>(View())) view->ResetBrokenParts();
}

// ---- ExplosiveModel --------------------------------------------------------------------------

void ExplosiveModel::Destruct(const std::shared_ptr<Entity>& owner) {
  // Breaks the barrel first. Its health is already zero by now, so its own blast cannot set it off
  // a second time.
  StaticDestructibleModel::Destruct(owner);
  auto* view = dynamic_cast<Views::ExplosiveView*>(View());
  if (!view) return;
  Engine::RunStats::Add("explosions");
  const Engine::Vector3 centre = view->GetTransform()->Position();
  // Written before the event goes out, so that whatever the blast kills can look up its centre,
  // push and time.
  ViewHelpers::BlastNote::Last() = {centre, BlastPush, Engine::Time::GameTime()};
  // Every view in the level belongs to a model, so the registry lists them all; resting ones are
  // inactive and out of the scene's play.
  Game::Core::TakeDamageEvent blast;
  if (auto* core = Game::Core::GameCore::Instance())
    for (const auto& model : core->ModelRegistry()) {
      Views::ViewBase* other = model->View();
      if (!other || !other->GetGameObject()->ActiveInHierarchy()) continue;
      // Measured between view origins, not surfaces, and the edge is outside: with a range of 5, a
      // view at 4.9 is hit and one at 5.0 is not.
      if (glm::distance(other->GetTransform()->Position(), centre) < view->Range)
        blast.Views.push_back(other);
    }
  if (blast.Views.empty()) return;
  // Passing the owner on credits a whole chain of barrels to whoever set off the first.
  blast.Owner = owner;
  blast.Damage = BlastDamage;
  blast.ScoreMultiplier = BlastScoreMult;
  // Published only after the registry loop has ended, so handlers that add or remove models cannot
  // disturb the iteration.
  Game::Core::MessageBus::Publish(blast);
}

// ---- DummyTargetModel ------------------------------------------------------------------------

void DummyTargetModel::Init(Views::ViewBase* view) {
  DestructibleModel::Init(view);
  if (auto* dummy = dynamic_cast<Views::DummyTargetView*>(View())) dummy->SetDummyState(false);
}

void DummyTargetModel::ProcessDamage(float damage, const Engine::Vector3& damagePosition,
                                     const std::shared_ptr<Entity>& owner, int) {
  DestructibleModel::ProcessDamage(damage, damagePosition, owner, 1);
  auto* dummy = dynamic_cast<Views::DummyTargetView*>(View());
  if (dummy) dummy->SetDummyState(false);
  IsDown = true;
  // Drops the timer of an earlier hit, so the wait counts from the latest one and the dummy cannot
  // rise early.
  _d.Dispose();
  const float minTime = dummy ? dummy->MinResetTime : 0.0f;
  const float maxTime = dummy ? dummy->MaxResetTime : 0.0f;
  // The bounds are put in order first: a minimum of 5 and a maximum of 2 still give a wait between
  // 2 and 5. Without a dummy view the wait is 0.
  const float wait = Engine::Random::Range(std::min(minTime, maxTime), std::max(minTime, maxTime));
  std::weak_ptr<DummyTargetModel> weak = std::static_pointer_cast<DummyTargetModel>(shared_from_this());
  _d = Engine::Scheduler::Main().Timer(wait, [weak] {
    auto self = weak.lock();
    if (!self) return;
    auto* view = dynamic_cast<Views::DummyTargetView*>(self->View());
    // Checked when the timer fires, not when it is set, so StayDown also holds a dummy whose timer
    // was already running.
    if (!view || self->StayDown) return;
    self->IsDown = false;
    view->SetDummyState(true);
  });
}

// ---- ArcheryTargetModel ----------------------------------------------------------------------

int ArcheryTargetModel::RingPoints(float d) {
  // The limits rise, so the first match is the innermost ring. Each limit belongs to the next ring
  // out: 0.17 gives 8 points, 0.18 gives 6.
  if (d < 0.09f) return 10;
  if (d < 0.18f) return 8;
  if (d < 0.33f) return 6;
  if (d < 0.42f) return 4;
  if (d < 0.55f) return 2;
  return 0;
}

void ArcheryTargetModel::Init(Views::ViewBase* view) {
  DestructibleModel::Init(view);
  if (auto* target = dynamic_cast<Views::ArcheryTargetView*>(View())) _targetCenter = target->TargetCenter;
}

void ArcheryTargetModel::ProcessDamage(float, const Engine::Vector3& damagePosition,
                                       const std::shared_ptr<Entity>& owner, int) {
  // Uses the view's marked centre if there is one, then the model's own position, then the origin.
  const Engine::Vector3 centre = _targetCenter
                                     ? _targetCenter->Position()
                                     : (Transform() ? Transform()->Position() : Engine::Vector3(0.0f));
  const int points = RingPoints(glm::distance(centre, damagePosition));
  // A miss leaves before the multiplier is spent, so a later hit on a ring can still score.
  if (points == 0) return;
  const float p = static_cast<float>(points);
  // Spent before the health changes, so that whoever watches the health sees it can score no more.
  const int mult = _mult;
  _mult = 0;
  const bool wasAlive = Health() > 0.0f;
  // The points come off here and again in the base call: from 100 health, a hit at 0.1 is worth 8,
  // leaving 92 and then, with an owner multiplier of 1, 84. The inner max keeps the clamp's bounds
  // in order.
  SetHealth(std::clamp(Health() - p, 0.0f, std::max(0.0f, ViewMaxHealth())));
  // A target that the first subtraction empties would be ignored by the damage processing as
  // already dead and never break; it breaks here instead.
  if (wasAlive && Health() <= 0.0f) Destruct(owner);
  // Passes the multiplier saved above, 1 for the first ring hit and 0 afterwards, instead of the
  // caller's.
  DestructibleModel::ProcessDamage(p, damagePosition, owner, mult);
}

} // namespace Models

QUIVER_TYPE(Models::StaticDestructibleModel, "Models.StaticDestructibleModel") {
  type.Base<Models::DestructibleModel>();
  type.Creates<Models::ModelBase>();
}
QUIVER_TYPE(Models::ExplosiveModel, "Models.ExplosiveModel") {
  type.Base<Models::StaticDestructibleModel>();
  type.Creates<Models::ModelBase>();
}
QUIVER_TYPE(Models::DummyTargetModel, "Models.DummyTargetModel") {
  type.Base<Models::DestructibleModel>();
  type.Creates<Models::ModelBase>();
}
QUIVER_TYPE(Models::ArcheryTargetModel, "Models.ArcheryTargetModel") {
  type.Base<Models::DestructibleModel>();
  type.Creates<Models::ModelBase>();
}
