#pragma once
// The narrow face through which destructible views drive the in-game interface: the floating unit
// label (health bar, health number, damage numbers, marker) and the edge-of-screen target
// indicator. The HUD plugs in without touching combat code: it ships the templates "UI/UnitLabel"
// and "UI/TargetIndicator" whose root carries a component derived from IUnitLabel or
// ITargetIndicator, and tells where they go (SetLabelParent, SetIndicatorParent; its interface
// manager's label and indicator parents). Without a template, a parent or a component, the views
// simply show nothing: headless runs and tests need no interface at all.
#include "game/core/Side.h"
#include "game/views/IndicatorIcon.h"

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

#include <functional>
#include <memory>

namespace Engine {
class Transform;
}
namespace Models {
class Entity;
}

namespace Views {

// Implemented by the HUD's unit label. Every operation does nothing in this base.
class IUnitLabel : public Engine::Behaviour {
public:
  // Follows pivot + offset; shows segments for maxHealth and, with showText, the health number.
  virtual void Init(Engine::Transform* pivot, const Engine::Vector3& offset, float maxHealth, bool showText);
  virtual void UpdateVisuals(float health);
  virtual void SetColorScheme(Models::Side side);
  // A floating damage number where the hit landed.
  virtual void SpawnDamage(float damage, const Engine::Vector3& damagePosition);
  virtual void ShowRenderers(bool state);
  virtual void SetIndicatorVisibility(bool state);
  virtual void SetIcon(IndicatorIcon icon);
};

// Implemented by the HUD's target indicator. Every operation does nothing in this base.
class ITargetIndicator : public Engine::Behaviour {
public:
  virtual void SetTrackedTransform(Engine::Transform* tracked);
  // The point the target's marker is drawn at (its unit label): the indicator also shows while
  // that point is off screen, so a target is never unmarked with its marker beyond the edge.
  virtual void SetMarkerPoint(Engine::Transform* pivot, const Engine::Vector3& offset);
  virtual void SetIndicatorVisibility(bool state);
  virtual void SetIcon(IndicatorIcon icon);
};

class HudHooks {
public:
  static constexpr const char* UnitLabelPath = "UI/UnitLabel";
  static constexpr const char* TargetIndicatorPath = "UI/TargetIndicator";

  // Where labels and indicators are placed; the HUD sets them when its canvas starts.
  static void SetLabelParent(std::function<Engine::Transform*()> parent);
  static void SetIndicatorParent(std::function<Engine::Transform*()> parent);
  static Engine::Transform* LabelParent();
  static Engine::Transform* IndicatorParent();

  // The top bar's health panel follows the player: the HUD sets a binder, the player view calls it
  // with its model when bound. Nothing happens without one.
  static void SetHealthPanelBinder(std::function<void(const std::shared_ptr<Models::Entity>&)> binder);
  static void BindHealthPanel(const std::shared_ptr<Models::Entity>& player);

  // A new label or indicator from its template, or none when the interface is absent.
  static IUnitLabel* CreateUnitLabel();
  static ITargetIndicator* CreateTargetIndicator();
};

} // namespace Views
