#pragma once
// The aiming widgets: the crosshair that grows and firms up with the draw, the mark shown near
// full draw, the hit marker, the shoot button whose fill shows the draw, the heading slider and
// the stamina bar. It keeps no game state: it reads the aim controller and passes the player's
// actions on through its callback lists.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/rx/Disposable.h"
#include "engine/ui/UiEvent.h"

#include <string>

namespace Engine {
class Button;
class GameObject;
class Image;
class Slider;
template <class T> class TypeBuilder;
} // namespace Engine

namespace Game::Aim {

class AimController;

class AimControllerView : public Engine::Behaviour {
public:
  AimControllerView() = default;
  AimControllerView(const AimControllerView& other);

  // Designer links.
  Engine::Ref<Engine::GameObject> _crosshairHitParent;
  Engine::Ref<Engine::Image> _crosshairImage;
  Engine::Ref<Engine::Image> _crosshairPlaceholderImage;
  Engine::Vector2 _crosshairTargetSize{48.0f, 48.0f};
  Engine::Ref<Engine::Button> _shootButton;
  Engine::Ref<Engine::Image> _shootButtonImage;
  Engine::Ref<Engine::Slider> _positionSlider;
  Engine::Ref<Engine::Image> _staminaBar;
  Engine::Ref<Engine::Image> _staminaIcon;
  // The shoot button's art, given at start to those of its images that have no sprite of their
  // own (and shown in their own colours): the disc under it all, the ring the draw fills, and the
  // arrow on top (every other image on the button). Empty leaves an image as it was designed.
  std::string _shootButtonSprite = "UI/Hud/ShootButton";
  std::string _shootFillSprite = "UI/Hud/ShootFill";
  std::string _shootIconSprite = "UI/Hud/ShootIcon";
  // The same for the aim: the crosshair, the dot near full draw and the hit marker.
  std::string _crosshairSprite = "UI/Hud/Crosshair";
  std::string _crosshairPlaceholderSprite = "UI/Hud/CrosshairDot";
  std::string _hitMarkerSprite = "UI/Hud/HitMarker";

  // Raised with every new slider value.
  Engine::UiEvent<float> OnSliderValueChanged;
  // Raised when the shoot button is pressed down (through its pointer relay).
  Engine::UiEvent<> OnShootButton;

  void Bind(AimController* aimController) { _aimController = aimController; }
  void SetCrosshair(bool state);
  void ShowHitCrosshair();
  void SetShootButton(float aimProgress);
  void SetSliderPosition(float normalizedPosition);

  const Engine::Vector2& CrosshairInitialSize() const { return _crosshairInitialSize; }

  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

  static void Reflect(Engine::TypeBuilder<AimControllerView>& type);

private:
  void DressWidgets();

  Engine::Ref<AimController> _aimController;
  Engine::Vector2 _crosshairInitialSize{0.0f};
  Engine::Disposable _d;
  Engine::CompositeDisposable _subscriptions;
};

} // namespace Game::Aim
