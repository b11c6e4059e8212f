#pragma once
// How input reaches the engine: window backends translate their events into these calls, and
// tests call them directly to inject pointer and key state. Positions are screen pixels with the
// origin at the bottom left. Everything fed between two frames is seen by the next frame's input
// phase; a press and release within one frame still shows as a press, then a release.
#include "engine/input/KeyCode.h"
#include "engine/math/Vector.h"

#include <cstdint>

namespace Engine {

class InputFeed {
public:
  // Fingers, by the backend's own id (any number, unique while the finger is down).
  static void FingerDown(int64_t rawId, const Vector2& position);
  static void FingerMoved(int64_t rawId, const Vector2& position);
  static void FingerUp(int64_t rawId, const Vector2& position);
  // Every finger (and the mouse touch) is reported as canceled, e.g. when the window loses focus.
  static void CancelTouches();

  // The mouse; the left button also drives touch 0.
  static void MouseMoved(const Vector2& position);
  static void MouseButton(int button, bool down);
  static void MouseScrolled(const Vector2& delta);
  // Movement without a new position, from a window whose cursor is locked.
  static void MouseMotion(const Vector2& delta);

  static void Key(KeyCode key, bool down);
  // Lets go of every key and button (focus lost) and cancels the touches.
  static void ReleaseAll();
};

} // namespace Engine
