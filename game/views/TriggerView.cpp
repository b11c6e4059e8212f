#include "game/views/TriggerView.h"

#include "game/audio/AudioManager.h"
#include "game/views/ArrowView.h"

#include "engine/animation/Animator.h"
#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

namespace Views {

void TriggerView::Start() { _anim = GetGameObject()->GetComponentInChildren<Engine::Animator>(true); }

void TriggerView::OnCollisionEnter(const Engine::Collision& collision) {
  if (collision.Other) SetOff(collision.Other->GetGameObject());
}

void TriggerView::OnTriggerEnter(Engine::Collider* other) {
  if (other) SetOff(other->GetGameObject());
}

void TriggerView::SetOff(Engine::GameObject* by) {
  if (_reset || !by->GetComponentInParent<ArrowView>(true)) return;
  _reset = true;
  _setOffFrame = Engine::Time::FrameCount();
  ++_setOffCount;
  if (_anim) _anim->SetTrigger("Open");
  if (auto* audio = Audio::AudioManager::Instance())
    audio->Play3DAudio(Audio::ClipType::Trap, GetTransform()->Position(), TrapVolume);
}

void TriggerView::Update() {
  // The animator takes the trigger up after this frame's updates; judge from the next frame on.
  if (!_reset || Engine::Time::FrameCount() == _setOffFrame) return;
  // Re-armed once the trap's animation has left "Reset"; a trap without one re-arms at once.
  if (!_anim || !_anim->GetCurrentAnimatorStateInfo(0).IsName("Reset")) _reset = false;
}

} // namespace Views

QUIVER_TYPE(Views::TriggerView, "Views.TriggerView") { type.Base<Engine::Behaviour>(); }
