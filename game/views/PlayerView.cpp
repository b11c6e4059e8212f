/*
 * Joins the player's body, camera and bow to combat messages and the aim progress. Start looks up
 * the camera and aim controller once and subscribes to dodge and hurt messages; OnDestroy drops
 * those subscriptions. Each Update places the model base between two marker transforms, while a
 * dodge adds tweened offsets to the view's own transform.
 */
#include "game/views/PlayerView.h"

#include "game/combat/events/CombatEvents.h"
#include "game/core/MessageBus.h"
#include "game/services/InterlevelData.h"

#include "engine/animation/Animator.h"
#include "engine/assets/Reflect.h"
#include "engine/assets/Resources.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/device/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TransformTweens.h"

#include <glm/gtc/quaternion.hpp>

namespace Views {

namespace {
bool VibrationEnabled() {
  auto* data = Utils::Data::InterlevelData::Current();
  // Vibration counts as enabled unless a loaded configuration turns it off; missing data or a
  // missing configuration gives true.
  return !data || !data->ApplicationConfig || data->ApplicationConfig->IsVibrationEnabled;
}

// Moves the transform by delta over the duration, on top of whatever else moves it.
Engine::TweenHandle MoveBy(Engine::Transform& t, Engine::Vector3 delta, float duration) {
  // Holds the part of delta already applied. If it is -0.3 and the tween now gives -0.4, only -0.1
  // is added to the position, so movement from elsewhere during the tween is kept.
  auto moved = std::make_shared<Engine::Vector3>(0.0f);
  Engine::TweenHandle tween =
      Engine::Tweens::To<Engine::Vector3>([moved] { return *moved; },
                                          [moved, &t](Engine::Vector3 v) {
                                            t.SetPosition(t.Position() + (v - *moved));
                                            *moved = v;
                                          },
                                          delta, duration);
  return Engine::Tweens::Bind(tween, t);
}
} // namespace

void PlayerView::Bind(std::shared_ptr<Models::Entity> entity) {
  // The entity is copied here, not moved, because the bow's Owner needs it below.
  DestructibleView::Bind(entity);
  SetLabelIndicator(false);
  if (Bow) Bow->Owner = entity;
}

void PlayerView::Start() {
  _playerCamera = GetGameObject()->GetComponentInChildren<Engine::Camera>(true);
  _aimController = Engine::FindObjectOfType<IAimProgress>();
  // The dodge handler captures this Ref instead of a raw pointer and tests it before use, in case
  // the view is gone when a message arrives.
  Engine::Ref<PlayerView> self(this);
  Game::Core::MessageBus::OnEvent<Game::Core::DodgeEvent>()
      .Subscribe([self](const Game::Core::DodgeEvent&) {
        if (self) self->Dodge();
      })
      .AddTo(_viewSubscriptions);
  Game::Core::MessageBus::OnEvent<Game::Core::HurtEvent>()
      .Subscribe([](const Game::Core::HurtEvent&) {
        if (VibrationEnabled()) Engine::Device::Vibrate();
      })
      .AddTo(_viewSubscriptions);
}

void PlayerView::Update() {
  if (!_modelBase || !_initialPos || !_aimPos) return;
  const float progress = _aimController ? _aimController->AimProgress() : 0.0f;
  // Both markers are read again every frame, so the pose follows them if they move. Progress 0
  // gives the rest marker, 1 the aiming marker and 0.25 a quarter of the way.
  _modelBase->SetPosition(glm::mix(_initialPos->Position(), _aimPos->Position(), progress));
  _modelBase->SetRotation(glm::slerp(_initialPos->Rotation(), _aimPos->Rotation(), progress));
}

void PlayerView::OnDestroy() {
  // Dropped before the base class cleans up, so that no message reaches a view already being torn
  // down.
  _viewSubscriptions.Dispose();
  DestructibleView::OnDestroy();
}

void PlayerView::SetAnimState(PlayerAnimState state) {
  switch (state) {
  case PlayerAnimState::Fire:
    if (_animator) {
      _animator->SetBool("isAimed", false);
      _animator->SetBool("fire", true);
    }
    if (Bow) Bow->SetBowAnimState(BowAnimState::Fire);
    break;
  case PlayerAnimState::Aim:
    if (_animator) _animator->SetBool("isAimed", true);
    if (Bow) Bow->SetBowAnimState(BowAnimState::Aim);
    break;
  case PlayerAnimState::Idle:
    if (_animator) _animator->SetBool("isAimed", false);
    if (Bow) Bow->SetBowAnimState(BowAnimState::Idle);
    break;
  }
}

void PlayerView::SetCamera(bool state) {
  if (_playerCamera) _playerCamera->SetEnabled(state);
}

void PlayerView::SetMaterial(const std::string& mat) {
  // Recorded before loading, so MaterialPath tells the requested material even if it cannot be
  // loaded; the body then keeps the one it has.
  _materialPath = "Materials/" + mat;
  auto material = Engine::Resources::Load<Engine::Material>(_materialPath);
  if (material && _renderer) _renderer->SetSharedMaterial(material);
}

void PlayerView::Dodge() {
  // A second dodge during the first is ignored; otherwise the offsets would add up and sink the
  // view by 2 units instead of 1.
  if (_isDodging) return;
  _isDodging = true;
  Engine::Ref<PlayerView> self(this);
  // Down 1 unit in 0.5 s, a hold of 0.5 s, then up 1 unit in 1 s, so _isDodging stays set for
  // about 2 s. The rise is created only when the descent completes, and its equal and opposite
  // offset cancels the dip.
  MoveBy(*GetTransform(), Engine::Vector3(0.0f, -DodgeDepth, 0.0f), DodgeDownSeconds)->OnComplete([self] {
    if (!self) return;
    MoveBy(*self->GetTransform(), Engine::Vector3(0.0f, DodgeDepth, 0.0f), DodgeUpSeconds)
        ->SetDelay(DodgeHoldSeconds)
        ->OnComplete([self] {
          if (self) self->_isDodging = false;
        });
  });
}

} // namespace Views

QUIVER_TYPE(Views::PlayerView, "Views.PlayerView") {
  using V = Views::PlayerView;
  type.Base<Views::DestructibleView>();
  type.Field("_animator", &V::_animator);
  type.Field("_modelBase", &V::_modelBase);
  type.Field("_initialPos", &V::_initialPos);
  type.Field("_aimPos", &V::_aimPos);
  type.Field("_renderer", &V::_renderer);
  type.Field("Bow", &V::Bow);
}
QUIVER_TYPE(Views::IAimProgress, "Views.IAimProgress") { type.Base<Engine::Behaviour>(); }
