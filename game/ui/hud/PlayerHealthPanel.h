#pragma once
// The player's health in the top bar: a bar (and an icon fill that trails it) easing towards the
// current share of the maximum, and the health as a number. It binds itself to the level's player
// when none was given.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"

#include <memory>

namespace Engine {
class Image;
class Text;
} // namespace Engine
namespace Models {
class DestructibleModel;
}

namespace UI {

class PlayerHealthPanel : public Engine::Behaviour {
public:
  PlayerHealthPanel() = default;
  PlayerHealthPanel(const PlayerHealthPanel& other)
      : Behaviour(other), _fillImage(other._fillImage), _fillIcon(other._fillIcon),
        _healthText(other._healthText) {}

  static constexpr float FillSpeed = 3.0f;
  static constexpr float StopDistance = 0.01f;

  // Designer values.
  Engine::Ref<Engine::Image> _fillImage;
  Engine::Ref<Engine::Image> _fillIcon;
  Engine::Ref<Engine::Text> _healthText;

  void Init(Models::DestructibleModel& model);
  // Restarts the easing of the bar towards the target fill.
  void UpdateFill();

  float TargetFill() const { return _targetFill; }
  bool IsAnimating() const { return !_animation.IsDisposed(); }

  void Update() override;
  void OnDestroy() override;

private:
  void Step();

  float _targetFill = 1.0f;
  bool _bound = false;
  // A scene without a player is searched now and then, not every frame.
  static constexpr double LookUpSeconds = 0.25;
  double _nextLookUp = 0.0;
  Engine::Disposable _animation;
  Engine::Disposable _health;
};

} // namespace UI
