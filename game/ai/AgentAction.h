#pragma once
// One behaviour of a unit: the agent asks GetState whether it wants to act now and, for the first
// that says yes, calls Run once in the same physics step. Kinds are created from their dotted names
// (the unit view's AgentActions list) through the type registry:
//
//   QUIVER_AGENT_ACTION(Game::AI::IdleAction, "Game.AI.IdleAction") {}
#include "engine/assets/Reflect.h"

#include <memory>
#include <string>

namespace Models {
class ModelBase;
}

namespace Game::AI {

class AgentAction {
public:
  // The unit the action drives; it outlives the action (the model owns the agent).
  explicit AgentAction(Models::ModelBase* model) : Model(model) {}
  AgentAction(const AgentAction&) = delete;
  AgentAction& operator=(const AgentAction&) = delete;
  virtual ~AgentAction() = default;

  // Whether the action wants to act now; may change its own state and the unit's navigation.
  virtual bool GetState() = 0;
  // One step of the behaviour.
  virtual void Run() = 0;

  // An action of the named kind for the model; none when the name designates no action kind.
  static std::unique_ptr<AgentAction> Create(const std::string& name, Models::ModelBase* model);

  Models::ModelBase* Model;
};

// What the type registry hands out for an action kind: a maker, because actions take their unit
// in the constructor and the registry's factories take nothing.
struct AgentActionMaker {
  std::unique_ptr<AgentAction> (*Make)(Models::ModelBase* model) = nullptr;
};

template <class T> std::unique_ptr<AgentAction> MakeAgentAction(Models::ModelBase* model) {
  return std::make_unique<T>(model);
}

// Registers T with its maker; the body may add fields or a base like QUIVER_TYPE's.
template <class T> void RegisterAgentActionMaker(Engine::TypeBuilder<T>& type) {
  type.Info().Factories[typeid(AgentActionMaker)] = []() -> void* {
    return new AgentActionMaker{&MakeAgentAction<T>};
  };
}

} // namespace Game::AI

#define QUIVER_AGENT_ACTION(T, NAME)                                                                         \
  static void QUIVER_CAT(QuiverActionReflect_, __LINE__)(::Engine::TypeBuilder<T> & type);                   \
  QUIVER_TYPE(T, NAME) {                                                                                     \
    ::Game::AI::RegisterAgentActionMaker<T>(type);                                                           \
    QUIVER_CAT(QuiverActionReflect_, __LINE__)(type);                                                        \
  }                                                                                                          \
  static void QUIVER_CAT(QuiverActionReflect_, __LINE__)([[maybe_unused]] ::Engine::TypeBuilder<T> & type)
