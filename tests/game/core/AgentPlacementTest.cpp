// Placing a unit that walks on the navigation mesh.
#include "support/EngineTest.h"

#include "game/core/AgentPlacement.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"

#include <glm/glm.hpp>

namespace Tests {
namespace {

class AgentPlacementTest : public EngineTest {};

float Flat(const Engine::Vector3& a, const Engine::Vector3& b) {
  return glm::distance(Engine::Vector3(a.x, 0.0f, a.z), Engine::Vector3(b.x, 0.0f, b.z));
}

// An agent on its way somewhere is placed elsewhere: it stands there at once, has forgotten the
// old destination and is still there a second later.
TEST_F(AgentPlacementTest, AWalkingAgentIsRelocatedAndForgetsItsDestination) {
  LoadSceneFromJson("Field", R"({"objects": [{
      "name": "Ground", "position": [0, -0.5, 0],
      "components": [{"type": "Engine.BoxCollider", "Size": [30, 1, 30]}, {"type": "Engine.NavigationStatic"}]}]})");
  Engine::GameObject* unit = Engine::GameObject::Create("Unit");
  unit->GetTransform()->SetPosition({-8.0f, 0.0f, 0.0f});
  auto* agent = unit->AddComponent<Engine::NavMeshAgent>();
  ASSERT_TRUE(agent->IsOnNavMesh());
  ASSERT_TRUE(agent->SetDestination({8.0f, 0.0f, 0.0f}));
  StepFrames(30);
  ASSERT_GT(unit->GetTransform()->Position().x, -7.5f) << "the agent walks before it is placed";

  const Engine::Vector3 spot(2.0f, 0.0f, -9.0f);
  Game::Core::AgentPlacement::Place(unit, spot);
  EXPECT_LT(Flat(unit->GetTransform()->Position(), spot), 0.05f);
  EXPECT_FALSE(agent->HasPath());
  StepFrames(60);
  EXPECT_LT(Flat(unit->GetTransform()->Position(), spot), 0.05f);
  EXPECT_FALSE(agent->HasPath());
}

// Off the mesh (or without an agent) the object is simply set down where asked.
TEST_F(AgentPlacementTest, WithoutAnAgentOnTheMeshTheObjectIsSetDown) {
  Engine::GameObject* crate = Engine::GameObject::Create("Crate");
  Game::Core::AgentPlacement::Place(crate, {1.0f, 2.0f, 3.0f});
  EXPECT_EQ(crate->GetTransform()->Position(), Engine::Vector3(1.0f, 2.0f, 3.0f));
  Engine::GameObject* lost = Engine::GameObject::Create("Lost");
  lost->AddComponent<Engine::NavMeshAgent>(); // no mesh in this scene
  Game::Core::AgentPlacement::Place(lost, {4.0f, 5.0f, 6.0f});
  EXPECT_EQ(lost->GetTransform()->Position(), Engine::Vector3(4.0f, 5.0f, 6.0f));
}

} // namespace
} // namespace Tests
