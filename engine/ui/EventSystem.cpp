/*
 * Turns pointer positions and phases into handler calls on widgets. Each event is raycast to find
 * the graphic under it, matched to a slot that remembers that pointer, and passed on to the hover,
 * press, drag and release steps. Those steps climb the hierarchy to find the object that
 * implements the wanted interface. Only the most recently enabled system receives events through
 * ProcessPointer. Objects are remembered through Ref because a handler may destroy them while an
 * event is still being delivered.
 */
#include "engine/ui/EventSystem.h"

#include "engine/assets/Reflect.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <array>
#include <vector>

QUIVER_TYPE(Engine::EventSystem, "Engine.EventSystem") {
  type.Base<Engine::Behaviour>();
  type.Field("DragThreshold", &Engine::EventSystem::DragThreshold);
}

namespace Engine {

namespace {
std::vector<EventSystem*>& Systems() {
  static std::vector<EventSystem*> systems;
  return systems;
}
// Clears the list on an application reset, so Current does not return a system from before it.
const bool s_reset = [] {
  Application::RegisterResetHook([] { Systems().clear(); });
  return true;
}();

template <class Handler> bool HasHandler(const GameObject* go) {
  for (const auto& c : go->Components())
    if (!c->IsBeingDestroyed() && c->IsActiveAndEnabled() && dynamic_cast<Handler*>(c.get())) return true;
  return false;
}

// The object itself or the nearest ancestor with an enabled handler.
template <class Handler> GameObject* FindHandler(GameObject* go) {
  for (; go; go = go->ParentObject())
    if (HasHandler<Handler>(go)) return go;
  return nullptr;
}

// Calls every enabled handler on the object. They are collected first, and each is skipped if an
// earlier one destroyed it, because handlers may add or remove components.
template <class Handler, class Call> void Execute(GameObject* go, Call&& call) {
  // Callers may pass an emptied reference, so null simply calls nothing.
  if (!go) return;
  std::array<Ref<Component>, 8> found{};
  std::array<Handler*, 8> handlers{};
  size_t count = 0;
  for (const auto& c : go->Components()) {
    // The fixed arrays avoid allocation; handlers past the eighth on one object are not called.
    if (count == handlers.size()) break;
    if (c->IsBeingDestroyed() || !c->IsActiveAndEnabled()) continue;
    if (auto* h = dynamic_cast<Handler*>(c.get())) {
      // The interface pointer cannot tell whether its component still exists, so a Ref to the
      // component is kept beside it.
      found[count] = Ref<Component>(c.get());
      handlers[count++] = h;
    }
  }
  for (size_t i = 0; i < count; ++i)
    if (found[i]) call(*handlers[i]);
}
} // namespace

// Disabling the latest system hands input back to the one enabled before it.
EventSystem* EventSystem::Current() { return Systems().empty() ? nullptr : Systems().back(); }

void EventSystem::OnEnable() {
  Systems().push_back(this);
  // Starts with empty slots, so a press begun before the system was disabled is not continued.
  _pointers = {};
}
void EventSystem::OnDisable() { std::erase(Systems(), this); }

void EventSystem::ProcessPointer(int pointerId, Vector2 screenPosition, PointerPhase phase) {
  if (EventSystem* system = Current()) system->HandlePointer(pointerId, screenPosition, phase);
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
  const EventSystem* system = Current();
  return system && system->IsPointerOverWidget(pointerId);
}

bool EventSystem::IsPointerOverWidget(int pointerId) const {
  // LastHit is weak, so a pointer over a widget that has since been destroyed counts as over
  // nothing, as does an unknown id.
  for (const Pointer& p : _pointers)
    if (p.Known && p.Id == pointerId) return static_cast<bool>(p.LastHit);
  return false;
}

EventSystem::Pointer& EventSystem::PointerFor(int id) {
  for (Pointer& p : _pointers)
    if (p.Known && p.Id == id) return p;
  // A free slot, or else the one used longest ago (lifted ones first): touch ids are not reused
  // by every platform.
  Pointer* slot = nullptr;
  for (Pointer& p : _pointers) {
    if (!p.Known) {
      slot = &p;
      break;
    }
    // With A down (last use 3), B lifted (9) and C lifted (7), B replaces A for being lifted, then
    // C replaces B for being older.
    if (!slot || (slot->Down && !p.Down) || (slot->Down == p.Down && p.LastUse < slot->LastUse)) slot = &p;
  }
  *slot = Pointer();
  slot->Id = id;
  return *slot;
}

PointerEventData EventSystem::DataFor(const Pointer& p, Vector2 delta) const {
  PointerEventData d;
  d.PointerId = p.Id;
  d.Position = p.Position;
  d.Delta = delta;
  d.PressPosition = p.PressPosition;
  d.Hovered = p.Hovered.Get();
  d.Pressed = p.Pressed.Get();
  d.Dragged = p.Dragged.Get();
  d.Dragging = p.Dragging;
  d.EligibleForClick = p.EligibleForClick;
  d.UseDragThreshold = p.UseDragThreshold;
  return d;
}

void EventSystem::HandlePointer(int pointerId, Vector2 screenPosition, PointerPhase phase) {
  Graphic* hit = UiSystem::Raycast(screenPosition);
  // Held weakly: the handlers called below may destroy it.
  const Ref<GameObject> hitObject(hit ? hit->GetGameObject() : nullptr);

  Pointer& p = PointerFor(pointerId);
  // A fresh slot is not yet Known, so its first event reports no movement. Known must therefore be
  // set after this line.
  const Vector2 delta = p.Known ? screenPosition - p.Position : Vector2(0.0f);
  p.Known = true;
  p.Position = screenPosition;
  p.LastUse = ++_useCounter;
  p.LastHit = hitObject;

  switch (phase) {
  case PointerPhase::Down:
    if (p.Down) Release(p, hitObject.Get(), false, delta); // a press that never saw its release
    // Hover goes first, so a touch that appears on a widget enters it before pressing it.
    UpdateHover(p, hitObject.Get(), delta);
    Press(p, hitObject.Get(), delta);
    break;
  case PointerPhase::Move:
    UpdateHover(p, hitObject.Get(), delta);
    if (p.Down) Drag(p, delta);
    break;
  case PointerPhase::Up:
  case PointerPhase::Cancel:
    // A cancelled pointer still gets its up and end-drag calls, but no click.
    if (p.Down) Release(p, hitObject.Get(), phase == PointerPhase::Up, delta);
    // A lifted touch hovers nothing; a mouse re-enters with its next move.
    UpdateHover(p, nullptr, delta);
    break;
  }
}

// Sends exit calls up from the old object and enter calls up from the new one, both stopping at
// their nearest common ancestor. Moving from a button's icon to its label exits the icon and
// enters the label, while the button hears nothing. When either side is null there is no common
// ancestor, so the whole chain is told.
void EventSystem::UpdateHover(Pointer& p, GameObject* target, Vector2 delta) {
  GameObject* old = p.Hovered.Get();
  if (old == target) return;
  GameObject* common = nullptr;
  if (old && target)
    for (GameObject* a = old; a && !common; a = a->ParentObject())
      if (target->GetTransform()->IsChildOf(a->GetTransform())) common = a;
  // Stored before the calls, so exit handlers too see the new object in Hovered.
  p.Hovered = Ref<GameObject>(target);
  PointerEventData data = DataFor(p, delta);
  for (GameObject* g = old; g && g != common; g = g->ParentObject())
    Execute<IPointerExitHandler>(g, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
  for (GameObject* g = target; g && g != common; g = g->ParentObject())
    Execute<IPointerEnterHandler>(g, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
}

void EventSystem::Press(Pointer& p, GameObject* hit, Vector2 delta) {
  p.Down = true;
  p.Dragging = false;
  p.EligibleForClick = true;
  p.PressPosition = p.Position;
  // A pointer-down handler takes priority; the fallback lets an object that handles only clicks
  // still count as pressed.
  GameObject* pressed = FindHandler<IPointerDownHandler>(hit);
  if (!pressed) pressed = FindHandler<IPointerClickHandler>(hit);
  // A press anywhere else drops the selection; a control selects itself when pressed.
  if (pressed != _selected.Get()) _selected = Ref<GameObject>();
  p.Pressed = Ref<GameObject>(pressed);
  // Looked up separately from the press, so a button inside a draggable panel can take the press
  // while the panel takes the drag.
  p.Dragged = Ref<GameObject>(FindHandler<IDragHandler>(hit));
  p.UseDragThreshold = true;

  PointerEventData data = DataFor(p, delta);
  Execute<IPointerDownHandler>(pressed, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
  if (GameObject* dragged = p.Dragged.Get()) {
    // The down handlers were given this same data and may have changed the flag, so it is set
    // again.
    data.UseDragThreshold = true;
    Execute<IInitializePotentialDragHandler>(
        dragged, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
    // The data is a copy of the pointer's state; this flag is the one answer copied back.
    p.UseDragThreshold = data.UseDragThreshold;
  }
}

void EventSystem::Drag(Pointer& p, Vector2 delta) {
  GameObject* dragged = p.Dragged.Get();
  if (!dragged) return;
  if (!p.Dragging) {
    // Measured from the press and not from the last move, so small steps add up: with a threshold
    // of 10, three moves of 4 in one direction start the drag on the third.
    const bool far = glm::length(p.Position - p.PressPosition) >= DragThreshold;
    if (p.UseDragThreshold && !far) return;
    p.Dragging = true;
    PointerEventData begin = DataFor(p, delta);
    Execute<IBeginDragHandler>(dragged, [&](IBeginDragHandler& h) { h.OnBeginDrag(begin); });
    // Dragging something other than what was pressed ends the press without a click.
    if (GameObject* pressed = p.Pressed.Get(); pressed && pressed != dragged) {
      PointerEventData up = DataFor(p, delta);
      Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(up); });
      p.EligibleForClick = false;
      p.Pressed = Ref<GameObject>();
    }
  }
  // Built anew because the block above may have cleared the pressed object. The move that starts a
  // drag also delivers its first OnDrag.
  PointerEventData data = DataFor(p, delta);
  Execute<IDragHandler>(dragged, [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::Release(Pointer& p, GameObject* hit, bool allowClick, Vector2 delta) {
  GameObject* pressed = p.Pressed.Get();
  // Null unless the drag really began, so OnEndDrag is not sent without an OnBeginDrag.
  GameObject* dragged = p.Dragging ? p.Dragged.Get() : nullptr;
  // The click handler found under the pointer now must be the object that was pressed: going down
  // on one button and up on another clicks neither. Dragging the pressed object itself does not
  // rule out a click.
  const bool click =
      allowClick && pressed && p.EligibleForClick && FindHandler<IPointerClickHandler>(hit) == pressed;
  // Copied before the reset below, so handlers still see what was pressed and dragged, while the
  // slot already counts as lifted when they run.
  PointerEventData data = DataFor(p, delta);
  p.Down = false;
  p.Dragging = false;
  p.Pressed = Ref<GameObject>();
  p.Dragged = Ref<GameObject>();
  p.EligibleForClick = false;

  // The up handler may destroy either object; the emptied reference then turns the later calls
  // into no-ops.
  const Ref<GameObject> pressedRef(pressed), draggedRef(dragged);
  Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
  if (click)
    Execute<IPointerClickHandler>(pressedRef.Get(), [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
  Execute<IEndDragHandler>(draggedRef.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
}

} // namespace Engine
