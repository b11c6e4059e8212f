/*
 * Simulates particles on the CPU and turns them into camera-facing quads. Awake sizes the storage
 * and seeds the random numbers; after that Update moves the live particles, removes the expired
 * ones and spawns those that are due. Emit can add a burst at any moment through the same Spawn,
 * which enforces the particle limit. BuildGeometry only reads the particles, deriving size and
 * colour from age, so they need no storage of their own.
 */
#include "engine/render/ParticleEmitter.h"

#include "engine/assets/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Texture.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

QUIVER_TYPE(Engine::ParticleEmitter, "Engine.ParticleEmitter") {
  type.Base<Engine::Behaviour>();
  type.Field("Emitting", &Engine::ParticleEmitter::Emitting);
  type.Field("Rate", &Engine::ParticleEmitter::Rate);
  type.Field("Lifetime", &Engine::ParticleEmitter::Lifetime);
  type.Field("Speed", &Engine::ParticleEmitter::Speed);
  type.Field("SpeedVariation", &Engine::ParticleEmitter::SpeedVariation);
  type.Field("StartSize", &Engine::ParticleEmitter::StartSize);
  type.Field("EndSize", &Engine::ParticleEmitter::EndSize);
  type.Field("StartColor", &Engine::ParticleEmitter::StartColor);
  type.Field("EndColor", &Engine::ParticleEmitter::EndColor);
  type.Field("Spread", &Engine::ParticleEmitter::Spread);
  type.Field("Gravity", &Engine::ParticleEmitter::Gravity);
  type.Field("MaxParticles", &Engine::ParticleEmitter::MaxParticles);
  type.Field("Additive", &Engine::ParticleEmitter::Additive);
  type.Field("Material", &Engine::ParticleEmitter::Material);
}

namespace Engine {

namespace {
// White with a soft round alpha falloff: one fire particle when the emitter has no picture.
const Texture* SoftDot() {
  static const std::shared_ptr<Texture> dot = [] {
    constexpr int size = 32;
    std::vector<uint8_t> pixels(size * size * 4);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const float dx = (x + 0.5f) / size * 2.0f - 1.0f, dy = (y + 0.5f) / size * 2.0f - 1.0f;
        // Squaring the falloff below softens the edge: halfway out it is 0.5, giving an alpha of
        // 63, and from the rim to the corners it is 0.
        const float falloff = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
        uint8_t* p = &pixels[(y * size + x) * 4];
        p[0] = p[1] = p[2] = 255;
        p[3] = static_cast<uint8_t>(255.0f * falloff * falloff);
      }
    auto texture = std::make_shared<Texture>(size, size, std::move(pixels));
    texture->Name = "ParticleDot";
    return texture;
  }();
  return dot.get();
}
} // namespace

ParticleEmitter::ParticleEmitter() = default;

// Only the settings are copied. Live particles, the pending fraction and the random state start
// fresh, so a copy begins empty.
ParticleEmitter::ParticleEmitter(const ParticleEmitter& other)
    : EffectRenderer(other), Emitting(other.Emitting), Rate(other.Rate), Lifetime(other.Lifetime),
      Speed(other.Speed), SpeedVariation(other.SpeedVariation), StartSize(other.StartSize),
      EndSize(other.EndSize), StartColor(other.StartColor), EndColor(other.EndColor), Spread(other.Spread),
      Gravity(other.Gravity), MaxParticles(other.MaxParticles), Additive(other.Additive),
      Material(other.Material) {}

void ParticleEmitter::Awake() {
  // Clamped before the reserve, since a negative count would turn into a huge size.
  MaxParticles = std::clamp(MaxParticles, 0, 100000);
  _particles.reserve(static_cast<size_t>(MaxParticles));
  // Each emitter draws its own numbers, so visual effects never shift the game's random sequence.
  _random ^= static_cast<uint32_t>(InstanceId() * 2654435761u);
  // Zero would stay zero under the shifts and xors of NextRandom.
  if (_random == 0) _random = 1;
}

// A xorshift step. The top 24 bits fit a float exactly, so the result is at least 0 and stays
// below 1.
float ParticleEmitter::NextRandom() {
  _random ^= _random << 13;
  _random ^= _random >> 17;
  _random ^= _random << 5;
  return static_cast<float>(_random >> 8) / static_cast<float>(1u << 24);
}

void ParticleEmitter::Spawn() {
  // At the limit new particles are dropped; older ones are not replaced.
  if (static_cast<int>(_particles.size()) >= MaxParticles) return;
  const Transform* t = GetTransform();
  // A direction inside the cone around the local up axis.
  const float cone = Mathf::Clamp(Spread, 0.0f, 180.0f) * Mathf::Deg2Rad;
  // Drawing the cosine evenly spreads directions evenly over the cone's cap; drawing the angle
  // would crowd them round the axis. With Spread 90, a draw of 0.5 gives cosine 0.5, which is 60
  // degrees off the axis.
  const float cosTheta = 1.0f - NextRandom() * (1.0f - std::cos(cone));
  const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
  const float phi = NextRandom() * 2.0f * Mathf::PI;
  const Vector3 local(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
  // With Speed 1.2 and SpeedVariation 0.3 this ranges from 0.84 to 1.56.
  const float speed = Speed * (1.0f + SpeedVariation * (NextRandom() * 2.0f - 1.0f));
  // Life varies by a fifth either way, and its floor of 0.01 keeps the division by Life in
  // BuildGeometry valid.
  _particles.push_back({t->Position(), t->TransformDirection(local) * speed, 0.0f,
                        std::max(0.01f, Lifetime * (0.8f + 0.4f * NextRandom()))});
}

void ParticleEmitter::Emit(int count) {
  for (int i = 0; i < count; ++i) Spawn();
}

// Existing particles move before new ones spawn, so a new one is first shown at the emitter with
// age 0.
void ParticleEmitter::Update() {
  const float dt = Time::DeltaTime();
  for (Particle& p : _particles) {
    p.Age += dt;
    p.Velocity.y += Gravity * dt;
    p.Position += p.Velocity * dt;
  }
  _particles.erase(
      std::remove_if(_particles.begin(), _particles.end(), [](const Particle& p) { return p.Age >= p.Life; }),
      _particles.end());
  if (!Emitting || Rate <= 0.0f) {
    // Dropping the fraction means emission starts from nothing when it resumes.
    _pending = 0.0f;
    return;
  }
  // Carries fractions between frames. At Rate 40 and 0.016 seconds, the first frame reaches 0.64
  // and spawns none; the second reaches 1.28, spawns one and keeps 0.28.
  _pending += Rate * dt;
  const int due = static_cast<int>(_pending);
  _pending -= static_cast<float>(due);
  Emit(due);
}

void ParticleEmitter::BuildGeometry(const CameraPass& pass, std::vector<EffectVertex>& vertices,
                                    std::vector<uint32_t>& indices) const {
  // glm indexes by column first, so these read the first two rows of the view matrix: the camera's
  // right and up axes in world space.
  const Vector3 right(pass.View[0][0], pass.View[1][0], pass.View[2][0]);
  const Vector3 up(pass.View[0][1], pass.View[1][1], pass.View[2][1]);
  for (const Particle& p : _particles) {
    const float f = std::clamp(p.Age / p.Life, 0.0f, 1.0f);
    const float half = 0.5f * (StartSize + (EndSize - StartSize) * f);
    const Color c = Color::LerpUnclamped(StartColor, EndColor, f);
    const Vector3 r = right * half, u = up * half;
    // Indices count from the vertices already present, so the quads can be appended to a list that
    // is not empty.
    const uint32_t a = static_cast<uint32_t>(vertices.size());
    vertices.push_back({p.Position - r - u, {0, 1}, c});
    vertices.push_back({p.Position - r + u, {0, 0}, c});
    vertices.push_back({p.Position + r + u, {1, 0}, c});
    vertices.push_back({p.Position + r - u, {1, 1}, c});
    indices.insert(indices.end(), {a, a + 1, a + 2, a, a + 2, a + 3});
  }
}

const Texture* ParticleEmitter::EffectTexture() const {
  if (Material && Material->GetTexture()) return Material->GetTexture().get();
  return SoftDot();
}

} // namespace Engine
