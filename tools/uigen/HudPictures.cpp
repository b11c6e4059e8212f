#include "tools/uigen/HudPictures.h"

#include <algorithm>
#include <cmath>

namespace UiGen {

namespace {
const Rgba Outline = Hex("#24170F");
} // namespace

// Points up (the interface turns it towards its target).
void DrawIndicatorArrow(Canvas& c) {
  const float s = static_cast<float>(c.Width());
  const std::vector<V2> head = {{s * 0.5f, s * 0.08f},  {s * 0.9f, s * 0.62f},  {s * 0.62f, s * 0.58f},
                                {s * 0.62f, s * 0.92f}, {s * 0.38f, s * 0.92f}, {s * 0.38f, s * 0.58f},
                                {s * 0.1f, s * 0.62f}};
  auto shape = [=](V2 p) { return Polygon(p, head); };
  c.Shadow(shape, {0, 3}, 4, Hex("#00000080"));
  c.Fill(shape, Hex("#F2C14E"));
  c.Stroke(shape, 4, Outline);
}

void DrawWarning(Canvas& c) {
  const float s = static_cast<float>(c.Width());
  auto disc = [=](V2 p) { return Circle(p, {s / 2, s / 2}, s * 0.44f); };
  c.Shadow(disc, {0, 3}, 4, Hex("#00000080"));
  c.Fill(disc, Hex("#C8321E"));
  c.Stroke(disc, 4, Outline);
  c.Fill([=](V2 p) { return Segment(p, {s / 2, s * 0.24f}, {s / 2, s * 0.58f}, s * 0.12f); }, Hex("#FFF4D8"));
  c.Fill([=](V2 p) { return Circle(p, {s / 2, s * 0.75f}, s * 0.07f); }, Hex("#FFF4D8"));
}

// A marker over a unit, pointing down at it.
void DrawTargetMarker(Canvas& c) {
  const float s = static_cast<float>(c.Width());
  const std::vector<V2> tri = {{s * 0.12f, s * 0.2f}, {s * 0.88f, s * 0.2f}, {s * 0.5f, s * 0.85f}};
  auto shape = [=](V2 p) { return Polygon(p, tri); };
  c.Fill(shape, Hex("#F2C14E"));
  c.Stroke(shape, 4, Outline);
}

void DrawHeart(Canvas& c) {
  const float s = static_cast<float>(c.Width());
  auto shape = [=](V2 p) {
    const float lobes =
        std::min(Circle(p, {s * 0.33f, s * 0.38f}, s * 0.2f), Circle(p, {s * 0.67f, s * 0.38f}, s * 0.2f));
    const std::vector<V2> tip = {{s * 0.15f, s * 0.45f}, {s * 0.85f, s * 0.45f}, {s * 0.5f, s * 0.88f}};
    return std::min(lobes, Polygon(p, tip));
  };
  c.Fill(shape, Hex("#D2362A"));
  c.Stroke(shape, 4, Outline);
}

// The shoot button's disc: dark glass with a light rim, so the world shows faintly through it.
// The draw ring (below) fills the band just inside the rim.
void DrawShootButton(Canvas& c) {
  const float s = static_cast<float>(c.Width());
  const V2 centre{s / 2, s / 2};
  auto disc = [=](V2 p) { return Circle(p, centre, s * 0.47f); };
  c.Shadow(disc, {0, 3}, 5, Hex("#00000060"));
  c.Fill(disc, [=](V2 p) { return Mix(Hex("#2C3644D8"), Hex("#141A22E8"), p.y / s); });
  // The empty track of the draw ring.
  c.Stroke([=](V2 p) { return Circle(p, centre, s * 0.395f); }, s * 0.07f, Hex("#00000050"));
  c.Stroke(disc, 3, Hex("#E9E3D2D0"));
}

// The band the draw fills (the image fills it clockwise from the top as the bow is drawn): gold,
// lighter on its outer edge.
void DrawShootFill(Canvas& c) {
  const float s = static_cast<float>(c.Width());
  const V2 centre{s / 2, s / 2};
  // 150 of the button's 170: the band's middle at 0.395 of the button is 0.448 of this picture.
  const float middle = s * 0.448f, half = s * 0.04f;
  auto band = [=](V2 p) { return std::abs(Circle(p, centre, middle)) - half; };
  c.Fill(band, [=](V2 p) {
    const float r = std::hypot(p.x - centre.x, p.y - centre.y);
    return Mix(Hex("#C98A1E"), Hex("#FFD66B"), std::clamp((r - (middle - half)) / (2 * half), 0.0f, 1.0f));
  });
}

// An arrow flying up and to the right, with its fletching: what the button does.
void DrawShootIcon(Canvas& c) {
  const float s = static_cast<float>(c.Width());
  const V2 tail{s * 0.16f, s * 0.84f}, tip{s * 0.86f, s * 0.14f};
  const V2 neck{s * 0.66f, s * 0.34f};
  const V2 d{0.7071f, -0.7071f}, n{0.7071f, 0.7071f}; // along the shaft, and across it
  const float length = std::hypot(tip.x - tail.x, tip.y - tail.y), w = s * 0.13f;
  auto at = [=](float along, float across) {
    return V2{tail.x + d.x * along * length + n.x * across, tail.y + d.y * along * length + n.y * across};
  };
  auto shaft = [=](V2 p) { return Segment(p, at(0.04f, 0), neck, s * 0.07f); };
  const std::vector<V2> head = {tip, {s * 0.48f, s * 0.3f}, {s * 0.7f, s * 0.52f}};
  // Two feathers swept back from the shaft towards the tail.
  const std::vector<V2> left = {at(0.34f, 0), at(0.16f, 0), at(0.02f, -w), at(0.2f, -w)};
  const std::vector<V2> right = {at(0.34f, 0), at(0.16f, 0), at(0.02f, w), at(0.2f, w)};
  auto all = [=](V2 p) {
    return std::min({shaft(p), Polygon(p, head), Polygon(p, left), Polygon(p, right)});
  };
  c.Shadow(all, {0, 2}, 3, Hex("#00000090"));
  c.Fill(all, Hex("#F6F1E4"));
}

// The arrow switcher: a smaller disc in the shoot button's style, with a gold rim that says it
// can be tapped; the current arrow's icon and count sit on it.
void DrawSwitcherButton(Canvas& c) {
  const float s = static_cast<float>(c.Width());
  const V2 centre{s / 2, s / 2};
  auto disc = [=](V2 p) { return Circle(p, centre, s * 0.46f); };
  c.Shadow(disc, {0, 3}, 5, Hex("#00000060"));
  c.Fill(disc, [=](V2 p) { return Mix(Hex("#2C3644D8"), Hex("#141A22E8"), p.y / s); });
  c.Stroke(disc, 4, Hex("#E8B82EE0"));
  // Two small turning marks at the sides: a tap cycles the arrow kinds.
  const std::vector<V2> right = {{s * 0.9f, s * 0.42f}, {s * 0.97f, s * 0.5f}, {s * 0.9f, s * 0.58f}};
  c.Fill([=](V2 p) { return Polygon(p, right); }, Hex("#E8B82E"));
}

// The crosshair: a thin ring with four ticks pointing in; the view tints it (fainter early in the
// draw) and grows it as the bow is drawn, so it is white.
void DrawCrosshair(Canvas& c) {
  const float s = static_cast<float>(c.Width());
  const V2 o{s / 2, s / 2};
  auto ring = [=](V2 p) { return std::abs(Circle(p, o, s * 0.4f)) - s * 0.035f; };
  auto ticks = [=](V2 p) {
    return std::min({Segment(p, {o.x, s * 0.1f}, {o.x, s * 0.26f}, s * 0.06f),
                     Segment(p, {o.x, s * 0.74f}, {o.x, s * 0.9f}, s * 0.06f),
                     Segment(p, {s * 0.1f, o.y}, {s * 0.26f, o.y}, s * 0.06f),
                     Segment(p, {s * 0.74f, o.y}, {s * 0.9f, o.y}, s * 0.06f)});
  };
  auto all = [=](V2 p) { return std::min(ring(p), ticks(p)); };
  c.Stroke(all, 3, Hex("#00000070"));
  c.Fill(all, Hex("#FFFFFF"));
}

// The dot in the crosshair's middle near full draw: gold, outlined so it reads on the sky.
void DrawCrosshairDot(Canvas& c) {
  const float s = static_cast<float>(c.Width());
  auto dot = [=](V2 p) { return Circle(p, {s / 2, s / 2}, s * 0.36f); };
  c.Fill(dot, Hex("#F2C14E"));
  c.Stroke(dot, s * 0.1f, Hex("#24170FC0"));
}

// A hit: four red strokes around the middle, like a cross with its centre left open.
void DrawHitMarker(Canvas& c) {
  const float s = static_cast<float>(c.Width());
  const float a = s * 0.14f, b = s * 0.36f, w = s * 0.07f;
  const V2 o{s / 2, s / 2};
  auto strokes = [=](V2 p) {
    return std::min({Segment(p, {o.x - b, o.y - b}, {o.x - a, o.y - a}, w),
                     Segment(p, {o.x + b, o.y - b}, {o.x + a, o.y - a}, w),
                     Segment(p, {o.x - b, o.y + b}, {o.x - a, o.y + a}, w),
                     Segment(p, {o.x + b, o.y + b}, {o.x + a, o.y + a}, w)});
  };
  c.Stroke(strokes, 4, Hex("#24170FC0"));
  c.Fill(strokes, Hex("#FF3B30"));
}

} // namespace UiGen
