#include "game/campaign/BotAim.h"
#include "game/campaign/ShotSearch.h"

#include "game/aiming/TrajectoryVisualizer.h"
#include "game/combat/DestructibleModel.h"
#include "game/combat/HumanModel.h"
#include "game/core/GameCore.h"
#include "game/core/ViewBase.h"
#include "game/views/ArrowView.h"
#include "game/world/DestructibleElement.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace Game::Campaign::BotAim {

bool Alive(const std::shared_ptr<Models::DestructibleModel>& model) {
  return model && model->IsInUse() && model->Health() > 0.0f && model->View() && model->Transform();
}

namespace {
// The colliders on the active objects of the tree, in the order GetComponentsInChildren gives
// them, told apart by their stored kind (the bot asks for a target's body every frame).
template <class F> void ForEachCollider(const Engine::GameObject* object, F& visit) {
  if (!object->ActiveInHierarchy()) return;
  for (const auto& component : object->Components())
    if (Engine::Collider* collider = component->AsCollider(); collider && !component->IsBeingDestroyed())
      visit(collider);
  for (size_t i = 0; i < object->ChildCount(); ++i) ForEachCollider(object->Child(i), visit);
}
} // namespace

// The box around the target's solid volumes; false when it has none.
bool BodyBounds(const Models::DestructibleModel& model, Engine::Vector3& lo, Engine::Vector3& hi) {
  lo = Engine::Vector3(std::numeric_limits<float>::max());
  hi = Engine::Vector3(-std::numeric_limits<float>::max());
  bool any = false;
  auto add = [&](Engine::Collider* collider) {
    if (!collider->Enabled() || collider->IsTrigger) return;
    const Engine::Bounds b = collider->GetBounds();
    lo = glm::min(lo, b.Min());
    hi = glm::max(hi, b.Max());
    any = true;
  };
  ForEachCollider(model.View()->GetGameObject(), add);
  return any;
}

namespace {
// The middle of the target's solid volumes (a soldier's chest rather than its feet).
Engine::Vector3 MeasureAimPoint(const Models::DestructibleModel& model) {
  Engine::Vector3 lo, hi;
  if (!BodyBounds(model, lo, hi)) return model.Transform()->Position() + Engine::Vector3(0.0f, 1.0f, 0.0f);
  Engine::Vector3 centre = (lo + hi) * 0.5f;
  if (dynamic_cast<const Models::HumanModel*>(&model)) centre.y += (hi.y - lo.y) * 0.15f;
  return centre;
}

} // namespace

// Kept for the frame: the bot asks for a few targets' points several times a frame, and each
// answer walks the target's whole skeleton. Nothing moves between the asks (the bot reads the
// scene before the frame's work), so the frame's first answer is the answer.
Engine::Vector3 AimPoint(const Models::DestructibleModel& model) {
  struct Kept {
    const Models::DestructibleModel* Model = nullptr;
    int64_t Frame = -1;
    Engine::Vector3 Point{0.0f};
  };
  static std::array<Kept, 8> kept;
  static size_t next = 0;
  const int64_t frame = Engine::Time::FrameCount();
  for (const Kept& entry : kept)
    if (entry.Model == &model && entry.Frame == frame) return entry.Point;
  kept[next] = {&model, frame, MeasureAimPoint(model)};
  next = (next + 1) % kept.size();
  return kept[(next + kept.size() - 1) % kept.size()].Point;
}

namespace {
// The hit zones under each target's view, gathered once (inactive ones too): a view gains no
// zones in play, and a walk of a soldier's whole skeleton every frame cost more than the rest
// of the bot's frame. Each ask takes the zones a walk of the active objects would find.
struct ViewZones {
  Engine::Ref<Engine::GameObject> View;
  std::vector<Engine::Ref<ViewHelpers::DestructibleElement>> Zones;
};
std::vector<ViewZones> s_viewZones;

void ActiveZones(const Engine::GameObject* view, std::vector<const ViewHelpers::DestructibleElement*>& out) {
  out.clear();
  const ViewZones* kept = nullptr;
  for (const ViewZones& entry : s_viewZones)
    if (entry.View.Get() == view) kept = &entry;
  if (!kept) {
    std::erase_if(s_viewZones, [](const ViewZones& entry) { return !entry.View; });
    ViewZones entry{Engine::Ref<Engine::GameObject>(const_cast<Engine::GameObject*>(view)), {}};
    for (ViewHelpers::DestructibleElement* zone :
         view->GetComponentsInChildren<ViewHelpers::DestructibleElement>(true))
      entry.Zones.emplace_back(zone);
    s_viewZones.push_back(std::move(entry));
    kept = &s_viewZones.back();
  }
  if (!view->ActiveInHierarchy()) return;
  for (const auto& ref : kept->Zones) {
    const ViewHelpers::DestructibleElement* zone = ref.Get();
    if (!zone || zone->IsBeingDestroyed() || !zone->GetGameObject()->ActiveInHierarchy()) continue;
    // Still under the view (a zone carried off elsewhere no longer counts).
    const Engine::GameObject* up = zone->GetGameObject();
    while (up && up != view) up = up->ParentObject();
    if (up) out.push_back(zone);
  }
}
} // namespace

// The arrow kind that hurts the target: a standard arrow when it does, else heavy, else fire.
Game::Pooling::PoolableType KindFor(const Models::DestructibleModel& model) {
  static std::vector<const ViewHelpers::DestructibleElement*> elements;
  ActiveZones(model.View()->GetGameObject(), elements);
  for (Game::Pooling::PoolableType kind :
       {Game::Pooling::PoolableType::StandartArrow, Game::Pooling::PoolableType::HeavyArrow,
        Game::Pooling::PoolableType::FireArrow})
    for (const ViewHelpers::DestructibleElement* element : elements)
      if (const ViewHelpers::DamageMaskItem* entry = element->FindEntry(kind); entry && entry->Damage > 0)
        return kind;
  return Game::Pooling::PoolableType::StandartArrow;
}

// The damage an arrow kind does over all of the target's active hit zones.
float ZoneDamage(const Models::DestructibleModel& model, Game::Pooling::PoolableType kind) {
  static std::vector<const ViewHelpers::DestructibleElement*> elements;
  ActiveZones(model.View()->GetGameObject(), elements);
  float total = 0.0f;
  for (const ViewHelpers::DestructibleElement* element : elements)
    if (const ViewHelpers::DamageMaskItem* entry = element->FindEntry(kind))
      total += static_cast<float>(std::max(0, entry->Damage));
  return total;
}

namespace {

// The last answers: the bot asks for the same flight again and again while it holds its aim on a
// target that stands, and for the same few points while it looks for a clear one.
struct ShotAnswer {
  Engine::Vector3 From, To, Gravity;
  float Speed, Drag, Step;
  Shot Answer;
};
constexpr size_t RememberedShots = 16;
ShotAnswer s_shots[RememberedShots];
size_t s_shotCount = 0, s_shotNext = 0;

} // namespace

// The elevation whose predicted flight passes closest to the target, and the flight's time to its
// distance, with the bow's own ballistic model at the physics step and the arrow's own speed and
// drag.
Shot ShotAt(const Engine::Vector3& from, const Engine::Vector3& to, const Launch& launch) {
  const float step = Engine::Time::FixedDeltaTime();
  const Engine::Vector3 gravity = Engine::Physics::Gravity();
  for (size_t i = 0; i < s_shotCount; ++i) {
    const ShotAnswer& a = s_shots[i];
    if (a.From == from && a.To == to && a.Speed == launch.Speed && a.Drag == launch.Drag && a.Step == step &&
        a.Gravity == gravity)
      return a.Answer;
  }
  const Shot shot = ShotSearch::Search(from, to, launch, step > 0.0f ? step : 0.02f, gravity);
  s_shots[s_shotNext] = {from, to, gravity, launch.Speed, launch.Drag, step, shot};
  s_shotNext = (s_shotNext + 1) % RememberedShots;
  s_shotCount = std::max(s_shotCount, s_shotNext == 0 ? RememberedShots : s_shotNext);
  return shot;
}

namespace {

Views::ViewBase* ViewOf(const Engine::RaycastHit& hit) {
  return hit.Collider ? hit.Collider->GetGameObject()->GetComponentInParent<Views::ViewBase>() : nullptr;
}

} // namespace

// Whether the view belongs to the target or to another living enemy: an arrow that strikes either
// does its work.
bool IsEnemyView(const Views::ViewBase* view, const Models::DestructibleModel& target) {
  if (!view) return false;
  if (view == target.View()) return true;
  Game::Core::GameCore* core = Game::Core::GameCore::Instance();
  if (!core) return false;
  for (const auto& entry : core->ModelRegistry()) {
    Models::DestructibleModel* model = entry->AsDestructible();
    if (model && model->View() == view)
      return Alive(std::shared_ptr<Models::DestructibleModel>(entry, model)) &&
             model->Side.Value() == Models::Side::Red;
  }
  return false;
}

// Seen from the eye: nothing but the target, or another enemy standing in front of it, lies on the
// line to the point.
bool Visible(const Engine::Vector3& eye, const Engine::Vector3& point,
             const Models::DestructibleModel& model) {
  Engine::RaycastHit hit;
  const Engine::Vector3 ray = point - eye;
  if (!Engine::Physics::Raycast(eye, ray, hit, glm::length(ray))) return true;
  return IsEnemyView(ViewOf(hit), model);
}

// Follows the flight the bow would give an arrow at this elevation: does it meet the target (or
// another enemy) first, strike a wall, a door frame or the ground first, or pass the point without
// striking anything? The player's own body and arrows (stuck in the target, say) do not count.
Flight FollowFlight(const Engine::Vector3& from, const Engine::Vector3& to, const Launch& launch,
                    float elevation, const Models::DestructibleModel& target, const Views::ViewBase* own) {
  const Engine::Vector3 flat(to.x - from.x, 0.0f, to.z - from.z);
  const float distance = glm::length(flat);
  if (distance < 0.01f) return Flight::Open;
  const Engine::Vector3 along = flat / distance;
  const float dt = Engine::Time::FixedDeltaTime() > 0.0f ? Engine::Time::FixedDeltaTime() : 0.02f;
  const float r = elevation * Engine::Mathf::Deg2Rad;
  const Engine::Vector3 direction = along * std::cos(r) + Engine::Vector3(0.0f, std::sin(r), 0.0f);
  Engine::Vector3 v =
      Game::Aim::TrajectoryVisualizer::InitialVelocity(launch.Speed, direction, launch.Drag, dt);
  Engine::Vector3 p = from;
  static thread_local std::vector<Engine::RaycastHit> hits;
  for (int i = 0; i < 600; ++i) {
    const Engine::Vector3 next = p + v * dt;
    const Engine::Vector3 segment = next - p;
    Engine::Physics::RaycastAll(p, segment, hits, glm::length(segment));
    for (const Engine::RaycastHit& hit : hits) {
      const Views::ViewBase* view = ViewOf(hit);
      if (view && (view == own || dynamic_cast<const Views::ArrowView*>(view))) continue;
      return IsEnemyView(view, target) ? Flight::Meets : Flight::Blocked;
    }
    // Past the point without striking anything (a moving target's lead point, or a miss).
    if (glm::dot(next - from, along) >= distance + 1.0f) return Flight::Open;
    p = next;
    v = Game::Aim::TrajectoryVisualizer::Step(v, Engine::Physics::Gravity(), launch.Drag, dt);
  }
  return Flight::Open;
}

// Whether a blast of this range at the object would catch an enemy soldier and no friendly one.
bool EnemiesInBlast(const Models::DestructibleModel& object, float range) {
  Game::Core::GameCore* core = Game::Core::GameCore::Instance();
  if (!core || !object.Transform()) return false;
  const Engine::Vector3 at = object.Transform()->Position();
  bool enemies = false;
  for (const auto& entry : core->ModelRegistry()) {
    const Models::HumanModel* soldier = entry->AsHuman();
    if (!soldier || !soldier->IsInUse() || soldier->Health() <= 0.0f || !soldier->Transform()) continue;
    if (glm::distance(soldier->Transform()->Position(), at) > range) continue;
    if (soldier->Side.Value() == Models::Side::Blue) return false;
    if (soldier->Side.Value() == Models::Side::Red) enemies = true;
  }
  return enemies;
}

} // namespace Game::Campaign::BotAim
