#pragma once
// Lets code listen to the pointer going down, coming up and clicking on any widget, with the
// pointer's data (the shoot button fires on touch-down through one). It takes the press for its
// object, so it also works on widgets that are not controls.
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiEvent.h"

#include "engine/core/Component.h"

namespace Engine {

class PointerEventRelay final : public Behaviour,
                                public IPointerDownHandler,
                                public IPointerUpHandler,
                                public IPointerClickHandler {
public:
  PointerEventRelay() = default;
  PointerEventRelay(const PointerEventRelay& other)
      : Behaviour(other), IPointerDownHandler(), IPointerUpHandler(), IPointerClickHandler() {}

  UiEvent<const PointerEventData&> PointerDown;
  UiEvent<const PointerEventData&> PointerUp;
  UiEvent<const PointerEventData&> PointerClick;

  void OnPointerDown(PointerEventData& data) override { PointerDown.Invoke(data); }
  void OnPointerUp(PointerEventData& data) override { PointerUp.Invoke(data); }
  void OnPointerClick(PointerEventData& data) override { PointerClick.Invoke(data); }
};

} // namespace Engine
