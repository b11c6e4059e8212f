/*
 * Drives three behaviours by time: a spawner clones a template on a repeating timer until its
 * count is reached, a crate destroys its own object after its lifetime, and a spinner pairs an
 * endless tween with a timer that counts loops. The repeating timers are kept in fields and
 * disposed in OnDestroy, while the crate's one-shot timer holds a reference that it tests before
 * use.
 */
#include "game/samples/SandboxComponents.h"

#include "engine/assets/Reflect.h"
#include "engine/assets/Resources.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/RunStats.h"
#include "engine/math/Random.h"
#include "engine/rx/Scheduler.h"
#include "engine/tween/Tweens.h"

QUIVER_TYPE(Sandbox::Spawner, "Sandbox.Spawner") {
  type.Base<Engine::Behaviour>();
  type.Field("Template", &Sandbox::Spawner::Template);
  type.Field("Interval", &Sandbox::Spawner::Interval);
  type.Field("Count", &Sandbox::Spawner::Count);
  type.Field("Radius", &Sandbox::Spawner::Radius);
  type.Field("Around", &Sandbox::Spawner::Around);
}

QUIVER_TYPE(Sandbox::Crate, "Sandbox.Crate") {
  type.Base<Engine::Behaviour>();
  type.Field("Lifetime", &Sandbox::Crate::Lifetime);
  type.Field("Lid", &Sandbox::Crate::Lid);
}

QUIVER_TYPE(Sandbox::Spinner, "Sandbox.Spinner") {
  type.Base<Engine::Behaviour>();
  type.Field("DegreesPerLoop", &Sandbox::Spinner::DegreesPerLoop);
  type.Field("SecondsPerLoop", &Sandbox::Spinner::SecondsPerLoop);
}

namespace Sandbox {

void Spawner::Start() {
  _timer = Engine::Scheduler::Main().Interval(Interval, [this] { SpawnOne(); });
}

void Spawner::OnDestroy() { _timer.Dispose(); }

void Spawner::SpawnOne() {
  // The tick after the last crate ends the timer: with a Count of 3, three ticks spawn and the
  // fourth only disposes.
  if (_spawned >= Count) {
    _timer.Dispose();
    return;
  }
  Engine::GameObject* source = Engine::Resources::LoadTemplate(Template);
  // A template that does not load ends the timer too, so the load is not tried again at every
  // interval.
  if (!source) {
    _timer.Dispose();
    return;
  }
  Engine::Vector3 centre = Around ? Around->Position() : GetTransform()->Position();
  Engine::Vector3 offset = Engine::Random::InsideUnitSphere() * Radius;
  // Dropping the height keeps each crate level with the centre and at most Radius away from it.
  offset.y = 0.0f;
  Engine::GameObject* crate = Engine::Instantiate(source, centre + offset, Engine::Quat::Identity());
  crate->Name = fmt::format("Crate {}", ++_spawned);
  Engine::RunStats::Add("sandbox_spawned");
}

void Crate::Start() {
  // The lid reference must point into this copy, not into the template.
  if (Lid && Lid->GetGameObject()->GetTransform()->Parent() == GetTransform()) Engine::RunStats::Add("sandbox_lids_fixed");
  Engine::Ref<Engine::GameObject> self(GetGameObject());
  Engine::Scheduler::Main().Timer(Lifetime, [self] {
    if (!self) return;
    Engine::RunStats::Add("sandbox_expired");
    Engine::Destroy(self.Get());
  });
}

void Spinner::OnDestroy() { _loopCounter.Dispose(); }

void Spinner::Start() {
  Engine::Transform* t = GetTransform();
  // Only y is animated, from 0 to DegreesPerLoop; x and z keep these starting values, and the
  // starting y is not used.
  const Engine::Vector3 start = t->LocalEulerAngles();
  Engine::Tweens::ToFloat(
      [t, start](float angle) { t->SetLocalEulerAngles(Engine::Vector3(start.x, angle, start.z)); }, 0.0f,
      DegreesPerLoop, SecondsPerLoop)
      ->SetEase(Engine::Ease::Linear)
      ->SetLoops(-1)
      ->SetTarget(*GetGameObject());
  _loopCounter =
      Engine::Scheduler::Main().Interval(SecondsPerLoop, [] { Engine::RunStats::Add("sandbox_spin_loops"); });
}

} // namespace Sandbox
