#pragma once
// Lines up the active children of a widget in a row (horizontal) or a column (vertical) inside its
// rectangle less the padding, with Spacing between them. ChildControl* lets the group set the
// children's sizes (their preferred size, plus an equal share of the room left when
// ChildForceExpand* is on); without it children keep their sizes and ChildForceExpand* spreads
// them over the room instead. ChildAlignment places the row and each child across it.
// The group arranges its children in the widget system's layout pass, before they are laid out.
#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/ui/TextAnchor.h"

#include <vector>

namespace Engine {

class RectTransform;

struct RectOffset {
  int Left = 0, Right = 0, Top = 0, Bottom = 0;
  int Horizontal() const { return Left + Right; }
  int Vertical() const { return Top + Bottom; }
};

class LayoutGroup : public Behaviour {
public:
  RectOffset Padding;
  float Spacing = 0.0f;
  TextAnchor ChildAlignment = TextAnchor::UpperLeft;
  bool ChildControlWidth = false;
  bool ChildControlHeight = false;
  bool ChildForceExpandWidth = true;
  bool ChildForceExpandHeight = true;
  bool ReverseArrangement = false;

  // Sets the children's anchors, positions and (when controlled) sizes for this rectangle.
  void Arrange(const RectTransform& self, const Rect& selfRect);
  void Start() override;

protected:
  explicit LayoutGroup(bool vertical) : _vertical(vertical) {}

private:
  void ArrangeAxis(const Rect& rect, int axis);

  bool _vertical;
  std::vector<RectTransform*> _children; // reused between passes
};

class HorizontalLayoutGroup final : public LayoutGroup {
public:
  HorizontalLayoutGroup() : LayoutGroup(false) {}
};

class VerticalLayoutGroup final : public LayoutGroup {
public:
  VerticalLayoutGroup() : LayoutGroup(true) {}
};

} // namespace Engine
