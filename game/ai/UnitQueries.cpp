/*
 * Answers the questions actions ask about units, each through static functions that keep no unit
 * state. AsEnemy filters a candidate by health and view before IsHostile compares the sides.
 */
#include "game/ai/UnitQueries.h"

#include "game/combat/DestructibleModel.h"
#include "game/combat/HumanModel.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Game::AI {

const Game::Core::GameCore::ModelList& UnitQueries::Registry() {
  // Static, so the reference returned without a core stays valid after the call.
  static const Game::Core::GameCore::ModelList none;
  Game::Core::GameCore* core = Game::Core::GameCore::Instance();
  return core ? core->ModelRegistry() : none;
}

// Only the other side is tested for Neutral, so a Neutral unit finds both Blue and Red hostile.
bool UnitQueries::IsHostile(Models::Side unitSide, Models::Side otherSide) {
  return otherSide != Models::Side::Neutral && otherSide != unitSide;
}

Models::DestructibleModel* UnitQueries::AsEnemy(const Models::ModelBase* unit, Models::ModelBase* candidate) {
  if (!unit || !candidate || candidate == unit) return nullptr;
  Models::DestructibleModel* destructible = candidate->AsDestructible();
  if (!destructible || destructible->Health() <= 0.0f || !destructible->Transform()) return nullptr;
  return IsHostile(unit->Side.Value(), destructible->Side.Value()) ? destructible : nullptr;
}

Engine::Vector3 UnitQueries::Position(const Models::ModelBase* model) {
  const Engine::Transform* transform = model ? model->Transform() : nullptr;
  // Callers can't tell a missing view from a unit standing at the origin.
  return transform ? transform->Position() : Engine::Vector3(0.0f);
}

Engine::Vector3 UnitQueries::FeetPosition(const Models::ModelBase* model) {
  return Models::HumanModel::GetFeetPosition(model);
}

float UnitQueries::StepTime() { return Engine::Time::FixedDeltaTime(); }

} // namespace Game::AI
