#pragma once
// The red flash over the whole screen when the player is hurt: it starts strong, peaks about half
// way through _duration and is gone by three quarters of it. A new hurt restarts it.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/rx/Disposable.h"

namespace Engine {
class Image;
}

namespace UI {

class HurtPanel : public Engine::Behaviour {
public:
  HurtPanel() = default;
  HurtPanel(const HurtPanel& other)
      : Behaviour(other), _hurtImage(other._hurtImage), _targetColor(other._targetColor),
        _duration(other._duration) {}

  // Designer values.
  Engine::Ref<Engine::Image> _hurtImage;
  Engine::Color _targetColor{0.8f, 0.0f, 0.0f, 0.45f};
  float _duration = 0.6f;

  // The share of _targetColor at a progress of the flash (0..1).
  static float Strength(float progress);

  void Flash();
  float Progress() const { return _progress; }
  bool IsFlashing() const { return !_flash.IsDisposed(); }

  void Awake() override;
  void OnDestroy() override;

private:
  void Step();

  float _progress = 0.0f;
  Engine::Disposable _flash;
  Engine::Disposable _hurt;
};

} // namespace UI
