/*
 * Turns an arrow model a little each frame while Animate is on. SetState switches the glow and the
 * spin together, whereas setting Animate directly changes the spin alone.
 */
#include "game/world/AnimatedArrow.h"

#include "engine/assets/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace ViewHelpers {

void AnimatedArrow::SetState(bool state) {
  // The value goes to the shared material, so other renderers using that material show the same
  // glow. Without a renderer or material the spin still switches.
  if (_renderer)
    if (const auto& material = _renderer->SharedMaterial())
      material->SetFloat(GlowProperty, state ? 0.1f : 0.0f);
  Animate = state;
}

void AnimatedArrow::Update() {
  if (!Animate) return;
  // Scaling by the frame time keeps the speed independent of frame rate: 10 degrees per second
  // over a 0.02 s frame turns 0.2 degrees.
  GetTransform()->Rotate(Engine::Vector3(0.0f, 0.0f, 1.0f), TurnSpeed * Engine::Time::DeltaTime(),
                         Engine::Space::Self);
}

} // namespace ViewHelpers

QUIVER_TYPE(ViewHelpers::AnimatedArrow, "ViewHelpers.AnimatedArrow") {
  type.Base<Engine::Behaviour>();
  type.Field("TurnSpeed", &ViewHelpers::AnimatedArrow::TurnSpeed);
  type.Field("Animate", &ViewHelpers::AnimatedArrow::Animate);
  type.Field("_renderer", &ViewHelpers::AnimatedArrow::_renderer);
}
