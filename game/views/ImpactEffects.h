#pragma once
// What an arrow striking a surface shows and sounds like, after the surface's material: a burst
// from the art kit's particle templates (dust, splinters, stone chips, sparks, a small puff for
// flesh), the material's hit sound, and whether arrows glance off it instead of sticking. Every
// impact is counted as "impacts_<material>" in the run's summary.
#include "engine/math/Vector.h"
#include "engine/physics/SurfaceMaterial.h"

namespace Views {

class ImpactEffects {
public:
  // Shows the burst (facing `normal`) and plays the sound at `point`; counts the impact.
  static void Play(Engine::SurfaceMaterial material, const Engine::Vector3& point,
                   const Engine::Vector3& normal);
  // Arrows never stick in stone or metal: they glance off and spin away.
  static bool Glances(Engine::SurfaceMaterial material);
  // The velocity an arrow leaves with after glancing: mirrored about the surface, most of the
  // speed into the surface lost and some of the rest.
  static Engine::Vector3 GlanceVelocity(const Engine::Vector3& velocity, const Engine::Vector3& normal);
  // Template of the material's burst ("Art/Templates/Sparks", ...).
  static const char* BurstTemplate(Engine::SurfaceMaterial material);
};

} // namespace Views
