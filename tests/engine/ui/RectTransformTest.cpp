// Layout rectangles: anchors, pivots and offsets against a parent, recomputation on change, and
// the Transform kept at the pivot.
#include "UiTestSupport.h"

#include "engine/ui/RectTransformUtility.h"

namespace Tests {
namespace {

using Engine::Rect;
using Engine::RectTransform;
using Engine::Vector2;

// RectTransformTest adds nothing to UiTest and keeps no state of its own, so each test builds its
// own canvas. The tests read MakeRect's arguments as name, parent, anchor, anchored position, size
// and an optional pivot. The expected numbers of calls without a pivot take it to be the centre.
class RectTransformTest : public UiTest {};

// The four checks are non-fatal, so one bad rectangle reports each wrong component, and the label
// tells which table row or step it came from.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& label) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << label;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << label;
  EXPECT_NEAR(actual.width, expected.width, 1e-3f) << label;
  EXPECT_NEAR(actual.height, expected.height, 1e-3f) << label;
}

// Both expectations follow from the same inputs. ExpectedLocal starts at minus pivot times size,
// and ExpectedCanvas is that rectangle moved to where the pivot lands on the canvas.
struct LayoutCase {
  // Name serves both as the object's name and as the failure label.
  const char* Name;
  Vector2 AnchorMin, AnchorMax, Pivot, Position, SizeDelta;
  Rect ExpectedLocal;  // relative to the pivot
  Rect ExpectedCanvas; // from the canvas's lower-left corner
};

// The parent is 400 x 200 with its lower-left corner at (100, 50) on a 1920 x 1080 canvas.
const LayoutCase kCases[] = {
    {"centred point anchor",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {100, 40},
     {-50, -20, 100, 40},
     {250, 130, 100, 40}},
    {"lower-left anchor, pivot lower-left",
     {0, 0},
     {0, 0},
     {0, 0},
     {10, 20},
     {30, 40},
     {0, 0, 30, 40},
     {110, 70, 30, 40}},
    {"upper-right anchor, pivot upper-right",
     {1, 1},
     {1, 1},
     {1, 1},
     {-10, -5},
     {50, 20},
     {-50, -20, 50, 20},
     {440, 225, 50, 20}},
    {"stretched over the parent",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {0, 0},
     {0, 0},
     {-200, -100, 400, 200},
     {100, 50, 400, 200}},
    {"stretched with a margin of 10",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {0, 0},
     {-20, -20},
     {-190, -90, 380, 180},
     {110, 60, 380, 180}},
    {"stretched across the top strip",
     {0, 0.75f},
     {1, 1},
     {0.5f, 1},
     {0, 0},
     {0, 0},
     {-200, -50, 400, 50},
     {100, 200, 400, 50}},
    {"offset pivot moves the rectangle, not the anchor",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 1},
     {0, 0},
     {60, 30},
     {0, -30, 60, 30},
     {300, 120, 60, 30}},
    {"a negative size delta shrinks a stretched rectangle",
     {0, 0},
     {1, 0},
     {0.5f, 0},
     {0, 0},
     {-100, 20},
     {-150, 0, 300, 20},
     {150, 50, 300, 20}},
};

// Size is the anchor spread times the parent size plus SizeDelta, and the pivot sits at its
// fraction of the anchor span plus Position. For the upper-right row the anchor is (400, 200) in
// the parent, Position makes it (390, 195), the parent's corner makes it (490, 245) on the canvas,
// and taking off the pivot's share (50, 20) gives (440, 225).
TEST_F(RectTransformTest, AnchorsPivotsAndOffsetsGiveTheRectangle) {
  auto* canvas = MakeCanvas();
  // With the pivot at the lower-left corner the anchored position is that corner, which puts the
  // parent at exactly (100, 50).
  RectTransform* parent = MakeRect("Parent", canvas, {0, 0}, {100, 50}, {400, 200}, {0, 0});
  for (const LayoutCase& c : kCases) {
    auto* go = Engine::GameObject::Create(c.Name);
    go->GetTransform()->SetParent(parent->GetTransform(), false);
    auto* r = go->AddComponent<RectTransform>();
    // For the top strip the anchors span 0.75 to 1 of a height of 200, so the height is 50 with a
    // zero size delta. Its pivot is on the top edge, hence the local y of -50.
    r->SetAnchors(c.AnchorMin, c.AnchorMax);
    r->SetPivot(c.Pivot);
    r->SetAnchoredPosition(c.Position);
    r->SetSizeDelta(c.SizeDelta);
    ExpectRect(r->LocalRect(), c.ExpectedLocal, c.Name);
    ExpectRect(r->CanvasRect(), c.ExpectedCanvas, c.Name);
    ExpectRect(r->ScreenRect(), c.ExpectedCanvas, c.Name); // one unit is one pixel here
  }
}

// The offsets are the distances of the two corners from their anchors. SizeDelta is OffsetMax
// minus OffsetMin, and the position is OffsetMin plus pivot times SizeDelta. In the first row x
// gives -30 - 10 = -40 and 10 + 0.5 * -40 = -10.
struct OffsetCase {
  const char* Name;
  Vector2 AnchorMin, AnchorMax, Pivot, OffsetMin, OffsetMax;
  Vector2 ExpectedPosition, ExpectedSizeDelta;
};

const OffsetCase kOffsets[] = {
    {"stretched, margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {10, 20}, {-30, -40}, {-10, -10}, {-40, -60}},
    {"point anchor, pivot lower-left",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {-50, -25},
     {50, 25},
     {-50, -25},
     {100, 50}},
    // The close button corners of the advertisement view: anchors in the safe area, offsets inset.
    {"top-right strip", {0.5f, 0.9f}, {1, 1}, {0.5f, 0.5f}, {0, 15}, {-50, -15}, {-25, 0}, {-50, -30}},
};

TEST_F(RectTransformTest, OffsetsSetPositionAndSizeAndReadBack) {
  auto* canvas = MakeCanvas();
  for (const OffsetCase& c : kOffsets) {
    RectTransform* r = MakeRect(c.Name, canvas, {0, 0}, {0, 0}, {100, 100});
    r->SetAnchors(c.AnchorMin, c.AnchorMax);
    r->SetPivot(c.Pivot);
    // The rectangle starts at 100 x 100, so setting each offset has to change position and size
    // together. Setting OffsetMax afterwards must leave the OffsetMin corner where it was put,
    // which the read-back below checks.
    r->SetOffsetMin(c.OffsetMin);
    r->SetOffsetMax(c.OffsetMax);
    EXPECT_NEAR(r->AnchoredPosition().x, c.ExpectedPosition.x, 1e-4f) << c.Name;
    EXPECT_NEAR(r->AnchoredPosition().y, c.ExpectedPosition.y, 1e-4f) << c.Name;
    EXPECT_NEAR(r->SizeDelta().x, c.ExpectedSizeDelta.x, 1e-4f) << c.Name;
    EXPECT_NEAR(r->SizeDelta().y, c.ExpectedSizeDelta.y, 1e-4f) << c.Name;
    EXPECT_NEAR(r->OffsetMin().x, c.OffsetMin.x, 1e-4f) << c.Name;
    EXPECT_NEAR(r->OffsetMax().y, c.OffsetMax.y, 1e-4f) << c.Name;
  }
}

TEST_F(RectTransformTest, ChildrenFollowWhenTheParentChanges) {
  auto* canvas = MakeCanvas();
  RectTransform* parent = MakeRect("Parent", canvas, {0, 0}, {0, 0}, {200, 100}, {0, 0});
  RectTransform* child = MakeRect("Child", parent->GetGameObject(), {0, 0}, {0, 0}, {0, 0});
  // The child was made with a zero size, so once stretched it has exactly the parent's size and
  // the numbers below need no correction.
  child->SetAnchors({0, 0}, {1, 1});
  EXPECT_FLOAT_EQ(child->Size().x, 200.0f);
  // The version is taken after Size() was read, so the work caused by SetAnchors is not counted as
  // a result of the parent's change.
  const uint64_t before = child->Version();

  parent->SetSizeDelta({500, 100});
  EXPECT_FLOAT_EQ(child->Size().x, 500.0f) << "a stretched child takes the parent's new width";
  EXPECT_GT(child->Version(), before);
  // Size() has already brought the child up to date here, so a further read has to leave the
  // version alone.
  const uint64_t settled = child->Version();
  child->LocalRect();
  EXPECT_EQ(child->Version(), settled) << "nothing changed, nothing recomputed";

  parent->SetAnchoredPosition({300, 0});
  // The parent's pivot is its lower-left corner and the child covers it completely, so the child's
  // left edge equals the parent's x of 300.
  EXPECT_FLOAT_EQ(child->ScreenRect().x, 300.0f) << "moving the parent moves the child on screen";
}

// The requested size is the final one, so the anchor spread is taken off to get SizeDelta.
// Horizontally the spread is 0.5 * 400 = 200 and 150 - 200 = -50, and vertically it is 1 * 200 and
// 50 - 200 = -150.
TEST_F(RectTransformTest, SizeWithCurrentAnchorsAccountsForTheAnchorSpread) {
  auto* canvas = MakeCanvas();
  RectTransform* parent = MakeRect("Parent", canvas, {0, 0}, {0, 0}, {400, 200}, {0, 0});
  RectTransform* child = MakeRect("Child", parent->GetGameObject(), {0, 0}, {0, 0}, {10, 10});
  child->SetAnchors({0.25f, 0}, {0.75f, 1});
  child->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 150);
  child->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 50);
  EXPECT_FLOAT_EQ(child->SizeDelta().x, -50.0f);
  EXPECT_FLOAT_EQ(child->SizeDelta().y, -150.0f);
  EXPECT_FLOAT_EQ(child->Size().x, 150.0f);
  EXPECT_FLOAT_EQ(child->Size().y, 50.0f);
}

// The width ratio is 2400 / 1920 = 1.25 and the height ratio is 1. A match of 0.5 gives their
// geometric mean, about 1.118, so the canvas measures 2400 / 1.118 = 2146.6 by 1080 / 1.118 = 966
// units.
TEST_F(RectTransformTest, RootCanvasCoversTheScreenInCanvasUnits) {
  Engine::Screen::SetSize(2400, 1080);
  auto* canvas = MakeCanvas();
  auto* scaler = canvas->AddComponent<Engine::CanvasScaler>();
  scaler->ReferenceResolution = {1920, 1080};
  scaler->MatchWidthOrHeight = 0.5f;
  auto* rect = canvas->GetComponent<RectTransform>();
  EXPECT_NEAR(rect->Size().x, 2146.6f, 0.1f);
  EXPECT_NEAR(rect->Size().y, 966.0f, 0.1f);
  // Screen rectangles are in pixels, so the scale cancels out and the canvas covers the screen
  // exactly.
  ExpectRect(rect->ScreenRect(), {0, 0, 2400, 1080}, "canvas on screen");

  // A widget 100 units wide is about 112 pixels wide on this screen.
  RectTransform* w = MakeRect("W", canvas, {0, 0}, {50, 50}, {100, 100}, {0, 0});
  EXPECT_NEAR(w->ScreenRect().width, 111.8f, 0.1f);
  EXPECT_NEAR(w->CanvasRect().width, 100.0f, 1e-3f);

  // The new size equals the reference resolution, so the ratio drops to 1 and units match pixels
  // again.
  Engine::Screen::SetSize(1920, 1080);
  EXPECT_NEAR(rect->Size().x, 1920.0f, 1e-3f) << "the canvas follows a resized screen";
}

TEST_F(RectTransformTest, TransformSitsAtThePivotInScreenPixels) {
  auto* canvas = MakeCanvas();
  RectTransform* r = MakeRect("W", canvas, {1, 1}, {-100, -50}, {40, 40});
  // The result is not used. The call has the rectangle computed before the position is read
  // straight from the Transform.
  r->LocalRect();
  const Engine::Vector3 p = r->GetTransform()->Position();
  // The anchor is the canvas's upper-right corner (1920, 1080), and the offset (-100, -50) leads
  // to (1820, 1030).
  EXPECT_NEAR(p.x, 1820.0f, 1e-3f);
  EXPECT_NEAR(p.y, 1030.0f, 1e-3f);

  // Moving the Transform moves the anchored position with it.
  r->GetTransform()->SetPosition({1800, 1000, 0});
  // The anchor stays at (1920, 1080), so x becomes 1800 - 1920 = -120 and y becomes 1000 - 1080 =
  // -80.
  EXPECT_NEAR(r->AnchoredPosition().x, -120.0f, 1e-3f);
  EXPECT_NEAR(r->AnchoredPosition().y, -80.0f, 1e-3f);
}

TEST_F(RectTransformTest, ReparentingWithKeepWorldPoseStaysInPlaceOnScreen) {
  auto* canvas = MakeCanvas();
  RectTransform* a = MakeRect("A", canvas, {0, 0}, {200, 200}, {300, 300}, {0, 0});
  RectTransform* b = MakeRect("B", canvas, {1, 1}, {-400, -400}, {300, 300}, {0, 0});
  // A's centre is at (350, 350), so W's pivot starts at (360, 370) and its rectangle at (335,
  // 345).
  RectTransform* w = MakeRect("W", a->GetGameObject(), {0.5f, 0.5f}, {10, 20}, {50, 50});
  const Rect before = w->ScreenRect();

  // Keeping the world pose means the anchored position has to be worked out anew against B, since
  // the anchors remain at the parent's centre.
  w->GetTransform()->SetParent(b->GetTransform(), true);
  ExpectRect(w->ScreenRect(), before, "kept on screen");
  // B's centre is at (1670, 830); the pivot stays at (360, 370).
  EXPECT_NEAR(w->AnchoredPosition().x, 360.0f - 1670.0f, 1e-3f);
  EXPECT_NEAR(w->AnchoredPosition().y, 370.0f - 830.0f, 1e-3f);

  // Without keepWorldPose the anchored values stay and the widget moves with its new parent.
  w->GetTransform()->SetParent(a->GetTransform(), false);
  EXPECT_NEAR(w->AnchoredPosition().x, -1310.0f, 1e-3f);
  // A's centre plus the kept position (-1310, -460) puts the pivot at (-960, -110). Half of the 50
  // unit size comes off each axis to reach the corner.
  ExpectRect(w->ScreenRect(), {350.0f - 1310.0f - 25.0f, 350.0f - 460.0f - 25.0f, 50, 50}, "placed by A");
}

// A parent without a RectTransform counts as a rectangle of zero size at its own origin, so the
// child's anchor fractions make no difference. The holder lies at (500 + 30, 400 - 20) = (530,
// 380), and half of 10 comes off to give (525, 375).
TEST_F(RectTransformTest, PlainTransformInBetweenIsAPointParent) {
  auto* canvas = MakeCanvas();
  RectTransform* button = MakeRect("Button", canvas, {0, 0}, {500, 400}, {100, 100});
  auto* holder = Engine::GameObject::Create("HelperParent");
  holder->GetTransform()->SetParent(button->GetTransform(), false);
  holder->GetTransform()->SetLocalPosition({30, -20, 0});
  RectTransform* hint = MakeRect("Hint", holder, {0.5f, 0.5f}, {0, 0}, {10, 10});
  ExpectRect(hint->ScreenRect(), {525, 375, 10, 10}, "centred on the holder's origin");
}

TEST_F(RectTransformTest, ScreenPointsConvertToLocalAndCanvasPositions) {
  Engine::Screen::SetSize(2400, 1080);
  auto* canvas = MakeCanvas();
  auto* scaler = canvas->AddComponent<Engine::CanvasScaler>();
  // ReferenceResolution is left at its default here, and the ratio computed below relies on that
  // default being 1920 x 1080.
  scaler->MatchWidthOrHeight = 0.5f;
  RectTransform* r = MakeRect("W", canvas, {0, 0}, {100, 100}, {200, 100});
  // After a quarter turn the widget's local x axis points up the screen and its local y axis
  // points left.
  r->GetTransform()->SetLocalEulerAngles({0, 0, 90});

  const float s = Engine::CanvasScaler::ScaleRatio(2400, 1080, {1920, 1080}, 0.5f);
  Engine::Vector2 local;
  // A point 20 pixels to the right of the pivot lies 20/s units down the rotated widget's local y.
  ASSERT_TRUE(
      Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*r, {100 * s + 20, 100 * s}, local));
  EXPECT_NEAR(local.x, 0.0f, 1e-3f);
  EXPECT_NEAR(local.y, -20.0f / s, 1e-3f);
  // A point 90 units above the pivot has a local x of 90, inside the half width of 100. The same
  // distance to the right gives a local y of -90, outside the half height of 50.
  EXPECT_TRUE(Engine::RectTransformUtility::RectangleContainsScreenPoint(*r, {100 * s, 100 * s + 90 * s}));
  EXPECT_FALSE(Engine::RectTransformUtility::RectangleContainsScreenPoint(*r, {100 * s + 90 * s, 100 * s}));

  const Engine::Vector2 c = Engine::RectTransformUtility::WorldToCanvasPosition(
      *canvas->GetComponent<RectTransform>(), Engine::Vector3(1200, 540, 7));
  // The world point is the middle of the screen, so the result is half the canvas size measured
  // from the lower-left corner. The depth of 7 has no effect on it.
  EXPECT_NEAR(c.x, 2146.6f / 2, 0.1f);
  EXPECT_NEAR(c.y, 966.0f / 2, 0.1f);
}

TEST_F(RectTransformTest, WidgetsMadeInCodeKeepTheirOwnRectTransform) {
  auto* canvas = MakeCanvas();
  auto* go = Engine::GameObject::Create("Icon");
  go->GetTransform()->SetParent(canvas->GetTransform(), false);
  // The image goes on before the RectTransform, so it has none at the moment it is added.
  go->AddComponent<Engine::Image>();
  auto* mine = go->AddComponent<RectTransform>();
  mine->SetSizeDelta({30, 30});
  // The frame lets the widget start, which is when a missing RectTransform would be supplied.
  StepFrames(1);
  EXPECT_EQ(go->GetComponents<RectTransform>().size(), 1u) << "no second one is added when the widget starts";
  EXPECT_EQ(go->GetComponent<RectTransform>(), mine);
}

TEST_F(RectTransformTest, SafeAreaAnchorsAreScreenFractions) {
  Engine::Screen::SetSize(2000, 1000);
  // As the results show, the insets go left, top, right, bottom. They give 100 / 2000 = 0.05 and
  // 20 / 1000 = 0.02 for the minimum, and 1 - 50 / 2000 = 0.975 and 1 for the maximum.
  Engine::Screen::SetSafeAreaInsets(100, 0, 50, 20);
  Engine::Vector2 min, max;
  Engine::RectTransformUtility::SafeAreaAnchors(min, max);
  EXPECT_FLOAT_EQ(min.x, 0.05f);
  EXPECT_FLOAT_EQ(min.y, 0.02f);
  EXPECT_FLOAT_EQ(max.x, 0.975f);
  EXPECT_FLOAT_EQ(max.y, 1.0f);
}

} // namespace
} // namespace Tests
