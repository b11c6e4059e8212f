#pragma once
// Moving a converted model to its marker keeps units with a navigation agent on the navigation
// surface: the agent is relocated at once (its old path dropped) instead of the object being set
// down and the crowd catching up at its next update with a destination from before.
#include "engine/math/Vector.h"

namespace Engine {
class GameObject;
}

namespace Game::Core {

class AgentPlacement {
public:
  // Places the object through its navigation agent when it has one that is on the mesh near the
  // position, else sets its position.
  static void Place(Engine::GameObject* object, const Engine::Vector3& position);
};

} // namespace Game::Core
