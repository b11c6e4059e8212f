#pragma once
// One finger on the screen during one frame. On desktops the left mouse button is a touch too.
#include "engine/math/Vector.h"

namespace Engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  // Stable while the finger stays down; the lowest free number is given to a new finger, and
  // the left mouse button is 0.
  int FingerId = -1;
  // Screen pixels, origin at the bottom left, y up.
  Vector2 Position{0.0f};
  // Movement since the previous frame, in pixels.
  Vector2 DeltaPosition{0.0f};
  TouchPhase Phase = TouchPhase::Canceled;
  // The left mouse button standing in for a finger; false for real (and scripted) touches.
  bool FromMouse = false;
};

const char* TouchPhaseName(TouchPhase phase);
// "Began" -> TouchPhase::Began; false for an unknown name.
bool TouchPhaseFromName(const char* name, TouchPhase& out);

} // namespace Engine
