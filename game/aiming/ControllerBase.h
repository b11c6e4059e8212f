#pragma once
// Base of the look controllers: each turns pointer input into a horizontal and a vertical axis
// value per frame, which the aim controller scales by the frame time and applies to the camera.
#include "engine/core/Component.h"
#include "engine/ui/UiEvent.h"

namespace Game::Aim {

class ControllerBase : public Engine::Behaviour {
public:
  ControllerBase() = default;
  ControllerBase(const ControllerBase& other) : Behaviour(other), RotateSpeed(other.RotateSpeed) {}

  Engine::UiEvent<float> HorizontalAxis;
  Engine::UiEvent<float> VerticalAxis;
  // True when a finger goes down, false when it comes up.
  Engine::UiEvent<bool> OnPointerStateChanged;
  // Designer factor applied to every axis value sent.
  float RotateSpeed = 1.0f;

  // Forgets the touch being followed.
  virtual void Clear() {}

protected:
  void SendAxes(float horizontal, float vertical) {
    HorizontalAxis.Invoke(horizontal * RotateSpeed);
    VerticalAxis.Invoke(vertical * RotateSpeed);
  }
};

} // namespace Game::Aim
