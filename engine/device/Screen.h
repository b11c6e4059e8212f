#pragma once
// The screen the game draws to: size in pixels and the safe area (the part of the screen that no
// notch or rounded corner covers). Headless runs keep a 1280x720 screen.
#include "engine/math/Rect.h"

namespace Engine {

class Screen {
public:
  static int Width() { return s_width; }
  static int Height() { return s_height; }
  // In pixels, origin at the bottom left.
  static Rect SafeArea();
  static float Dpi() { return s_dpi; }

  // Set by the window backend (and by tests).
  static void SetSize(int width, int height);
  // Insets from each edge in pixels; all zero means the whole screen is safe.
  static void SetSafeAreaInsets(float left, float top, float right, float bottom);
  static void SetDpi(float dpi) { s_dpi = dpi; }
  static void Reset();

private:
  static inline int s_width = 1280;
  static inline int s_height = 720;
  static inline float s_dpi = 96.0f;
  static inline float s_insetLeft = 0, s_insetTop = 0, s_insetRight = 0, s_insetBottom = 0;
};

} // namespace Engine
