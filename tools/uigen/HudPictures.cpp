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

} // namespace UiGen
