#include "game/core/AgentPlacement.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Game::Core {

void AgentPlacement::Place(Engine::GameObject* object, const Engine::Vector3& position) {
  if (!object) return;
  if (_relocator && _relocator(object, position)) return;
  object->GetTransform()->SetPosition(position);
}

} // namespace Game::Core
