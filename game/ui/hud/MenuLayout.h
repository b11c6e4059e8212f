#pragma once
// Small layout helpers of the menus and levels: MenuUIManager fits the menu scene's containers to
// the safe area, ColorBlink pulses a text between two colours.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"

namespace Engine {
class RectTransform;
class Text;
} // namespace Engine

namespace UI {

class MenuUIManager : public Engine::Behaviour {
public:
  MenuUIManager() = default;
  MenuUIManager(const MenuUIManager& other)
      : Behaviour(other), _safeAreaParent(other._safeAreaParent),
        _backgroundSafeAreaParent(other._backgroundSafeAreaParent), _topFill(other._topFill) {}

  Engine::Ref<Engine::RectTransform> _safeAreaParent;
  Engine::Ref<Engine::RectTransform> _backgroundSafeAreaParent;
  Engine::Ref<Engine::RectTransform> _topFill;

  void Awake() override;
};

class ColorBlink : public Engine::Behaviour {
public:
  ColorBlink() = default;
  ColorBlink(const ColorBlink& other)
      : Behaviour(other), _blinkColor(other._blinkColor), _defaultColor(other._defaultColor),
        _blinkSpeed(other._blinkSpeed) {}

  Engine::Color _blinkColor = Engine::Color::Green();
  Engine::Color _defaultColor = Engine::Color::Black();
  float _blinkSpeed = 5.0f;

  // The colour at a moment of game time.
  Engine::Color ColorAt(double seconds) const;

  void Awake() override;
  void Update() override;

private:
  Engine::Ref<Engine::Text> _text;
};

} // namespace UI
