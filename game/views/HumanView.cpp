/*
 * Turns animation state requests into animator parameters, ragdoll physics and hit-zone layers for
 * a soldier. SetAnimState is the hub: switching on Death or Fall hands the bones to the ragdoll
 * and takes the zones out of play, while switching on another state gives both back. Impact notes
 * left on the zones supply the push for a ragdoll or the flinch of a hit. LateUpdate then layers
 * the reaction over the frame's pose and lets the ragdoll sample it. Bind has to run first, since
 * it finds the components and creates the ragdoll.
 */
#include "game/views/HumanView.h"

#include "engine/animation/Animator.h"
#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderQuality.h"
#include "game/world/DestructibleElement.h"

#include <array>

namespace Views {

// The table follows the numeric order of AnimStates. Each name serves both as an animator
// parameter, hashed in Bind, and as the state name EndRagdoll plays, so both must exist in the
// controller under that spelling.
const char* AnimStateName(AnimStates state) {
  static constexpr const char* names[AnimStatesCount] = {"Idle", "Walk", "Death", "Attack",
                                                         "Run",  "Fall", "Hit"};
  const int index = static_cast<int>(state);
  return index >= 0 && index < AnimStatesCount ? names[index] : "";
}

void HumanView::Bind(std::shared_ptr<Models::Entity> entity) {
  DestructibleView::Bind(std::move(entity));
  Engine::GameObject* go = GetGameObject();
  _animator = go->GetComponentInChildren<Engine::Animator>(true);
  _body = go->GetComponent<Engine::Rigidbody>();
  _navigationAgent = go->GetComponent<Engine::NavMeshAgent>();
  if (!_ragdoll) _ragdoll = std::make_unique<SoldierRagdoll>();
  _zoneLayers.resize(Elements.size(), 0);
  for (int i = 0; i < AnimStatesCount; ++i)
    _animStateMapping[static_cast<size_t>(i)] =
        Engine::Animator::StringToHash(AnimStateName(static_cast<AnimStates>(i)));
}

namespace {
// An impact this recent (game seconds) belongs to the hit being processed now.
constexpr double FreshSeconds = 0.03;
} // namespace

bool HumanView::RagdollsEnabled() {
  return Engine::RenderQuality::Current().Level != Engine::RenderQuality::Low;
}

// A negative time marks a zone without a usable impact. At game time 10.00 a note from 9.98 counts
// and one from 9.95 does not; on equal times the later zone in the list wins.
const ViewHelpers::ImpactNote* HumanView::FreshImpact() const {
  const double now = Engine::Time::GameTime();
  const ViewHelpers::ImpactNote* best = nullptr;
  for (const auto& zone : Elements) {
    if (!zone) continue;
    const ViewHelpers::ImpactNote& note = zone->LastImpact;
    if (note.Time < 0.0 || now - note.Time > FreshSeconds) continue;
    if (!best || note.Time >= best->Time) best = &note;
  }
  return best;
}

void HumanView::BeginRagdoll() {
  if (!RagdollsEnabled()) return;
  // A Fall followed by Death keeps the ragdoll already running instead of starting it again.
  if (!_ragdoll || _ragdoll->IsEngaged()) return;
  // No skeleton (a placeholder model): the Death clip stays.
  if (!_ragdoll->Build(*GetTransform())) return;
  // Otherwise LateUpdate would go on applying the flinch to bones the ragdoll now poses.
  _reaction.Stop();
  Engine::Vector3 velocity(0.0f);
  if (_navigationAgent && _navigationAgent->IsActiveAndEnabled())
    velocity = _navigationAgent->Velocity();
  else if (_body && !_body->IsKinematic)
    velocity = _body->Velocity;
  // Zones past the eighth are left out, so they give the ragdoll neither materials nor stuck
  // arrows.
  std::array<ViewHelpers::DestructibleElement*, 8> zones{};
  size_t count = 0;
  for (const auto& zone : Elements)
    if (zone && count < zones.size()) zones[count++] = zone.Get();
  _ragdoll->Begin(velocity, std::span<ViewHelpers::DestructibleElement* const>(zones.data(), count));
  // The ragdoll poses the bones now; the animator stands still until the body is given back.
  if (_animator) _animator->SetEnabled(false);
  // Push and Blast do nothing until the ragdoll simulates, hence after Begin. A fresh arrow takes
  // precedence, and the blast is looked at only without one.
  if (const ViewHelpers::ImpactNote* note = FreshImpact()) {
    _ragdoll->Push(note->Point, note->Momentum);
  } else {
    const ViewHelpers::BlastNote& blast = ViewHelpers::BlastNote::Last();
    if (blast.Time >= 0.0 && Engine::Time::GameTime() - blast.Time <= FreshSeconds)
      _ragdoll->Blast(blast.Centre, blast.Strength);
  }
}

void HumanView::EndRagdoll() {
  // Quality is not asked here, so a body already engaged is restored even if the level has since
  // dropped to Low.
  if (!_ragdoll || !_ragdoll->IsEngaged()) return;
  _ragdoll->Restore();
  if (_animator) {
    // Given back standing: the clips start again from the idle state, not from the fall.
    _animator->Play(AnimStateName(AnimStates::Idle));
    _animator->SetEnabled(true);
  }
}

void HumanView::StartHitReaction() {
  const ViewHelpers::ImpactNote* note = FreshImpact();
  if (!note) return;
  if (!_reactionBound) {
    _reaction.Bind(*GetTransform());
    _reactionBound = true;
  }
  _reaction.Start(note->Point, note->Momentum);
}

void HumanView::OnSinkStart() {
  // Sinking leaves the ragdoll engaged, so a later EndRagdoll still puts the bones back.
  if (_ragdoll) _ragdoll->Sink();
  // The sinking body leaves the crowd, which would otherwise take each frame of the sink for a
  // hand-placed agent and set it back onto the mesh. The pool's hand-out brings the agent back.
  if (_navigationAgent) _navigationAgent->SetEnabled(false);
}

void HumanView::SetZonesLive(bool live) {
  // A repeated call must stop here: a second pass with false would save the ragdoll layer as each
  // zone's own layer.
  if (live == _zonesLive) return;
  static const int deadLayer = Engine::Layers::NameToLayer("Ragdoll");
  if (deadLayer < 0) return;
  _zonesLive = live;
  if (_zoneLayers.size() < Elements.size()) _zoneLayers.resize(Elements.size(), 0);
  for (size_t i = 0; i < Elements.size() && i < _zoneLayers.size(); ++i) {
    Engine::GameObject* zone = Elements[i] ? Elements[i]->GetGameObject() : nullptr;
    if (!zone) continue;
    if (!live) {
      _zoneLayers[i] = zone->Layer;
      // Only zones still on the ragdoll layer are put back, so a layer assigned in the meantime
      // survives.
      zone->Layer = deadLayer;
    } else if (zone->Layer == deadLayer) {
      zone->Layer = _zoneLayers[i];
    }
  }
}

// Tracking comes last so that the sampled bone positions include the reaction; Begin derives each
// part's starting velocity from the last two samples.
void HumanView::LateUpdate() {
  DestructibleView::LateUpdate();
  if (_reaction.IsPlaying()) _reaction.Apply(Engine::Time::DeltaTime());
  if (_ragdoll && RagdollsEnabled()) _ragdoll->Track(*GetTransform(), Engine::Time::DeltaTime());
}

// The ragdoll and zone changes happen even without an animator. Switching a state off clears every
// parameter but leaves the body and _currentState as they were.
void HumanView::SetAnimState(AnimStates stateName, bool state) {
  if (state) {
    const bool dead = stateName == AnimStates::Death || stateName == AnimStates::Fall;
    if (dead)
      BeginRagdoll();
    else
      EndRagdoll();
    SetZonesLive(!dead);
    if (stateName == AnimStates::Hit) StartHitReaction();
  }
  if (!_animator) return;
  for (int id : _animStateMapping) _animator->SetBool(id, false);
  const int index = static_cast<int>(stateName);
  if (index < 0 || index >= AnimStatesCount) return;
  _animator->SetBool(_animStateMapping[static_cast<size_t>(index)], state);
  if (state) _currentState = stateName;
}

void HumanView::SetPhysicsDriven(bool active) {
  if (_body) {
    _body->UseGravity = active;
    _body->IsKinematic = !active;
  }
  if (_navigationAgent) _navigationAgent->SetEnabled(!active);
}

// Without an animator this returns before the base call, so no ragdoll starts either. The attack
// type is set ahead of the Attack parameter.
void FriendlyInfantryView::SetAnimState(AnimStates stateName, bool state) {
  if (!AnimationController()) return;
  if (stateName == AnimStates::Attack)
    AnimationController()->SetInteger("AttackType", Engine::Random::Range(0, AttackCount));
  HumanView::SetAnimState(stateName, state);
}

} // namespace Views

QUIVER_TYPE(Views::HumanView, "Views.HumanView") {
  type.Base<Views::DestructibleView>();
  type.Field("RangedAttackPos", &Views::HumanView::RangedAttackPos);
  type.Field("AgentActions", &Views::HumanView::AgentActions);
}
QUIVER_TYPE(Views::FriendlyInfantryView, "Views.FriendlyInfantryView") { type.Base<Views::HumanView>(); }
