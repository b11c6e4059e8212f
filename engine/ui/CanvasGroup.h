#pragma once
// Settings for a whole subtree of widgets: its opacity (multiplied through nested groups), whether
// its controls take input, and whether its graphics catch pointers at all.
#include "engine/core/Component.h"

namespace Engine {

class CanvasGroup final : public Behaviour {
public:
  float Alpha = 1.0f;
  // Buttons, sliders and toggles below are disabled (and drawn so) when false.
  bool Interactable = true;
  // When false, pointers pass through the graphics below to whatever lies beneath.
  bool BlocksRaycasts = true;
  // Starts afresh instead of combining with the groups above.
  bool IgnoreParentGroups = false;
};

// What the groups above a widget add up to.
struct GroupState {
  float Alpha = 1.0f;
  bool Interactable = true;
  bool BlocksRaycasts = true;

  GroupState With(const CanvasGroup& g) const;
  // The combined groups from the scene root down to (and including) `go`.
  static GroupState Of(const class GameObject* go);
};

} // namespace Engine
