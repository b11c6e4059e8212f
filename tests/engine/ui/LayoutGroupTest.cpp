// Rows and columns: padding, spacing, alignment, and sizes set by the group when it controls them.
#include "UiTestSupport.h"

#include "engine/ui/LayoutGroup.h"

namespace Tests {
namespace {

using Engine::Rect;
using Engine::RectTransform;

class LayoutGroupTest : public UiTest {
protected:
  // A 300 x 100 container with its lower-left corner at (0, 0) and three children of 50 x 20.
  template <class Group> Group* MakeRow(RectTransform*& a, RectTransform*& b, RectTransform*& c) {
    auto* canvas = MakeCanvas();
    RectTransform* box = MakeRect("Box", canvas, {0, 0}, {0, 0}, {300, 100}, {0, 0});
    a = MakeRect("A", box->GetGameObject(), {0.5f, 0.5f}, {0, 0}, {50, 20});
    b = MakeRect("B", box->GetGameObject(), {0.5f, 0.5f}, {0, 0}, {50, 20});
    c = MakeRect("C", box->GetGameObject(), {0.5f, 0.5f}, {0, 0}, {50, 20});
    return box->GetGameObject()->AddComponent<Group>();
  }
  static void Layout() { Engine::UiSystem::Refresh(); }
};

void ExpectRect(const Rect& actual, const Rect& expected, const char* label) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << label;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << label;
  EXPECT_NEAR(actual.width, expected.width, 1e-3f) << label;
  EXPECT_NEAR(actual.height, expected.height, 1e-3f) << label;
}

TEST_F(LayoutGroupTest, RowWithPaddingAndSpacingKeepsChildSizes) {
  RectTransform *a, *b, *c;
  auto* row = MakeRow<Engine::HorizontalLayoutGroup>(a, b, c);
  row->Padding = {10, 0, 5, 0};
  row->Spacing = 4;
  row->ChildForceExpandWidth = false;
  row->ChildForceExpandHeight = false;
  Layout();
  ExpectRect(a->ScreenRect(), {10, 75, 50, 20}, "first, under the top padding");
  ExpectRect(b->ScreenRect(), {64, 75, 50, 20}, "second");
  ExpectRect(c->ScreenRect(), {118, 75, 50, 20}, "third");

  row->ChildAlignment = Engine::TextAnchor::MiddleRight;
  Layout();
  // 300 - 10 padding = 290 room, 158 used, so the row moves 132 right; rows centre vertically
  // in the 95 below the top padding.
  ExpectRect(a->ScreenRect(), {142, 37.5f, 50, 20}, "aligned right and middle");
  ExpectRect(c->ScreenRect(), {250, 37.5f, 50, 20}, "the last ends at the right edge");

  c->GetGameObject()->SetActive(false);
  row->ChildAlignment = Engine::TextAnchor::UpperLeft;
  Layout();
  ExpectRect(b->ScreenRect(), {64, 75, 50, 20}, "inactive children take no room");
}

TEST_F(LayoutGroupTest, ForceExpandSpreadsChildrenOverTheRow) {
  RectTransform *a, *b, *c;
  auto* row = MakeRow<Engine::HorizontalLayoutGroup>(a, b, c);
  row->ChildForceExpandHeight = false;
  Layout();
  // Each child gets a 100-wide cell and sits at the cell's left (upper-left alignment).
  ExpectRect(a->ScreenRect(), {0, 80, 50, 20}, "a");
  ExpectRect(b->ScreenRect(), {100, 80, 50, 20}, "b");
  ExpectRect(c->ScreenRect(), {200, 80, 50, 20}, "c");
}

TEST_F(LayoutGroupTest, ControlledSizesShareTheRoom) {
  RectTransform *a, *b, *c;
  auto* row = MakeRow<Engine::HorizontalLayoutGroup>(a, b, c);
  row->ChildControlWidth = true;
  row->ChildControlHeight = true;
  row->Spacing = 6;
  row->Padding = {0, 12, 0, 0};
  Layout();
  // (300 - 12 - 2 * 6) / 3 = 92 each, full height.
  ExpectRect(a->ScreenRect(), {0, 0, 92, 100}, "a");
  ExpectRect(b->ScreenRect(), {98, 0, 92, 100}, "b");
  ExpectRect(c->ScreenRect(), {196, 0, 92, 100}, "c");

  // A negative right padding lets the last child run past the edge (a partial bar segment).
  row->Padding.Right = -30;
  Layout();
  EXPECT_NEAR(c->ScreenRect().xMax(), 330.0f, 1e-3f);
}

TEST_F(LayoutGroupTest, ColumnStacksFromTheTop) {
  RectTransform *a, *b, *c;
  auto* column = MakeRow<Engine::VerticalLayoutGroup>(a, b, c);
  column->Spacing = 10;
  column->ChildForceExpandWidth = false;
  column->ChildForceExpandHeight = false;
  column->ChildAlignment = Engine::TextAnchor::UpperCenter;
  Layout();
  ExpectRect(a->ScreenRect(), {125, 80, 50, 20}, "a");
  ExpectRect(b->ScreenRect(), {125, 50, 50, 20}, "b");
  ExpectRect(c->ScreenRect(), {125, 20, 50, 20}, "c");

  column->ReverseArrangement = true;
  Layout();
  ExpectRect(c->ScreenRect(), {125, 80, 50, 20}, "reversed, the last child on top");
}

} // namespace
} // namespace Tests
