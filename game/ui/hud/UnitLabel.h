#pragma once
// The label that floats over a unit: a health bar divided into segments of 50 health points, an
// optional health number, a target marker and a ranged-attacker warning icon, plus the unit's own
// reusable damage number. The bar and the number show for 2 s after each hit on a unit that shows
// its health; a unit that goes back to its pool takes its label out of sight.
#include "game/views/HudHooks.h"

#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"

#include <vector>

namespace Engine {
class GameObject;
class Graphic;
class Image;
class RectTransform;
class Text;
} // namespace Engine

namespace UI {

class DamageLabel;

class UnitLabel : public Views::IUnitLabel {
public:
  UnitLabel() = default;
  UnitLabel(const UnitLabel& other)
      : IUnitLabel(other), _healthFill(other._healthFill), _healthText(other._healthText),
        _barSegment(other._barSegment), _indicatorImage(other._indicatorImage),
        _warningImage(other._warningImage) {}
  ~UnitLabel() override;

  // Health points per bar segment.
  static constexpr float BarHealthSize = 50.0f;
  // From this many segments on the bar is one plain bar.
  static constexpr float MaxSegments = 20.0f;
  static constexpr float ShowSeconds = 2.0f;

  // Designer values.
  Engine::Ref<Engine::Image> _healthFill;
  Engine::Ref<Engine::Text> _healthText;
  Engine::Ref<Engine::GameObject> _barSegment;
  Engine::Ref<Engine::Image> _indicatorImage;
  Engine::Ref<Engine::Image> _warningImage;

  void Init(Engine::Transform* pivot, const Engine::Vector3& offset, float maxHealth, bool showText) override;
  void UpdateVisuals(float health) override;
  void SetColorScheme(Models::Side side) override;
  void SpawnDamage(float damage, const Engine::Vector3& damagePosition) override;
  void ShowRenderers(bool state) override;
  void SetIndicatorVisibility(bool state) override;
  void SetIcon(Views::IndicatorIcon icon) override;

  // What tests and tools look at.
  int SegmentCopies() const { return static_cast<int>(_segments.size()); }
  bool RenderersShown() const { return _renderersShown; }
  DamageLabel* Damage() const { return _damageLabel.Get(); }

  void LateUpdate() override;
  void OnDestroy() override;

private:
  Engine::Ref<Engine::Transform> _trackingPivot;
  Engine::Vector3 _trackingOffset{0.0f};
  bool _showText = false;
  float _maxHealth = 0.0f;
  std::vector<Engine::Ref<Engine::Graphic>> _renderers;
  std::vector<Engine::Ref<Engine::GameObject>> _segments;
  Engine::Ref<DamageLabel> _damageLabel;
  Engine::Ref<Engine::RectTransform> _rect;
  Engine::Disposable _hideTimer;
  bool _renderersShown = true;
};

} // namespace UI
