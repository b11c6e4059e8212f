#pragma once
// Look by swiping: every finger that moved this frame turns the view by its movement.
#include "game/aiming/ControllerBase.h"

#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"

namespace Engine {
class Image;
template <class T> class TypeBuilder;
} // namespace Engine

namespace Game::Aim {

class SwipeController : public ControllerBase {
public:
  static constexpr float SwipeResponseSpeed = 2.0f;

  SwipeController() = default;
  SwipeController(const SwipeController& other);

  // Screen-edge scrolling; follows the setting and EnableScrollingEvent. Turning does not
  // depend on it: the controller always works in touch mode.
  bool EnableScrolling = true;
  Engine::Ref<Engine::Image> _rightImage;
  Engine::Ref<Engine::Image> _leftImage;

  bool IsMobile() const { return _isMobile; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  static void Reflect(Engine::TypeBuilder<SwipeController>& type);

private:
  bool _isMobile = false;
  Engine::CompositeDisposable _subscriptions;
};

} // namespace Game::Aim
