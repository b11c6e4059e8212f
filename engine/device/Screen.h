#pragma once
// The screen the game draws to: size in pixels and the safe area (the part of the screen that no
// notch or rounded corner covers). Headless runs keep a 1280x720 screen.
//
// Width and Height are the render resolution: what the game draws at and what touch positions are
// measured in. It equals the window's pixel size unless SetResolution lowered it, in which case the
// picture is scaled up to the window and input is scaled down to match.
#include "engine/math/Rect.h"

namespace Engine {

class Screen {
public:
  static int Width() { return s_width; }
  static int Height() { return s_height; }
  // In pixels of the render resolution, origin at the bottom left.
  static Rect SafeArea();
  static float Dpi() { return s_dpi; }

  // The window's own size in pixels (the drawable, which on high-density displays is larger than
  // the window's size in points).
  static int WindowWidth() { return s_windowWidth; }
  static int WindowHeight() { return s_windowHeight; }
  // Render resolution / window size, at most 1.
  static float RenderScale() { return s_renderScale; }

  // Renders at width x height pixels and scales the picture to the window; the scale is kept when
  // the window changes size. A height at or above the window's height renders at full size.
  static void SetResolution(int width, int height);

  // Full-screen request; the window backend applies it (the null backend only records it).
  static bool FullScreen() { return s_fullScreen; }
  static void SetFullScreen(bool fullScreen);

  // Set by the window backend (and by tests): the window's pixel size; the render resolution
  // follows at the current render scale.
  static void SetSize(int width, int height);
  // Insets from each edge in window pixels; all zero means the whole screen is safe.
  static void SetSafeAreaInsets(float left, float top, float right, float bottom);
  // Takes the display's own safe area where the platform tells it (the browser page's
  // env(safe-area-inset-*)); elsewhere it leaves the insets as they are.
  static void ReadDisplaySafeArea();
  static void SetDpi(float dpi) { s_dpi = dpi; }
  static void Reset();

  // Called when the full-screen request changes (the window backend listens).
  using FullScreenHandler = void (*)(bool fullScreen);
  static void SetFullScreenHandler(FullScreenHandler handler) { s_fullScreenHandler = handler; }

private:
  static inline int s_width = 1280;
  static inline int s_height = 720;
  static inline int s_windowWidth = 1280;
  static inline int s_windowHeight = 720;
  static inline float s_renderScale = 1.0f;
  static inline float s_dpi = 96.0f;
  static inline bool s_fullScreen = false;
  static inline FullScreenHandler s_fullScreenHandler = nullptr;
  static inline float s_insetLeft = 0, s_insetTop = 0, s_insetRight = 0, s_insetBottom = 0;
};

} // namespace Engine
