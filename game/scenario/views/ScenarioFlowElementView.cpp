/*
 * Keeps a HUD marker over a world position. Each LateUpdate scales the icon by game time, then
 * converts the pivot's position plus the offset to canvas space and moves the marker's own
 * rectangle there. The converter is looked up lazily and cached, and Awake links the marker's
 * disappearance to the completion of a step.
 */
#include "game/scenario/views/ScenarioFlowElementView.h"

#include "game/scenario/ScenarioHooks.h"
#include "game/scenario/flow/ScenarioFlowElement.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace Game::Scenario {

namespace {
// A scene without the HUD's conversion is searched again only now and then, not every frame.
constexpr int64_t ConverterSearchInterval = 30;
} // namespace

// The absolute sine gives two pulses per sine period: at speed 5 a peak comes about every 0.63 s,
// and with scale 0.5 it reaches 1.5. The product and sine are computed in double, so the pulse
// stays smooth as game time grows.
float ScenarioFlowElementView::PulseScale(double t) const {
  return 1.0f + std::fabs(static_cast<float>(std::sin(t * _speed))) * _scale;
}

IWorldToCanvas* ScenarioFlowElementView::Converter() {
  if (auto* found = dynamic_cast<IWorldToCanvas*>(_converter.Get())) return found;
  const int64_t frame = Engine::Time::FrameCount();
  // The search frame is recorded even when nothing is found: a miss at frame 100 allows the next
  // search at 130. The initial -1000 lets the very first call search.
  if (frame - _lastSearchFrame < ConverterSearchInterval) return nullptr;
  _lastSearchFrame = frame;
  IWorldToCanvas* converter = Engine::FindObjectOfType<IWorldToCanvas>();
  // The interface is cached as its component, because the reference holds components; the cast at
  // the top turns it back.
  _converter = dynamic_cast<Engine::Component*>(converter);
  return converter;
}

void ScenarioFlowElementView::Awake() {
  if (FlowElements::ScenarioFlowElement* step = _completeStep.Get()) {
    Engine::Ref<ScenarioFlowElementView> self(this);
    step->OnComplete
        .Subscribe([self] {
          if (self) self->GetGameObject()->SetActive(false);
        })
        .AddTo(_viewSubscriptions);
  }
}

void ScenarioFlowElementView::LateUpdate() {
  Engine::Transform* pivot = _trackingPivot.Get();
  auto* rect = GetComponent<Engine::RectTransform>();
  // Without a pivot or a rectangle the marker neither moves nor pulses.
  if (!pivot || !rect) return;
  if (Engine::Image* icon = _iconImage.Get())
    icon->GetTransform()->SetLocalScale(Engine::Vector3(PulseScale(Engine::Time::GameTime())));
  if (IWorldToCanvas* converter = Converter())
    rect->SetAnchoredPosition(converter->WorldToCanvasSpace(pivot->Position() + _worldOffset));
}

void ScenarioFlowElementView::Reflect(Engine::TypeBuilder<ScenarioFlowElementView>& type) {
  type.Base<Engine::Behaviour>();
  type.Field("_trackingPivot", &ScenarioFlowElementView::_trackingPivot);
  type.Field("_iconImage", &ScenarioFlowElementView::_iconImage);
  type.Field("_speed", &ScenarioFlowElementView::_speed);
  type.Field("_scale", &ScenarioFlowElementView::_scale);
  type.Field("_worldOffset", &ScenarioFlowElementView::_worldOffset);
  type.Field("_completeStep", &ScenarioFlowElementView::_completeStep);
}

} // namespace Game::Scenario

QUIVER_TYPE(Game::Scenario::ScenarioFlowElementView, "Game.Scenario.ScenarioFlowElementView") {
  Game::Scenario::ScenarioFlowElementView::Reflect(type);
}
