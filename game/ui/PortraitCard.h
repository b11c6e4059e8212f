#pragma once
// The game is played in landscape: while the screen is taller than wide, this shows its card (a
// centred "turn your phone" note over a dark screen that takes every press) instead of panels
// clipped at the sides, and hides it again once the screen is turned.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class GameObject;
}

namespace UI {

class PortraitCard : public Engine::Behaviour {
public:
  PortraitCard() = default;
  PortraitCard(const PortraitCard& other) : Behaviour(other), _card(other._card) {}

  // Designer value: the card, switched off in the scene.
  Engine::Ref<Engine::GameObject> _card;

  static bool IsPortrait(int width, int height) { return height > width; }

  void Update() override;
};

} // namespace UI
