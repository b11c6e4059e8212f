#pragma once
// An on/off switch: a tap flips IsOn; the check graphic is shown while on. OnValueChanged is
// raised with the new state only when the state actually changes.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace Engine {

class Toggle final : public Selectable, public IPointerClickHandler {
public:
  Toggle() = default;
  Toggle(const Toggle& other);

  Ref<Graphic> CheckGraphic;
  UiEvent<bool> OnValueChanged;

  bool IsOn() const { return _isOn; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  void OnEnable() override;
  void OnPointerClick(PointerEventData& data) override;

private:
  void ShowCheck();
  bool _isOn = true;
};

} // namespace Engine
