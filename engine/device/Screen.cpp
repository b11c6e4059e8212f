/*
 * Keeps the window size, the render resolution and the safe-area insets in step. The render scale
 * links the two sizes: choosing a resolution sets it, and a later window resize applies it again.
 * Insets stay in window pixels and are converted on reading, so neither change needs to rewrite
 * them.
 */
#include "engine/device/Screen.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
const bool s_reset = [] {
  Application::RegisterResetHook([] { Screen::Reset(); });
  return true;
}();

// At least one pixel remains, however small the scaled size.
int Scaled(int pixels, float scale) { return std::max(1, static_cast<int>(std::lround(pixels * scale))); }
} // namespace

Rect Screen::SafeArea() {
  // With a 1280x720 window, a 640x360 resolution and insets of 80 left and 40 bottom, both factors
  // are 0.5 and the area is x 40, y 20, 600 wide and 340 high.
  const float sx = static_cast<float>(s_width) / static_cast<float>(s_windowWidth);
  const float sy = static_cast<float>(s_height) / static_cast<float>(s_windowHeight);
  const float w = std::max(0.0f, s_windowWidth - s_insetLeft - s_insetRight) * sx;
  const float h = std::max(0.0f, s_windowHeight - s_insetTop - s_insetBottom) * sy;
  return Rect(s_insetLeft * sx, s_insetBottom * sy, w, h);
}

void Screen::SetResolution(int width, int height) {
  if (width <= 0 || height <= 0) {
    Log::Error("Screen resolution {}x{} is not a size; keeping {}x{}", width, height, s_width, s_height);
    return;
  }
  // Height alone sets the scale: 960x540 in a 1280x720 window gives 0.75, and a resize to
  // 1920x1080 then renders at 1440x810.
  s_renderScale = std::clamp(static_cast<float>(height) / static_cast<float>(s_windowHeight), 0.05f, 1.0f);
  if (s_renderScale >= 1.0f) {
    s_width = s_windowWidth;
    s_height = s_windowHeight;
  } else {
    s_width = std::min(width, s_windowWidth);
    s_height = std::min(height, s_windowHeight);
  }
}

void Screen::SetFullScreen(bool fullScreen) {
  if (s_fullScreen == fullScreen) return;
  s_fullScreen = fullScreen;
  if (s_fullScreenHandler) s_fullScreenHandler(fullScreen);
}

void Screen::SetSize(int width, int height) {
  // Sizes below one are raised to one, which keeps the divisions by window size valid.
  s_windowWidth = std::max(1, width);
  s_windowHeight = std::max(1, height);
  s_width = Scaled(s_windowWidth, s_renderScale);
  s_height = Scaled(s_windowHeight, s_renderScale);
}

void Screen::SetSafeAreaInsets(float left, float top, float right, float bottom) {
  s_insetLeft = std::max(0.0f, left);
  s_insetTop = std::max(0.0f, top);
  s_insetRight = std::max(0.0f, right);
  s_insetBottom = std::max(0.0f, bottom);
}

// The full-screen handler is left in place and is not called.
void Screen::Reset() {
  s_width = s_windowWidth = 1280;
  s_height = s_windowHeight = 720;
  s_renderScale = 1.0f;
  s_dpi = 96.0f;
  s_fullScreen = false;
  s_insetLeft = s_insetTop = s_insetRight = s_insetBottom = 0;
}

} // namespace Engine
