/*
 * Gives each soldier an agent built from its list of action names, and halts the unit's navigation
 * when that agent is switched off. The factory is handed to the human model during static
 * initialisation. Init creates every action before it installs the list, so an unknown name never
 * leaves a partial list in place.
 */
#include "game/ai/HumanAgent.h"

#include "game/ai/UnitNavigation.h"
#include "game/combat/HumanModel.h"
#include "game/core/ModelBase.h"
#include "game/core/ViewBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMeshAgent.h"

namespace Game::AI {

namespace {

std::string UnitName(Models::ModelBase* model) {
  Views::ViewBase* view = model ? model->View() : nullptr;
  return view ? view->GetGameObject()->Name : std::string("(no view)");
}

std::shared_ptr<Models::IAgent> MakeHumanAgent(const std::shared_ptr<Models::HumanModel>& model,
                                               const std::vector<std::string>& actions) {
  auto agent = std::make_shared<HumanAgent>();
  agent->Init(model.get(), actions);
  return agent;
}

// Every soldier the game core creates gets a human agent built from its view's list.
[[maybe_unused]] const bool s_factoryInstalled = [] {
  Models::HumanModel::SetAgentFactory(&MakeHumanAgent);
  return true;
}();

} // namespace

HumanAgent::~HumanAgent() { _activeHandler.Dispose(); }

void HumanAgent::Init(Models::ModelBase* model, const std::vector<std::string>& actions) {
  ActionList list;
  list.reserve(actions.size());
  for (const std::string& name : actions) {
    std::unique_ptr<AgentAction> action = AgentAction::Create(name, model);
    if (!action) {
      Engine::Log::Error("HumanAgent: the unit \"{}\" lists \"{}\", which is no action kind; its agent stays "
                         "inactive",
                         UnitName(model), name);
      // Remembered for good: from here on SetIsActive turns every request to activate into false.
      _broken = true;
      SetIsActive(false);
      return;
    }
    list.push_back(std::move(action));
  }
  SetActions(std::move(list));
  SetIsActive(true);

  // Drops the subscription of an earlier Init, so that one switch-off is not handled twice. The
  // handler captures the raw model pointer, which is why the destructor disposes of it too.
  _activeHandler.Dispose();
  _activeHandler = OnActiveChanged.Subscribe([model](const bool& active) {
    if (active) return;
    Engine::NavMeshAgent* agent = UnitNavigation::Agent(model);
    if (agent && agent->Enabled() && agent->IsOnNavMesh() && !agent->IsStopped()) {
      agent->SetIsStopped(true);
      agent->SetVelocity(Engine::Vector3(0.0f));
    }
  });
}

// Observers of a broken agent are still notified, but with false even when true was requested.
void HumanAgent::SetIsActive(bool active) { AgentBase::SetIsActive(active && !_broken); }

} // namespace Game::AI
