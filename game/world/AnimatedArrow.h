#pragma once
// Spins an arrow model about its own forward axis while Animate is on (the arrow the camera
// follows), and lights the spinning arrow's glow while it does.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class MeshRenderer;
}

namespace ViewHelpers {

class AnimatedArrow : public Engine::Behaviour {
public:
  static constexpr const char* GlowProperty = "Vector1_FB0C2BA2";

  float TurnSpeed = 10.0f; // degrees per second
  bool Animate = false;
  Engine::Ref<Engine::MeshRenderer> _renderer;

  void SetState(bool state);
  void Update() override;
};

} // namespace ViewHelpers
