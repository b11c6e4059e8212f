#include "engine/device/Screen.h"

#include "engine/core/Application.h"

#include <algorithm>

namespace Engine {

namespace {
const bool s_reset = [] {
  Application::RegisterResetHook([] { Screen::Reset(); });
  return true;
}();
} // namespace

Rect Screen::SafeArea() {
  const float w = std::max(0.0f, s_width - s_insetLeft - s_insetRight);
  const float h = std::max(0.0f, s_height - s_insetTop - s_insetBottom);
  return Rect(s_insetLeft, s_insetBottom, w, h);
}

void Screen::SetSize(int width, int height) {
  s_width = std::max(1, width);
  s_height = std::max(1, height);
}

void Screen::SetSafeAreaInsets(float left, float top, float right, float bottom) {
  s_insetLeft = std::max(0.0f, left);
  s_insetTop = std::max(0.0f, top);
  s_insetRight = std::max(0.0f, right);
  s_insetBottom = std::max(0.0f, bottom);
}

void Screen::Reset() {
  s_width = 1280;
  s_height = 720;
  s_dpi = 96.0f;
  s_insetLeft = s_insetTop = s_insetRight = s_insetBottom = 0;
}

} // namespace Engine
