// The interface pictures, each drawn from shapes in code: panels and buttons (nine-slice
// pictures), stars, locks, map connectors, arrow and menu icons, the characters' portraits, the
// campaign map, the menu background and one loading picture per level.
#include "tools/uigen/Pictures.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace UiGen {

namespace {

constexpr float Pi = 3.14159265f;

// The palette shared by every picture: warm wood, parchment, brass and forest green.
const Rgba Ink = Hex("#24170F");
const Rgba Wood = Hex("#5A3A22");
const Rgba WoodDark = Hex("#2E1D12");
const Rgba Parchment = Hex("#EAD9B0");
const Rgba Brass = Hex("#E0B04A");
const Rgba BrassDark = Hex("#8C6420");

// The blend fraction is 0 at y0 and 1 at y1: with y0 = 0 and y1 = 200, a point at y = 50 mixes in
// a quarter of `bottom`. A span shorter than one pixel counts as one, which keeps the division
// away from zero. The fraction isn't clamped here, so points above y0 or below y1 hand Mix values
// outside 0..1.
Canvas::Paint VerticalGradient(Rgba top, Rgba bottom, float y0, float y1) {
  return [=](V2 p) { return Mix(top, bottom, (p.y - y0) / std::max(1.0f, y1 - y0)); };
}

// Wraps another paint, so it works over a gradient as well as a flat colour. The noise is sampled
// four times as densely in y as in x, which stretches it into horizontal streaks like wood grain.
// A noise value of 0.5 leaves the colour as it is; 0.7 with strength 0.3 brightens it by a factor
// of 1.06.
Canvas::Paint Grain(Canvas::Paint base, unsigned seed, float strength, float scale) {
  return [=](V2 p) {
    const float n = Fbm(p.x / scale, p.y / (scale * 0.25f), seed, 3);
    return Shade(base(p), 1.0f + (n - 0.5f) * strength);
  };
}

// All insets, radii and line widths are fixed pixels rather than fractions of the size, so the
// border looks the same on a panel of any size. The innermost line sits 15 pixels in, so both
// sides must be longer than 30 pixels.
void Panel(Canvas& c, Rgba top, Rgba bottom, Rgba rim, unsigned seed) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  const V2 centre{w / 2, h / 2};
  // Shapes here are functions from a point to a signed distance, negative inside. That is why
  // std::min joins two shapes, std::max intersects them, and subtracting a number grows one.
  auto outer = [=](V2 p) { return RoundedBox(p, centre, {w / 2 - 4, h / 2 - 4}, 26); };
  c.Shadow(outer, {0, 3}, 4, Hex("#00000080"));
  c.Fill(outer, Grain(VerticalGradient(top, bottom, 0, h), seed, 0.25f, 24));
  c.Stroke([=](V2 p) { return RoundedBox(p, centre, {w / 2 - 5.5f, h / 2 - 5.5f}, 25); }, 3, Ink);
  // The corner radius shrinks by as much as the inset grows, which keeps the lines parallel round
  // the corners: from inset 4 and radius 26 to 12 and 18 here, then 15 and 15 for the next line.
  c.Stroke([=](V2 p) { return RoundedBox(p, centre, {w / 2 - 12, h / 2 - 12}, 18); }, 3, rim);
  c.Stroke(
      [=](V2 p) {
        return RoundedBox(p, centre, {w / 2 - 15, h / 2 - 15}, 15);
      },
      1.5f, WithAlpha(Ink, 0.5f));
}

// Paints from back to front: shadow, lip, face, gloss, outline. The face runs from y = 5 to h - 9
// and the lip, the same box moved down by 4, ends at h - 5, so the button keeps a margin of 5
// pixels on every side.
void Button(Canvas& c, Rgba base) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  const V2 centre{w / 2, h / 2 - 2};
  const V2 half{w / 2 - 5, h / 2 - 7};
  c.Shadow([=](V2 p) { return RoundedBox(p, centre, half, 22); }, {0, 4}, 3, Hex("#00000090"));
  // The lower lip gives the button its depth.
  c.Fill([=](V2 p) { return RoundedBox(p, {centre.x, centre.y + 4}, half, 22); }, Shade(base, 0.55f));
  c.Fill([=](V2 p) { return RoundedBox(p, centre, half, 22); },
         VerticalGradient(Shade(base, 1.25f), Shade(base, 0.85f), centre.y - half.y, centre.y + half.y));
  // The gloss is centred 45% of the half height above the middle and reaches 35% either way, so it
  // covers the face from 10% to 80% of the way up from its centre.
  c.Fill(
      [=](V2 p) {
        return RoundedBox(p, {centre.x, centre.y - half.y * 0.45f}, {half.x - 10, half.y * 0.35f}, 14);
      },
      WithAlpha(Hex("#FFFFFF"), 0.18f));
  // Moving the centre down by 2 and adding 2 to the half height makes one box from the face's top
  // to the lip's bottom, so a single line goes round both. A change to the lip's offset of 4 must
  // be halved into these two numbers.
  c.Stroke([=](V2 p) { return RoundedBox(p, {centre.x, centre.y + 2}, {half.x, half.y + 2}, 22); }, 3, Ink);
}

void StarPicture(Canvas& c, bool earned) {
  const float s = static_cast<float>(c.Width());
  const V2 centre{s / 2, s / 2 + s * 0.03f};
  const auto points = StarPoints(centre, s * 0.46f, s * 0.2f, 5);
  // Captures the point list by reference, which avoids copying the vector into the lambda. The
  // shape must therefore be used up before this function returns; the same goes for `inner`, which
  // lives only inside its block.
  auto star = [&](V2 p) { return Polygon(p, points); };
  c.Shadow(star, {0, 3}, 3, Hex("#00000080"));
  if (earned) {
    c.Fill(star, VerticalGradient(Hex("#FFE68A"), Hex("#E09A1E"), centre.y - s * 0.45f, centre.y + s * 0.4f));
    const auto inner = StarPoints({centre.x, centre.y - s * 0.02f}, s * 0.26f, s * 0.11f, 5);
    c.Fill([&](V2 p) { return Polygon(p, inner); }, WithAlpha(Hex("#FFFFFF"), 0.35f));
  } else {
    c.Fill(star, VerticalGradient(Hex("#6B6459"), Hex("#3E3a33"), centre.y - s * 0.45f, centre.y + s * 0.4f));
  }
  c.Stroke(star, 3, Ink);
}

// The shackle is painted before the body on purpose: its ring reaches down to about 0.675 of the
// size while the body starts at 0.40, so the body hides the lower part and the shackle seems to go
// into it.
void Lock(Canvas& c) {
  const float s = static_cast<float>(c.Width());
  const V2 centre{s / 2, s * 0.62f};
  auto shackle = [=](V2 p) {
    // Taking the absolute distance to a circle and subtracting a half thickness turns the disc
    // into a band. Here it covers radii from 0.145 to 0.255 of the size.
    const float ring = std::fabs(Circle(p, {s / 2, s * 0.42f}, s * 0.2f)) - s * 0.055f;
    return p.y > s * 0.45f ? std::max(ring, std::fabs(p.x - s / 2) - s * 0.26f) : ring;
  };
  c.Fill(shackle, Hex("#B9C0C8"));
  c.Stroke(shackle, 2.5f, Ink);
  auto body = [=](V2 p) { return RoundedBox(p, centre, {s * 0.3f, s * 0.22f}, s * 0.06f); };
  c.Shadow(body, {0, 3}, 3, Hex("#00000080"));
  c.Fill(body, VerticalGradient(Brass, BrassDark, centre.y - s * 0.22f, centre.y + s * 0.22f));
  c.Stroke(body, 3, Ink);
  c.Fill([=](V2 p) { return Circle(p, {s / 2, centre.y - s * 0.03f}, s * 0.06f); }, Ink);
  c.Fill([=](V2 p) { return Segment(p, {s / 2, centre.y}, {s / 2, centre.y + s * 0.1f}, s * 0.05f); }, Ink);
}

void Dot(Canvas& c, Rgba colour) {
  const float s = static_cast<float>(c.Width());
  auto dot = [=](V2 p) { return Circle(p, {s / 2, s / 2}, s * 0.36f); };
  c.Fill(dot, VerticalGradient(Shade(colour, 1.3f), Shade(colour, 0.8f), s * 0.15f, s * 0.85f));
  c.Stroke(dot, 2.5f, Ink);
}

// Two stacked discs of radius 0.45 and 0.36 leave a metal rim 0.09 of the size wide, about 11
// pixels on a 120 pixel picture. Both ink lines come last so that neither disc paints over them.
void LevelMedallion(Canvas& c) {
  const float s = static_cast<float>(c.Width());
  const V2 centre{s / 2, s / 2};
  c.Shadow([=](V2 p) { return Circle(p, centre, s * 0.44f); }, {0, 4}, 5, Hex("#000000A0"));
  c.Fill([=](V2 p) { return Circle(p, centre, s * 0.45f); },
         VerticalGradient(Hex("#FFE08A"), BrassDark, s * 0.05f, s * 0.95f));
  c.Fill([=](V2 p) { return Circle(p, centre, s * 0.36f); },
         Grain(VerticalGradient(Hex("#7A5232"), WoodDark, s * 0.14f, s * 0.86f), 7, 0.3f, 10));
  c.Stroke([=](V2 p) { return Circle(p, centre, s * 0.45f); }, 3, Ink);
  c.Stroke([=](V2 p) { return Circle(p, centre, s * 0.36f); }, 2.5f, Ink);
}

// An arrow from lower left to upper right; `kind` 0 standard, 1 heavy, 2 fire.
void ArrowIcon(Canvas& c, int kind) {
  const float s = static_cast<float>(c.Width());
  const V2 tail{s * 0.18f, s * 0.82f}, tip{s * 0.8f, s * 0.2f};
  // Divides by the 0.62 that separates tail and tip on each axis, so `dir` comes out as (1, -1)
  // and `side` as (1, 1). These are not unit vectors: an offset of s * 0.1 moves that far in x and
  // also in y, about 0.14 of the size along the diagonal. Moving tail or tip means changing 0.62
  // with them.
  const V2 dir{(tip.x - tail.x) / 0.62f / s, (tip.y - tail.y) / 0.62f / s};
  const V2 side{-dir.y, dir.x};
  const float shaft = kind == 1 ? s * 0.07f : s * 0.05f;
  c.Fill([&](V2 p) { return Segment(p, tail, tip, shaft + 5); }, Ink);
  c.Fill([&](V2 p) { return Segment(p, tail, tip, shaft); }, Hex("#C89A5E"));
  // Fletching.
  for (float k : {0.0f, 0.09f}) {
    const V2 a{tail.x + dir.x * s * k, tail.y + dir.y * s * k};
    // A kite that starts at `a`, is widest 0.12 further along and closes at 0.16. The second one
    // starts at 0.09 and so overlaps the first, with its ink line keeping the two apart.
    const std::vector<V2> feather{
        a,
        {a.x + dir.x * s * 0.12f + side.x * s * 0.1f, a.y + dir.y * s * 0.12f + side.y * s * 0.1f},
        {a.x + dir.x * s * 0.16f, a.y + dir.y * s * 0.16f},
        {a.x + dir.x * s * 0.12f - side.x * s * 0.1f, a.y + dir.y * s * 0.12f - side.y * s * 0.1f}};
    c.Fill([&](V2 p) { return Polygon(p, feather); }, kind == 2 ? Hex("#F2F2E8") : Hex("#D8453A"));
    c.Stroke([&](V2 p) { return Polygon(p, feather); }, 2, Ink);
  }
  const float head = kind == 1 ? s * 0.2f : s * 0.16f;
  const V2 base{tip.x - dir.x * head, tip.y - dir.y * head};
  // On a 100 pixel standard arrow the head is 16, so the base lies at (64, 36), the point at (83,
  // 17) and the corners at (72.8, 44.8) and (55.2, 27.2). The point goes slightly past `tip` so
  // that the head covers the end of the shaft.
  const std::vector<V2> tri{{tip.x + dir.x * s * 0.03f, tip.y + dir.y * s * 0.03f},
                            {base.x + side.x * head * 0.55f, base.y + side.y * head * 0.55f},
                            {base.x - side.x * head * 0.55f, base.y - side.y * head * 0.55f}};
  // The flames go down before the head, which stays readable on top of them. They run from the
  // largest to the smallest, with radii 0.2, 0.15 and 0.1 of the size, because each smaller one
  // must lie over the one before.
  if (kind == 2) {
    for (int i = 0; i < 3; ++i) {
      const float r = s * (0.2f - i * 0.05f);
      const Rgba flame = i == 0 ? Hex("#E8501C") : i == 1 ? Hex("#F59A23") : Hex("#FFE066");
      c.Fill(
          [&](V2 p) {
            const V2 q{p.x - tip.x + dir.x * s * 0.05f, p.y - tip.y + dir.y * s * 0.05f};
            // Five times the angle round the flame's centre gives the edge five bumps, each up to
            // 0.02 of the size in or out.
            const float wobble = std::sin(std::atan2(q.y, q.x) * 5.0f) * s * 0.02f;
            return Circle(q, {0, 0}, r + wobble);
          },
          WithAlpha(flame, 0.95f));
    }
  }
  c.Fill([&](V2 p) { return Polygon(p, tri); }, kind == 1 ? Hex("#5E6A75") : Hex("#C9D1D8"));
  c.Stroke([&](V2 p) { return Polygon(p, tri); }, 3, Ink);
}

// Every x offset is multiplied by `d`, so both directions share the same numbers. The corner lies
// at 0.66 of the width when pointing right and at 0.34 when pointing left.
void Chevron(Canvas& c, bool right) {
  const float s = static_cast<float>(c.Width());
  const float d = right ? 1.0f : -1.0f;
  const V2 a{s / 2 - d * s * 0.14f, s * 0.22f}, m{s / 2 + d * s * 0.16f, s / 2},
      b{s / 2 - d * s * 0.14f, s * 0.78f};
  auto shape = [=](V2 p) { return std::min(Segment(p, a, m, s * 0.16f), Segment(p, m, b, s * 0.16f)); };
  // Subtracting 3 from the distance grows the whole shape by 3 pixels. Painting that in ink first
  // and the plain shape over it leaves an even outline, with no line where the two strokes meet.
  // The icons below use the same two steps, and the order matters.
  c.Fill([&](V2 p) { return shape(p) - 3; }, Ink);
  c.Fill(shape, Parchment);
}

void Cross(Canvas& c) {
  const float s = static_cast<float>(c.Width());
  auto shape = [=](V2 p) {
    return std::min(Segment(p, {s * 0.25f, s * 0.25f}, {s * 0.75f, s * 0.75f}, s * 0.15f),
                    Segment(p, {s * 0.75f, s * 0.25f}, {s * 0.25f, s * 0.75f}, s * 0.15f));
  };
  c.Fill([&](V2 p) { return shape(p) - 3; }, Ink);
  c.Fill(shape, Parchment);
}

// Two upright bars: the pause sign.
void PauseBars(Canvas& c) {
  const float s = static_cast<float>(c.Width());
  auto shape = [=](V2 p) {
    // The gap between the bars is 0.08 of the size and the ink takes 3 pixels from each side of
    // it, so on a picture of 75 pixels or less the gap fills up with ink.
    return std::min(RoundedBox(p, {s * 0.36f, s * 0.5f}, {s * 0.1f, s * 0.3f}, s * 0.04f),
                    RoundedBox(p, {s * 0.64f, s * 0.5f}, {s * 0.1f, s * 0.3f}, s * 0.04f));
  };
  c.Fill([&](V2 p) { return shape(p) - 3; }, Ink);
  c.Fill(shape, Parchment);
}

void Check(Canvas& c) {
  const float s = static_cast<float>(c.Width());
  auto shape = [=](V2 p) {
    return std::min(Segment(p, {s * 0.2f, s * 0.52f}, {s * 0.42f, s * 0.74f}, s * 0.15f),
                    Segment(p, {s * 0.42f, s * 0.74f}, {s * 0.8f, s * 0.26f}, s * 0.15f));
  };
  c.Fill([&](V2 p) { return shape(p) - 3; }, Ink);
  c.Fill(shape, Hex("#FFF3C4"));
}

void Gear(Canvas& c) {
  const float s = static_cast<float>(c.Width());
  const V2 centre{s / 2, s / 2};
  auto shape = [=](V2 p) {
    const float angle = std::atan2(p.y - centre.y, p.x - centre.x);
    // The cosine of eight times the angle peaks eight times per turn, giving eight teeth. The
    // threshold 0.3 makes each about 18 of its 45 degrees wide; raising it narrows them. A whole
    // number of teeth is needed, or the pattern would break where atan2 jumps from pi to -pi.
    const float teeth = std::cos(angle * 8.0f) > 0.3f ? s * 0.06f : 0.0f;
    const float ring = Circle(p, centre, s * 0.3f + teeth);
    // The maximum with a negated circle cuts the hub out of the disc. In the ink pass the hole
    // shrinks by 3 pixels, so it gets an outline as well.
    return std::max(ring, -Circle(p, centre, s * 0.12f));
  };
  c.Fill([&](V2 p) { return shape(p) - 3; }, Ink);
  c.Fill(shape, Parchment);
}

void Person(Canvas& c) {
  const float s = static_cast<float>(c.Width());
  auto shape = [=](V2 p) {
    return std::min(Circle(p, {s / 2, s * 0.34f}, s * 0.15f),
                    RoundedBox(p, {s / 2, s * 0.74f}, {s * 0.26f, s * 0.16f}, s * 0.12f));
  };
  c.Fill([&](V2 p) { return shape(p) - 3; }, Ink);
  c.Fill(shape, Parchment);
}

void Door(Canvas& c) {
  const float s = static_cast<float>(c.Width());
  auto frame = [=](V2 p) {
    return std::fabs(RoundedBox(p, {s * 0.42f, s / 2}, {s * 0.2f, s * 0.3f}, 4)) - s * 0.05f;
  };
  auto arrow = [=](V2 p) {
    return std::min({Segment(p, {s * 0.45f, s / 2}, {s * 0.82f, s / 2}, s * 0.1f),
                     Segment(p, {s * 0.82f, s / 2}, {s * 0.68f, s * 0.36f}, s * 0.1f),
                     Segment(p, {s * 0.82f, s / 2}, {s * 0.68f, s * 0.64f}, s * 0.1f)});
  };
  // Frame and arrow are joined before the ink pass. Outlined one by one, they would show a dark
  // line where the arrow crosses the door's right side.
  auto shape = [=](V2 p) { return std::min(frame(p), arrow(p)); };
  c.Fill([&](V2 p) { return shape(p) - 3; }, Ink);
  c.Fill(shape, Parchment);
}

// Layers go from back to front: background, glow, bow, shoulders, strap, head, headgear, face,
// frame. Headgear must follow the head, since it covers its upper part, and the frame goes last to
// lie over the shoulders and bow at the edges.
void Portrait(Canvas& c, Rgba cloak, Rgba trim, bool helmet, unsigned seed) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  c.Cover(Grain(VerticalGradient(Shade(cloak, 0.55f), Shade(cloak, 0.25f), 0, h), seed, 0.3f, 30));
  c.Fill([=](V2 p) { return Circle(p, {w / 2, h * 0.42f}, w * 0.42f); }, WithAlpha(Hex("#FFF1C8"), 0.16f));
  // A bow behind the shoulder.
  c.Fill(
      [=](V2 p) {
        return std::fabs(Circle(p, {w * 0.05f, h * 0.55f}, w * 0.62f)) - w * 0.025f;
      },
      Hex("#8A5A2B"));
  auto shoulders = [=](V2 p) { return RoundedBox(p, {w / 2, h * 0.95f}, {w * 0.42f, h * 0.25f}, w * 0.2f); };
  c.Fill(shoulders, VerticalGradient(Shade(cloak, 1.15f), Shade(cloak, 0.7f), h * 0.7f, h));
  c.Stroke(shoulders, 3, Ink);
  c.Fill([=](V2 p) { return Segment(p, {w * 0.3f, h * 0.74f}, {w * 0.7f, h * 0.98f}, w * 0.06f); }, trim);
  auto head = [=](V2 p) { return Circle(p, {w / 2, h * 0.45f}, w * 0.2f); };
  c.Fill(head, VerticalGradient(Hex("#F0C9A0"), Hex("#C8956A"), h * 0.3f, h * 0.62f));
  if (helmet) {
    // Intersects a circle with everything above 0.42 of the height, which cuts the helmet off flat
    // and leaves the face free.
    auto dome = [=](V2 p) { return std::max(Circle(p, {w / 2, h * 0.43f}, w * 0.24f), p.y - h * 0.42f); };
    c.Fill(dome, VerticalGradient(Hex("#DDE3E8"), Hex("#7B8791"), h * 0.2f, h * 0.42f));
    c.Stroke(dome, 3, Ink);
    c.Fill([=](V2 p) { return Segment(p, {w / 2, h * 0.2f}, {w / 2, h * 0.5f}, w * 0.04f); }, Hex("#9AA5AE"));
    c.Fill(
        [=](V2 p) {
          return Polygon(p, {{w / 2, h * 0.06f}, {w * 0.56f, h * 0.2f}, {w * 0.44f, h * 0.2f}});
        },
        trim);
  } else {
    // The first five points run up and over the outside of the hood, and the last three come back
    // along its inner edge, leaving the face open. The points must stay in this order, or the
    // outline would cross itself.
    const std::vector<V2> hood{{w * 0.24f, h * 0.6f}, {w * 0.28f, h * 0.3f}, {w / 2, h * 0.16f},
                               {w * 0.72f, h * 0.3f}, {w * 0.76f, h * 0.6f}, {w * 0.68f, h * 0.4f},
                               {w / 2, h * 0.31f},    {w * 0.32f, h * 0.4f}};
    c.Fill([&](V2 p) { return Polygon(p, hood); }, Shade(cloak, 1.1f));
    c.Stroke([&](V2 p) { return Polygon(p, hood); }, 3, Ink);
  }
  for (float x : {0.43f, 0.57f}) c.Fill([=](V2 p) { return Circle(p, {w * x, h * 0.46f}, w * 0.022f); }, Ink);
  c.Fill(
      [=](V2 p) {
        return Segment(p, {w * 0.45f, h * 0.54f}, {w * 0.55f, h * 0.54f}, w * 0.015f);
      },
      Hex("#7A3E2A"));
  c.Stroke(head, 2.5f, Ink);
  c.Stroke([=](V2 p) { return RoundedBox(p, {w / 2, h / 2}, {w / 2 - 2, h / 2 - 2}, 10); }, 4, trim);
}

// A ridge line across the picture: everything below a noisy height is filled.
void Ridge(Canvas& c, float base, float amplitude, float scale, unsigned seed, Rgba top, Rgba bottom) {
  const float h = static_cast<float>(c.Height());
  // The noise is sampled at a fixed second coordinate, so every column has one height and the
  // ridge can't overhang. With base 400, amplitude 100 and noise 0.6 the skyline is at y = 340; a
  // point at y = 350 gives -10 and is filled, as y grows downwards.
  c.Fill([=](V2 p) { return (base - amplitude * Fbm(p.x / scale, 0.5f, seed, 4)) - p.y; },
         VerticalGradient(top, bottom, base - amplitude, h));
}

void Trees(Canvas& c, float baseline, int count, float size, unsigned seed, Rgba colour) {
  const float w = static_cast<float>(c.Width());
  for (int i = 0; i < count; ++i) {
    // Each tree gets its own slot of w / count and the noise moves it within that slot, which
    // prevents large gaps and clumps. With w = 1100, count = 22, i = 3 and noise 0.5 it stands at
    // x = 175. The different second arguments (3, 9, 5) keep position, size and height from
    // varying together.
    const float x = (i + Noise(static_cast<float>(i), 3.0f, seed)) * w / count;
    const float t = size * (0.7f + Noise(static_cast<float>(i), 9.0f, seed) * 0.6f);
    const float y = baseline + Noise(static_cast<float>(i), 5.0f, seed) * size * 0.3f;
    c.Fill(
        [=](V2 p) {
          return Polygon(p, {{x, y - t * 1.8f}, {x + t * 0.55f, y}, {x - t * 0.55f, y}});
        },
        colour);
  }
}

void Castle(Canvas& c, float x, float baseline, float size, Rgba colour) {
  auto shape = [=](V2 p) {
    float d = RoundedBox(p, {x, baseline - size * 0.35f}, {size * 0.7f, size * 0.35f}, 1);
    for (float k : {-0.7f, 0.0f, 0.7f})
      d = std::min(d, RoundedBox(p, {x + k * size, baseline - size * (k == 0.0f ? 0.8f : 0.6f)},
                                 {size * 0.16f, size * (k == 0.0f ? 0.8f : 0.6f)}, 1));
    for (float k : {-0.7f, 0.0f, 0.7f}) {
      const float top = baseline - size * (k == 0.0f ? 1.6f : 1.2f);
      d = std::min(d, Polygon(p, {{x + k * size, top - size * 0.35f},
                                  {x + k * size + size * 0.2f, top},
                                  {x + k * size - size * 0.2f, top}}));
    }
    return d;
  };
  c.Fill(shape, colour);
}

} // namespace

void DrawPanel(Canvas& c) { Panel(c, Hex("#4A3222"), Hex("#2C1C12"), Brass, 3); }
void DrawPanelLight(Canvas& c) { Panel(c, Hex("#F1E3BF"), Hex("#D9C090"), BrassDark, 5); }
void DrawButton(Canvas& c, const char* colour) { Button(c, Hex(colour)); }
void DrawStar(Canvas& c, bool earned) { StarPicture(c, earned); }
void DrawLock(Canvas& c) { Lock(c); }
void DrawConnector(Canvas& c, bool open) { Dot(c, open ? Hex("#52B043") : Hex("#C8392E")); }
void DrawLevelButton(Canvas& c) { LevelMedallion(c); }
// `kind` isn't checked: any value other than 1 and 2 draws the standard arrow.
void DrawArrowIcon(Canvas& c, int kind) { ArrowIcon(c, kind); }
void DrawChevron(Canvas& c, bool right) { Chevron(c, right); }
void DrawCross(Canvas& c) { Cross(c); }
void DrawPause(Canvas& c) { PauseBars(c); }
void DrawCheck(Canvas& c) { Check(c); }
void DrawGear(Canvas& c) { Gear(c); }
void DrawPerson(Canvas& c) { Person(c); }
void DrawDoor(Canvas& c) { Door(c); }

void DrawSliderBar(Canvas& c, const char* colour) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  // The corner radius equals the half height, which makes the ends full half circles. This expects
  // a bar at least as wide as it is high.
  auto bar = [=](V2 p) { return RoundedBox(p, {w / 2, h / 2}, {w / 2 - 2, h / 2 - 2}, h / 2 - 2); };
  c.Fill(bar, VerticalGradient(Shade(Hex(colour), 1.2f), Shade(Hex(colour), 0.8f), 0, h));
  c.Stroke(bar, 2.5f, Ink);
}

void DrawKnob(Canvas& c) {
  const float s = static_cast<float>(c.Width());
  auto knob = [=](V2 p) { return Circle(p, {s / 2, s / 2}, s * 0.4f); };
  c.Shadow(knob, {0, 2}, 3, Hex("#00000090"));
  c.Fill(knob, VerticalGradient(Hex("#FFF1C4"), Brass, s * 0.1f, s * 0.9f));
  c.Stroke(knob, 3, Ink);
}

void DrawPortrait(Canvas& c, int character) {
  if (character == 1)
    Portrait(c, Hex("#3F7A3A"), Hex("#C9A040"), false, 11);
  else
    Portrait(c, Hex("#8A2B2B"), Hex("#E0C060"), true, 12);
}

// Places are fractions of the canvas, but blotches, pines, river and edges are sized in pixels, so
// another canvas size changes the proportions. The noise seeds are constants, so each run draws
// the same map.
void DrawMap(Canvas& c) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  c.Cover(Grain([](V2) { return Hex("#E4CF9E"); }, 21, 0.22f, 90));
  // Meadows and forests in soft blotches.
  for (int i = 0; i < 70; ++i) {
    const float x = Noise(static_cast<float>(i), 1.5f, 3) * w, y = Noise(static_cast<float>(i), 7.5f, 3) * h;
    const float r = 40 + Noise(static_cast<float>(i), 4.5f, 3) * 90;
    const bool forest = i % 3 != 0;
    c.Fill(
        [=](V2 p) {
          // Adding noise to the radius makes the edge of each blotch ragged, so that they read as
          // land and not as discs.
          return Circle(p, {x, y}, r + (Fbm(p.x / 40, p.y / 40, 5, 3) - 0.5f) * 40);
        },
        WithAlpha(forest ? Hex("#6F9A4C") : Hex("#B7C27A"), 0.55f));
  }
  // Little pines on the forests.
  for (int i = 0; i < 160; ++i) {
    const float x = Noise(static_cast<float>(i), 2.5f, 9) * w, y = Noise(static_cast<float>(i), 8.5f, 9) * h;
    const float t = 12 + Noise(static_cast<float>(i), 6.5f, 9) * 10;
    c.Fill(
        [=](V2 p) {
          return Polygon(p, {{x, y - t * 1.6f}, {x + t * 0.6f, y}, {x - t * 0.6f, y}});
        },
        Hex("#3E6B34"));
  }
  // A river from the top to the bottom edge.
  std::vector<V2> river;
  for (int i = 0; i <= 24; ++i) {
    const float t = i / 24.0f;
    // The x drifts from 0.35 to 0.6 of the width with a swing of up to 70 pixels, while y goes
    // from exactly 0 to h, so the river meets both edges. Halfway down on a map 1000 wide, x is
    // 475 - 68 = 407.
    river.push_back({w * (0.35f + 0.25f * t) + std::sin(t * 9.0f) * 70, h * t});
  }
  // Banks and water as one shape each, so the pieces leave no seams.
  auto river_distance = [&](V2 p) {
    float d = 1e9f;
    // A width of 0 gives the plain distance to the centre line, so one function serves both fills:
    // 23 pixels for the banks and 15 for the water leave a bank of 8 on each side. Each sampled
    // point tests all 24 segments.
    for (size_t i = 1; i < river.size(); ++i) d = std::min(d, Segment(p, river[i - 1], river[i], 0));
    return d;
  };
  c.Fill([&](V2 p) { return river_distance(p) - 23; }, Hex("#5A86A8"));
  c.Fill([&](V2 p) { return river_distance(p) - 15; }, Hex("#7FAED0"));
  // Mountains along the top.
  for (int i = 0; i < 14; ++i) {
    const float x = w * (0.55f + i * 0.035f), y = h * (0.18f + Noise(static_cast<float>(i), 1.0f, 4) * 0.1f);
    const float s = 70 + Noise(static_cast<float>(i), 2.0f, 4) * 40;
    c.Fill(
        [=](V2 p) {
          return Polygon(p, {{x, y - s}, {x + s * 0.8f, y + s * 0.3f}, {x - s * 0.8f, y + s * 0.3f}});
        },
        Hex("#8C8172"));
    c.Fill(
        [=](V2 p) {
          // The snow ends 0.4 s below the peak. The mountain widens by 0.8 s over a height of 1.3
          // s, so it is about 0.246 s to each side there, and the cap's 0.25 s follows its slopes.
          // Change both triangles together.
          return Polygon(p, {{x, y - s}, {x + s * 0.25f, y - s * 0.6f}, {x - s * 0.25f, y - s * 0.6f}});
        },
        Hex("#F4F1EA"));
  }
  Castle(c, w * 0.9f, h * 0.62f, 60, Hex("#6B5A4A"));
  // A compass rose in the lower right corner.
  const V2 rose{w * 0.93f, h * 0.85f};
  // The points reach up to 70 pixels from a centre at 0.93 of the width, so the rose has room on
  // all sides only on a map at least 1000 pixels wide.
  const auto compass = StarPoints(rose, 70, 14, 4);
  c.Fill([&](V2 p) { return Polygon(p, compass); }, WithAlpha(Hex("#7A5A32"), 0.85f));
  c.Stroke([&](V2 p) { return Circle(p, rose, 46); }, 3, WithAlpha(Hex("#7A5A32"), 0.85f));
  // Darkened, burnt-looking edges.
  c.Cover([=](V2 p) {
    const float dx = std::min(p.x, w - p.x) / 160.0f, dy = std::min(p.y, h - p.y) / 160.0f;
    // `edge` is 1 on the border and 0 from 160 pixels inwards. Squaring it softens the inner end:
    // the border gets an opacity of 0.75, while a point 80 pixels in gets 0.25 * 0.75, about 0.19.
    // This cover comes last so that it darkens everything on the map.
    const float edge = 1.0f - std::min(1.0f, std::min(dx, dy));
    return WithAlpha(Hex("#5A3A1A"), edge * edge * 0.75f);
  });
}

void DrawMapPiece(Canvas& c, int piece) {
  const float s = static_cast<float>(c.Width());
  const Rgba banner = piece == 0 ? Hex("#2F5FA8") : Hex("#B8332A");
  // The seal sits below the middle, from 0.16 to 0.96 of the height, so the pole's top and the
  // banner end up near its upper edge.
  const V2 centre{s * 0.5f, s * 0.56f};
  auto seal = [=](V2 p) { return Circle(p, centre, s * 0.4f); };
  c.Shadow(seal, {0, 3}, 5, Hex("#00000080"));
  c.Fill(seal, VerticalGradient(Hex("#F3E6C4"), Hex("#D8C08C"), s * 0.16f, s * 0.96f));
  c.Stroke(seal, s * 0.05f, Shade(banner, 0.8f));
  // The tent of the camp.
  const float base = s * 0.78f;
  c.Fill(
      [=](V2 p) {
        return Polygon(p, {{s * 0.5f, s * 0.42f}, {s * 0.74f, base}, {s * 0.26f, base}});
      },
      Hex("#C9A86A"));
  c.Fill(
      [=](V2 p) {
        return Polygon(p, {{s * 0.5f, s * 0.56f}, {s * 0.56f, base}, {s * 0.44f, base}});
      },
      Hex("#5A3A1A"));
  // Repeats the tent's triangle so that its outline lies over the entrance painted in between. The
  // points must match those of the fill above.
  c.Stroke(
      [=](V2 p) {
        return Polygon(p, {{s * 0.5f, s * 0.42f}, {s * 0.74f, base}, {s * 0.26f, base}});
      },
      2.0f, Ink);
  // The banner on its pole above the tent.
  c.Fill([=](V2 p) { return Segment(p, {s * 0.5f, s * 0.14f}, {s * 0.5f, s * 0.44f}, s * 0.02f); }, Ink);
  c.Fill(
      [=](V2 p) {
        return Polygon(p, {{s * 0.51f, s * 0.15f}, {s * 0.76f, s * 0.21f}, {s * 0.51f, s * 0.28f}});
      },
      banner);
  c.Stroke(
      [=](V2 p) {
        return Polygon(p, {{s * 0.51f, s * 0.15f}, {s * 0.76f, s * 0.21f}, {s * 0.51f, s * 0.28f}});
      },
      1.5f, Ink);
}

// The table below fills this by position. The three flags follow one another, so swapping them, or
// reordering the fields, would still compile and give the wrong scenes.
struct Scenery {
  const char* SkyTop;
  const char* SkyBottom;
  const char* Far;
  const char* Mid;
  const char* Near;
  bool Night;
  bool Castle;
  bool Targets;
  unsigned Seed;
};

// Paints from far to near, each layer hiding the foot of the one behind it. The castle goes
// between the far and middle ridges for that reason, and the nearest trees come after the targets.
void DrawLandscape(Canvas& c, int scene) {
  static const Scenery sceneries[] = {
      {"#7FB6E6", "#F3E2B0", "#8FA9B8", "#6E9A52", "#4D7A36", false, false, true, 1},  // training grounds
      {"#8EC3EA", "#F6DDA4", "#A7B7A0", "#8AA650", "#6B8A34", false, false, false, 2}, // farm
      {"#5F8FBF", "#D6C9A4", "#6F8A8A", "#3F6A44", "#2A4A2E", false, false, false, 3}, // forest
      {"#E48A54", "#F6D08A", "#9A7A72", "#6A5A4A", "#3E3026", false, true, false, 4},  // castle at dusk
      {"#A8C8E0", "#E8EEF0", "#B8C4CC", "#8A96A0", "#5A6670", false, false, false, 5}, // mountain pass
      {"#1E2A4A", "#4A4A70", "#2E3A58", "#22304A", "#141E30", true, true, false, 6},   // night raid
      {"#C86A3A", "#F0B060", "#8A5A48", "#5A4032", "#2E221A", false, true, false, 7},  // burning village
      {"#6A8AAA", "#C8D0C8", "#7A8A8A", "#56705A", "#34483A", false, false, false, 8}, // marsh
      {"#F0A060", "#FBE0A0", "#B08A6A", "#8A6A4A", "#5A4430", false, true, true, 9},   // tournament
      {"#3A2A4A", "#C0604A", "#4A3A4A", "#30263A", "#1A1420", false, true, false, 10}, // the fortress
  };
  // Scene numbers from 10 up start again from the first row, so 12 draws the forest. The 10 must
  // follow the number of rows, and `scene` must not be negative, since the remainder would then be
  // a negative index.
  const Scenery& s = sceneries[scene % 10];
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  c.Cover(VerticalGradient(Hex(s.SkyTop), Hex(s.SkyBottom), 0, h * 0.7f));
  const V2 sun{w * (0.2f + 0.06f * (scene % 5)), h * 0.22f};
  c.Fill([=](V2 p) { return Circle(p, sun, h * 0.16f); },
         WithAlpha(s.Night ? Hex("#FFFFFF") : Hex("#FFF4C0"), 0.25f));
  c.Fill([=](V2 p) { return Circle(p, sun, h * 0.07f); }, s.Night ? Hex("#EEF2FF") : Hex("#FFF8DA"));
  if (s.Night)
    for (int i = 0; i < 80; ++i) {
      const V2 star{Noise(static_cast<float>(i), 1.0f, s.Seed) * w,
                    Noise(static_cast<float>(i), 2.0f, s.Seed) * h * 0.5f};
      c.Fill([=](V2 p) { return Circle(p, star, 1.6f); }, Hex("#FFFFFFC0"));
    }
  for (int i = 0; i < 6; ++i) {
    const V2 cloud{Noise(static_cast<float>(i), 4.0f, s.Seed) * w,
                   h * (0.1f + 0.2f * Noise(static_cast<float>(i), 6.0f, s.Seed))};
    c.Fill(
        [=](V2 p) {
          return RoundedBox(p, cloud, {h * 0.16f, h * 0.03f}, h * 0.03f) +
                 (Fbm(p.x / 30, p.y / 30, s.Seed, 3) - 0.5f) * 20;
        },
        WithAlpha(Hex("#FFFFFF"), s.Night ? 0.15f : 0.5f));
  }
  // Each layer multiplies the scene's seed by a different prime, so that the skylines and tree
  // rows of one picture don't repeat each other. The ridges get lower and flatter towards the
  // viewer.
  Ridge(c, h * 0.55f, h * 0.25f, w * 0.25f, s.Seed * 3, Hex(s.Far), Shade(Hex(s.Far), 0.85f));
  if (s.Castle) Castle(c, w * (0.62f + 0.03f * (scene % 3)), h * 0.58f, h * 0.09f, Shade(Hex(s.Far), 0.6f));
  Ridge(c, h * 0.7f, h * 0.14f, w * 0.18f, s.Seed * 5, Hex(s.Mid), Shade(Hex(s.Mid), 0.8f));
  Trees(c, h * 0.68f, 22, h * 0.05f, s.Seed * 7, Shade(Hex(s.Mid), 0.6f));
  Ridge(c, h * 0.86f, h * 0.08f, w * 0.12f, s.Seed * 11, Hex(s.Near), Shade(Hex(s.Near), 0.7f));
  if (s.Targets)
    for (int i = 0; i < 3; ++i) {
      const V2 t{w * (0.58f + i * 0.12f), h * 0.74f};
      const float r = h * 0.05f;
      c.Fill([=](V2 p) { return Segment(p, {t.x, t.y}, {t.x, t.y + r * 2.2f}, r * 0.2f); }, Hex("#5A3A22"));
      for (int ring = 0; ring < 4; ++ring)
        c.Fill([=](V2 p) { return Circle(p, t, r * (1.0f - ring * 0.24f)); },
               ring % 2 == 0 ? Hex("#F2EEE0") : Hex("#C8392E"));
    }
  Trees(c, h * 0.95f, 9, h * 0.11f, s.Seed * 13, Shade(Hex(s.Near), 0.45f));
  c.Cover([=](V2 p) {
    const float dy = p.y / h;
    // The shade starts three quarters of the way down and reaches an opacity of 0.25 * 1.2 = 0.3
    // at the bottom edge.
    return WithAlpha(Hex("#000000"), std::max(0.0f, dy - 0.75f) * 1.2f);
  });
}

// Uses the castle at dusk as its backdrop, so changes to that row or to the landscape's layers
// show up here too.
void DrawMenuBackground(Canvas& c) {
  DrawLandscape(c, 3);
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  // A large target standing in the foreground on the right.
  const V2 t{w * 0.82f, h * 0.62f};
  const float r = h * 0.2f;
  c.Fill(
      [=](V2 p) {
        return std::min(Segment(p, {t.x - r * 0.6f, t.y + r * 1.6f}, t, r * 0.1f),
                        Segment(p, {t.x + r * 0.6f, t.y + r * 1.6f}, t, r * 0.1f));
      },
      Hex("#3E2A18"));
  for (int ring = 0; ring < 5; ++ring)
    c.Fill([=](V2 p) { return Circle(p, t, r * (1.0f - ring * 0.19f)); },
           ring % 2 == 0 ? Hex("#F2EEE0") : Hex("#C8392E"));
  c.Stroke([=](V2 p) { return Circle(p, t, r); }, 4, Ink);
  // Two arrows stuck in it.
  for (int i = 0; i < 2; ++i) {
    // Both hits lie within the target, about 0.14 r and 0.37 r from its middle. The tails are
    // placed up and to the left of the hits, the second one steeper, so the arrows don't look like
    // copies.
    const V2 hit{t.x + (i == 0 ? -r * 0.12f : r * 0.3f), t.y + (i == 0 ? -r * 0.08f : r * 0.22f)};
    const V2 tail{hit.x - r * 0.9f, hit.y - r * (0.25f + i * 0.2f)};
    c.Fill([=](V2 p) { return Segment(p, tail, hit, 7); }, Ink);
    c.Fill([=](V2 p) { return Segment(p, tail, hit, 4); }, Hex("#C89A5E"));
    c.Fill(
        [=](V2 p) {
          return Segment(p, tail, {tail.x + r * 0.2f, tail.y + r * 0.06f}, 14);
        },
        Hex("#D8453A"));
  }
}

} // namespace UiGen
