/*
 * Switches damageable objects between their visible states. Static objects swap an intact and a
 * broken game object, explosives add a camera shake to that swap, and dummies turn a hinge by
 * tween. The state flags change at once and do not wait for tweens or effects. When to break,
 * reset or stand up is left to the caller, and absent parts are skipped while the flag still
 * changes.
 */
#include "game/views/TargetViews.h"

#include "game/audio/AudioManager.h"
#include "game/core/GameCore.h"
#include "game/views/HudHooks.h"
#include "game/views/PlayerView.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/render/CameraShake.h"
#include "engine/tween/TransformTweens.h"

namespace Views {

void StaticDestructibleView::BrokeObject() {
  _broken = true;
  if (_unbrokenObject) _unbrokenObject->SetActive(false);
  if (_brokenObject) _brokenObject->SetActive(true);
}

void StaticDestructibleView::ResetBrokenParts() {
  _broken = false;
  if (_unbrokenObject) _unbrokenObject->SetActive(true);
  if (_brokenObject) _brokenObject->SetActive(false);
}

void ExplosiveView::Start() {
  // The label can be null when there is no interface, so it is tested before use.
  if (IUnitLabel* label = UnitLabel()) label->SetIndicatorVisibility(true);
}

void ExplosiveView::BrokeObject() {
  StaticDestructibleView::BrokeObject();
  // One shaker per level, made by its first explosion; the handle reads as none in the next level.
  static Engine::Ref<Engine::CameraShake> s_shaker;
  Engine::CameraShake* shaker = s_shaker.Get();
  // A shaker already in the level is adopted as it is; in that case the player is not moved to a
  // new parent.
  if (!shaker) shaker = Engine::FindObjectOfType<Engine::CameraShake>(true);
  if (!shaker) {
    auto* core = Game::Core::GameCore::Instance();
    Engine::GameObject* parent = Engine::GameObject::Create(ShakerParentName, GetGameObject()->GetScene());
    // Placed under the models parent before the player is attached, so the player joins a
    // hierarchy that is already in its final place.
    if (core && core->ModelsParent()) parent->GetTransform()->SetParent(core->ModelsParent(), false);
    shaker = parent->AddComponent<Engine::CameraShake>();
    // The player becomes a child of the shaker's object, so whatever moves that object also
    // carries the player and the camera below it. Without a player the shaker is still made and
    // used.
    if (auto* player = Engine::FindObjectOfType<PlayerView>())
      player->GetTransform()->SetParent(parent->GetTransform(), true);
  }
  s_shaker = shaker;
  shaker->ShakeOnce(ShakeMagnitude, ShakeRoughness, ShakeFadeIn, ShakeFadeOut);
}

void DummyTargetView::SetDummyState(bool up) {
  // Set before the tween starts, so IsUp already gives the new state while the hinge is still
  // turning.
  _up = up;
  if (up) {
    SetIndicatorState(true);
    // Both tweens aim at a fixed angle, not a relative turn: 0 degrees in 0.5 s when standing up,
    // -90 degrees of pitch in 0.25 s when lying down. Repeated calls therefore cannot add up to a
    // wrong angle.
    if (_hingeTransform)
      Engine::Tweens::DOLocalRotate(*_hingeTransform, Engine::Vector3(0.0f), StandUpSeconds);
    if (auto* audio = Audio::AudioManager::Instance())
      audio->Play3DAudio(Audio::ClipType::DummyOpen, GetTransform()->Position(), 1.0f);
  } else {
    SetIndicatorState(false);
    if (_hingeTransform)
      Engine::Tweens::DOLocalRotate(*_hingeTransform, Engine::Vector3(LyingPitch, 0.0f, 0.0f),
                                    LieDownSeconds);
  }
}

} // namespace Views

QUIVER_TYPE(Views::StaticDestructibleView, "Views.StaticDestructibleView") {
  type.Base<Views::DestructibleView>();
  type.Field("_unbrokenObject", &Views::StaticDestructibleView::_unbrokenObject);
  type.Field("_brokenObject", &Views::StaticDestructibleView::_brokenObject);
}
QUIVER_TYPE(Views::ExplosiveView, "Views.ExplosiveView") {
  type.Base<Views::StaticDestructibleView>();
  type.Field("Range", &Views::ExplosiveView::Range);
}
QUIVER_TYPE(Views::DummyTargetView, "Views.DummyTargetView") {
  using V = Views::DummyTargetView;
  type.Base<Views::DestructibleView>();
  type.Field("MinResetTime", &V::MinResetTime);
  type.Field("MaxResetTime", &V::MaxResetTime);
  type.Field("HeadTargetTransform", &V::HeadTargetTransform);
  type.Field("_hingeTransform", &V::_hingeTransform);
}
QUIVER_TYPE(Views::ArcheryTargetView, "Views.ArcheryTargetView") {
  type.Base<Views::DestructibleView>();
  type.Field("TargetCenter", &Views::ArcheryTargetView::TargetCenter);
}
