/*
 * Implements the button, toggle and slider on top of Selectable. Pointer input first passes an
 * active-and-interactable check, then goes through the same setters that game code uses, which
 * store the value, refresh the graphics and raise the event in that order. The slider keeps its
 * value in range units and converts to a 0 to 1 fraction for showing and dragging. It also caches
 * the last fraction shown, so its per-frame refresh is cheap.
 */
#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

#include <cmath>

QUIVER_TYPE(Engine::Button, "Engine.Button") { type.Base<Engine::Selectable>(); }

QUIVER_TYPE(Engine::Toggle, "Engine.Toggle") {
  using Engine::Toggle;
  type.Base<Engine::Selectable>();
  // Goes through the silent setter, so applying the property does not raise OnValueChanged.
  type.Property<bool>("IsOn", [](Toggle& t, bool on) { t.SetIsOnWithoutNotify(on); });
  type.Field("CheckGraphic", &Toggle::CheckGraphic);
}

QUIVER_ENUM(Engine::SliderDirection, "Engine.SliderDirection",
            {"LeftToRight", Engine::SliderDirection::LeftToRight},
            {"RightToLeft", Engine::SliderDirection::RightToLeft},
            {"BottomToTop", Engine::SliderDirection::BottomToTop},
            {"TopToBottom", Engine::SliderDirection::TopToBottom});

QUIVER_TYPE(Engine::Slider, "Engine.Slider") {
  using Engine::Slider;
  type.Base<Engine::Selectable>();
  type.Field("FillRect", &Slider::FillRect);
  type.Field("HandleRect", &Slider::HandleRect);
  type.Field("Direction", &Slider::Direction);
  type.Field("MinValue", &Slider::MinValue);
  type.Field("MaxValue", &Slider::MaxValue);
  type.Field("WholeNumbers", &Slider::WholeNumbers);
  type.Property<float>("Value", [](Slider& s, float v) { s.SetRawValue(v); });
}

namespace Engine {

// Button

void Button::Press() {
  // Clicks and calls from code both pass this check, so a disabled button raises nothing either
  // way.
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  OnClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

// Toggle

Toggle::Toggle(const Toggle& other)
    : Selectable(other), IPointerClickHandler(), CheckGraphic(other.CheckGraphic), _isOn(other._isOn) {}

// Setting the current state again raises no event, which also ends a loop between two listeners
// that set each other. The state is stored before the event, so listeners read the new one.
void Toggle::SetIsOn(bool on) {
  if (on == _isOn) return;
  _isOn = on;
  ShowCheck();
  OnValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  _isOn = on;
  ShowCheck();
}

void Toggle::ShowCheck() {
  if (Graphic* check = CheckGraphic.Get()) check->SetFadeAlpha(_isOn ? 1.0f : 0.0f);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  ShowCheck();
}

void Toggle::OnPointerClick(PointerEventData&) {
  // The check sits here and not in SetIsOn, so code can still change a toggle the user cannot.
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!_isOn);
}

// Slider

Slider::Slider(const Slider& other)
    : Selectable(other), IInitializePotentialDragHandler(), IDragHandler(), FillRect(other.FillRect),
      HandleRect(other.HandleRect), Direction(other.Direction), MinValue(other.MinValue),
      MaxValue(other.MaxValue), WholeNumbers(other.WholeNumbers), _value(other._value) {}

bool Slider::Vertical() const {
  return Direction == SliderDirection::BottomToTop || Direction == SliderDirection::TopToBottom;
}
bool Slider::Reversed() const {
  return Direction == SliderDirection::RightToLeft || Direction == SliderDirection::TopToBottom;
}

float Slider::Clamped(float value) const {
  // NaN is replaced first because it compares unequal to everything, itself included, and would
  // look like a change on each Set.
  if (std::isnan(value)) value = MinValue;
  // Ordering the two limits lets MinValue exceed MaxValue, which makes the slider run from high to
  // low.
  const float lo = std::min(MinValue, MaxValue), hi = std::max(MinValue, MaxValue);
  float v = Mathf::Clamp(value, lo, hi);
  if (WholeNumbers) v = std::round(v);
  return v;
}

// Visuals are refreshed even when the value stays the same, because the range may have moved. The
// event comes last, so a listener sees the slider already up to date.
void Slider::Set(float value, bool notify) {
  const float v = Clamped(value);
  const bool changed = v != _value;
  _value = v;
  UpdateVisuals();
  if (changed && notify) OnValueChanged.Invoke(v);
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

float Slider::NormalizedValue() const {
  // An empty range has no fraction; this avoids dividing by zero.
  if (MaxValue == MinValue) return 0.0f;
  return Mathf::InverseLerp(MinValue, MaxValue, _value);
}

void Slider::SetNormalizedValue(float normalized) { SetValue(Mathf::Lerp(MinValue, MaxValue, normalized)); }

void Slider::Awake() { Set(_value, false); }

void Slider::OnEnable() {
  Selectable::OnEnable();
  // No value inside the range has the fraction -1, so the next refresh cannot match the cache and
  // writes the visuals again.
  _shownNormalized = -1.0f;
  Set(_value, false);
}

void Slider::Update() {
  // The refresh is needed even for a value still in range: with value 5, raising MaxValue from 10
  // to 20 moves the fraction from 0.5 to 0.25.
  Selectable::Update();
  // Range fields may be changed directly; keep the value inside them.
  if (Clamped(_value) != _value)
    Set(_value, true);
  else
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
  const float n = NormalizedValue();
  // This runs every frame, so an unchanged fraction returns before touching the image or anchors.
  if (n == _shownNormalized) return;
  _shownNormalized = n;
  const int axis = Vertical() ? 1 : 0;
  if (RectTransform* fill = FillRect.Get()) {
    auto* image = fill->GetGameObject()->GetComponent<Image>();
    if (image && image->Type == ImageType::Filled) {
      image->SetFillAmount(n);
    } else {
      // Only the slider's axis is driven; the designer's anchors across it stay.
      Vector2 min = fill->AnchorMin(), max = fill->AnchorMax();
      // At 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed.
      min[axis] = Reversed() ? 1.0f - n : 0.0f;
      max[axis] = Reversed() ? 1.0f : n;
      fill->SetAnchors(min, max);
    }
  }
  if (RectTransform* handle = HandleRect.Get()) {
    Vector2 min = handle->AnchorMin(), max = handle->AnchorMax();
    const float at = Reversed() ? 1.0f - n : n;
    // Equal anchors move the handle along the axis without stretching it.
    min[axis] = max[axis] = at;
    handle->SetAnchors(min, max);
  }
}

RectTransform* Slider::ClickRect() const {
  // The area the handle moves in, or else the area the fill stretches in.
  for (RectTransform* r : {HandleRect.Get(), FillRect.Get()}) {
    if (!r) continue;
    if (GameObject* parent = r->GetGameObject()->ParentObject())
      if (auto* area = parent->GetComponent<RectTransform>()) return area;
  }
  return GetComponent<RectTransform>();
}

// Turns a screen position into a fraction of the click area and sets the value from it. With an
// extent of 200, a pointer 60 from the edge and a grab offset of 10 give 0.25, or 0.75 when
// reversed.
void Slider::DragTo(Vector2 screenPosition) {
  RectTransform* area = ClickRect();
  if (!area) return;
  const int axis = Vertical() ? 1 : 0;
  const Rect r = area->LocalRect();
  const float extent = axis == 0 ? r.width : r.height;
  // An area without size would divide by zero below.
  if (extent <= 0.0f) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, screenPosition, local)) return;
  // Measures from the rectangle's corner, so the starting edge is 0.
  local -= r.position();
  const float t = Mathf::Clamp01((local[axis] - _grabOffset[axis]) / extent);
  SetNormalizedValue(Reversed() ? 1.0f - t : t);
}

// Pressing the handle records where it was grabbed, so it does not jump under the pointer on the
// first drag. Pressing elsewhere leaves the offset at zero and moves the value there at once.
void Slider::OnPointerDown(PointerEventData& data) {
  Selectable::OnPointerDown(data);
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  _grabOffset = Vector2(0.0f);
  RectTransform* handle = HandleRect.Get();
  if (handle && RectTransformUtility::RectangleContainsScreenPoint(*handle, data.Position)) {
    Vector2 local;
    if (RectTransformUtility::ScreenPointToLocalPointInRectangle(*handle, data.Position, local))
      _grabOffset = local;
  } else {
    DragTo(data.Position);
  }
}

// EventSystem::Press reads this flag back, so the slider follows the first move instead of waiting
// for the drag threshold.
void Slider::OnInitializePotentialDrag(PointerEventData& data) { data.UseDragThreshold = false; }

void Slider::OnDrag(PointerEventData& data) {
  // Checked on each move because the slider may be disabled in the middle of a drag.
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  DragTo(data.Position);
}

} // namespace Engine
