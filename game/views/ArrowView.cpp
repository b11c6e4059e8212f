/*
 * Switches a flying arrow's trail and its follow-camera look on and off, and passes its collisions
 * on. Initialize silences the trail and schedules its start through _d; OnHit, a repeated
 * Initialize and destruction drop that pending start. SetCamera(true) leaves it pending, and the
 * delayed callback itself checks the camera and keeps the trail off during a follow.
 */
#include "game/views/ArrowView.h"

#include "game/combat/items/Arrow.h"
#include "game/world/AnimatedArrow.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/TrailRenderer.h"
#include "engine/rx/Scheduler.h"

namespace Views {

ArrowView::~ArrowView() { _d.Dispose(); }

void ArrowView::Initialize() {
  KillingHeadShot = false;
  if (_trailQuads) _trailQuads->SetActive(false);
  // Without a trail renderer no start is scheduled, so the quads switched off above stay off.
  if (!_trailRenderer) return;
  _trailRenderer->Emitting = false;
  _trailRenderer->Clear();
  _trailRenderer->Time = 0.0f;
  _d.Dispose();
  Engine::Ref<ArrowView> self(this);
  _d = Engine::Scheduler::Main().AfterFrames(TrailDelayFrames, [self] {
    if (!self) return;
    // Read when the wait ends, not when it begins, so a follow started in between also keeps the
    // trail off.
    const bool following = self->ArrowCamera && self->ArrowCamera->GetGameObject()->ActiveInHierarchy();
    if (following) return;
    if (self->_trailRenderer) {
      self->_trailRenderer->Time = TrailSeconds;
      self->_trailRenderer->Emitting = true;
    }
    if (self->_trailQuads) self->_trailQuads->SetActive(true);
  });
}

void ArrowView::OnLaunch() {
  if (!_trailRenderer) return;
  _trailRenderer->Clear();
  _trailRenderer->Time = 0.0f;
}

void ArrowView::OnHit() {
  // An arrow that hits before the wait is over would otherwise get its trail switched on after the
  // hit.
  _d.Dispose();
  if (_trailRenderer) _trailRenderer->Emitting = false;
  if (_trailQuads) _trailQuads->SetActive(false);
}

void ArrowView::SetCamera(bool state) {
  if (_animatedArrow)
    if (auto* spin = _animatedArrow->GetComponent<ViewHelpers::AnimatedArrow>()) spin->SetState(state);
  if (_animatedMesh) _animatedMesh->SetActive(state);
  if (_staticArrow) _staticArrow->SetActive(!state);
  if (ArrowCamera) ArrowCamera->GetGameObject()->SetActive(state);
  if (state && _trailRenderer) {
    _trailRenderer->Clear();
    _trailRenderer->Time = 0.0f;
    _trailRenderer->Emitting = false;
  }
}

void ArrowView::OnCollisionEnter(const Engine::Collision& collision) { CollisionEnter.OnNext(collision); }

void ArrowView::OnDestroy() { _d.Dispose(); }

} // namespace Views

// Arrow and KillingHeadShot are set at run time and stay out of this list.
QUIVER_TYPE(Views::ArrowView, "Views.ArrowView") {
  using V = Views::ArrowView;
  type.Base<Views::ViewBase>();
  type.Field("ArrowCamera", &V::ArrowCamera);
  type.Field("_staticArrow", &V::_staticArrow);
  type.Field("_animatedArrow", &V::_animatedArrow);
  type.Field("_animatedMesh", &V::_animatedMesh);
  type.Field("_trailRenderer", &V::_trailRenderer);
  type.Field("_trailQuads", &V::_trailQuads);
}
