#pragma once
// A value between MinValue and MaxValue picked by dragging along the slider (left to right by
// default); a tap jumps to the tapped place, a drag that starts on the handle keeps the grip. The
// fill rectangle stretches to the value (or, when it is a filled image, its fill amount follows)
// and the handle moves with it. OnValueChanged is raised only when the value changes.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace Engine {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider final : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
public:
  Slider() = default;
  Slider(const Slider& other);

  Ref<RectTransform> FillRect;
  Ref<RectTransform> HandleRect;
  SliderDirection Direction = SliderDirection::LeftToRight;
  float MinValue = 0.0f;
  float MaxValue = 1.0f;
  bool WholeNumbers = false;
  UiEvent<float> OnValueChanged;

  float Value() const { return _value; }
  // Clamped to the range (and rounded with WholeNumbers).
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  // 0..1 across the range.
  float NormalizedValue() const;
  void SetNormalizedValue(float normalized);

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnPointerDown(PointerEventData& data) override;
  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;

  // For loading: stores the value as given; the range is applied when the slider wakes.
  void SetRawValue(float value) { _value = value; }

private:
  float Clamped(float value) const;
  void Set(float value, bool notify);
  void UpdateVisuals();
  void DragTo(Vector2 screenPosition);
  bool Vertical() const;
  bool Reversed() const;
  RectTransform* ClickRect() const;

  float _value = 0.0f;
  Vector2 _grabOffset{0.0f, 0.0f};
  // Last values handed to the fill and handle, to leave them alone while nothing changes.
  float _shownNormalized = -1.0f;
};

} // namespace Engine
