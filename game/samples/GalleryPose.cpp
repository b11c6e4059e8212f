/*
 * Drives animators and particle emitters from a few reflected fields. Start makes the one-time
 * choices: which half of a breakable prop shows and which parameters its own animator holds.
 * Update runs two independent clocks, one for bursts and one for the aim cycle, over all animators
 * and emitters in the children.
 */
#include "game/samples/GalleryPose.h"

#include "engine/animation/Animator.h"
#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleEmitter.h"

QUIVER_TYPE(Sandbox::GalleryPose, "Sandbox.GalleryPose") {
  type.Base<Engine::Behaviour>();
  type.Field("State", &Sandbox::GalleryPose::State);
  type.Field("AttackType", &Sandbox::GalleryPose::AttackType);
  type.Field("Cycle", &Sandbox::GalleryPose::Cycle);
  type.Field("Burst", &Sandbox::GalleryPose::Burst);
  type.Field("BurstCount", &Sandbox::GalleryPose::BurstCount);
  type.Field("Broken", &Sandbox::GalleryPose::Broken);
}

namespace Sandbox {

void GalleryPose::Start() {
  if (Broken) {
    Engine::Transform* t = GetGameObject()->GetTransform();
    if (Engine::Transform* intact = t->Find("Intact")) intact->GetGameObject()->SetActive(false);
    if (Engine::Transform* pieces = t->Find("Broken")) pieces->GetGameObject()->SetActive(true);
  }
  Engine::Animator* animator = GetGameObject()->GetComponent<Engine::Animator>();
  if (!animator) return;
  if (AttackType >= 0) animator->SetInteger("AttackType", AttackType);
  if (!State.empty()) animator->SetBool(State, true);
}

void GalleryPose::Update() {
  if (Burst > 0.0f) {
    // The clock starts at zero, so the first burst comes on the first update.
    _burstClock -= Engine::Time::DeltaTime();
    if (_burstClock <= 0.0f) {
      _burstClock = Burst;
      for (Engine::ParticleEmitter* e : GetGameObject()->GetComponentsInChildren<Engine::ParticleEmitter>())
        e->Emit(BurstCount);
    }
  }
  if (Cycle <= 0.0f) return;
  _clock += Engine::Time::DeltaTime();
  // Aim for most of the cycle, then shoot and rest briefly.
  const bool aim = _clock < Cycle * 0.75f;
  // With Cycle at 2, aim holds below 1.5 seconds and is off until 2; the reset then starts the
  // next draw one update later.
  if (_clock >= Cycle) _clock = 0.0f;
  // Parameters are written only when aim changes, so each cycle fires once.
  if (aim == _aimed) return;
  _aimed = aim;
  for (Engine::Animator* a : GetGameObject()->GetComponentsInChildren<Engine::Animator>()) {
    a->SetBool("isAimed", aim);
    if (aim) continue;
    if (a->HasParameter("fire")) a->SetBool("fire", true);
    if (a->HasParameter("fireTrigger")) a->SetTrigger("fireTrigger");
  }
}

} // namespace Sandbox
