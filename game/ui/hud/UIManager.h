#pragma once
// The root of a level's in-game interface: keeps the safe-area container inside the screen's safe
// area with fills above and below it, holds the containers that unit labels and target indicators
// go into, and converts world positions to positions on its canvas (from the lower-left corner).
// The safe area is fitted again whenever it changes (a phone turned the other way round).
// It hands its dodge button to the level's aim controller and shows or hides it when the scenario
// turns dodging on or off.
#include "game/scenario/ScenarioHooks.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/rx/Disposable.h"

namespace Engine {
class Button;
class RectTransform;
} // namespace Engine

namespace Game::Aim {
class AimController;
}

namespace UI {

class UIManager : public Engine::Behaviour, public Game::Scenario::IWorldToCanvas {
public:
  UIManager() = default;
  UIManager(const UIManager& other);

  // Designer values.
  Engine::Ref<Engine::RectTransform> LabelParent;
  Engine::Ref<Engine::RectTransform> IndicatorParent;
  Engine::Ref<Engine::Button> DodgeButton;
  Engine::Ref<Engine::RectTransform> SafeAreaParent;
  Engine::Ref<Engine::RectTransform> TopFill;
  Engine::Ref<Engine::RectTransform> BottomFill;

  // The scene's interface root, searched for once and cached while it lives.
  static UIManager* Instance();

  Engine::Vector2 WorldToCanvasSpace(const Engine::Vector3& pos) const override;
  // The size of the canvas that holds the root, in canvas units.
  Engine::Vector2 CanvasSize() const;
  Engine::RectTransform* CanvasRect() const;

  // Fits the safe-area container and the two fills to the screen's current safe area.
  void ApplySafeArea();
  // Gives DodgeButton to every aim controller of the scene that has no button of its own.
  void HandOffDodgeButton();
  Game::Aim::AimController* DodgeTaker() const { return _dodgeTaker.Get(); }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

private:
  mutable Engine::Ref<Engine::RectTransform> _canvasRect;
  Engine::Ref<Game::Aim::AimController> _dodgeTaker;
  Engine::Disposable _dodgeState;
  Engine::Rect _appliedSafeArea;
};

} // namespace UI
