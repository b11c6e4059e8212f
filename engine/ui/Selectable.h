#pragma once
// Base of the controls (buttons, sliders, toggles): whether it takes input, and the colour tint of
// its target graphic for each state (normal, highlighted under a hovering pointer, pressed,
// disabled), faded over FadeDuration seconds of real time so menus animate while play is paused.
// A control takes input when Interactable and no canvas group above it says otherwise.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/PointerEventData.h"

namespace Engine {

class Graphic;

struct ColorBlock {
  Color NormalColor = Color::White();
  Color HighlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
  Color PressedColor{0.784f, 0.784f, 0.784f, 1.0f};
  Color DisabledColor{0.784f, 0.784f, 0.784f, 0.5f};
  float ColorMultiplier = 1.0f;
  float FadeDuration = 0.1f;
};

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };
enum class Transition { None, ColorTint };

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
  Selectable() = default;
  Selectable(const Selectable& other);

  bool Interactable = true;
  Transition TransitionKind = Transition::ColorTint;
  ColorBlock Colors;
  // The graphic that shows the state; the graphic on the same object when not set.
  Ref<Graphic> TargetGraphic;

  // Interactable, and allowed by every canvas group above.
  bool IsInteractable() const;
  SelectionState CurrentState() const;
  bool IsPointerInside() const { return _pointerInside; }
  bool IsPointerDown() const { return _pointerDown; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnPointerEnter(PointerEventData& data) override;
  void OnPointerExit(PointerEventData& data) override;

protected:
  Graphic* ResolvedTarget() const;
  // Moves the tint towards the current state by `elapsed` seconds of its fade.
  static constexpr float Instant = 1e9f;
  void ApplyState(float elapsed);

private:
  Color TintFor(SelectionState state) const;

  bool _pointerInside = false;
  bool _pointerDown = false;
  bool _hasState = false;
  SelectionState _shownState = SelectionState::Normal;
  Color _fadeFrom = Color::White(), _fadeTo = Color::White();
  float _fadeTime = 0.0f;
};

} // namespace Engine
