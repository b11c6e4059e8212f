#pragma once
// A control that raises OnClick when a pointer that went down on it comes up on it again.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace Engine {

class Button final : public Selectable, public IPointerClickHandler {
public:
  Button() = default;
  Button(const Button& other) : Selectable(other), IPointerClickHandler() {}

  UiEvent<> OnClick;

  // Raises OnClick as a tap would (when the button is active and takes input).
  void Press();
  void OnPointerClick(PointerEventData& data) override;
};

} // namespace Engine
