#pragma once
// The overlays of the tutorial that wait for one action of the player and then publish
// TutorialPassEvent: pressing one of the game's buttons (TutorialButton), shooting
// (TutorialShoot) and turning with the look slider (TutorialSlider). Each starts switched off; the
// tutorial step switches it on, and it switches itself off when passed.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

#include <string>

namespace Engine {
class Button;
class GameObject;
class Image;
class Slider;
class Transform;
} // namespace Engine
namespace Game::Aim {
class AimController;
class AimControllerView;
} // namespace Game::Aim

namespace UI {

class TutorialButton : public Engine::Behaviour {
public:
  TutorialButton() = default;
  TutorialButton(const TutorialButton& other)
      : Behaviour(other), _button(other._button), _buttonTag(other._buttonTag), _tapHint(other._tapHint),
        _offset(other._offset), _overlay(other._overlay) {}

  // Designer values.
  Engine::Ref<Engine::Button> _button;
  std::string _buttonTag;
  Engine::Ref<Engine::GameObject> _tapHint;
  Engine::Vector2 _offset{0.0f, 0.0f};
  Engine::Ref<Engine::GameObject> _overlay;

  void Click();
  Engine::GameObject* TapHint() const { return _hint.Get(); }

  void OnEnable() override;
  // Switched off without a press (the lesson was passed another way, the level ended): the button
  // goes home and the hint goes away all the same.
  void OnDisable() override;

private:
  void Restore();

  Engine::Ref<Engine::GameObject> _hint;
  Engine::Ref<Engine::Transform> _buttonParent;
  int _buttonParentIndex = -1;
  int _listener = 0;
};

class TutorialShoot : public Engine::Behaviour {
public:
  TutorialShoot() = default;
  TutorialShoot(const TutorialShoot& other)
      : Behaviour(other), _shootButton(other._shootButton), _tap(other._tap) {}

  // Designer values.
  Engine::Ref<Engine::Button> _shootButton;
  Engine::Ref<Engine::GameObject> _tap;

  // The player shot.
  void Pass();
  // A tap on the overlay: the first shows the shoot button, a second closes the overlay. An overlay
  // that is no button of its own (a hint beside the shoot button that must not block the view)
  // shows the shoot button and its hint as soon as it is switched on.
  void OverlayTap();
  bool FirstTapDone() const { return _aim; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

private:
  void ReturnButton(bool asFirstChild);
  void Unsubscribe();

  Engine::Ref<Engine::Transform> _oldPar;
  Engine::Ref<Game::Aim::AimController> _aimController;
  int _shotListener = 0;
  int _tapListener = 0;
  bool _aim = false;
};

class TutorialSlider : public Engine::Behaviour {
public:
  TutorialSlider() = default;
  TutorialSlider(const TutorialSlider& other) : Behaviour(other), _positionSlider(other._positionSlider) {}

  static constexpr float PassValue = 0.25f;

  // Designer values.
  Engine::Ref<Engine::Slider> _positionSlider;

  void LookAround(float value);

  void OnEnable() override;
  void OnDestroy() override;

private:
  void Unsubscribe();

  Engine::Ref<Game::Aim::AimControllerView> _aimView;
  Engine::Ref<Engine::Image> _image;
  int _listener = 0;
};

} // namespace UI
