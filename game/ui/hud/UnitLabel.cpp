/*
 * Shows a unit's health bar over the unit, flashes it on a hit and passes damage numbers to a
 * separate DamageLabel. Init has to come first: it sets the tracked pivot and maximum health,
 * builds the bar segments, collects the graphics to hide and creates the damage label. After that
 * SpawnDamage shows the bar through ShowRenderers, whose timer hides it again, and LateUpdate
 * keeps it on the unit. Init can run again for a new use, rebuilding the segments but keeping the
 * damage label.
 */
#include "game/ui/hud/UnitLabel.h"

#include "game/services/CompositeFormat.h"
#include "game/ui/hud/DamageLabel.h"
#include "game/ui/hud/UIManager.h"

#include "engine/assets/Reflect.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/rx/Scheduler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cmath>

namespace UI {

// The timer is stopped here as well as in OnDestroy, so it never outlasts the object.
UnitLabel::~UnitLabel() { _hideTimer.Dispose(); }

void UnitLabel::Init(Engine::Transform* pivot, const Engine::Vector3& offset, float maxHealth,
                     bool showText) {
  _trackingPivot = pivot;
  _trackingOffset = offset;
  _showText = showText;
  _maxHealth = maxHealth;
  _rect = GetComponent<Engine::RectTransform>();

  const float remainder = std::fmod(maxHealth, BarHealthSize);
  const float segments = maxHealth / BarHealthSize;
  // Copies from an earlier Init go first, or the bar would gather segments with each reuse.
  for (const auto& copy : _segments)
    if (copy) Engine::Destroy(copy.Get());
  _segments.clear();
  if (segments < MaxSegments) {
    if (_barSegment && _healthFill) {
      // Makes one copy fewer than the number of segments rounded up. If BarHealthSize were 100, a
      // maximum of 250 gives 2.5 segments and copies for k = 0 and 1, and 300 also gives two. A
      // maximum of one segment or less gives none.
      for (int k = 0; static_cast<float>(k) < segments - 1.0f; ++k) {
        Engine::GameObject* copy = Engine::Instantiate(_barSegment.Get(), _healthFill->GetTransform());
        copy->GetTransform()->SetAsLastSibling();
        copy->SetActive(true);
        _segments.emplace_back(copy);
      }
    }
    // The last segment of a bar whose health is not a whole number of segments shows only its share.
    auto* group = GetGameObject()->GetComponentInChildren<Engine::HorizontalLayoutGroup>(true);
    // The test for more than zero segments keeps a maximum health of 0 from causing a division by
    // zero.
    if (_rect && group && segments > 0.0f) {
      const float width = _rect->Size().x;
      group->Padding.Right = -static_cast<int>(std::trunc(remainder / BarHealthSize * (width / segments)));
    }
  }

  // Collected after the segments are made, so that the new copies are hidden and shown with the
  // rest. The indicator image is left out because it has to stay visible while the bar is hidden.
  _renderers.clear();
  for (Engine::Graphic* graphic : GetGameObject()->GetComponentsInChildren<Engine::Graphic>(false))
    if (graphic != static_cast<Engine::Graphic*>(_indicatorImage.Get())) _renderers.emplace_back(graphic);
  // The bar starts hidden, and this call also stops a hide timer left from an earlier use.
  ShowRenderers(false);

  // Created once and kept over later Inits. It is placed beside this label and not under it, so
  // switching this label off does not cut a damage number short.
  if (!_damageLabel) {
    UIManager* manager = UIManager::Instance();
    Engine::Transform* parent =
        manager && manager->LabelParent ? manager->LabelParent->GetTransform() : GetTransform()->Parent();
    if (Engine::GameObject* original = Engine::Resources::LoadTemplate(DamageLabel::ResourcePath, false)) {
      Engine::GameObject* copy = Engine::Instantiate(original, parent);
      _damageLabel = copy ? copy->GetComponent<DamageLabel>() : nullptr;
      if (copy) copy->SetActive(false);
    }
  }
}

// Switches the graphics and not the object, so LateUpdate keeps following the unit while the bar
// is hidden. Dropping the old timer first means that a new hit restarts the full ShowSeconds.
void UnitLabel::ShowRenderers(bool state) {
  for (const auto& graphic : _renderers)
    if (graphic) graphic->SetEnabled(state);
  _renderersShown = state;
  _hideTimer.Dispose();
  if (state) {
    Engine::Ref<UnitLabel> self(this);
    _hideTimer = Engine::Scheduler::Main().Timer(ShowSeconds, [self] {
      if (self) self->ShowRenderers(false);
    });
  }
}

void UnitLabel::UpdateVisuals(float health) {
  // The fill is a share of the maximum: 30 of 120 gives 0.25. A maximum of 0 gives an empty bar
  // instead of a division by zero.
  if (_healthFill) _healthFill->SetFillAmount(_maxHealth > 0.0f ? health / _maxHealth : 0.0f);
  if (!_healthText) return;
  if (_showText) {
    _healthText->GetGameObject()->SetActive(true);
    _healthText->SetText(Utils::Localization::FormatArgument(health).Format("N0"));
  } else {
    _healthText->GetGameObject()->SetActive(false);
  }
}

// The damage number appears for every hit, but the bar is shown only for labels set up with
// showText.
void UnitLabel::SpawnDamage(float damage, const Engine::Vector3& damagePosition) {
  if (_damageLabel) _damageLabel->Init(damage, damagePosition);
  if (_showText) ShowRenderers(true);
}

// Call it after Init, since before that there is no damage label to colour. Any side other than
// Blue gets red.
void UnitLabel::SetColorScheme(Models::Side side) {
  if (_damageLabel) _damageLabel->SetColorScheme(side);
  const Engine::Color color = side == Models::Side::Blue ? Engine::Color::Blue() : Engine::Color::Red();
  if (_healthFill) _healthFill->SetColor(color);
  // The number sits on the bar: it keeps its own light colour and outline, or it would vanish
  // into a bar of the same colour.
}

void UnitLabel::SetIndicatorVisibility(bool state) {
  if (_indicatorImage) _indicatorImage->GetGameObject()->SetActive(state);
}

// Shows one of the two images and hides the other. A non-warning icon switches the indicator on
// even after SetIndicatorVisibility(false), so hiding it has to come after this call.
void UnitLabel::SetIcon(Views::IndicatorIcon icon) {
  const bool warning = icon == Views::IndicatorIcon::RangerWarning;
  if (_indicatorImage) _indicatorImage->GetGameObject()->SetActive(!warning);
  if (_warningImage) _warningImage->GetGameObject()->SetActive(warning);
}

void UnitLabel::LateUpdate() {
  if (!_trackingPivot) return;
  // A unit back in its pool (or gone) takes its label with it until it is used again.
  if (!_trackingPivot->GetGameObject()->ActiveInHierarchy()) {
    // Switching itself off also ends these updates, so whoever reuses the label must switch it on
    // again.
    GetGameObject()->SetActive(false);
    return;
  }
  // Following the unit on the screen is for the eye alone (the label takes no touches).
  if (!Engine::Renderer::Watched()) return;
  UIManager* manager = UIManager::Instance();
  // The offset is added in world space before the conversion, so it is measured in world units and
  // not in canvas units.
  if (_rect && manager)
    _rect->SetAnchoredPosition(manager->WorldToCanvasSpace(_trackingPivot->Position() + _trackingOffset));
}

void UnitLabel::OnDestroy() {
  _hideTimer.Dispose();
  // The damage label is not a child of this object, so it would stay behind if it were not
  // destroyed here.
  if (_damageLabel) Engine::Destroy(_damageLabel->GetGameObject());
}

} // namespace UI

// Only the references set in the designer are registered. The pivot, maximum health, segments and
// damage label come from Init at run time.
QUIVER_TYPE(UI::UnitLabel, "UI.UnitLabel") {
  using L = UI::UnitLabel;
  type.Base<Views::IUnitLabel>();
  type.Field("_healthFill", &L::_healthFill);
  type.Field("_healthText", &L::_healthText);
  type.Field("_barSegment", &L::_barSegment);
  type.Field("_indicatorImage", &L::_indicatorImage);
  type.Field("_warningImage", &L::_warningImage);
}
