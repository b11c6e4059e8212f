/*
 * Lets game views show interface parts without naming the classes that draw them. Setters store
 * functions that supply parent transforms and bind the health panel. A request for a label or an
 * indicator then calls the stored parent function, loads a template, copies it under that parent
 * and returns the component found on the copy. While no parent is available, requests return null.
 * The stored functions are shared by the whole program.
 */
#include "game/views/HudHooks.h"

#include "engine/assets/Reflect.h"
#include "engine/assets/Resources.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace Views {

// Each default does nothing, so an implementation overrides only the calls it needs.
void IUnitLabel::Init(Engine::Transform*, const Engine::Vector3&, float, bool) {}
void IUnitLabel::UpdateVisuals(float) {}
void IUnitLabel::SetColorScheme(Models::Side) {}
void IUnitLabel::SpawnDamage(float, const Engine::Vector3&) {}
void IUnitLabel::ShowRenderers(bool) {}
void IUnitLabel::SetIndicatorVisibility(bool) {}
void IUnitLabel::SetIcon(IndicatorIcon) {}

void ITargetIndicator::SetTrackedTransform(Engine::Transform*) {}
void ITargetIndicator::SetMarkerPoint(Engine::Transform*, const Engine::Vector3&) {}
void ITargetIndicator::SetIndicatorVisibility(bool) {}
void ITargetIndicator::SetIcon(IndicatorIcon) {}

namespace {
std::function<Engine::Transform*()>& LabelParentSource() {
  // A local static is built on first use, so a setter works even while other globals are still
  // being initialised.
  static std::function<Engine::Transform*()> source;
  return source;
}
std::function<Engine::Transform*()>& IndicatorParentSource() {
  static std::function<Engine::Transform*()> source;
  return source;
}

std::function<void(const std::shared_ptr<Models::Entity>&)>& HealthPanelBinder() {
  static std::function<void(const std::shared_ptr<Models::Entity>&)> binder;
  return binder;
}

template <class T> T* CreateFrom(const char* path, Engine::Transform* parent) {
  // Without a parent there is no interface to show it in (headless levels, tests).
  if (!parent) return nullptr;
  Engine::GameObject* original = Engine::Resources::LoadTemplate(path, false);
  if (!original) return nullptr;
  Engine::GameObject* copy = Engine::Instantiate(original, parent);
  if (!copy) return nullptr;
  T* component = copy->GetComponent<T>();
  if (!component) {
    // There is one flag per T, so the label and the indicator are each reported at most once,
    // however many units ask.
    static bool reported = false;
    if (!reported)
      Engine::Log::Error("Template \"{}\" carries no interface component; nothing is shown", path);
    reported = true;
    // A copy without the component would otherwise stay under the parent with nobody holding it;
    // the caller gets null.
    Engine::Destroy(copy);
  }
  return component;
}
} // namespace

void HudHooks::SetLabelParent(std::function<Engine::Transform*()> parent) {
  LabelParentSource() = std::move(parent);
}
void HudHooks::SetIndicatorParent(std::function<Engine::Transform*()> parent) {
  IndicatorParentSource() = std::move(parent);
}
// The stored function runs on each request, so the parent may change or disappear between two
// creations.
Engine::Transform* HudHooks::LabelParent() { return LabelParentSource() ? LabelParentSource()() : nullptr; }
Engine::Transform* HudHooks::IndicatorParent() {
  return IndicatorParentSource() ? IndicatorParentSource()() : nullptr;
}

void HudHooks::SetHealthPanelBinder(std::function<void(const std::shared_ptr<Models::Entity>&)> binder) {
  HealthPanelBinder() = std::move(binder);
}
void HudHooks::BindHealthPanel(const std::shared_ptr<Models::Entity>& player) {
  if (HealthPanelBinder()) HealthPanelBinder()(player);
}

IUnitLabel* HudHooks::CreateUnitLabel() { return CreateFrom<IUnitLabel>(UnitLabelPath, LabelParent()); }
ITargetIndicator* HudHooks::CreateTargetIndicator() {
  return CreateFrom<ITargetIndicator>(TargetIndicatorPath, IndicatorParent());
}

} // namespace Views

QUIVER_TYPE(Views::IUnitLabel, "Views.IUnitLabel") { type.Base<Engine::Behaviour>(); }
QUIVER_TYPE(Views::ITargetIndicator, "Views.ITargetIndicator") { type.Base<Engine::Behaviour>(); }
