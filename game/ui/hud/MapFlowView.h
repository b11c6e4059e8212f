#pragma once
// The campaign map that a map step of the scenario shows: the pieces unlocked so far, the newest one
// flying in from the middle of the map to its place, and a next button that closes the map and
// lets the step complete. The pieces are scaled for the view's size from their designed scale, so
// showing the map again does not grow them.
#include "game/scenario/ScenarioHooks.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <vector>

namespace Engine {
class Button;
class GameObject;
class Image;
class RectTransform;
} // namespace Engine

namespace UI {

class MapFlowView : public Engine::Behaviour, public Game::Scenario::IMapFlowView {
public:
  MapFlowView() = default;
  MapFlowView(const MapFlowView& other)
      : Behaviour(other), _mapPieces(other._mapPieces), _mapPiecesParent(other._mapPiecesParent),
        _nextButton(other._nextButton), _mapParent(other._mapParent) {}
  ~MapFlowView() override;

  // Every map view that has woken and not been destroyed, in the order they woke (the bot looks
  // for a Next button to press without searching the scene each frame).
  static const std::vector<MapFlowView*>& Awakened();

  static constexpr float ScreenToWidthRatio = 0.9f;
  // The width the pieces are drawn for.
  static constexpr float DesignedWidth = 1080.0f;
  static constexpr float FlyDelay = 1.0f;
  static constexpr float FlySeconds = 1.0f;

  // Designer values.
  std::vector<Engine::Ref<Engine::Image>> _mapPieces;
  Engine::Ref<Engine::RectTransform> _mapPiecesParent;
  Engine::Ref<Engine::Button> _nextButton;
  Engine::Ref<Engine::GameObject> _mapParent;

  void ShowMapPiece(int index, std::function<void()> onCompleted) override;

  void Awake() override;
  void OnDestroy() override;

private:
  std::function<void()> _onCompleted;
  Engine::Vector3 _designedScale{1.0f};
  bool _scaleKnown = false;
  Engine::TweenHandle _fly;
};

} // namespace UI
