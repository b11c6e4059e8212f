/*
 * Derives a control's state from two pointer flags and its interactability, and fades the target
 * graphic's state tint towards that state's colour. The pointer handlers change a flag and start
 * the fade with zero elapsed time; the per-frame update then carries it forward. Both go through
 * ApplyState, which remembers the state it last showed and restarts the fade only when that
 * changes.
 */
#include "engine/ui/Selectable.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

QUIVER_TYPE(Engine::ColorBlock, "Engine.ColorBlock") {
  using Engine::ColorBlock;
  type.Field("NormalColor", &ColorBlock::NormalColor);
  type.Field("HighlightedColor", &ColorBlock::HighlightedColor);
  type.Field("PressedColor", &ColorBlock::PressedColor);
  type.Field("DisabledColor", &ColorBlock::DisabledColor);
  type.Field("ColorMultiplier", &ColorBlock::ColorMultiplier);
  type.Field("FadeDuration", &ColorBlock::FadeDuration);
}

QUIVER_ENUM(Engine::Transition, "Engine.Transition", {"None", Engine::Transition::None},
            {"ColorTint", Engine::Transition::ColorTint});

QUIVER_TYPE(Engine::Selectable, "Engine.Selectable") {
  using Engine::Selectable;
  type.Base<Engine::Behaviour>();
  type.Field("Interactable", &Selectable::Interactable);
  type.Field("Transition", &Selectable::TransitionKind);
  type.Field("Colors", &Selectable::Colors);
  type.Field("TargetGraphic", &Selectable::TargetGraphic);
}

namespace Engine {

// Copies the settings only. The pointer flags and fade progress are left out, so a copy made
// during a press does not inherit that press.
Selectable::Selectable(const Selectable& other)
    : Behaviour(other), IPointerDownHandler(), IPointerUpHandler(), IPointerEnterHandler(),
      IPointerExitHandler(), Interactable(other.Interactable), TransitionKind(other.TransitionKind),
      Colors(other.Colors), TargetGraphic(other.TargetGraphic) {}

bool Selectable::IsInteractable() const {
  return Interactable && GroupState::Of(GetGameObject()).Interactable;
}

// The order of the tests sets the priority: a disabled control ignores the pointer. A press that
// slides off shows Normal, and Pressed again if it slides back, because the down flag lasts until
// the pointer is released.
SelectionState Selectable::CurrentState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (_pointerDown && _pointerInside) return SelectionState::Pressed;
  if (_pointerInside) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

Graphic* Selectable::ResolvedTarget() const {
  if (Graphic* g = TargetGraphic.Get()) return g;
  return GetComponent<Graphic>();
}

Color Selectable::TintFor(SelectionState state) const {
  Color c = Colors.NormalColor;
  switch (state) {
  case SelectionState::Normal:
    c = Colors.NormalColor;
    break;
  case SelectionState::Highlighted:
    c = Colors.HighlightedColor;
    break;
  case SelectionState::Pressed:
    c = Colors.PressedColor;
    break;
  case SelectionState::Disabled:
    c = Colors.DisabledColor;
    break;
  }
  return c * Colors.ColorMultiplier;
}

void Selectable::ApplyState(float elapsed) {
  Graphic* target = ResolvedTarget();
  if (!target || TransitionKind != Transition::ColorTint) return;
  const SelectionState state = CurrentState();
  if (!_hasState || state != _shownState) {
    _hasState = true;
    _shownState = state;
    // Starts from the tint on show, so a fade interrupted halfway turns towards the new colour
    // without a jump.
    _fadeFrom = target->StateTint();
    _fadeTo = TintFor(state);
    _fadeTime = 0.0f;
  }
  // Capping the time keeps t at 1 once the fade is done: with a duration of 0.1, elapsed steps of
  // 0.06 and 0.06 give t = 0.6, then 1. A zero duration skips the division and lands on the target
  // colour at once.
  _fadeTime = std::min(_fadeTime + elapsed, Colors.FadeDuration);
  const float t = Colors.FadeDuration > 0.0f ? _fadeTime / Colors.FadeDuration : 1.0f;
  target->SetStateTint(Color::Lerp(_fadeFrom, _fadeTo, t));
}

void Selectable::OnEnable() {
  // Forgetting the shown state forces a new fade even if the state is the same as before.
  _hasState = false;
  ApplyState(Instant);
}

void Selectable::OnDisable() {
  // Cleared so that a control disabled in mid-press does not come back pressed. The normal tint is
  // written directly, since ApplyState would choose the colour by CurrentState.
  _pointerDown = false;
  _pointerInside = false;
  if (Graphic* target = ResolvedTarget(); target && TransitionKind == Transition::ColorTint)
    target->SetStateTint(TintFor(SelectionState::Normal));
  _hasState = false;
}

void Selectable::Update() {
  // The tint's fade is for the eye alone; the state itself changes with the pointer's events.
  if (Renderer::Watched()) ApplyState(Time::UnscaledDeltaTime());
}

void Selectable::OnPointerDown(PointerEventData&) {
  // Only the press is refused when not interactable; release, enter and exit still update their
  // flags, so the state is right once the control is interactable again.
  if (!IsInteractable()) return;
  _pointerDown = true;
  if (EventSystem* system = EventSystem::Current()) system->SetSelectedGameObject(GetGameObject());
  ApplyState(0.0f);
}

void Selectable::OnPointerUp(PointerEventData&) {
  _pointerDown = false;
  ApplyState(0.0f);
}

void Selectable::OnPointerEnter(PointerEventData&) {
  _pointerInside = true;
  ApplyState(0.0f);
}

void Selectable::OnPointerExit(PointerEventData&) {
  _pointerInside = false;
  ApplyState(0.0f);
}

} // namespace Engine
