#include "game/views/ImpactEffects.h"

#include "game/audio/AudioManager.h"

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/RunStats.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/ParticleEmitter.h"

#include <glm/geometric.hpp>

#include <array>
#include <string>

namespace Views {

namespace {
using Audio::ClipType;
using Engine::SurfaceMaterial;

struct Look {
  const char* Burst;
  int Particles;
  ClipType Sound;
  float Volume;
  bool Glances;
};

// Flesh plays no sound of its own: the struck unit's view already plays its hit sound.
constexpr std::array<Look, Engine::SurfaceMaterialCount> Looks = {{
    {"Art/Templates/Dust", 10, ClipType::ArrowHit, 0.8f, false},     // earth
    {"Art/Templates/Splinters", 20, ClipType::WoodHit, 1.0f, false}, // wood
    {"Art/Templates/Chips", 12, ClipType::ArrowHit, 1.0f, true},     // stone
    {"Art/Templates/Sparks", 24, ClipType::MetalHit1, 1.0f, true},   // metal
    {"Art/Templates/Puff", 8, ClipType::None, 0.0f, false},          // flesh
    {"Art/Templates/Dust", 6, ClipType::ArrowHit, 0.5f, false},      // cloth
}};

constexpr std::array<ClipType, 6> MetalHits = {ClipType::MetalHit1, ClipType::MetalHit2, ClipType::MetalHit3,
                                               ClipType::MetalHit4, ClipType::MetalHit5, ClipType::MetalHit6};

const Look& LookOf(SurfaceMaterial m) {
  const int i = static_cast<int>(m);
  return Looks[static_cast<size_t>(i >= 0 && i < Engine::SurfaceMaterialCount ? i : 0)];
}

const std::string& CounterOf(SurfaceMaterial m) {
  static const std::array<std::string, Engine::SurfaceMaterialCount> names = [] {
    std::array<std::string, Engine::SurfaceMaterialCount> out;
    for (int i = 0; i < Engine::SurfaceMaterialCount; ++i)
      out[static_cast<size_t>(i)] =
          "impacts_" + std::string(Engine::SurfaceMaterialName(static_cast<SurfaceMaterial>(i)));
    return out;
  }();
  const int i = static_cast<int>(m);
  return names[static_cast<size_t>(i >= 0 && i < Engine::SurfaceMaterialCount ? i : 0)];
}

// One burst object per material in the running scene, made on first use and moved to each impact
// (its particles live in world space, so one emitter serves every impact).
Engine::ParticleEmitter* BurstFor(SurfaceMaterial m) {
  static std::array<Engine::Ref<Engine::ParticleEmitter>, Engine::SurfaceMaterialCount> bursts;
  static std::array<bool, Engine::SurfaceMaterialCount> missing{};
  const size_t i = static_cast<size_t>(static_cast<int>(m));
  if (Engine::ParticleEmitter* e = bursts[i].Get()) return e;
  if (missing[i]) return nullptr;
  Engine::GameObject* original = Engine::Resources::LoadTemplate(LookOf(m).Burst);
  if (!original) {
    missing[i] = true;
    return nullptr;
  }
  Engine::GameObject* copy = Engine::Instantiate(original);
  if (!copy) return nullptr;
  bursts[i] = copy->GetComponentInChildren<Engine::ParticleEmitter>(true);
  return bursts[i].Get();
}

int MetalCycle = 0;
} // namespace

const char* ImpactEffects::BurstTemplate(SurfaceMaterial material) { return LookOf(material).Burst; }

bool ImpactEffects::Glances(SurfaceMaterial material) { return LookOf(material).Glances; }

Engine::Vector3 ImpactEffects::GlanceVelocity(const Engine::Vector3& velocity,
                                              const Engine::Vector3& normal) {
  const float length = glm::length(normal);
  if (length < 1e-5f) return -velocity * 0.3f;
  const Engine::Vector3 n = normal / length;
  const float into = glm::dot(velocity, n);
  const Engine::Vector3 along = velocity - into * n;
  // What went into the surface comes back at a quarter; what slid along keeps under half.
  const float bounce = into < 0.0f ? -0.25f * into : into;
  return along * 0.45f + bounce * n;
}

void ImpactEffects::Play(SurfaceMaterial material, const Engine::Vector3& point,
                         const Engine::Vector3& normal) {
  Engine::RunStats::Add(CounterOf(material));
  const Look& look = LookOf(material);
  if (Engine::ParticleEmitter* burst = BurstFor(material)) {
    Engine::Transform* t = burst->GetTransform();
    const Engine::Vector3 up =
        glm::length(normal) > 1e-5f ? glm::normalize(normal) : Engine::Vector3(0, 1, 0);
    t->SetPositionAndRotation(point + up * 0.02f, Engine::Quat::FromToRotation(Engine::Vector3(0, 1, 0), up));
    burst->Emit(look.Particles);
  }
  if (look.Sound == ClipType::None) return;
  auto* audio = Audio::AudioManager::Instance();
  if (!audio) return;
  ClipType sound = look.Sound;
  // The metal family is taken in turn (a random pick would draw on the game's random numbers).
  if (material == SurfaceMaterial::Metal) sound = MetalHits[static_cast<size_t>(MetalCycle++ % 6)];
  audio->Play3DAudio(sound, point, look.Volume);
}

} // namespace Views
