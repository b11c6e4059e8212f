/*
 * Sums the running shakes into one position and one rotation offset per frame and applies it to
 * the object's local pose. ShakeOnce queues a shake, LateUpdate samples and ages each one and
 * drops the finished ones, and ApplyOffset swaps the previous offset for the new one.
 */
#include "engine/render/CameraShake.h"

#include "engine/assets/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

#include <algorithm>

QUIVER_TYPE(Engine::CameraShake, "Engine.CameraShake") {
  type.Base<Engine::Behaviour>();
  type.Field("PositionInfluence", &Engine::CameraShake::PositionInfluence);
  type.Field("RotationInfluence", &Engine::CameraShake::RotationInfluence);
}

namespace Engine {

CameraShake::CameraShake() { _shakes.reserve(8); }

CameraShake::CameraShake(const CameraShake& other)
    : Behaviour(other), PositionInfluence(other.PositionInfluence),
      RotationInfluence(other.RotationInfluence) {
  _shakes.reserve(8);
}

void CameraShake::ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime) {
  Shake s{};
  s.Magnitude = std::max(0.0f, magnitude);
  s.Roughness = std::max(0.0f, roughness);
  s.FadeIn = std::max(0.0f, fadeInTime);
  s.FadeOut = std::max(0.0f, fadeOutTime);
  // Without a fade-in the shake starts at full strength and is already fading out.
  s.Fade = s.FadeIn > 0.0f ? 0.0f : 1.0f;
  s.FadingOut = s.FadeIn <= 0.0f;
  // Each shake starts somewhere else along the noise so that two shakes do not move in step.
  _seed += 37.17f;
  s.Tick = _seed;
  _shakes.push_back(s);
}

void CameraShake::LateUpdate() {
  const float dt = Time::DeltaTime();
  Vector3 position(0.0f), rotation(0.0f);
  for (Shake& s : _shakes) {
    // Noise in -0.5..0.5 on each axis, from three slices of the 2D noise.
    const Vector3 noise(Mathf::PerlinNoise(s.Tick, 0.0f) - 0.5f, Mathf::PerlinNoise(0.0f, s.Tick) - 0.5f,
                        Mathf::PerlinNoise(s.Tick, s.Tick) - 0.5f);
    // Noise 0.25, magnitude 4 and fade 0.5 give 0.5, which a position influence of 0.15 turns into
    // 0.075.
    const Vector3 amount = noise * s.Magnitude * s.Fade;
    position += amount * PositionInfluence;
    rotation += amount * RotationInfluence;
    s.Tick += dt * s.Roughness * s.Fade;
    if (!s.FadingOut) {
      // A fade-in of 0.5 s at a 0.1 s frame adds 0.2 per frame.
      s.Fade = s.FadeIn > 0.0f ? s.Fade + dt / s.FadeIn : 1.0f;
      if (s.Fade >= 1.0f) {
        s.Fade = 1.0f;
        s.FadingOut = true;
      }
    } else {
      s.Fade = s.FadeOut > 0.0f ? s.Fade - dt / s.FadeOut : 0.0f;
    }
  }
  // Shakes dropped here still count in this frame's sums; once none remain, the next frame sums to
  // zero and the pose returns.
  _shakes.erase(std::remove_if(_shakes.begin(), _shakes.end(),
                               [](const Shake& s) { return s.FadingOut && s.Fade <= 0.0f; }),
                _shakes.end());
  ApplyOffset(position, rotation);
}

void CameraShake::OnDisable() {
  // The offset must come out of the pose here, since LateUpdate no longer runs to remove it.
  ApplyOffset(Vector3(0.0f), Vector3(0.0f));
  _shakes.clear();
}

void CameraShake::ApplyOffset(const Vector3& position, const Vector3& rotation) {
  Transform* t = GetTransform();
  if (position == _positionOffset && rotation == _rotationOffset) return;
  const Quaternion previous = Quat::Euler(_rotationOffset);
  t->SetLocalPosition(t->LocalPosition() - _positionOffset + position);
  // The old offset was multiplied on the right, so its inverse must follow the current rotation
  // directly to cancel it before the new one is applied.
  t->SetLocalRotation(t->LocalRotation() * Quat::Inverse(previous) * Quat::Euler(rotation));
  _positionOffset = position;
  _rotationOffset = rotation;
}

} // namespace Engine
