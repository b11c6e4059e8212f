// What the widget system hands the renderer: image quads (plain and filled), raw images, the
// drawing order of canvases and siblings, and opacity from canvas groups.
#include "UiTestSupport.h"

#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Sprite.h"

#include <cmath>
#include <limits>

namespace Tests {
namespace {

using Engine::FillMethod;
using Engine::ImageType;
using Engine::Rect;
using Engine::Vector2;

// The tests take their canvases, images and draw lists from UiTest helpers. Positions passed to
// MakeImage place the widget's centre, counted from the parent's lower-left corner with y going
// up: {100, 50} with size {200, 100} covers (0, 0) to (200, 100).
class DrawListTest : public UiTest {};

// The four checks are non-fatal, so one bad rectangle reports every field that is off. The label
// tells table rows and repeated draws apart.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& label) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << label;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << label;
  EXPECT_NEAR(actual.width, expected.width, 1e-3f) << label;
  EXPECT_NEAR(actual.height, expected.height, 1e-3f) << label;
}

// Area covered by the list's triangles.
float CoveredArea(const Engine::UiDrawList& list) {
  float area = 0.0f;
  // The bound i + 2 skips an incomplete triple at the end and gives 0 for an empty list, without
  // subtracting from an unsigned size.
  for (size_t i = 0; i + 2 < list.Indices.size(); i += 3) {
    const Vector2 a = list.Vertices[list.Indices[i]].Position,
                  b = list.Vertices[list.Indices[i + 1]].Position,
                  c = list.Vertices[list.Indices[i + 2]].Position;
    // Half the cross product of two edges is the triangle's area, and fabs makes the winding
    // irrelevant. For (0, 0), (200, 0), (200, 100) it is |200 * 100 - 200 * 0| / 2 = 10000.
    // Overlapping triangles would be counted twice, so the sum equals the covered area only while
    // they do not overlap.
    area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return area;
}

TEST_F(DrawListTest, FillAmountIsClampedToZeroToOne) {
  auto* canvas = MakeCanvas();
  Engine::Image* image = MakeImage("Bar", canvas, {100, 100}, {200, 20});
  // NaN has its own row because it compares false with every number, so a clamp made of plain
  // comparisons can let it through. It has to come out as 0, an empty fill.
  const std::pair<float, float> cases[] = {{-0.5f, 0.0f}, {0.0f, 0.0f},
                                           {0.3f, 0.3f},  {1.0f, 1.0f},
                                           {1.5f, 1.0f},  {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
  for (auto [given, expected] : cases) {
    image->SetFillAmount(given);
    EXPECT_FLOAT_EQ(image->FillAmount(), expected) << given;
  }
}

struct FillCase {
  const char* Name;
  FillMethod Method;
  // The meaning depends on Method: 0 is left for horizontal and bottom for vertical, 1 is the
  // opposite edge.
  int Origin;
  float Amount;
  Rect Expected; // screen pixels; the image covers (0, 0)-(200, 100)
};

// The filled length is the amount times the side, measured from the origin's edge. A quarter of
// 200 is 50, starting at 0 or at 200 - 50 = 150; 0.6 of 100 is 60, starting at 0 or at 100 - 60 =
// 40.
const FillCase kFills[] = {
    {"horizontal from the left", FillMethod::Horizontal, 0, 0.25f, {0, 0, 50, 100}},
    {"horizontal from the right", FillMethod::Horizontal, 1, 0.25f, {150, 0, 50, 100}},
    {"vertical from the bottom", FillMethod::Vertical, 0, 0.6f, {0, 0, 200, 60}},
    {"vertical from the top", FillMethod::Vertical, 1, 0.6f, {0, 40, 200, 60}},
    {"full", FillMethod::Horizontal, 0, 1.0f, {0, 0, 200, 100}},
    {"clamped above one", FillMethod::Vertical, 0, 3.0f, {0, 0, 200, 100}},
};

TEST_F(DrawListTest, FilledImagesCoverTheFilledPart) {
  auto* canvas = MakeCanvas();
  Engine::Image* image = MakeImage("Bar", canvas, {100, 50}, {200, 100});
  image->Type = ImageType::Filled;
  for (const FillCase& c : kFills) {
    // Each row sets method, origin and amount on the same image, so nothing carries over from the
    // row before.
    image->Method = c.Method;
    image->FillOrigin = c.Origin;
    image->SetFillAmount(c.Amount);
    const auto list = Draw();
    // This has to be fatal, since the next line reads the bounds of four vertices.
    ASSERT_EQ(list.Vertices.size(), 4u) << c.Name;
    ExpectRect(Bounds(list, 0, 4), c.Expected, c.Name);
  }
  // Clamped to 0, which has to yield no vertices at all rather than a quad of zero width.
  image->SetFillAmount(-1.0f);
  EXPECT_TRUE(Draw().Vertices.empty()) << "nothing filled, nothing drawn";
}

TEST_F(DrawListTest, FillsCutTheTextureCoordinatesWithThePicture) {
  auto* canvas = MakeCanvas();
  Engine::Image* image = MakeImage("Bar", canvas, {100, 50}, {200, 100});
  auto texture = Engine::Texture::Solid(64, 32, 0xFFFFFFFF);
  // The right half of the picture.
  image->SetSprite(Engine::Sprite::Create(texture, Rect(32, 0, 32, 32)));
  image->Type = ImageType::Filled;
  // Half of the sprite's 32 texels is 16, so the fill shows texels 32 to 48 of a 64-wide texture:
  // u from 32 / 64 = 0.5 to 48 / 64 = 0.75. Squeezing the whole sprite into the shorter quad would
  // end at 1 instead.
  image->SetFillAmount(0.5f);
  const auto list = Draw();
  ASSERT_EQ(list.Commands.size(), 1u);
  EXPECT_EQ(list.Commands[0].Image, texture.get());
  // Both start at the opposite end of the 0 to 1 range, so the first vertex already pulls them in.
  float uMin = 1, uMax = 0;
  for (const auto& v : list.Vertices) uMin = std::min(uMin, v.Uv.x), uMax = std::max(uMax, v.Uv.x);
  EXPECT_FLOAT_EQ(uMin, 0.5f);
  EXPECT_FLOAT_EQ(uMax, 0.75f);
  // v runs down the picture: the lower edge of the quad shows the picture's bottom row.
  EXPECT_FLOAT_EQ(list.Vertices[0].Uv.y, 1.0f);
  // Vertex 0 lies on the lower edge and vertex 1 on the upper one, so these two checks also pin
  // the order of the quad's corners.
  EXPECT_FLOAT_EQ(list.Vertices[1].Uv.y, 0.0f);
}

TEST_F(DrawListTest, RadialFillSweepsTheRightShare) {
  auto* canvas = MakeCanvas();
  Engine::Image* image = MakeImage("Dial", canvas, {100, 50}, {200, 100});
  image->Type = ImageType::Filled;
  image->Method = FillMethod::Radial360;
  image->FillOrigin = 2; // top
  // Each eighth of a turn covers one of the eight equal triangles between centre, edge middles
  // and corners.
  for (float amount : {0.125f, 0.25f, 0.375f, 0.5f, 0.875f}) {
    image->SetFillAmount(amount);
    // Each of the eight triangles has 100 * 50 / 2 = 2500 square pixels, so 0.375 gives three of
    // them, 7500. Only whole eighths are compared with an exact share.
    EXPECT_NEAR(CoveredArea(Draw()), amount * 200 * 100, 1.0f) << amount;
  }
  // Inside an eighth the area need not grow evenly with the angle, so only the limits are checked:
  // more than nothing and less than one full triangle of 2500.
  image->SetFillAmount(0.0625f);
  const float partial = CoveredArea(Draw());
  EXPECT_GT(partial, 0.0f);
  EXPECT_LT(partial, 0.125f * 200 * 100);
  // An eighth clockwise from the top ends in the upper-right corner.
  image->SetFillAmount(0.125f);
  const auto list = Draw();
  const Rect bounds = Bounds(list, 0, list.Vertices.size());
  ExpectRect(bounds, {100, 50, 100, 50}, "centre to the upper-right corner");

  // Same amount and origin, mirrored about the vertical centre line: the bounds move from x
  // 100..200 to x 0..100.
  image->FillClockwise = false;
  const auto ccw = Draw();
  ExpectRect(Bounds(ccw, 0, ccw.Vertices.size()), {0, 50, 100, 50}, "counter-clockwise goes up-left");
}

TEST_F(DrawListTest, PreserveAspectFitsThePictureByThePivot) {
  auto* canvas = MakeCanvas();
  Engine::Image* image = MakeImage("Icon", canvas, {100, 50}, {200, 100});
  image->SetSprite(Engine::Sprite::Create(Engine::Texture::Solid(10, 10, 0xFF0000FF)));
  // The square picture is limited by the height of 100, which leaves 200 - 100 = 100 pixels of
  // width over. The pivot's x decides how much of that goes on the left: 0.5 * 100 = 50, later 0 *
  // 100 = 0.
  image->PreserveAspect = true;
  auto list = Draw();
  ExpectRect(Bounds(list, 0, 4), {50, 0, 100, 100}, "a square in the middle");
  image->GetRectTransform()->SetPivot({0, 0.5f});
  // Moving the pivot to the left edge would shift the rectangle, so the position changes with it.
  // The image still covers (0, 0) to (200, 100) and only the fitting differs.
  image->GetRectTransform()->SetAnchoredPosition({0, 50});
  list = Draw();
  ExpectRect(Bounds(list, 0, 4), {0, 0, 100, 100}, "a square at the left with the pivot at the left");
}

TEST_F(DrawListTest, RawImageShowsItsUvRect) {
  auto* canvas = MakeCanvas();
  auto* r = MakeRect("Video", canvas, {0, 0}, {50, 50}, {100, 100});
  auto* raw = r->GetGameObject()->AddComponent<Engine::RawImage>();
  auto texture = Engine::Texture::Solid(8, 8, 0x00FF00FF);
  raw->SetTexture(texture);
  // The rectangle's y counts up from the picture's bottom while v counts down from its top, so y
  // 0.5 to 1 turns into v 0.5 to 0.
  raw->SetUvRect(Rect(0.25f, 0.5f, 0.5f, 0.5f));
  const auto list = Draw();
  ASSERT_EQ(list.Vertices.size(), 4u);
  EXPECT_EQ(list.Commands[0].Image, texture.get());
  // Lower-left corner: u 0.25, bottom of the upper half = v 0.5; upper-right: u 0.75, top = v 0.
  EXPECT_FLOAT_EQ(list.Vertices[0].Uv.x, 0.25f);
  EXPECT_FLOAT_EQ(list.Vertices[0].Uv.y, 0.5f);
  EXPECT_FLOAT_EQ(list.Vertices[2].Uv.x, 0.75f);
  EXPECT_FLOAT_EQ(list.Vertices[2].Uv.y, 0.0f);
  // The preferred size is the part shown, in texels: 8 * 0.5 = 4 each way.
  EXPECT_EQ(raw->PreferredSize(), Vector2(4, 4));
}

TEST_F(DrawListTest, CanvasesDrawBySortingOrderAndSiblingsInOrder) {
  // The canvas drawn last is created first, so creation order alone would give the wrong result.
  auto* top = MakeCanvas("Top", 5);
  auto* bottom = MakeCanvas("Bottom", -1);
  Engine::Image* a = MakeImage("A", top, {10, 10}, {10, 10});
  Engine::Image* b = MakeImage("B", bottom, {20, 20}, {10, 10});
  Engine::Image* c = MakeImage("C", bottom, {30, 30}, {10, 10});
  a->SetColor(Engine::Color::Red());
  b->SetColor(Engine::Color::Green());
  c->SetColor(Engine::Color::Blue());
  auto list = Draw();
  ASSERT_EQ(list.Vertices.size(), 12u);
  // Each plain quad adds four vertices, so indices 0, 4 and 8 are the first corners of the three
  // images in drawing order.
  EXPECT_EQ(list.Vertices[0].Tint, Engine::Color::Green()) << "lower sorting order first";
  EXPECT_EQ(list.Vertices[4].Tint, Engine::Color::Blue()) << "then the later sibling";
  EXPECT_EQ(list.Vertices[8].Tint, Engine::Color::Red());
  // The shared command spans both canvases; a change of canvas alone does not split it.
  EXPECT_EQ(list.Commands.size(), 1u) << "untextured quads share one command";

  // Only the order inside the bottom canvas changes. That canvas is still drawn first, so C now
  // opens the whole list.
  c->GetTransform()->SetAsFirstSibling();
  list = Draw();
  EXPECT_EQ(list.Vertices[0].Tint, Engine::Color::Blue());
}

TEST_F(DrawListTest, NestedCanvasDrawsInHierarchyOrderUnlessItOverridesSorting) {
  auto* root = MakeCanvas("Root", 0);
  Engine::RectTransform* panel = MakeRect("Panel", root, {0, 0}, {500, 500}, {100, 100});
  auto* panelCanvas = panel->GetGameObject()->AddComponent<Engine::Canvas>();
  Engine::Image* inPanel = MakeImage("InPanel", panel->GetGameObject(), {0, 0}, {10, 10});
  Engine::Image* after = MakeImage("After", root, {0, 0}, {10, 10});
  inPanel->SetColor(Engine::Color::Red());
  after->SetColor(Engine::Color::Blue());
  auto list = Draw();
  ASSERT_EQ(list.Vertices.size(), 8u);
  EXPECT_EQ(list.Vertices[0].Tint, Engine::Color::Red());

  // With the override, the nested canvas leaves its place in the hierarchy and is sorted by its
  // own order, 1 against the root's 0, so After comes first.
  panelCanvas->OverrideSorting = true;
  panelCanvas->SortingOrder = 1;
  list = Draw();
  ASSERT_EQ(list.Vertices.size(), 8u);
  EXPECT_EQ(list.Vertices[0].Tint, Engine::Color::Blue()) << "the overriding canvas draws on top";

  // The four vertices left belong to After, which sits directly under the root canvas.
  panelCanvas->SetEnabled(false);
  list = Draw();
  EXPECT_EQ(list.Vertices.size(), 4u) << "a disabled canvas hides its widgets";
  root->GetComponent<Engine::Canvas>()->SetEnabled(false);
  EXPECT_TRUE(Draw().Vertices.empty());
}

TEST_F(DrawListTest, CanvasGroupsMultiplyOpacity) {
  auto* canvas = MakeCanvas();
  // Both group objects have empty rectangles: opacity is passed down the hierarchy and does not
  // depend on the area a group covers.
  Engine::RectTransform* outer = MakeRect("Outer", canvas, {0, 0}, {0, 0}, {0, 0});
  Engine::RectTransform* inner = MakeRect("Inner", outer->GetGameObject(), {0, 0}, {0, 0}, {0, 0});
  outer->GetGameObject()->AddComponent<Engine::CanvasGroup>()->Alpha = 0.5f;
  auto* innerGroup = inner->GetGameObject()->AddComponent<Engine::CanvasGroup>();
  innerGroup->Alpha = 0.5f;
  Engine::Image* image = MakeImage("Image", inner->GetGameObject(), {0, 0}, {10, 10});
  image->SetColor({1, 1, 1, 0.8f});
  auto list = Draw();
  ASSERT_EQ(list.Vertices.size(), 4u);
  // Image and both groups multiply: 0.8 * 0.5 * 0.5 = 0.2.
  EXPECT_FLOAT_EQ(list.Vertices[0].Tint.a, 0.2f);

  // The inner group's own alpha still counts and only the outer one drops out: 0.8 * 0.5 = 0.4.
  innerGroup->IgnoreParentGroups = true;
  EXPECT_FLOAT_EQ(Draw().Vertices[0].Tint.a, 0.4f);
  innerGroup->Alpha = 0.0f;
  EXPECT_TRUE(Draw().Vertices.empty()) << "invisible widgets add no triangles";
}

TEST_F(DrawListTest, InactiveObjectsAndDisabledGraphicsAreSkipped) {
  auto* canvas = MakeCanvas();
  Engine::Image* a = MakeImage("A", canvas, {0, 0}, {10, 10});
  Engine::Image* b = MakeImage("B", canvas, {0, 0}, {10, 10});
  // One image is hidden through its object and the other through its component; the list is empty
  // only if both ways work.
  a->GetGameObject()->SetActive(false);
  b->SetEnabled(false);
  EXPECT_TRUE(Draw().Vertices.empty());
}

TEST_F(DrawListTest, RotatedAndScaledWidgetsAreDrawnRotatedAndScaled) {
  auto* canvas = MakeCanvas();
  Engine::Image* arrow = MakeImage("Arrow", canvas, {500, 500}, {20, 100});
  arrow->GetTransform()->SetLocalEulerAngles({0, 0, 90});
  arrow->GetTransform()->SetLocalScale({2, 2, 1});
  const auto list = Draw();
  // The turn makes 20 x 100 into 100 x 20 and the scale makes that 200 x 40. Both work about the
  // centre (500, 500), giving x 400 to 600 and y 480 to 520.
  ExpectRect(Bounds(list, 0, 4), {400, 480, 200, 40}, "a tall arrow turned on its side and doubled");
}

TEST_F(DrawListTest, ListIsInTheTargetsPixels) {
  auto* canvas = MakeCanvas();
  MakeImage("A", canvas, {960, 540}, {100, 100});
  Engine::UiDrawList list;
  // Build is called directly so that the target size can be given. At half scale the left edge is
  // (960 - 50) / 2 = 455, the lower edge (540 - 50) / 2 = 245 and the side 100 / 2 = 50.
  Engine::UiOverlay::Build(list, 960, 540);
  ExpectRect(Bounds(list, 0, 4), {455, 245, 50, 50}, "half-resolution target");
}

} // namespace
} // namespace Tests
