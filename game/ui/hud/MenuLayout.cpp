/*
 * Fits the menu's containers to the safe area once, in Awake, and recolours a text every frame
 * from game time alone, so the blink keeps no state between frames.
 */
#include "game/ui/hud/MenuLayout.h"

#include "engine/assets/Reflect.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"

#include <cmath>

namespace UI {

namespace {
void Fit(Engine::RectTransform* rect, Engine::Vector2 min, Engine::Vector2 max) {
  if (!rect) return;
  rect->SetAnchors(min, max);
  // With zero offsets the edges lie exactly on the anchors.
  rect->SetOffsetMin({0.0f, 0.0f});
  rect->SetOffsetMax({0.0f, 0.0f});
}
} // namespace

void MenuUIManager::Awake() {
  Engine::Vector2 min, max;
  Engine::RectTransformUtility::SafeAreaAnchors(min, max);
  Fit(_safeAreaParent.Get(), min, max);
  // The background ignores the safe area's lower left limits; the fill takes the strip above it,
  // the top 0.05 of the height when max.y is 0.95.
  Fit(_backgroundSafeAreaParent.Get(), {0.0f, 0.0f}, max);
  Fit(_topFill.Get(), {0.0f, max.y}, {1.0f, 1.0f});
}

Engine::Color ColorBlink::ColorAt(double seconds) const {
  // The absolute cosine runs from 1 (blink colour) to 0 (default colour) and back; at speed 5 that
  // takes pi / 5, about 0.63 seconds.
  const float t = static_cast<float>(std::abs(std::cos(seconds * _blinkSpeed)));
  return Engine::Color::Lerp(_defaultColor, _blinkColor, t);
}

void ColorBlink::Awake() { _text = GetComponent<Engine::Text>(); }

void ColorBlink::Update() {
  if (_text) _text->SetColor(ColorAt(Engine::Time::GameTime()));
}

} // namespace UI

QUIVER_TYPE(UI::MenuUIManager, "UI.MenuUIManager") {
  type.Base<Engine::Behaviour>();
  type.Field("_safeAreaParent", &UI::MenuUIManager::_safeAreaParent);
  type.Field("_backgroundSafeAreaParent", &UI::MenuUIManager::_backgroundSafeAreaParent);
  type.Field("_topFill", &UI::MenuUIManager::_topFill);
}
QUIVER_TYPE(UI::ColorBlink, "UI.ColorBlink") {
  type.Base<Engine::Behaviour>();
  type.Field("_blinkColor", &UI::ColorBlink::_blinkColor);
  type.Field("_defaultColor", &UI::ColorBlink::_defaultColor);
  type.Field("_blinkSpeed", &UI::ColorBlink::_blinkSpeed);
}
