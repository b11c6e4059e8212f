/*
 * Runs a soldier's life by switching two things together, its agent and its view's animation
 * state. Init obtains the agent and listens for falls; a hit that leaves the soldier alive
 * switches the agent off and starts a countdown, which OnPhysicsStep runs down until Recover
 * switches it on again. Death keeps the agent off, Reset clears the pause and the effects for the
 * pool, and Allocate readies the soldier for its next use.
 */
#include "game/combat/HumanModel.h"

#include "game/combat/PlayerModel.h"
#include "game/combat/TemplateCheck.h"
#include "game/combat/events/CombatEvents.h"
#include "game/core/GameCore.h"
#include "game/core/MessageBus.h"
#include "game/views/HumanView.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Models {

namespace {
// A function-local static is set up on first use, so the factory may be plugged in at any point of
// start-up.
AgentFactory& Factory() {
  static AgentFactory factory = nullptr;
  return factory;
}
// Falls, like explosions and burning, score at 5 times the damage.
constexpr int FallScoreMult = 5;
// A pause that ends within this much of a step's time ends at that step.
constexpr double HurtTolerance = 1e-4;
} // namespace

void HumanModel::SetAgentFactory(AgentFactory factory) { Factory() = factory; }

Views::HumanView* HumanModel::HumanView() const { return dynamic_cast<Views::HumanView*>(View()); }

void HumanModel::SetAgentActive(bool active) {
  if (_agent) _agent->SetIsActive(active);
}

void HumanModel::SetAnimState(Views::AnimStates state) {
  if (auto* view = HumanView()) view->SetAnimState(state, true);
}

void HumanModel::Init(Views::ViewBase* view) {
  DestructibleModel::Init(view);
  auto self = std::static_pointer_cast<HumanModel>(shared_from_this());
  auto* humanView = HumanView();
  if (View() && !humanView)
    TemplateCheck::Report(TemplateCheck::NameOf(View()), "a soldier needs a Views.HumanView");
  std::vector<std::string> actions = humanView ? humanView->AgentActions : std::vector<std::string>{};
  if (Factory()) _agent = Factory()(self, actions);
  // Also covers a factory that returns nothing, so the agent is set when Init ends.
  if (!_agent) _agent = std::make_shared<PassiveAgent>();
  _agent->SetIsActive(true);

  // The bus outlives the soldier, so the handler holds it weakly and does nothing once it is gone.
  std::weak_ptr<HumanModel> weak = self;
  Game::Core::MessageBus::OnEvent<Game::Core::FallTriggerEvent>()
      .Subscribe([weak](const Game::Core::FallTriggerEvent& e) {
        auto me = weak.lock();
        if (!me || !me->View() || e.View != me->View() || me->Health() <= 0.0f) return;
        if (auto* hv = me->HumanView()) hv->SetPhysicsDriven(true);
        me->SetAgentActive(false);
        std::shared_ptr<Entity> player;
        if (auto* core = Game::Core::GameCore::Instance()) player = core->GetModel<PlayerModel>();
        // Dealing exactly the health left goes through the normal hit path, with the player as
        // owner, so the fall is credited to the player.
        me->Hit(me->Health(), player, FallScoreMult);
        // Must follow the hit: Destruct asks for Death on the way, and Fall has to be the last
        // state requested.
        me->SetAnimState(Views::AnimStates::Fall);
      })
      .AddTo(_subscriptions);
}

void HumanModel::ProcessDamage(float damage, const Engine::Vector3& damagePosition,
                               const std::shared_ptr<Entity>& owner, int scoreMult) {
  DestructibleModel::ProcessDamage(damage, damagePosition, owner, scoreMult);
  // The base call has already run Destruct if the hit killed. A hit during the pause still costs
  // health but does not lengthen the pause.
  if (Health() <= 0.0f || IsHurt()) return;
  SetAnimState(Views::AnimStates::Hit);
  SetAgentActive(false);
  _hurtLeft = HurtRecoverySeconds;
}

void HumanModel::OnPhysicsStep() {
  if (_hurtLeft < 0.0) return;
  _hurtLeft -= Engine::Time::FixedDeltaTime();
  // Repeated subtraction leaves rounding residue: at a step of 0.02 the 0.5 seconds should end on
  // step 25, and without the tolerance a tiny remainder could cost a 26th.
  if (_hurtLeft <= HurtTolerance) Recover();
}

void HumanModel::Recover() {
  _hurtLeft = -1.0;
  // A soldier can die while the pause still runs: hurt at 0 s and killed at 0.2 s, it gets here at
  // 0.5 s and must keep its Death state and its idle agent.
  if (Health() > 0.0f) {
    SetAnimState(Views::AnimStates::Idle);
    SetAgentActive(true);
  }
}

void HumanModel::Destruct(const std::shared_ptr<Entity>& owner) {
  DestructibleModel::Destruct(owner);
  SetAgentActive(false);
  SetAnimState(Views::AnimStates::Death);
}

void HumanModel::Allocate() {
  DestructibleModel::Allocate();
  // Undoes the switch to physics that a fall makes.
  if (auto* view = HumanView()) view->SetPhysicsDriven(false);
  SetAgentActive(true);
}

void HumanModel::Reset() {
  ModelBase::Reset();
  RemoveEffects();
  SetAnimState(Views::AnimStates::Idle);
  if (auto* view = HumanView(); view && view->BurningParticle) view->BurningParticle->SetActive(false);
  SetAgentActive(false);
  _hurtLeft = -1.0;
}

Engine::Vector3 HumanModel::GetFeetPosition(const ModelBase* model) {
  if (!model || !model->Transform()) return Engine::Vector3(0.0f);
  const Engine::Vector3 position = model->Transform()->Position();
  // With the player's origin at height 3.65 the feet are at 2.0; other models are taken to have
  // their origin at the feet.
  if (model->AsPlayer()) return position - FeetDistance;
  return position;
}

} // namespace Models

QUIVER_TYPE(Models::HumanModel, "Models.HumanModel") {
  type.Base<Models::DestructibleModel>();
  type.Creates<Models::ModelBase>();
}
