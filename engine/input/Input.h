#pragma once
// The frame's input, read by game code: touches (fingers, and the left mouse button as touch 0),
// the mouse and the keyboard. The state is computed once per frame in the input phase, from what
// the backends fed in since the previous frame (see InputFeed) and from a scripted input file.
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector.h"

#include <memory>
#include <span>

namespace Engine {

class InputScript;

class Input {
public:
  static constexpr int MaxTouches = 16;

  static int TouchCount();
  // The touch at an index of this frame's list (in the order the fingers went down). An index out
  // of range logs an error and gives a canceled touch with FingerId -1.
  static const Touch& GetTouch(int index);
  static std::span<const Touch> Touches();
  // When off, only the first finger is reported.
  static bool MultiTouchEnabled();
  static void SetMultiTouchEnabled(bool enabled);

  // Pixels, origin at the bottom left.
  static Vector2 MousePosition();
  // Buttons: 0 left, 1 right, 2 middle.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  // Wheel movement this frame (y positive away from the user).
  static Vector2 MouseScrollDelta();
  // Mouse movement this frame in pixels (y up), also while the cursor is locked and the pointer
  // itself stands still.
  static Vector2 MouseDelta();
  // A locked cursor is hidden and held in the window, so the mouse only reports movement (mouse
  // look); the window applies the change on its next poll.
  static bool CursorLocked();
  static void SetCursorLocked(bool locked);

  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool AnyKey();

  // Replays a script from the next frame on (its frame 0); none stops the replay.
  static void PlayScript(std::shared_ptr<const InputScript> script);
  static bool ScriptPlaying();

  // The input phase: turns the fed events into this frame's state. Registered as a frame system;
  // tests may call it directly.
  static void Update();
  static void Reset();
};

} // namespace Engine
