/*
 * Picks a melee target for a unit and strikes it. GetState keeps or drops the current lock and,
 * without one, asks GetClosestEnemyWithin for a new one; Run then works on whatever GetState left
 * in LockedModel, so the evaluation must come first in a step. HitCounter links the two: GetState
 * adds the step time, Run spends it on a blow. Both searches read the shared UnitIndex when it
 * covers the registry and otherwise walk the registry, with ties settled by registry order either
 * way.
 */
#include "game/ai/AttackAction.h"

#include "game/ai/UnitIndex.h"
#include "game/ai/UnitNavigation.h"
#include "game/ai/UnitQueries.h"
#include "game/combat/DestructibleModel.h"
#include "game/combat/HumanModel.h"

#include "engine/core/RunStats.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <limits>
#include <vector>

namespace Game::AI {

namespace {

// The hysteresis that keeps a lock a little beyond the reach that acquired it.
constexpr float LockSlack = 0.5f;

// An enemy waiting for its path query. Index is its place in the registry, whether it came from a
// grid entry's Order or from a direct walk, so the two sources compare on one scale.
struct Candidate {
  float Distance;
  size_t Index;
  Models::DestructibleModel* Model;
};

} // namespace

// The cast gives null for a model that is not a HumanModel; Run then uses a fixed damage and sets
// no animation.
AttackAction::AttackAction(Models::ModelBase* model)
    : AgentAction(model), _human(dynamic_cast<Models::HumanModel*>(model)),
      _agent(UnitNavigation::Agent(model)) {}

void AttackAction::GetClosestEnemyWithin(const Models::ModelBase* model, float within, float& closestDist,
                                         Models::DestructibleModel*& closestDestructibleModel) {
  closestDist = std::numeric_limits<float>::max();
  closestDestructibleModel = nullptr;
  const Engine::Vector3 position = UnitQueries::Position(model);
  const auto& registry = UnitQueries::Registry();
  const UnitIndex& index = UnitIndex::Shared();
  // AIManager::Tick builds the index before the units perceive and clears it after they act. When
  // it does not cover the registry this walk answers, and the strict comparison keeps the earlier
  // entry on a tie.
  if (!index.Covers(registry)) {
    for (const auto& entry : registry) {
      Models::DestructibleModel* enemy = UnitQueries::AsEnemy(model, entry.get());
      if (!enemy) continue;
      const float distance = glm::length(UnitQueries::FeetPosition(enemy) - position);
      if (distance < closestDist && distance < within) {
        closestDist = distance;
        closestDestructibleModel = enemy;
      }
    }
    return;
  }
  // Ring by ring outwards, until no unit further out can be nearer than the nearest found (or
  // than the limit), over the grids of the sides hostile to the unit.
  const uint32_t sides = model ? UnitIndex::HostileTo(model->Side.Value()) : 0u;
  // Rings do not visit units in registry order, so the winner's place is remembered to settle
  // equal distances.
  uint32_t closestOrder = std::numeric_limits<uint32_t>::max();
  // Models added to the registry after the index was built are in no grid and have to be measured
  // one by one.
  for (size_t i = index.Built(); i < registry.size(); ++i) {
    Models::DestructibleModel* enemy = UnitQueries::AsEnemy(model, registry[i].get());
    if (!enemy) continue;
    const float distance = glm::length(UnitQueries::FeetPosition(enemy) - position);
    if (distance < closestDist && distance < within) {
      closestDist = distance;
      closestOrder = static_cast<uint32_t>(i);
      closestDestructibleModel = enemy;
    }
  }
  for (int ring = 0;; ++ring) {
    const float reach = index.RingReach(ring - 1);
    // Equality with closestDist must not stop the search: with the nearest at 3.0 and a reach of
    // 3.0, the next ring may still hold an earlier registry entry at exactly 3.0.
    if ((closestDestructibleModel && reach > closestDist) || reach >= within) break;
    const bool more =
        index.ForEachInRing(position.x, position.z, ring, sides, [&](const UnitIndex::Entry& e) {
          Models::DestructibleModel* enemy = UnitQueries::AsEnemy(model, e.Model);
          if (!enemy) return;
          const float distance = glm::length(UnitQueries::FeetPosition(enemy) - position);
          if (!(distance < within)) return;
          if (distance < closestDist || (distance == closestDist && e.Order < closestOrder)) {
            closestDist = distance;
            closestOrder = e.Order;
            closestDestructibleModel = enemy;
          }
        });
    if (!more) break;
  }
}

void AttackAction::GetClosestEnemy(const Models::ModelBase* model, bool checkNavmesh, float& closestDist,
                                   Models::DestructibleModel*& closestDestructibleModel) {
  if (!checkNavmesh) {
    GetClosestEnemyWithin(model, std::numeric_limits<float>::infinity(), closestDist,
                          closestDestructibleModel);
    return;
  }
  closestDist = std::numeric_limits<float>::max();
  closestDestructibleModel = nullptr;
  const Engine::Vector3 position = UnitQueries::Position(model);
  const auto& registry = UnitQueries::Registry();
  const UnitIndex& index = UnitIndex::Shared();
  const bool indexed = index.Covers(registry);

  // The path query is the expensive part and has no side effects, so the candidates are tried
  // nearest first (registry order on equal distances) and the first reachable one is the answer:
  // the same one the plain walk over the registry would keep.
  static thread_local std::vector<Candidate> candidates;
  auto byDistance = [](const Candidate& a, const Candidate& b) {
    return a.Distance != b.Distance ? a.Distance < b.Distance : a.Index < b.Index;
  };
  // Writes the results only on success, so a search in which each path query fails leaves them at
  // "none".
  auto reachable = [&](const Candidate& candidate) {
    if (!Engine::NavMesh::IsReachable(UnitQueries::FeetPosition(candidate.Model), position)) return false;
    closestDist = candidate.Distance;
    closestDestructibleModel = candidate.Model;
    return true;
  };
  // The list is shared by all calls on this thread and still holds the last search's entries.
  candidates.clear();
  if (indexed) {
    // Ring by ring outwards; after each ring, every unit nearer than what the rings reach is
    // known, and those not tried yet are tried nearest first.
    float tried = -std::numeric_limits<float>::infinity();
    // Splits the list: entries before it were tried and found unreachable, those from it on still
    // wait.
    size_t first = 0;
    const uint32_t sides = model ? UnitIndex::HostileTo(model->Side.Value()) : 0u;
    for (size_t i = index.Built(); i < registry.size(); ++i) {
      Models::DestructibleModel* enemy = UnitQueries::AsEnemy(model, registry[i].get());
      if (!enemy) continue;
      const float distance = glm::length(UnitQueries::FeetPosition(enemy) - position);
      if (distance < std::numeric_limits<float>::max()) candidates.push_back({distance, i, enemy});
    }
    for (int ring = 0;; ++ring) {
      const bool more =
          index.ForEachInRing(position.x, position.z, ring, sides, [&](const UnitIndex::Entry& e) {
            Models::DestructibleModel* enemy = UnitQueries::AsEnemy(model, e.Model);
            if (!enemy) return;
            const float distance = glm::length(UnitQueries::FeetPosition(enemy) - position);
            if (distance < std::numeric_limits<float>::max())
              candidates.push_back({distance, e.Order, enemy});
          });
      // With no ring left nothing nearer can turn up, so an infinite reach releases all the
      // waiting candidates.
      const float reach = more ? index.RingReach(ring) : std::numeric_limits<float>::infinity();
      if (reach > tried) {
        // Those tried already lie before `first`; every one after it is at least `tried` away.
        std::sort(candidates.begin() + static_cast<long>(first), candidates.end(), byDistance);
        // With a reach of 4, candidates at 2.5 and 3.9 are tried now, while one at 4.2 waits
        // because the next ring may hold one at 4.1.
        for (; first < candidates.size() && candidates[first].Distance < reach; ++first)
          if (reachable(candidates[first])) return;
        tried = reach;
      }
      if (!more) return;
    }
  }
  // Reached only without the index, as the ring loop leaves by returning.
  for (size_t i = 0; i < registry.size(); ++i) {
    Models::DestructibleModel* enemy = UnitQueries::AsEnemy(model, registry[i].get());
    if (!enemy) continue;
    candidates.push_back({glm::length(UnitQueries::FeetPosition(enemy) - position), i, enemy});
  }
  std::sort(candidates.begin(), candidates.end(), byDistance);
  for (const Candidate& candidate : candidates) {
    if (!(candidate.Distance < closestDist)) break;
    if (reachable(candidate)) return;
  }
}

bool AttackAction::GetState() {
  if (LockedModel) {
    const float distance = glm::length(UnitQueries::FeetPosition(LockedModel) - UnitQueries::Position(Model));
    // With the default reach of 1.5 a lock is taken below 1.5 and kept up to 2.0, so a target
    // hovering at the edge does not flicker. Dropping it answers no at once; a new search waits
    // for the next evaluation.
    if (distance > HitDistance + LockSlack ||
        !UnitQueries::IsHostile(Model->Side.Value(), LockedModel->Side.Value())) {
      LockedModel = nullptr;
      return false;
    }
    // A dead target falls through to the search below.
    if (LockedModel->Health() > 0.0f) {
      HitCounter += UnitQueries::StepTime();
      return true;
    }
  }
  LockedModel = nullptr;
  float distance = 0.0f;
  Models::DestructibleModel* closest = nullptr;
  // Only an enemy within reach is of use here: the search stops at the reach.
  GetClosestEnemyWithin(Model, HitDistance, distance, closest);
  if (closest && distance < HitDistance) {
    LockedModel = closest;
    // A new lock starts from zero, so the first blow also waits out the interval.
    HitCounter = 0.0f;
    return true;
  }
  return false;
}

void AttackAction::Run() {
  if (!LockedModel) return;
  // The comparison is strict: at 1.25 with steps of 0.25, the fifth step after the lock reaches
  // 1.25 and holds, the sixth reaches 1.5 and strikes. The surplus is dropped, not carried over.
  if (HitCounter > AttackInterval) {
    const float damage = _human ? _human->DamageAmount() : 25.0f;
    // shared_from_this requires the attacker to be owned by a shared_ptr.
    LockedModel->Hit(damage, Model->shared_from_this(), 1);
    HitCounter = 0.0f;
    Engine::RunStats::Add("melee_blows");
  }
  if (Engine::NavMeshAgent* agent = NavAgent()) {
    agent->SetIsStopped(true);
    agent->SetVelocity(Engine::Vector3(0.0f));
    Face(UnitQueries::Position(LockedModel) - UnitQueries::Position(Model));
  }
  if (_human) _human->SetAnimState(Views::AnimStates::Attack);
}

void AttackAction::Face(const Engine::Vector3& direction) {
  Engine::Transform* transform = Model->Transform();
  // A direction of almost no length cannot be normalised, so the unit keeps its rotation.
  if (!transform || glm::length(direction) < 1e-6f) return;
  Engine::NavMeshAgent* agent = NavAgent();
  if (agent) agent->UpdateRotation = false;
  transform->SetRotation(Engine::Quat::LookRotation(glm::normalize(direction)));
  // Turning is switched on here whatever its setting was before the call.
  if (agent) agent->UpdateRotation = true;
}

} // namespace Game::AI
