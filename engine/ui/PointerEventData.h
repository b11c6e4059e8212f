#pragma once
// What the event system tells widgets about a pointer (a touch or the mouse), and the interfaces a
// component implements to hear about it. The event system finds, from the topmost graphic under
// the pointer upwards, the first object with an enabled component of the interface, and calls
// every such component on that object.
#include "engine/math/Vector.h"

namespace Engine {

class GameObject;

enum class PointerPhase { Down, Move, Up, Cancel };

struct PointerEventData {
  int PointerId = 0;
  Vector2 Position;              // screen pixels, origin bottom-left
  Vector2 Delta;                 // since the previous event of this pointer
  Vector2 PressPosition;         // where it went down
  GameObject* Hovered = nullptr; // topmost raycast target under the pointer
  GameObject* Pressed = nullptr; // the object that took the press
  GameObject* Dragged = nullptr; // the object that takes the drag
  bool Dragging = false;
  // False once the press turned into a drag of another object; no click follows then.
  bool EligibleForClick = false;
  // Handlers of the potential drag may clear it to start dragging at the first move.
  bool UseDragThreshold = true;
};

class IPointerEnterHandler {
public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& data) = 0;
};
class IPointerExitHandler {
public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& data) = 0;
};
class IPointerDownHandler {
public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& data) = 0;
};
// Released over the object that took the press.
class IPointerClickHandler {
public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IInitializePotentialDragHandler {
public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
class IBeginDragHandler {
public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& data) = 0;
};

} // namespace Engine
