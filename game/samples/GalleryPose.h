#pragma once
// A behaviour of the Gallery sample scene: holds a figure in one animation state by turning its
// animator's boolean parameter on at start (with an attack variant), and, for the bow rig, draws
// and looses in a steady cycle so the draw and the release both show; effects burst on a beat.
#include "engine/core/Component.h"

#include <string>

namespace Sandbox {

class GalleryPose : public Engine::Behaviour {
public:
  // The boolean parameter to hold on ("Walk", "Attack", ...); empty for none.
  std::string State;
  // Written to "AttackType" when not negative.
  int AttackType = -1;
  // Above 0: every Cycle seconds "isAimed" goes on, then off with a shot ("fire"/"fireTrigger").
  float Cycle = 0.0f;
  // Above 0: every Burst seconds each particle emitter below fires BurstCount particles (the
  // explosion, dust and splinter effects emit nothing on their own).
  float Burst = 0.0f;
  // Shows a breakable prop in pieces: its "Broken" part on, its "Intact" part off.
  bool Broken = false;
  int BurstCount = 30;

  void Start() override;
  void Update() override;

private:
  float _clock = 0.0f;
  float _burstClock = 0.0f;
  bool _aimed = false;
};

} // namespace Sandbox
