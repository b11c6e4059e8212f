/*
 * Fires arrows for the player at a fixed interval. Start subscribes to the game core's
 * AuthoringCompleted signal, which arms the behaviour; from then on FixedUpdate picks a target
 * whenever a shot is due and passes it to Shoot. Shoot chooses an arrow, aims at one of the
 * target's hit zones using the mass and drag of the arrow's template, and launches. The player and
 * the target are looked up anew for each shot, so no model is held between shots.
 */
#include "game/samples/ScenarioMarksman.h"

#include "game/ai/UnitNavigation.h"
#include "game/combat/ArrowLauncher.h"
#include "game/combat/HumanModel.h"
#include "game/combat/PlayerModel.h"
#include "game/combat/TargetModels.h"
#include "game/core/GameCore.h"
#include "game/core/pooling/PoolManager.h"
#include "game/core/pooling/PoolableObject.h"
#include "game/samples/CombatVolley.h"
#include "game/views/DestructibleView.h"
#include "game/world/DestructibleElement.h"

#include "engine/assets/Reflect.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/RunStats.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/device/Platform.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"

#include <glm/geometric.hpp>

#include <limits>

namespace Sandbox {

namespace {

constexpr float TorsoHeight = 1.2f;

// The hit zone nearest to the aim height above the model's feet: the torso of a soldier, the face
// of a practice target.
Engine::Vector3 ZoneNear(const Models::DestructibleModel& model, float height) {
  const Engine::Vector3 base = model.Transform()->Position();
  // The fallback when the model has no view or no usable element: the point at that height
  // straight above its base.
  Engine::Vector3 best = base + Engine::Vector3(0.0f, height, 0.0f);
  float bestGap = std::numeric_limits<float>::max();
  if (const Views::DestructibleView* view = model.DestructibleView())
    for (const auto& element : view->Elements) {
      if (!element) continue;
      const Engine::Vector3 at = element->GetTransform()->Position();
      // Only height counts, not sideways distance: for a height of 1.2, elements 0.2, 1.1 and 1.7
      // above the base have gaps of 1.0, 0.1 and 0.5, so the second is chosen.
      const float gap = std::abs(at.y - base.y - height);
      if (gap < bestGap) {
        bestGap = gap;
        best = at;
      }
    }
  return best;
}

// Mass and drag of the arrow kind's template, for the aim's flight model.
void ArrowBody(Game::Pooling::PoolableType kind, float& mass, float& drag) {
  // These values stand when the pool manager, the kind's entry, its template or the template's
  // rigidbody is missing.
  mass = 1.0f;
  drag = 0.0f;
  Game::Pooling::PoolManager* pool = Game::Pooling::PoolManager::Instance();
  if (!pool) return;
  for (const auto& info : pool->Infos())
    if (info.PoolableType == kind)
      if (Engine::GameObject* t = Engine::Resources::LoadTemplate("Views/" + info.VariantName, false))
        if (auto* body = t->GetComponent<Engine::Rigidbody>()) {
          // Shoot divides by the mass, so zero or a negative value is replaced by 1.
          mass = body->Mass > 0.0f ? body->Mass : 1.0f;
          drag = body->Drag;
        }
}

} // namespace

void ScenarioMarksman::Start() {
  Engine::RunStats::Add("marksman_shots", 0);
  // With a window the player holds the bow.
  if (HeadlessOnly && Engine::Platform::HasWindow()) return;
  Game::Core::GameCore* core = Game::Core::GameCore::Instance();
  if (!core) return;
  Engine::Ref<ScenarioMarksman> self(this);
  core->AuthoringCompleted
      .Subscribe([self] {
        if (!self) return;
        self->_armed = true;
        // The first shot falls due one whole Interval after arming, not at once.
        self->_nextShot = Engine::Time::TimeSinceLevelLoad() + self->Interval;
      })
      .AddTo(_subscriptions);
}

std::shared_ptr<Models::DestructibleModel>
ScenarioMarksman::ChooseTarget(const Models::PlayerModel& player) const {
  // FixedUpdate calls this only after getting the player from the core, so the core is not tested
  // again here.
  Game::Core::GameCore* core = Game::Core::GameCore::Instance();
  const Engine::Vector3 eye = player.Transform()->Position();
  // One pass keeps the nearest red soldier and the nearest undamaged practice target apart. A
  // soldier wins at any distance: one 50 units away is chosen over a target 5 units away.
  std::shared_ptr<Models::DestructibleModel> enemy, target;
  float enemyDistance = std::numeric_limits<float>::max(), targetDistance = enemyDistance;
  for (const auto& model : core->ModelRegistry()) {
    auto candidate = std::dynamic_pointer_cast<Models::DestructibleModel>(model);
    if (!candidate || !candidate->IsInUse() || candidate->Health() <= 0.0f || !candidate->Transform())
      continue;
    const float distance = glm::distance(candidate->Transform()->Position(), eye);
    if (std::dynamic_pointer_cast<Models::HumanModel>(candidate) &&
        candidate->Side.Value() == Models::Side::Red) {
      if (distance < enemyDistance) {
        enemyDistance = distance;
        enemy = candidate;
      }
    } else if (std::dynamic_pointer_cast<Models::ArcheryTargetModel>(candidate) &&
               candidate->Health() >= candidate->ViewMaxHealth() && distance < targetDistance) {
      targetDistance = distance;
      target = candidate;
    }
  }
  return enemy ? enemy : target;
}

void ScenarioMarksman::FixedUpdate() {
  if (!_armed || Engine::Time::TimeSinceLevelLoad() < _nextShot) return;
  // Set before the checks below, so a try without a player, target or arrow also waits a full
  // Interval. Counting from the current time keeps missed shots from piling up: a shot due at 10.0
  // but handled at 10.5 puts the next at 11.2 with an Interval of 0.7.
  _nextShot = Engine::Time::TimeSinceLevelLoad() + Interval;
  Game::Core::GameCore* core = Game::Core::GameCore::Instance();
  auto player = core ? core->GetModel<Models::PlayerModel>() : nullptr;
  if (!player || player->Health() <= 0.0f || !player->Transform()) return;
  if (auto target = ChooseTarget(*player)) Shoot(player, *target);
}

bool ScenarioMarksman::Shoot(const std::shared_ptr<Models::PlayerModel>& player,
                             const Models::DestructibleModel& target) {
  std::shared_ptr<Items::Arrow> arrow;
  // The order is the preference: a later kind is used only when the earlier ones are not held or
  // have run out.
  for (const char* kind : {"StandartArrow", "HeavyArrow", "FireArrow"})
    if (auto held = player->FindArrow(kind); held && held->Amount.Value() > 0) {
      arrow = held;
      break;
    }
  if (!arrow) return false;
  if (player->CurrentArrow.Value() != arrow) player->CurrentArrow.Value(arrow);

  Engine::Transform* eye = player->Transform();
  Engine::Transform* mount = eye->Find("ArrowMount");
  const Engine::Vector3 origin = mount ? mount->Position() : eye->Position() + eye->Forward();
  const bool soldier = dynamic_cast<const Models::HumanModel*>(&target) != nullptr;
  Engine::Vector3 aim = ZoneNear(target, soldier ? TorsoHeight : 1.4f);
  float mass = 1.0f, drag = 0.0f;
  ArrowBody(arrow->PoolableType, mass, drag);
  // An impulse divided by mass gives the launch speed: 40 on a mass of 2 gives 20. The lead below
  // turns it into a flight time, so a target 30 units away is reached in 1.5 seconds and a unit
  // walking at 2 is led by 3 units. That estimate leaves out drag, which only SolveAim takes into
  // account.
  const float speed = Force / mass;
  // Lead a walking unit by where it will be when the arrow arrives.
  if (Engine::NavMeshAgent* agent = Game::AI::UnitNavigation::Agent(&target))
    aim += agent->Velocity() * (glm::distance(origin, aim) / std::max(speed, 1.0f));
  // Scatter is added after the lead and moves the aim along x and y only; z stays as computed.
  aim.x += Engine::Random::Range(-Scatter, Scatter);
  aim.y += Engine::Random::Range(-Scatter, Scatter);
  const Engine::Vector3 direction = SolveAim(origin, aim, speed, drag);
  if (!Game::Arrow::ArrowLauncher::Launch(arrow, player, Models::Side::Blue, origin, direction, Force))
    return false;
  // Reached only after a successful launch, so the published count leaves out refused shots.
  ++_shots;
  Engine::RunStats::Set("marksman_shots", _shots);
  return true;
}

} // namespace Sandbox

// The fields registered here are the same ones the copy constructor carries over; a copy starts
// unarmed, with no shots counted and no subscriptions.
QUIVER_TYPE(Sandbox::ScenarioMarksman, "Sandbox.ScenarioMarksman") {
  using M = Sandbox::ScenarioMarksman;
  type.Base<Engine::Behaviour>();
  type.Field("Interval", &M::Interval);
  type.Field("Force", &M::Force);
  type.Field("Scatter", &M::Scatter);
  type.Field("HeadlessOnly", &M::HeadlessOnly);
}
