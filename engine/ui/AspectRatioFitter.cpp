/*
 * Sizes a widget from its parent's rectangle so that width over height equals AspectRatio, centred
 * on the parent. It runs at start and again in each LateUpdate, so the setters are called only
 * when a value differs.
 */
#include "engine/ui/AspectRatioFitter.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

QUIVER_ENUM(Engine::AspectMode, "Engine.AspectMode", {"FitInParent", Engine::AspectMode::FitInParent},
            {"EnvelopeParent", Engine::AspectMode::EnvelopeParent});

QUIVER_TYPE(Engine::AspectRatioFitter, "Engine.AspectRatioFitter") {
  type.Base<Engine::Behaviour>();
  type.Field("Mode", &Engine::AspectRatioFitter::Mode);
  type.Field("AspectRatio", &Engine::AspectRatioFitter::AspectRatio);
}

namespace Engine {

void AspectRatioFitter::Apply() {
  RectTransform* rect = GetComponent<RectTransform>();
  if (rect == nullptr || AspectRatio <= 0.0f) return;
  const Rect parent = rect->ParentRect();
  if (parent.width <= 0.0f || parent.height <= 0.0f) return;
  const bool wider = parent.width / parent.height > AspectRatio;
  // Envelope: the wider parent decides the width; fit: it decides the height.
  const bool byWidth = (Mode == AspectMode::EnvelopeParent) == wider;
  // For a 2100 x 900 parent and a ratio of 16:9 the parent is wider (2.33 against 1.78), so
  // envelope gives 2100 x 1181.25 and fit gives 1600 x 900.
  const Vector2 size = byWidth ? Vector2(parent.width, parent.width / AspectRatio)
                               : Vector2(parent.height * AspectRatio, parent.height);
  const Vector2 half{0.5f, 0.5f};
  if (rect->AnchorMin() != half || rect->AnchorMax() != half) rect->SetAnchors(half, half);
  if (rect->SizeDelta() != size) rect->SetSizeDelta(size);
  if (rect->AnchoredPosition() != Vector2(0.0f)) rect->SetAnchoredPosition({0.0f, 0.0f});
}

} // namespace Engine
