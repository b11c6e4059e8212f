/*
 * Connects a model with health to its label, indicator, sounds, side colours and final sink. Bind
 * creates the label, subscribes to the model and to each hit zone, and collects the renderers that
 * Blink uses; the subscriptions last until OnDestroy. A health change goes from the model to the
 * label, and a destruction hides the target marker and plays a sound. Fade is started separately
 * and runs as a timer followed by a tween, with _fadeDisposable standing for whichever is pending.
 * LateUpdate hides the label while the view is behind the camera.
 */
#include "game/views/DestructibleView.h"

#include "game/aiming/CameraManager.h"
#include "game/audio/AudioManager.h"
#include "game/combat/DestructibleModel.h"
#include "game/views/HudHooks.h"
#include "game/world/DestructibleElement.h"

#include "engine/assets/Reflect.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/ModelInstance.h"
#include "engine/rx/Scheduler.h"
#include "engine/tween/TransformTweens.h"

#include <glm/geometric.hpp>

namespace Views {

namespace {
constexpr float SinkDepth = 0.5f;
constexpr float SinkSeconds = 3.0f;
} // namespace

// Members not named here start at their defaults, so a copy needs its own Bind, and a new designer
// value must be added to this list to reach copies.
DestructibleView::DestructibleView(const DestructibleView& other)
    : ViewBase(other), Elements(other.Elements), MaxHealth(other.MaxHealth),
      BurningParticle(other.BurningParticle), _trackingPivot(other._trackingPivot),
      _trackingOffset(other._trackingOffset), _showHealthAmount(other._showHealthAmount),
      _dontFade(other._dontFade), _dontUseFadeAnimation(other._dontUseFadeAnimation),
      _hitSound(other._hitSound), _destructSound(other._destructSound), _hitSoundGroup(other._hitSoundGroup),
      _destructSoundGroup(other._destructSoundGroup), _blueModel(other._blueModel),
      _redModel(other._redModel) {}

DestructibleView::~DestructibleView() { CancelFade(); }

void DestructibleView::Bind(std::shared_ptr<Models::Entity> entity) {
  _entity = entity;
  // The label can be null, for example when there is no label parent, so later uses of _unitLabel
  // are guarded.
  if (IUnitLabel* label = HudHooks::CreateUnitLabel()) {
    _unitLabel = label;
    label->Init(_trackingPivot ? _trackingPivot.Get() : GetTransform(), _trackingOffset, MaxHealth,
                _showHealthAmount);
  }
  if (auto* model = dynamic_cast<Models::DestructibleModel*>(entity.get())) {
    // The designer's value replaces the model's own, so the model and the label's bar share one
    // maximum.
    model->MaxHealth = MaxHealth;
    Engine::Ref<DestructibleView> self(this);
    model->OnHealthChanged
        .Subscribe([self](const float& health) {
          if (self && self->_unitLabel) self->_unitLabel->UpdateVisuals(health);
        })
        .AddTo(_subscriptions);
    model->OnDestruct
        .Subscribe([self] {
          if (!self) return;
          self->SetIndicatorState(false);
          self->PlayDestructSound();
        })
        .AddTo(_subscriptions);
  }
  SetIndicatorState(false);
  Engine::Ref<DestructibleView> self(this);
  for (const auto& element : Elements) {
    if (!element) continue;
    element->OnDamage
        .Subscribe([self](const ViewHelpers::DamageReport&) {
          if (self) self->PlayHitSound();
        })
        .AddTo(_subscriptions);
  }
  // Inactive children are included, so parts switched on later blink too. The list is taken once;
  // a part added afterwards is not in it.
  _renderers.clear();
  for (Engine::MeshRenderer* renderer : GetGameObject()->GetComponentsInChildren<Engine::MeshRenderer>(true))
    _renderers.emplace_back(renderer);
}

void DestructibleView::SpawnDamage(float damage, const Engine::Vector3& damagePosition) {
  if (_unitLabel) _unitLabel->SpawnDamage(damage, damagePosition);
}

namespace {
// Gives every part built by `instance` the material of the same part of `model`. A part's second
// mesh sits on a child named "<node>.<n>", as the model builds it.
void Repaint(Engine::ModelInstance& instance, const Engine::Model& model) {
  for (Engine::MeshRenderer* renderer :
       instance.GetGameObject()->GetComponentsInChildren<Engine::MeshRenderer>(true)) {
    std::string name = renderer->GetGameObject()->Name;
    size_t part = 0;
    // A purely numeric suffix picks the mesh: "Body.2" gives node "Body", part 2, while "Body"
    // gives part 0. "Arm.L" and "Body." are kept whole as node names.
    if (auto dot = name.rfind('.'); dot != std::string::npos && dot + 1 < name.size() &&
                                    name.find_first_not_of("0123456789", dot + 1) == std::string::npos) {
      part = std::stoul(name.substr(dot + 1));
      name.resize(dot);
    }
    const int node = model.FindNode(name);
    if (node < 0 || part >= model.Nodes[static_cast<size_t>(node)].Parts.size()) continue;
    renderer->SetSharedMaterial(model.Nodes[static_cast<size_t>(node)].Parts[part].Surface);
  }
}
} // namespace

void DestructibleView::SetColorScheme(Models::Side side) {
  if (_unitLabel) _unitLabel->SetColorScheme(side);
  // A side other than Blue or Red gives an empty name, which leaves the model alone; the label has
  // been coloured by then.
  const std::string& wanted =
      side == Models::Side::Blue ? _blueModel : (side == Models::Side::Red ? _redModel : std::string());
  if (wanted.empty()) return;
  auto* instance = GetGameObject()->GetComponentInChildren<Engine::ModelInstance>(true);
  if (!instance || instance->Model == wanted) return;
  if (!instance->IsBuilt()) {
    // Not built yet: it builds in the wanted colours when it wakes.
    instance->Model = wanted;
    return;
  }
  auto model = Engine::Resources::Load<Engine::Model>(wanted);
  if (!model) {
    Engine::Log::Error("View \"{}\" cannot load its side's model \"{}\"", GetGameObject()->Name, wanted);
    return;
  }
  // Model keeps its old name here and after a failed load, so a later call for this side tries
  // again.
  if (instance->ShowsPlaceholder()) return;
  Repaint(*instance, *model);
  instance->Model = wanted;
}

// _isActive remembers what was asked for, while ShowLabelObject changes only what is seen;
// LateUpdate relies on the two being separate.
void DestructibleView::SetUnitLabelState(bool state) {
  ShowLabelObject(state);
  _isActive = state;
}

void DestructibleView::ShowLabelObject(bool state) {
  if (_unitLabel) _unitLabel->GetGameObject()->SetActive(state);
}

void DestructibleView::SetIndicatorState(bool state) {
  _indicatorWanted = state;
  // Creation is tried again on each call until it succeeds, so an interface that appears after
  // Bind still gets an indicator.
  if (!_indicator) {
    if (ITargetIndicator* indicator = HudHooks::CreateTargetIndicator()) {
      _indicator = indicator;
      indicator->SetTrackedTransform(GetTransform());
      indicator->SetMarkerPoint(_trackingPivot ? _trackingPivot.Get() : GetTransform(), _trackingOffset);
    }
  }
  if (_indicator) _indicator->SetIndicatorVisibility(state);
  if (_unitLabel) _unitLabel->SetIndicatorVisibility(state);
}

// Changes the label's marker alone; the edge indicator and IndicatorWanted keep their state.
void DestructibleView::SetLabelIndicator(bool state) {
  if (_unitLabel) _unitLabel->SetIndicatorVisibility(state);
}

void DestructibleView::SetIndicatorIcon(IndicatorIcon iconType) {
  if (_indicator) _indicator->SetIcon(iconType);
  if (_unitLabel) _unitLabel->SetIcon(iconType);
}

// The dropped callback is not run, so a caller waiting for it hears nothing from a cancelled fade.
void DestructibleView::CancelFade() {
  _fadeDisposable.Dispose();
  _fadeCallback = nullptr;
}

void DestructibleView::Fade(Engine::InlineAction callback, float delay) {
  if (_dontFade) return;
  if (_dontUseFadeAnimation) {
    if (callback) callback();
    return;
  }
  // Must come before the new callback is stored, since it clears _fadeCallback.
  CancelFade();
  _fadeCallback = std::move(callback);
  Engine::Ref<DestructibleView> self(this);
  _fadeDisposable = Engine::Scheduler::Main().Timer(delay, [self] {
    if (!self) return;
    self->OnSinkStart();
    Engine::Transform* t = self->GetTransform();
    // The position is read when the delay ends, so movement during the wait counts: a view then at
    // height 1.0 sinks to 0.5.
    const Engine::Vector3 end = t->Position() - Engine::Vector3(0.0f, SinkDepth, 0.0f);
    Engine::TweenHandle sink = Engine::Tweens::DOMove(*t, end, SinkSeconds);
    sink->OnComplete([self] {
      if (!self) return;
      // Ended before the callback runs, so IsFading is already false inside it and a Fade started
      // there is not cancelled by this line.
      self->_fadeDisposable.Dispose();
      // Moved out first: the callback may release the model, and a new fade may start inside it.
      Engine::InlineAction callback = std::move(self->_fadeCallback);
      self->_fadeCallback = nullptr;
      if (callback) callback();
    });
    // The wait is over; the sink itself now stands for the pending fade.
    self->_fadeDisposable = Engine::Disposable([weak = std::weak_ptr<Engine::Tween>(sink)] {
      if (auto tween = weak.lock()) tween->Kill(false);
    });
  });
}

void DestructibleView::BurningLabel(bool state) {
  if (BurningParticle) BurningParticle->SetActive(state);
}

void DestructibleView::Blink(float value) {
  for (const auto& renderer : _renderers)
    if (renderer)
      if (Engine::Material* material = renderer->GetMaterial()) material->SetFloat("Blink_Speed", value);
}

void DestructibleView::LateUpdate() {
  if (!_unitLabel) return;
  Engine::Camera* camera = Game::Aim::CameraManager::ViewCamera();
  if (!camera) return;
  const Engine::Transform* c = camera->GetTransform();
  const Engine::Vector3 toView = GetTransform()->Position() - c->Position();
  const float length = glm::length(toView);
  // Behind means more than 90 degrees from the view direction: for a camera at the origin looking
  // along +Z, a view at (0, 0, -5) gives -1 and is hidden. Exactly sideways gives 0 and counts as
  // in front, and a zero distance skips the division.
  const bool behind = length > 0.0f && glm::dot(glm::normalize(c->Forward()), toView / length) < 0.0f;
  if (behind)
    ShowLabelObject(false);
  else if (_isActive)
    ShowLabelObject(true);
}

void DestructibleView::OnDisable() { CancelFade(); }

void DestructibleView::OnDestroy() {
  CancelFade();
  _subscriptions.Dispose();
}

// A clip group takes precedence over a single clip; one call never plays both, and with both None
// the hit is silent.
void DestructibleView::PlayHitSound() {
  auto* audio = Audio::AudioManager::Instance();
  if (!audio) return;
  if (_hitSoundGroup != Audio::ClipGroup::None)
    audio->Play3DAudio(_hitSoundGroup, SoundPosition(), 1.0f);
  else if (_hitSound != Audio::ClipType::None)
    audio->Play3DAudio(_hitSound, SoundPosition(), 1.0f);
}

void DestructibleView::PlayDestructSound() {
  auto* audio = Audio::AudioManager::Instance();
  if (!audio) return;
  if (_destructSoundGroup != Audio::ClipGroup::None)
    audio->Play3DAudio(_destructSoundGroup, SoundPosition(), 1.0f);
  else if (_destructSound != Audio::ClipType::None)
    audio->Play3DAudio(_destructSound, SoundPosition(), 1.0f);
}

Engine::Vector3 DestructibleView::SoundPosition() const { return GetTransform()->Position(); }

} // namespace Views

// Run-time state, such as the entity, the label and the pending fade, is left out; the list holds
// designer values.
QUIVER_TYPE(Views::DestructibleView, "Views.DestructibleView") {
  using V = Views::DestructibleView;
  type.Base<Views::ViewBase>();
  type.Field("Elements", &V::Elements);
  type.Field("MaxHealth", &V::MaxHealth);
  type.Field("BurningParticle", &V::BurningParticle);
  type.Field("_trackingPivot", &V::_trackingPivot);
  type.Field("_trackingOffset", &V::_trackingOffset);
  type.Field("_showHealthAmount", &V::_showHealthAmount);
  type.Field("_dontFade", &V::_dontFade);
  type.Field("_dontUseFadeAnimation", &V::_dontUseFadeAnimation);
  type.Field("_hitSound", &V::_hitSound);
  type.Field("_destructSound", &V::_destructSound);
  type.Field("_hitSoundGroup", &V::_hitSoundGroup);
  type.Field("_destructSoundGroup", &V::_destructSoundGroup);
  type.Field("_blueModel", &V::_blueModel);
  type.Field("_redModel", &V::_redModel);
}
