#pragma once
// A spawn door: units appear at SpawnPoint and walk to MovePoint; the leaf swings open for them.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class Transform;
}

namespace ViewHelpers {

class Door : public Engine::Behaviour {
public:
  static constexpr float OpenAngle = 90.0f;
  static constexpr float SwingSeconds = 1.0f;
  static constexpr float HoldSeconds = 2.0f;

  Engine::Ref<Engine::Transform> _doorTransform;
  Engine::Ref<Engine::Transform> SpawnPoint;
  Engine::Ref<Engine::Transform> MovePoint;

  // Open, hold, close; a second call while one runs starts another sequence on the same leaf.
  void OpenDoor();
};

} // namespace ViewHelpers
