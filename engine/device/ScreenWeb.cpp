// The browser's safe area: the page reads env(safe-area-inset-*) in CSS pixels and hands it here
// whenever the page is laid out anew (start, rotation, resize).
#include "engine/device/Screen.h"

#include <emscripten/emscripten.h>

extern "C" EMSCRIPTEN_KEEPALIVE void quiver_set_safe_area(float left, float top, float right, float bottom,
                                                          float cssWidth, float cssHeight) {
  const float sx = cssWidth > 0.0f ? static_cast<float>(Engine::Screen::WindowWidth()) / cssWidth : 1.0f;
  const float sy = cssHeight > 0.0f ? static_cast<float>(Engine::Screen::WindowHeight()) / cssHeight : 1.0f;
  Engine::Screen::SetSafeAreaInsets(left * sx, top * sy, right * sx, bottom * sy);
}
