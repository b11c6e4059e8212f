/*
 * Builds the triangles of a picture widget: whole, partly filled or sliced into nine. PopulateMesh
 * first fits the rectangle to the sprite's ratio if asked, then hands sliced and radial shapes to
 * their own methods and draws the rest as one quad. Fills are worked out in fractions of the
 * rectangle, and QuadMap turns the same fraction into a position and a texture coordinate, so a
 * partial fill cuts the picture instead of squeezing it.
 */
#include "engine/ui/Image.h"

#include "engine/assets/Reflect.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiMeshBuilder.h"

#include <algorithm>
#include <cmath>

QUIVER_ENUM(Engine::ImageType, "Engine.ImageType", {"Simple", Engine::ImageType::Simple},
            {"Filled", Engine::ImageType::Filled}, {"Sliced", Engine::ImageType::Sliced});
QUIVER_ENUM(Engine::FillMethod, "Engine.FillMethod", {"Horizontal", Engine::FillMethod::Horizontal},
            {"Vertical", Engine::FillMethod::Vertical}, {"Radial360", Engine::FillMethod::Radial360});

QUIVER_TYPE(Engine::Image, "Engine.Image") {
  using Engine::Image;
  type.Base<Engine::Graphic>();
  type.Property<std::shared_ptr<Engine::Sprite>>(
      "Sprite", [](Image& i, std::shared_ptr<Engine::Sprite> s) { i.SetSprite(std::move(s)); });
  type.Field("Type", &Image::Type);
  type.Field("FillMethod", &Image::Method);
  type.Field("FillOrigin", &Image::FillOrigin);
  type.Field("FillClockwise", &Image::FillClockwise);
  // Set through the setter so that reflected values are clamped too.
  type.Property<float>("FillAmount", [](Image& i, float v) { i.SetFillAmount(v); });
  type.Field("PreserveAspect", &Image::PreserveAspect);
  type.Field("SliceBorder", &Image::SliceBorder);
  type.Field("SliceScale", &Image::SliceScale);
  type.Field("FillCenter", &Image::FillCenter);
}

namespace Engine {

namespace {
// Maps fractions of the rectangle (0..1 on both axes, y up) to positions and texture coordinates.
struct QuadMap {
  Rect R;
  Vector2 UvMin, UvMax; // UvMin is the top-left of the picture part

  Vector2 Position(Vector2 f) const { return {R.x + R.width * f.x, R.y + R.height * f.y}; }
  // Fractions run up while v runs down, so y is flipped: on a full texture (0.25, 0.25) maps to
  // (0.25, 0.75).
  Vector2 Uv(Vector2 f) const {
    return {UvMin.x + (UvMax.x - UvMin.x) * f.x, UvMax.y + (UvMin.y - UvMax.y) * f.y};
  }
};

// Point where the ray from the centre of the unit square at `angle` (radians) leaves it, in 0..1.
Vector2 SquareEdge(float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  // Scales the longer component to 0.5, the distance from centre to side. At 45 degrees both are
  // 0.707, t is 0.707 and the result is the corner (1, 1). The larger of the two is never near
  // zero, so the division holds.
  const float t = 0.5f / std::max(std::fabs(c), std::fabs(s));
  return {0.5f + c * t, 0.5f + s * t};
}
} // namespace

void Image::SetFillAmount(float amount) {
  // std::clamp lets NaN through, and with a NaN end angle the loop in AddRadial would never
  // finish.
  _fillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

Vector2 Image::PreferredSize() const { return _sprite ? _sprite->Size() : Vector2(0.0f); }

void Image::PopulateMesh(UiMeshBuilder& mesh, const Rect& localRect) {
  Rect r = localRect;
  if (PreserveAspect && _sprite && _sprite->Size().x > 0 && _sprite->Size().y > 0 && r.height != 0) {
    const float spriteRatio = _sprite->Size().x / _sprite->Size().y;
    const float rectRatio = r.width / r.height;
    const Vector2 pivot = GetRectTransform() ? GetRectTransform()->Pivot() : Vector2(0.5f);
    // The spare space is shared out by the pivot: a square sprite in a 200 x 100 rectangle gets
    // width 100, and pivot 0.5 moves it right by 50.
    if (rectRatio > spriteRatio) {
      const float w = r.height * spriteRatio;
      r.x += (r.width - w) * pivot.x;
      r.width = w;
    } else {
      const float h = r.width / spriteRatio;
      r.y += (r.height - h) * pivot.y;
      r.height = h;
    }
  }
  const Vector2 uvMin = _sprite ? _sprite->UvMin() : Vector2(0, 0);
  const Vector2 uvMax = _sprite ? _sprite->UvMax() : Vector2(1, 1);
  mesh.SetTexture(_sprite ? _sprite->GetTexture().get() : nullptr);
  const Color color = DrawColor();
  const QuadMap map{r, uvMin, uvMax};

  if (Type == ImageType::Sliced && _sprite) {
    AddSliced(mesh, r, uvMin, uvMax, color);
    return;
  }
  // Sliced without a sprite also lands here. Full fills stop here and empty ones just below, so
  // AddRadial gets a sweep of more than nothing and less than a full turn.
  if (Type != ImageType::Filled || _fillAmount >= 1.0f) {
    mesh.AddQuad(map.Position({0, 0}), map.Position({1, 1}), map.Uv({0, 0}), map.Uv({1, 1}), color);
    return;
  }
  if (_fillAmount <= 0.0f) return;

  Vector2 lo(0, 0), hi(1, 1);
  switch (Method) {
  case FillMethod::Horizontal:
    // An amount of 0.25 from the right gives x from 0.75 to 1; any origin other than Right fills
    // from the left.
    if (FillOrigin == static_cast<int>(OriginHorizontal::Right))
      lo.x = 1.0f - _fillAmount;
    else
      hi.x = _fillAmount;
    break;
  case FillMethod::Vertical:
    if (FillOrigin == static_cast<int>(OriginVertical::Top))
      lo.y = 1.0f - _fillAmount;
    else
      hi.y = _fillAmount;
    break;
  case FillMethod::Radial360:
    AddRadial(mesh, r, uvMin, uvMax, color);
    return;
  }
  mesh.AddQuad(map.Position(lo), map.Position(hi), map.Uv(lo), map.Uv(hi), color);
}

// Corners keep their size, edges stretch along one axis and the centre along both. Needs a sprite,
// which the caller has checked.
void Image::AddSliced(UiMeshBuilder& mesh, const Rect& r, Vector2 uvMin, Vector2 uvMax,
                      const Color& color) const {
  const Vector2 size = _sprite->Size();
  if (size.x <= 0.0f || size.y <= 0.0f) return;
  // Borders in canvas units, shrunk together when the rectangle is smaller than both borders.
  float left = SliceBorder.x * SliceScale, bottom = SliceBorder.y * SliceScale;
  float right = SliceBorder.z * SliceScale, top = SliceBorder.w * SliceScale;
  const float w = std::fabs(r.width), h = std::fabs(r.height);
  if (left + right > w && left + right > 0.0f) {
    // With borders 20 and 40 in a width of 30, k is 0.5 and they become 10 and 20; the middle
    // column is then empty and skipped below.
    const float k = w / (left + right);
    left *= k;
    right *= k;
  }
  if (bottom + top > h && bottom + top > 0.0f) {
    const float k = h / (bottom + top);
    bottom *= k;
    top *= k;
  }
  const float xs[4] = {r.xMin(), r.xMin() + left, r.xMax() - right, r.xMax()};
  const float ys[4] = {r.yMin(), r.yMin() + bottom, r.yMax() - top, r.yMax()};
  // Texture u runs right, v runs down from the picture's top.
  const float du = (uvMax.x - uvMin.x) / size.x, dv = (uvMax.y - uvMin.y) / size.y;
  // Uses the border before scaling and shrinking, so a smaller corner still shows its whole part
  // of the picture.
  const float us[4] = {uvMin.x, uvMin.x + SliceBorder.x * du, uvMax.x - SliceBorder.z * du, uvMax.x};
  const float vs[4] = {uvMax.y, uvMax.y - SliceBorder.y * dv, uvMin.y + SliceBorder.w * dv, uvMin.y};
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) {
      if (row == 1 && column == 1 && !FillCenter) continue;
      if (xs[column + 1] <= xs[column] || ys[row + 1] <= ys[row]) continue;
      mesh.AddQuad({xs[column], ys[row]}, {xs[column + 1], ys[row + 1]}, {us[column], vs[row]},
                   {us[column + 1], vs[row + 1]}, color);
    }
}

void Image::AddRadial(UiMeshBuilder& mesh, const Rect& r, Vector2 uvMin, Vector2 uvMax,
                      const Color& color) const {
  // Swept in the unit square and then stretched over the rectangle, so an eighth of a turn always
  // reaches a corner whatever the aspect ratio.
  const QuadMap map{r, uvMin, uvMax};
  constexpr float quarter = Mathf::PI * 0.5f;
  const int origin = std::clamp(FillOrigin, 0, 3);
  const float start = -quarter + origin * quarter; // bottom, right, top, left
  // Angles grow anticlockwise, so a clockwise fill sweeps negatively. A quarter clockwise from the
  // bottom runs from -90 to -180 degrees, with a stop at the corner at -135, giving two triangles.
  const float sweep = _fillAmount * 4.0f * quarter * (FillClockwise ? -1.0f : 1.0f);
  const float end = start + sweep;

  const uint32_t centre = mesh.AddVertex(map.Position({0.5f, 0.5f}), map.Uv({0.5f, 0.5f}), color);
  auto edgeVertex = [&](float angle) {
    const Vector2 f = SquareEdge(angle);
    return mesh.AddVertex(map.Position(f), map.Uv(f), color);
  };
  // Break the sweep at every corner it passes (corners sit at odd multiples of 45 degrees).
  const float eighth = quarter * 0.5f;
  uint32_t previous = edgeVertex(start);
  float angle = start;
  const float direction = sweep < 0 ? -1.0f : 1.0f;
  // Each round goes to the next corner or to the end, whichever comes first; a triangle spanning a
  // corner would cut it off. The 1e-5 steps past a corner the angle already sits on, where
  // rounding could otherwise pick the same corner again.
  while (true) {
    float next;
    if (direction > 0)
      next = (std::floor((angle - eighth) / quarter + 1e-5f) + 1.0f) * quarter + eighth;
    else
      next = (std::ceil((angle - eighth) / quarter - 1e-5f) - 1.0f) * quarter + eighth;
    const bool last = direction > 0 ? next >= end : next <= end;
    if (last) next = end;
    const uint32_t current = edgeVertex(next);
    // The vertex order is swapped for clockwise sweeps so that both directions give triangles of
    // the same winding.
    if (direction > 0)
      mesh.AddTriangle(centre, previous, current);
    else
      mesh.AddTriangle(centre, current, previous);
    previous = current;
    angle = next;
    if (last) break;
  }
}

} // namespace Engine
