#include "game/ui/hud/TargetIndicator.h"

#include "game/aiming/CameraManager.h"
#include "game/ui/hud/UIManager.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace UI {

namespace {
constexpr float RadiansToDegrees = 57.29578f;
constexpr float NoDivisionByZero = 0.001f;
} // namespace

void TargetIndicator::SetTrackedTransform(Engine::Transform* tracked) { _trackedTransform = tracked; }

void TargetIndicator::SetMarkerPoint(Engine::Transform* pivot, const Engine::Vector3& offset) {
  _markerPivot = pivot;
  _markerOffset = offset;
}

void TargetIndicator::SetIndicatorVisibility(bool state) { _state = state; }

void TargetIndicator::SetIcon(Views::IndicatorIcon icon) {
  _currentIconType = icon;
  const bool warning = icon == Views::IndicatorIcon::RangerWarning;
  ShowImages(!warning, warning);
}

void TargetIndicator::Start() { MeasureBorders(); }

void TargetIndicator::MeasureBorders() {
  if (!_rect) _rect = GetComponent<Engine::RectTransform>();
  if (!_canvasRect && _rect) {
    // The arrow moves within its container (the safe area of the level's interface), so that it
    // never hides behind a notch; a container as large as the canvas gives the canvas's borders.
    Engine::Transform* parent = _rect->GetTransform()->Parent();
    _canvasRect = parent ? parent->GetGameObject()->GetComponent<Engine::RectTransform>() : nullptr;
    if (!_canvasRect)
      if (Engine::Canvas* canvas = _rect->RootCanvas()) _canvasRect = canvas->GetRectTransform();
  }
  if (!_rect || !_canvasRect) return;
  const Engine::Vector2 canvas = _canvasRect->Size();
  const Engine::Vector2 own = _rect->Size();
  _borderX = canvas.x * 0.5f - own.x;
  // The arrow keeps an extra tenth of the height clear of the top and bottom edges.
  _borderY = canvas.y * 0.5f - own.y - canvas.y / 10.0f;
}

void TargetIndicator::ShowImages(bool indicator, bool warning) {
  // Only the images' own switches: cheap to set every frame, and nothing changes when they agree.
  if (_indicatorImage && _indicatorImage->Enabled() != indicator) _indicatorImage->SetEnabled(indicator);
  if (_warningImage && _warningImage->Enabled() != warning) _warningImage->SetEnabled(warning);
}

void TargetIndicator::LateUpdate() {
  // Pointing at the target is for the eye alone (the arrow takes no touches).
  if (!Engine::Renderer::Watched()) return;
  Engine::Camera* camera = Game::Aim::CameraManager::ViewCamera();
  // A target back in its pool (or gone) is not pointed at.
  if (!camera || !_trackedTransform || !_trackedTransform->GetGameObject()->ActiveInHierarchy()) {
    ShowImages(false, false);
    return;
  }
  MeasureBorders();
  const auto onScreen = [camera](const Engine::Vector3& point) {
    const Engine::Vector3 v = camera->WorldToViewportPoint(point);
    return v.x > 0.0f && v.x < 1.0f && v.y > 0.0f && v.y < 1.0f && v.z > 0.0f;
  };
  Engine::Vector3 target = _trackedTransform->Position();
  _targetVisible = onScreen(target);
  // A target whose base is in view but whose marker is beyond the edge still gets its arrow, and
  // the arrow points at the marker.
  if (_targetVisible && _markerPivot) {
    const Engine::Vector3 marker = _markerPivot->Position() + _markerOffset;
    if (!onScreen(marker)) {
      _targetVisible = false;
      target = marker;
    }
  }
  const bool warning = _currentIconType == Views::IndicatorIcon::RangerWarning;
  ShowImages(!_targetVisible && _state && !warning, !_targetVisible && _state && warning);
  if (_targetVisible || !_rect || !_canvasRect) return;

  const Engine::Transform* c = camera->GetTransform();
  Engine::Vector3 d = target - c->Position();
  const float length = glm::length(d);
  if (length > 0.0f) d /= length;
  const float dr = glm::dot(d, c->Right());
  const float du = glm::dot(d, c->Up());
  // Where the line from the centre towards the target meets the border rectangle. For a target in
  // front, the camera-space direction (dr, du) points the same way as the target's place on the
  // screen; unlike that place it is not mirrored for a target behind the camera, and a target level
  // with the camera still gets the right side.
  const float a = dr + NoDivisionByZero;
  const float b = du + NoDivisionByZero;
  float x = (du >= 0.0f ? _borderY : -_borderY) * a / b;
  float y = (dr >= 0.0f ? _borderX : -_borderX) * b / a;
  x = std::clamp(x, -std::abs(_borderX), std::abs(_borderX));
  y = std::clamp(y, -std::abs(_borderY), std::abs(_borderY));
  _rect->SetAnchoredPosition({x, y});
  _rect->GetTransform()->SetLocalEulerAngles({0.0f, 0.0f, std::atan2(y, x) * RadiansToDegrees - 90.0f});
}

} // namespace UI

QUIVER_TYPE(UI::TargetIndicator, "UI.TargetIndicator") {
  type.Base<Views::ITargetIndicator>();
  type.Field("_indicatorImage", &UI::TargetIndicator::_indicatorImage);
  type.Field("_warningImage", &UI::TargetIndicator::_warningImage);
}
