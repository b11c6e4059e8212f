#pragma once
// A small particle system for fire and sparks: particles leave the object's position at Rate per
// second inside a cone of Spread degrees around its up axis, live Lifetime seconds, grow or shrink
// from StartSize to EndSize and change from StartColor to EndColor over their life. They move in
// world space (leaving the emitter behind when it moves) and always face the camera.
#include "engine/math/Color.h"
#include "engine/render/EffectRenderer.h"
#include "engine/render/Material.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

class ParticleEmitter : public EffectRenderer {
public:
  ParticleEmitter();
  ParticleEmitter(const ParticleEmitter& other);

  bool Emitting = true;
  float Rate = 40.0f;
  float Lifetime = 0.8f;
  float Speed = 1.2f;
  // Each particle's speed varies by up to this fraction either way.
  float SpeedVariation = 0.3f;
  float StartSize = 0.35f;
  float EndSize = 0.1f;
  Color StartColor{1.0f, 0.75f, 0.25f, 1.0f};
  Color EndColor{0.9f, 0.15f, 0.0f, 0.0f};
  float Spread = 20.0f;
  // Acceleration along world up, metres per second squared (negative falls).
  float Gravity = 0.0f;
  int MaxParticles = 200;
  // Added onto what is behind (glowing fire) rather than blended over it.
  bool Additive = true;
  // Optional picture of one particle; a soft round dot without it.
  std::shared_ptr<Engine::Material> Material;

  void Emit(int count);
  void Clear() { _particles.clear(); }
  int ParticleCount() const { return static_cast<int>(_particles.size()); }

  void BuildGeometry(const CameraPass& pass, std::vector<EffectVertex>& vertices,
                     std::vector<uint32_t>& indices) const override;
  const Texture* EffectTexture() const override;
  EffectBlend Blend() const override { return Additive ? EffectBlend::Additive : EffectBlend::Alpha; }

  void Awake() override;
  void Update() override;

private:
  struct Particle {
    Vector3 Position;
    Vector3 Velocity;
    float Age;
    float Life;
  };
  float NextRandom();
  void Spawn();

  std::vector<Particle> _particles;
  float _pending = 0.0f;
  uint32_t _random = 0x9E3779B9u;
};

} // namespace Engine
