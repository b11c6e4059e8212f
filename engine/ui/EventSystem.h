#pragma once
// Routes pointers (touches and the mouse) to widgets and keeps the selected widget. A press goes to
// the topmost graphic under the pointer that catches pointers (canvas order, then hierarchy order,
// later siblings on top; canvas groups that do not block let pointers through) and from there to
// the first object upwards that handles it. A release over the pressed object is a click; a press
// that moves further than DragThreshold pixels becomes a drag of the object that handles drags.
// The scene needs one EventSystem object; the input facility feeds ProcessPointer.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEventData.h"

#include <array>

namespace Engine {

class EventSystem final : public Behaviour {
public:
  EventSystem() = default;
  EventSystem(const EventSystem& other) : Behaviour(other), DragThreshold(other.DragThreshold) {}

  float DragThreshold = 10.0f;

  // The most recently enabled event system; none when the scene has none.
  static EventSystem* Current();
  // Hands one pointer event to the current event system (nothing happens without one).
  static void ProcessPointer(int pointerId, Vector2 screenPosition, PointerPhase phase);
  // Whether the pointer was over a widget that catches pointers at its last event.
  static bool IsPointerOverGameObject(int pointerId = 0);

  GameObject* CurrentSelectedGameObject() const { return _selected.Get(); }
  void SetSelectedGameObject(GameObject* go) { _selected = Ref<GameObject>(go); }

  void HandlePointer(int pointerId, Vector2 screenPosition, PointerPhase phase);
  bool IsPointerOverWidget(int pointerId) const;

  void OnEnable() override;
  void OnDisable() override;

private:
  struct Pointer {
    int Id = 0;
    bool Known = false;
    bool Down = false;
    bool Dragging = false;
    bool EligibleForClick = false;
    bool UseDragThreshold = true;
    Vector2 Position{0.0f, 0.0f};
    Vector2 PressPosition{0.0f, 0.0f};
    Ref<GameObject> Hovered, Pressed, Dragged, LastHit;
    uint64_t LastUse = 0;
  };
  Pointer& PointerFor(int id);
  PointerEventData DataFor(const Pointer& p, Vector2 delta) const;
  void UpdateHover(Pointer& p, GameObject* target, Vector2 delta);
  void Press(Pointer& p, GameObject* hit, Vector2 delta);
  void Drag(Pointer& p, Vector2 delta);
  void Release(Pointer& p, GameObject* hit, bool allowClick, Vector2 delta);

  // Fixed slots, so a pointer's record stays put while handlers run.
  std::array<Pointer, 16> _pointers{};
  uint64_t _useCounter = 0;
  Ref<GameObject> _selected;
};

} // namespace Engine
