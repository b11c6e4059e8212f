#pragma once
// Moving a converted model to its marker keeps units with a navigation agent on the navigation
// surface: the agent relocates itself instead of the object being set down. The navigation
// adapter installs the relocation; without it every object is placed directly.
#include "engine/math/Vector.h"

namespace Engine {
class GameObject;
}

namespace Game::Core {

class AgentPlacement {
public:
  // Relocates the agent of `object` to `position` and returns true; false when it has none.
  using Relocator = bool (*)(Engine::GameObject* object, const Engine::Vector3& position);

  static void SetRelocator(Relocator relocator) { _relocator = relocator; }
  // Places the object through its agent when it has one, else sets its position.
  static void Place(Engine::GameObject* object, const Engine::Vector3& position);

private:
  static inline Relocator _relocator = nullptr;
};

} // namespace Game::Core
