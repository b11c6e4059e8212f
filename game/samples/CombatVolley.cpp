/*
 * Fires a scripted volley once the level's models exist. Start waits for AuthoringCompleted; Arm
 * then grants the stock, subscribes to hits, scores and destructions, and starts the clock;
 * FixedUpdate fires the shots that are due. Fire chooses the arrow, finds the aim point and lets
 * SolveAim search for the launch pitch by simulating the flight. Event handlers and launches
 * change the totals, and Publish copies them to the run's counters.
 */
#include "game/samples/CombatVolley.h"

#include "game/combat/ArrowLauncher.h"
#include "game/combat/ArrowSwitcherView.h"
#include "game/combat/DestructibleModel.h"
#include "game/combat/PlayerModel.h"
#include "game/combat/events/CombatEvents.h"
#include "game/core/GameCore.h"
#include "game/core/MessageBus.h"
#include "game/core/pooling/PoolManager.h"
#include "game/core/pooling/PoolableObject.h"
#include "game/views/PlayerView.h"

#include "engine/assets/Reflect.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/RunStats.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace Sandbox {

namespace {
constexpr const char* MountName = "ArrowMount";

// Height of the flight where it has covered the horizontal distance to the target.
float HeightAtTarget(const Engine::Vector3& origin, const Engine::Vector3& target, float pitch, float speed,
                     float drag, float step) {
  Engine::Vector3 flat = target - origin;
  flat.y = 0.0f;
  const float distance = glm::length(flat);
  const Engine::Vector3 across = distance > 0.0f ? flat / distance : Engine::Vector3(0, 0, 1);
  Engine::Vector3 v = (across * std::cos(pitch) + Engine::Vector3(0, 1, 0) * std::sin(pitch)) * speed;
  Engine::Vector3 p = origin;
  const Engine::Vector3 g = Engine::Physics::Gravity();
  // The cap keeps an endless flight from hanging the search; at a step of 0.02 it covers 40
  // seconds.
  for (int i = 0; i < 2000; ++i) {
    // Drag first, then gravity, then the move: the order is part of the result, and changing it
    // would shift the solved pitch. The clamp stops a large drag from reversing the velocity.
    v *= std::max(0.0f, 1.0f - drag * step);
    v += g * step;
    const Engine::Vector3 next = p + v * step;
    Engine::Vector3 covered = next - origin;
    covered.y = 0.0f;
    if (glm::length(covered) >= distance) {
      Engine::Vector3 before = p - origin;
      before.y = 0.0f;
      const float span = glm::length(covered) - glm::length(before);
      // Interpolates within the step that crosses the target distance. For a distance of 10 with
      // 9.8 covered before and 10.2 after, k is 0.2 / 0.4 = 0.5, so the height is midway between
      // the two points.
      const float k = span > 0.0f ? (distance - glm::length(before)) / span : 1.0f;
      return p.y + (next.y - p.y) * k;
    }
    if (glm::dot(v, across) <= 0.0f) break; // it will never get there
    p = next;
  }
  // Far below any real target, so the search reads a flight that never arrives as one that falls
  // short.
  return -1e9f;
}
} // namespace

Engine::Vector3 SolveAim(const Engine::Vector3& origin, const Engine::Vector3& target, float speed,
                         float drag, float step) {
  Engine::Vector3 flat = target - origin;
  flat.y = 0.0f;
  const float distance = glm::length(flat);
  // With no horizontal distance there is no heading to pitch from. The tiny z term keeps normalize
  // from a zero vector: when target equals origin the result is (0, 0, 1).
  if (distance < 1e-3f || speed <= 0.0f)
    return glm::normalize(target - origin + Engine::Vector3(0, 0, 1e-4f));
  // The flat arc: the lower of the two pitches that reach, found by halving.
  float low = -0.6f, high = 0.7f;
  // If even the steepest pitch tried, 0.7 radians, passes below the target, the search has no
  // upper bound to start from.
  if (HeightAtTarget(origin, target, high, speed, drag, step) < target.y)
    return glm::normalize(target - origin);
  // high stays a pitch that passes at or above the target while low moves up through those that
  // fall short. The first mid is 0.05; forty halvings shrink the 1.3 radian range beyond float
  // precision.
  for (int i = 0; i < 40; ++i) {
    const float mid = 0.5f * (low + high);
    if (HeightAtTarget(origin, target, mid, speed, drag, step) < target.y)
      low = mid;
    else
      high = mid;
  }
  const Engine::Vector3 across = flat / distance;
  return across * std::cos(high) + Engine::Vector3(0, 1, 0) * std::sin(high);
}

void CombatVolley::Start() {
  if (auto* core = Game::Core::GameCore::Instance()) {
    // The handler holds a Ref and tests it, so it does not call into a component that has been
    // destroyed.
    Engine::Ref<CombatVolley> self(this);
    core->AuthoringCompleted
        .Subscribe([self] {
          if (self) self->Arm();
        })
        .AddTo(_subscriptions);
  }
  // Adding zero makes these counters appear in the summary even if nothing happens, without
  // erasing earlier counts.
  for (const char* name :
       {"arrows_launched", "arrow_hits", "headshots", "kills", "burn_ticks", "explosions", "score"})
    Engine::RunStats::Add(name, 0);
}

void CombatVolley::Arm() {
  auto* core = Game::Core::GameCore::Instance();
  auto player = core ? core->GetModel<Models::PlayerModel>() : nullptr;
  if (!player) {
    Engine::Log::Error("CombatVolley: the level has no player to shoot with");
    return;
  }
  // The level's stock, as a scenario would hand it out at its start.
  for (const VolleyStock& stock : Stock) {
    Game::Core::AddArrowEvent grant;
    grant.Name = stock.Name;
    grant.Amount = stock.Amount;
    grant.Priority = stock.Priority;
    Game::Core::MessageBus::Publish(grant);
  }
  Engine::Ref<CombatVolley> self(this);
  // Weak, so that the score subscription does not keep the player's model alive.
  std::weak_ptr<Models::PlayerModel> weakPlayer = player;
  Game::Core::MessageBus::OnEvent<Game::Core::ArrowHitEvent>()
      .Subscribe([self](const Game::Core::ArrowHitEvent& e) {
        if (!self || !e.IsHit) return;
        ++self->_hits;
        if (e.IsHeadshot) ++self->_headshots;
        self->Publish();
      })
      .AddTo(_subscriptions);
  Game::Core::MessageBus::OnEvent<Game::Core::AddScoreEvent>()
      .Subscribe([self, weakPlayer](const Game::Core::AddScoreEvent& e) {
        auto p = weakPlayer.lock();
        // Scores owned by anyone else are ignored.
        if (!self || !p || e.Owner != std::static_pointer_cast<Models::Entity>(p)) return;
        self->_score += e.Score;
        self->Publish();
      })
      .AddTo(_subscriptions);
  for (const auto& model : core->ModelRegistry()) {
    auto* destructible = dynamic_cast<Models::DestructibleModel*>(model.get());
    // The player is a destructible too, and its own end must not count as a kill. Models
    // registered after this loop are not watched.
    if (!destructible || destructible == player.get()) continue;
    destructible->OnDestruct
        .Subscribe([self] {
          if (!self) return;
          ++self->_kills;
          self->Publish();
        })
        .AddTo(_subscriptions);
  }
  // Shot times count from this moment, not from the level load.
  _startTime = Engine::Time::TimeSinceLevelLoad();
  _armed = true;
}

void CombatVolley::FixedUpdate() {
  if (!_armed) return;
  // Shots must be listed in order of Time, since only the next one is tested: with times 1, 3, 2
  // the last waits until 3. Several due shots fire in the same step, and a shot is used up even
  // when Fire returns early.
  const double now = Engine::Time::TimeSinceLevelLoad() - _startTime;
  while (_next < Shots.size() && Shots[_next].Time <= now) Fire(Shots[_next++]);
}

void CombatVolley::Fire(const VolleyShot& shot) {
  auto* core = Game::Core::GameCore::Instance();
  auto player = core ? core->GetModel<Models::PlayerModel>() : nullptr;
  if (!player || !shot.Target) return;
  auto arrow = player->FindArrow(shot.Arrow);
  if (!arrow) {
    Engine::Log::Warning("CombatVolley: the player has no \"{}\" left", shot.Arrow);
    return;
  }
  // Pick the arrow as a player would: through the switcher, when the level has one.
  if (auto* switcher = Engine::FindObjectOfType<Views::ArrowSwitcherView>()) {
    // Bounded by the slot count, so an arrow that no slot holds cannot loop for ever; the line
    // after the loop then selects it directly.
    for (int i = 0; i < switcher->SlotCount() && player->CurrentArrow.Value() != arrow; ++i)
      switcher->Switch();
  }
  if (player->CurrentArrow.Value() != arrow) player->CurrentArrow.Value(arrow);

  Engine::Transform* playerView = player->Transform();
  Engine::Transform* mount = playerView->Find(MountName);
  const Engine::Vector3 origin = mount ? mount->Position() : playerView->Position() + playerView->Forward();
  Engine::Vector3 aim = AimPoint(shot);
  // Drawn only for shots that got this far, x before y; another draw or a new order would change
  // the scatter of later shots from the same seed.
  aim.x += Engine::Random::Range(-Scatter, Scatter);
  aim.y += Engine::Random::Range(-Scatter, Scatter);

  // Speed and drag of this arrow kind come from its template.
  float mass = 1.0f, drag = 0.0f;
  // When nothing matches the arrow's type, mass 1 and drag 0 remain. A mass of zero or less also
  // becomes 1, since it divides the force below.
  if (auto* pool = Game::Pooling::PoolManager::Instance())
    for (const auto& info : pool->Infos())
      if (info.PoolableType == arrow->PoolableType)
        if (Engine::GameObject* t = Engine::Resources::LoadTemplate("Views/" + info.VariantName, false))
          if (auto* body = t->GetComponent<Engine::Rigidbody>()) {
            mass = body->Mass > 0.0f ? body->Mass : 1.0f;
            drag = body->Drag;
          }
  // Force is an impulse, so speed is Force / mass: 40 on a mass of 2 gives 20. The launcher still
  // takes the impulse itself.
  const Engine::Vector3 direction = SolveAim(origin, aim, Force / mass, drag);
  if (Game::Arrow::ArrowLauncher::Launch(arrow, player, Models::Side::Blue, origin, direction, Force)) {
    ++_launched;
    Publish();
  }
}

Engine::Vector3 CombatVolley::AimPoint(const VolleyShot& shot) {
  const Engine::Vector3 spot = shot.Target->Position();
  if (auto* core = Game::Core::GameCore::Instance())
    for (const auto& model : core->ModelRegistry()) {
      Engine::Transform* view = model->Transform();
      // A marker and its model are matched by place: the view must stand within 0.05 of the
      // marker.
      if (!model->IsInUse() || !view || glm::distance(view->Position(), spot) > 0.05f) continue;
      Engine::Transform* part = shot.Part.empty() ? view : view->Find(shot.Part);
      // The offset is added along world axes and does not turn with the part. If the part is not
      // found, the search goes on and may end at the marker itself.
      if (part) return part->Position() + shot.Offset;
    }
  return spot + shot.Offset;
}

// Writes whole totals rather than increments, so calling it again changes nothing.
void CombatVolley::Publish() const {
  Engine::RunStats::Set("arrows_launched", _launched);
  Engine::RunStats::Set("arrow_hits", _hits);
  Engine::RunStats::Set("headshots", _headshots);
  Engine::RunStats::Set("kills", _kills);
  Engine::RunStats::Set("score", static_cast<int64_t>(std::llround(_score)));
}

void CombatVolley::OnDestroy() { _subscriptions.Dispose(); }

} // namespace Sandbox

QUIVER_TYPE(Sandbox::VolleyShot, "Sandbox.VolleyShot") {
  type.Field("Time", &Sandbox::VolleyShot::Time);
  type.Field("Arrow", &Sandbox::VolleyShot::Arrow);
  type.Field("Target", &Sandbox::VolleyShot::Target);
  type.Field("Part", &Sandbox::VolleyShot::Part);
  type.Field("Offset", &Sandbox::VolleyShot::Offset);
}
QUIVER_TYPE(Sandbox::VolleyStock, "Sandbox.VolleyStock") {
  type.Field("Name", &Sandbox::VolleyStock::Name);
  type.Field("Amount", &Sandbox::VolleyStock::Amount);
  type.Field("Priority", &Sandbox::VolleyStock::Priority);
}
// Only the designer's settings are registered, the same four the copy constructor takes; progress
// and totals start afresh in each copy.
QUIVER_TYPE(Sandbox::CombatVolley, "Sandbox.CombatVolley") {
  using V = Sandbox::CombatVolley;
  type.Base<Engine::Behaviour>();
  type.Field("Shots", &V::Shots);
  type.Field("Stock", &V::Stock);
  type.Field("Force", &V::Force);
  type.Field("Scatter", &V::Scatter);
}
