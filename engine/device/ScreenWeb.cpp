// The browser's safe area: the page reads env(safe-area-inset-*) in CSS pixels and hands it here
// whenever the page is laid out anew (rotation, resize), and the game asks for it once its window
// is open, before the first scene lays out its interface.
#include "engine/device/Screen.h"

#include <emscripten/emscripten.h>

extern "C" EMSCRIPTEN_KEEPALIVE void quiver_set_safe_area(float left, float top, float right, float bottom,
                                                          float cssWidth, float cssHeight) {
  const float sx = cssWidth > 0.0f ? static_cast<float>(Engine::Screen::WindowWidth()) / cssWidth : 1.0f;
  const float sy = cssHeight > 0.0f ? static_cast<float>(Engine::Screen::WindowHeight()) / cssHeight : 1.0f;
  Engine::Screen::SetSafeAreaInsets(left * sx, top * sy, right * sx, bottom * sy);
}

// The page's probe element is padded by env(safe-area-inset-*).
// clang-format off
EM_JS(void, quiver_read_safe_area, (), {
  if (typeof document === 'undefined') return;
  const probe = document.getElementById('safe-area');
  if (!probe) return;
  const style = getComputedStyle(probe);
  const px = (v) => parseFloat(v) || 0;
  _quiver_set_safe_area(px(style.paddingLeft), px(style.paddingTop), px(style.paddingRight), px(style.paddingBottom),
                        innerWidth, innerHeight);
});
// clang-format on

void Engine::Screen::ReadDisplaySafeArea() { quiver_read_safe_area(); }
