/*
 * Arranges the active child widgets of a row or column by writing their anchors, positions and,
 * where the group controls them, sizes. Arrange gathers the children into _children and then runs
 * ArrangeAxis for x and for y: one of the two lays the children end to end, the other aligns them
 * independently of one another. Sizes come from PreferredOf or the child's SizeDelta, and
 * PlaceAlongAxis writes the result. The list is cleared and refilled by each pass, so its pointers
 * serve the current pass.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

QUIVER_TYPE(Engine::RectOffset, "Engine.RectOffset") {
  type.Field("Left", &Engine::RectOffset::Left);
  type.Field("Right", &Engine::RectOffset::Right);
  type.Field("Top", &Engine::RectOffset::Top);
  type.Field("Bottom", &Engine::RectOffset::Bottom);
}

QUIVER_TYPE(Engine::LayoutGroup, "Engine.LayoutGroup") {
  using Engine::LayoutGroup;
  type.Base<Engine::Behaviour>();
  type.Field("Padding", &LayoutGroup::Padding);
  type.Field("Spacing", &LayoutGroup::Spacing);
  type.Field("ChildAlignment", &LayoutGroup::ChildAlignment);
  type.Field("ChildControlWidth", &LayoutGroup::ChildControlWidth);
  type.Field("ChildControlHeight", &LayoutGroup::ChildControlHeight);
  type.Field("ChildForceExpandWidth", &LayoutGroup::ChildForceExpandWidth);
  type.Field("ChildForceExpandHeight", &LayoutGroup::ChildForceExpandHeight);
  type.Field("ReverseArrangement", &LayoutGroup::ReverseArrangement);
}
QUIVER_TYPE(Engine::HorizontalLayoutGroup, "Engine.HorizontalLayoutGroup") {
  type.Base<Engine::LayoutGroup>();
}
QUIVER_TYPE(Engine::VerticalLayoutGroup, "Engine.VerticalLayoutGroup") { type.Base<Engine::LayoutGroup>(); }

namespace Engine {

namespace {
// Takes the largest preferred size among the child's enabled graphics, so graphics of 80 and 50
// give 80. A child without graphics yields 0, and graphics on objects below the child are not
// counted.
float PreferredOf(const RectTransform& child, int axis) {
  float preferred = 0.0f;
  for (const auto& c : child.GetGameObject()->Components())
    if (auto* g = dynamic_cast<const Graphic*>(c.get());
        g && g->IsActiveAndEnabled() && !c->IsBeingDestroyed())
      preferred = std::max(preferred, g->PreferredSize()[axis]);
  return preferred;
}

// Places the child `pos` from the parent's left (axis 0) or top (axis 1) edge, optionally sizing it.
void PlaceAlongAxis(RectTransform& child, int axis, float pos, const float* size) {
  Vector2 min = child.AnchorMin(), max = child.AnchorMax();
  // Both anchors meet at one edge, which makes the size delta the actual size along this axis.
  min[axis] = max[axis] = axis == 0 ? 0.0f : 1.0f;
  child.SetAnchors(min, max);
  Vector2 delta = child.SizeDelta();
  if (size) delta[axis] = *size;
  child.SetSizeDelta(delta);
  Vector2 position = child.AnchoredPosition();
  const float pivot = child.Pivot()[axis];
  // The y axis runs up, so a distance from the top becomes negative: pos 10, height 40 and pivot
  // 0.5 give -10 - 20 = -30.
  position[axis] = axis == 0 ? pos + delta[axis] * pivot : -pos - delta[axis] * (1.0f - pivot);
  // SetAnchoredPosition lays out again even for an equal value, so a child already in place is
  // skipped.
  if (position != child.AnchoredPosition()) child.SetAnchoredPosition(position);
}
} // namespace

void LayoutGroup::Start() { RectTransform::Require(GetGameObject()); }

void LayoutGroup::Arrange(const RectTransform& self, const Rect& selfRect) {
  _children.clear();
  const Transform* t = self.GetTransform();
  for (Transform* c : t->Children()) {
    GameObject* go = c->GetGameObject();
    if (!go->ActiveSelf() || go->IsBeingDestroyed()) continue;
    if (auto* r = go->GetComponent<RectTransform>()) _children.push_back(r);
  }
  if (ReverseArrangement) std::reverse(_children.begin(), _children.end());
  ArrangeAxis(selfRect, 0);
  ArrangeAxis(selfRect, 1);
}

void LayoutGroup::ArrangeAxis(const Rect& rect, int axis) {
  const float size = axis == 0 ? rect.width : rect.height;
  const float padding = static_cast<float>(axis == 0 ? Padding.Horizontal() : Padding.Vertical());
  const float startPadding = static_cast<float>(axis == 0 ? Padding.Left : Padding.Top);
  const bool control = axis == 0 ? ChildControlWidth : ChildControlHeight;
  const bool expand = axis == 0 ? ChildForceExpandWidth : ChildForceExpandHeight;
  const float alignment =
      axis == 0 ? HorizontalFraction(ChildAlignment) : VerticalFractionFromTop(ChildAlignment);
  // True for x in a horizontal group and for y in a vertical one.
  const bool alongRow = (axis == 1) == _vertical;

  auto sizes = [&](const RectTransform& child, float& preferred, float& flexible) {
    preferred = control ? PreferredOf(child, axis) : child.SizeDelta()[axis];
    flexible = expand ? 1.0f : 0.0f;
  };

  if (!alongRow) {
    // Across the row: every child gets the inner size (or keeps its own) and is aligned in it.
    const float inner = size - padding;
    for (RectTransform* child : _children) {
      float preferred, flexible;
      sizes(*child, preferred, flexible);
      // Expanding widens the cell to the inner size, never below the preferred one. With size 100,
      // padding 10 on both sides and alignment 0.5, an uncontrolled child of 50 gets a cell of 80
      // starting at 10 and an inCell of 15, so it sits at 25.
      const float space = flexible > 0.0f ? std::max(inner, preferred) : preferred;
      const float start = startPadding + (size - padding - space) * alignment;
      if (control) {
        PlaceAlongAxis(*child, axis, start, &space);
      } else {
        const float inCell = (space - child->SizeDelta()[axis]) * alignment;
        PlaceAlongAxis(*child, axis, start + inCell, nullptr);
      }
    }
    return;
  }

  float totalPreferred = padding, totalFlexible = 0.0f;
  for (size_t i = 0; i < _children.size(); ++i) {
    float preferred, flexible;
    sizes(*_children[i], preferred, flexible);
    totalPreferred += preferred + (i > 0 ? Spacing : 0.0f);
    totalFlexible += flexible;
  }
  float pos = startPadding;
  float perFlexible = 0.0f;
  const float surplus = size - totalPreferred;
  // With size 300, padding 10 on both sides, Spacing 10 and two children of 50, the total is 130
  // and the surplus 170. Expanding adds 85 to each, so cells of 135 start at 10 and 155 and end at
  // 290; without it, alignment 0.5 starts the row at 95. With no surplus the children keep their
  // preferred sizes from the start padding on and may run past the far edge.
  if (surplus > 0.0f) {
    if (totalFlexible == 0.0f)
      pos += surplus * alignment;
    else
      perFlexible = surplus / totalFlexible;
  }
  for (RectTransform* child : _children) {
    float preferred, flexible;
    sizes(*child, preferred, flexible);
    const float childSize = preferred + flexible * perFlexible;
    if (control) {
      PlaceAlongAxis(*child, axis, pos, &childSize);
    } else {
      const float inCell = (childSize - child->SizeDelta()[axis]) * alignment;
      PlaceAlongAxis(*child, axis, pos + inCell, nullptr);
    }
    // Advances by the cell rather than the child's own size, which keeps uncontrolled children
    // spread out.
    pos += childSize + Spacing;
  }
}

} // namespace Engine
