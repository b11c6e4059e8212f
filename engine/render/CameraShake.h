#pragma once
// Shakes its object (usually a parent of the camera) for explosions and hits. Each ShakeOnce adds
// a shake that fades in, then fades out; while it runs, smooth noise moves the object's local
// position by up to magnitude x PositionInfluence and turns it by up to magnitude x
// RotationInfluence degrees. Roughness is how fast the noise changes. The offset is added to the
// object's own pose and taken back out, so other code may still move the object.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

#include <vector>

namespace Engine {

class CameraShake : public Behaviour {
public:
  CameraShake();
  CameraShake(const CameraShake& other);

  Vector3 PositionInfluence{0.15f, 0.15f, 0.15f};
  Vector3 RotationInfluence{1.0f, 1.0f, 1.0f};

  void ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime);
  int ActiveShakes() const { return static_cast<int>(_shakes.size()); }
  // The offsets applied this frame.
  const Vector3& PositionOffset() const { return _positionOffset; }
  const Vector3& RotationOffset() const { return _rotationOffset; }

  void LateUpdate() override;
  void OnDisable() override;

private:
  struct Shake {
    float Magnitude;
    float Roughness;
    float FadeIn;
    float FadeOut;
    float Fade; // 0..1
    bool FadingOut;
    float Tick; // position along the noise
  };
  void ApplyOffset(const Vector3& position, const Vector3& rotation);

  std::vector<Shake> _shakes;
  Vector3 _positionOffset{0.0f};
  Vector3 _rotationOffset{0.0f};
  float _seed = 0.0f;
};

} // namespace Engine
