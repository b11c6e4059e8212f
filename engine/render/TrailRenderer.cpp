/*
 * Records where an object has been as a list of timed points, oldest first, and turns that list
 * into a strip of triangles on demand. LateUpdate drops points that have outlived their time, then
 * adds the current position once the object has moved far enough. BuildGeometry leaves the list
 * unchanged: it puts the object's present position in front as a temporary head and appends two
 * vertices per point to the buffers it is given.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/assets/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture.h"

#include <glm/geometric.hpp>

#include <algorithm>

QUIVER_TYPE(Engine::TrailRenderer, "Engine.TrailRenderer") {
  type.Base<Engine::Behaviour>();
  type.Field("Time", &Engine::TrailRenderer::Time);
  type.Field("StartWidth", &Engine::TrailRenderer::StartWidth);
  type.Field("EndWidth", &Engine::TrailRenderer::EndWidth);
  type.Field("StartColor", &Engine::TrailRenderer::StartColor);
  type.Field("EndColor", &Engine::TrailRenderer::EndColor);
  type.Field("MinVertexDistance", &Engine::TrailRenderer::MinVertexDistance);
  type.Field("Emitting", &Engine::TrailRenderer::Emitting);
  type.Field("Material", &Engine::TrailRenderer::Material);
}

namespace Engine {

// LateUpdate removes a point before adding to a full list, so this one reservation lasts.
TrailRenderer::TrailRenderer() { _points.reserve(MaxPoints); }

TrailRenderer::TrailRenderer(const TrailRenderer& other)
    : EffectRenderer(other), Time(other.Time), StartWidth(other.StartWidth), EndWidth(other.EndWidth),
      StartColor(other.StartColor), EndColor(other.EndColor), MinVertexDistance(other.MinVertexDistance),
      Emitting(other.Emitting), Material(other.Material) {
  // The recorded points are not copied, so a copy starts with an empty trail; the material object
  // is shared.
  _points.reserve(MaxPoints);
}

void TrailRenderer::Clear() { _points.clear(); }

Vector3 TrailRenderer::GetPosition(int index) const {
  if (index < 0 || index >= PositionCount()) return Vector3(0.0f);
  return _points[index].Position;
}

void TrailRenderer::OnEnable() {
  EffectRenderer::OnEnable();
  // A trail switched back on starts where its object is now.
  _points.clear();
}

// Points lie in order of birth, so the scan stops at the first live one. With Time 0.5 and now
// 10.0, a point born at 9.4 goes and one born at 9.6 stays.
void TrailRenderer::DropExpired(double now) {
  size_t expired = 0;
  while (expired < _points.size() && (Time <= 0.0f || now - _points[expired].Born > Time)) ++expired;
  if (expired) _points.erase(_points.begin(), _points.begin() + static_cast<long>(expired));
}

void TrailRenderer::LateUpdate() {
  const double now = Engine::Time::GameTime();
  // Expiry runs before the early return, so a trail that no longer emits still fades out.
  DropExpired(now);
  if (!Emitting || Time <= 0.0f) return;
  const Vector3 here = GetTransform()->Position();
  if (!_points.empty() && glm::distance(_points.back().Position, here) < MinVertexDistance) return;
  if (_points.size() >= static_cast<size_t>(MaxPoints)) _points.erase(_points.begin());
  _points.push_back({here, now});
}

void TrailRenderer::BuildGeometry(const CameraPass& pass, std::vector<EffectVertex>& vertices,
                                  std::vector<uint32_t>& indices) const {
  if (Time <= 0.0f || _points.empty()) return;
  const double now = Engine::Time::GameTime();
  // The ribbon runs from the object (the head, newest) back to the oldest point.
  const Vector3 head = GetTransform()->Position();
  // A head lying on the newest point would add a segment without length or direction.
  const bool withHead = Emitting && glm::distance(head, _points.back().Position) > 1e-5f;
  const int count = static_cast<int>(_points.size()) + (withHead ? 1 : 0);
  if (count < 2) return;
  // Index 0 is the newest end. With three stored points and a head, 1 maps to _points[2] and 3 to
  // _points[0].
  auto pointAt = [&](int i) -> Vector3 {
    if (withHead) return i == 0 ? head : _points[_points.size() - i].Position;
    return _points[_points.size() - 1 - i].Position;
  };
  auto ageAt = [&](int i) -> float {
    if (withHead && i == 0) return 0.0f;
    const size_t k = withHead ? _points.size() - i : _points.size() - 1 - i;
    return static_cast<float>(now - _points[k].Born);
  };
  // The first row of the view rotation is the camera's right in world space; it stands in when the
  // ribbon points straight at the camera and the cross product vanishes.
  const Vector3 cameraRight(pass.View[0][0], pass.View[1][0], pass.View[2][0]);
  const uint32_t base = static_cast<uint32_t>(vertices.size());
  for (int i = 0; i < count; ++i) {
    const Vector3 p = pointAt(i);
    const Vector3 tangent = pointAt(std::min(i + 1, count - 1)) - pointAt(std::max(i - 1, 0));
    Vector3 side = glm::cross(tangent, pass.Position - p);
    const float length = glm::length(side);
    side = length > 1e-8f ? side / length : cameraRight;
    // At Time 0.5, an age of 0.25 gives f = 0.5, so widths 0.1 to 0 yield a half width of 0.025.
    const float f = std::clamp(ageAt(i) / Time, 0.0f, 1.0f);
    const float halfWidth = 0.5f * (StartWidth + (EndWidth - StartWidth) * f);
    const Color c = Color::LerpUnclamped(StartColor, EndColor, f);
    vertices.push_back({p - side * halfWidth, {f, 0.0f}, c});
    vertices.push_back({p + side * halfWidth, {f, 1.0f}, c});
  }
  for (int i = 0; i + 1 < count; ++i) {
    // Each pair of neighbouring points forms two triangles; base skips vertices already in the
    // shared buffer.
    const uint32_t a = base + 2 * i;
    indices.insert(indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
  }
}

const Texture* TrailRenderer::EffectTexture() const {
  return Material ? Material->GetTexture().get() : nullptr;
}

EffectBlend TrailRenderer::Blend() const {
  return Material && Material->Additive ? EffectBlend::Additive : EffectBlend::Alpha;
}

} // namespace Engine
