#pragma once
// The common view of everything with health: it holds the designer's health value and hit zones,
// creates the floating unit label and the off-screen target indicator, plays hit and destruction
// sounds, shows burning, blinks, and sinks into the ground when its model is destroyed.
#include "game/audio/ClipGroup.h"
#include "game/audio/ClipType.h"
#include "game/core/Side.h"
#include "game/core/ViewBase.h"
#include "game/views/IndicatorIcon.h"

#include "engine/core/InlineFunction.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/rx/Disposable.h"

#include <functional>
#include <memory>
#include <vector>

namespace Engine {
class GameObject;
class MeshRenderer;
class Transform;
class Tween;
} // namespace Engine
namespace ViewHelpers {
class DestructibleElement;
}

namespace Views {

class IUnitLabel;
class ITargetIndicator;

class DestructibleView : public ViewBase {
public:
  DestructibleView() = default;
  // A copy keeps the designer values and none of the bound state.
  DestructibleView(const DestructibleView& other);
  ~DestructibleView() override;

  // Designer values.
  std::vector<Engine::Ref<ViewHelpers::DestructibleElement>> Elements;
  float MaxHealth = 100.0f;
  Engine::Ref<Engine::GameObject> BurningParticle;
  Engine::Ref<Engine::Transform> _trackingPivot;
  Engine::Vector3 _trackingOffset{0.0f, 2.2f, 0.0f};
  bool _showHealthAmount = false;
  bool _dontFade = false;
  bool _dontUseFadeAnimation = false;
  Audio::ClipType _hitSound = Audio::ClipType::None;
  Audio::ClipType _destructSound = Audio::ClipType::None;
  Audio::ClipGroup _hitSoundGroup = Audio::ClipGroup::None;
  Audio::ClipGroup _destructSoundGroup = Audio::ClipGroup::None;
  // The look of each side ("Art/Characters/Swordsman_Blue"): one pooled soldier can fight for
  // either side, so SetColorScheme repaints the view's model with the materials of that side's
  // model (same parts, other colours). Empty keeps the model as it is.
  std::string _blueModel;
  std::string _redModel;

  void Bind(std::shared_ptr<Models::Entity> entity) override;

  void SpawnDamage(float damage, const Engine::Vector3& damagePosition);
  void SetColorScheme(Models::Side side);
  void SetUnitLabelState(bool state);
  void SetIndicatorState(bool state);
  void SetLabelIndicator(bool state);
  void SetIndicatorIcon(IndicatorIcon iconType);
  // After delay seconds of game time the view sinks by 0.5 over 3 s and then runs callback; with
  // _dontUseFadeAnimation the callback runs at once; with _dontFade nothing happens at all.
  void Fade(Engine::InlineAction callback, float delay);
  void BurningLabel(bool state);
  void Blink(float value);

  IUnitLabel* UnitLabel() const { return _unitLabel.Get(); }
  ITargetIndicator* Indicator() const { return _indicator.Get(); }
  bool LabelWanted() const { return _isActive; }
  // Whether the target's marker and edge indicator are asked for (the last SetIndicatorState).
  bool IndicatorWanted() const { return _indicatorWanted; }
  // The model bound to this view, if any.
  const std::shared_ptr<Models::Entity>& BoundEntity() const { return _entity; }
  // True while a sink (or the wait before it) is pending.
  bool IsFading() const { return !_fadeDisposable.IsDisposed(); }

  void LateUpdate() override;
  // A view that goes back to its pool drops its pending sink, so it cannot release a reused model.
  void OnDisable() override;
  void OnDestroy() override;

protected:
  // The sink of a destroyed view is about to start moving it down.
  virtual void OnSinkStart() {}
  void PlayHitSound();
  void PlayDestructSound();
  // The place sounds come from.
  Engine::Vector3 SoundPosition() const;

private:
  void ShowLabelObject(bool state);
  // Drops a pending sink and its callback.
  void CancelFade();

  std::shared_ptr<Models::Entity> _entity;
  Engine::Ref<IUnitLabel> _unitLabel;
  Engine::Ref<ITargetIndicator> _indicator;
  bool _indicatorWanted = false;
  bool _isActive = false;
  std::vector<Engine::Ref<Engine::MeshRenderer>> _renderers;
  Engine::Disposable _fadeDisposable;
  // What the pending sink runs when it ends; kept here so that the wait and the sink capture only
  // the view and make no allocation.
  Engine::InlineAction _fadeCallback;
  Engine::CompositeDisposable _subscriptions;
};

} // namespace Views
