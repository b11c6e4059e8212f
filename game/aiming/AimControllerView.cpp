/*
 * Drives the aiming widgets in both directions. Start gives bare images their art, saves the
 * crosshair's designed size and hooks the slider, the shoot button and the bus's arrow hits. The
 * crosshair, shoot fill and slider position wait for calls from outside, while Update reads the
 * stamina from the bound AimController each frame. Until Bind supplies that controller, the draw
 * counts as 0 and the stamina images keep their fill.
 */
#include "game/aiming/AimControllerView.h"

#include "game/aiming/AimController.h"
#include "game/combat/events/CombatEvents.h"
#include "game/core/MessageBus.h"

#include "engine/assets/Reflect.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/rx/Scheduler.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventRelay.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"

#include <vector>

QUIVER_TYPE(Game::Aim::AimControllerView, "Game.Aim.AimControllerView") {
  Game::Aim::AimControllerView::Reflect(type);
}

namespace Game::Aim {

// The copy constructor carries over these same fields; one registered here but left out there
// would fall back to its default in a copy.
void AimControllerView::Reflect(Engine::TypeBuilder<AimControllerView>& type) {
  type.Base<Engine::Behaviour>();
  type.Field("_crosshairHitParent", &AimControllerView::_crosshairHitParent);
  type.Field("_crosshairImage", &AimControllerView::_crosshairImage);
  type.Field("_crosshairPlaceholderImage", &AimControllerView::_crosshairPlaceholderImage);
  type.Field("_crosshairTargetSize", &AimControllerView::_crosshairTargetSize);
  type.Field("_shootButton", &AimControllerView::_shootButton);
  type.Field("_shootButtonImage", &AimControllerView::_shootButtonImage);
  type.Field("_positionSlider", &AimControllerView::_positionSlider);
  type.Field("_staminaBar", &AimControllerView::_staminaBar);
  type.Field("_staminaIcon", &AimControllerView::_staminaIcon);
  type.Field("_shootButtonSprite", &AimControllerView::_shootButtonSprite);
  type.Field("_shootFillSprite", &AimControllerView::_shootFillSprite);
  type.Field("_shootIconSprite", &AimControllerView::_shootIconSprite);
  type.Field("_crosshairSprite", &AimControllerView::_crosshairSprite);
  type.Field("_crosshairPlaceholderSprite", &AimControllerView::_crosshairPlaceholderSprite);
  type.Field("_hitMarkerSprite", &AimControllerView::_hitMarkerSprite);
}

// Carries over the designer's fields alone. The bound controller, saved size, hit timer,
// subscriptions and callback lists start empty, so a copy needs its own Bind and Start.
AimControllerView::AimControllerView(const AimControllerView& other)
    : Behaviour(other), _crosshairHitParent(other._crosshairHitParent),
      _crosshairImage(other._crosshairImage), _crosshairPlaceholderImage(other._crosshairPlaceholderImage),
      _crosshairTargetSize(other._crosshairTargetSize), _shootButton(other._shootButton),
      _shootButtonImage(other._shootButtonImage), _positionSlider(other._positionSlider),
      _staminaBar(other._staminaBar), _staminaIcon(other._staminaIcon),
      _shootButtonSprite(other._shootButtonSprite), _shootFillSprite(other._shootFillSprite),
      _shootIconSprite(other._shootIconSprite), _crosshairSprite(other._crosshairSprite),
      _crosshairPlaceholderSprite(other._crosshairPlaceholderSprite),
      _hitMarkerSprite(other._hitMarkerSprite) {}

namespace {
Engine::RectTransform* RectOf(Engine::Image* image) {
  return image ? image->GetGameObject()->GetComponent<Engine::RectTransform>() : nullptr;
}

// An image that already has a sprite is left alone. The tint turns white only once the art has
// loaded, so a failed load keeps the designed colour.
void Dress(Engine::Image* image, const std::string& sprite) {
  if (!image || image->GetSprite() || sprite.empty()) return;
  if (auto art = Engine::Resources::Load<Engine::Sprite>(sprite)) {
    image->SetSprite(std::move(art));
    image->SetColor(Engine::Color::White());
  }
}
} // namespace

void AimControllerView::DressWidgets() {
  Dress(_crosshairImage.Get(), _crosshairSprite);
  Dress(_crosshairPlaceholderImage.Get(), _crosshairPlaceholderSprite);
  if (Engine::GameObject* marker = _crosshairHitParent.Get())
    Dress(marker->GetComponent<Engine::Image>(), _hitMarkerSprite);
  Engine::Button* button = _shootButton.Get();
  if (!button) return;
  Engine::Image* fill = _shootButtonImage.Get();
  // The images are looked at before any is dressed: a dressed one has a sprite of its own.
  Engine::Image* disc = button->GetGameObject()->GetComponent<Engine::Image>();
  // Whatever is neither the disc nor the linked fill counts as an icon; with no fill linked, that
  // is every image but the disc.
  std::vector<Engine::Image*> icons;
  for (Engine::Image* image : button->GetGameObject()->GetComponentsInChildren<Engine::Image>(true))
    if (image != disc && image != fill) icons.push_back(image);
  Dress(disc, _shootButtonSprite);
  Dress(fill, _shootFillSprite);
  for (Engine::Image* icon : icons) Dress(icon, _shootIconSprite);
}

void AimControllerView::Start() {
  DressWidgets();
  // SetCrosshair overwrites this rectangle's size, so the designed one is saved here as the
  // starting end of its blend.
  if (Engine::RectTransform* rect = RectOf(_crosshairImage.Get())) _crosshairInitialSize = rect->SizeDelta();
  if (Engine::Slider* slider = _positionSlider.Get())
    slider->OnValueChanged.AddListener([this](float value) { OnSliderValueChanged.Invoke(value); });
  // The handler captures this view, so the subscription is kept for OnDestroy to end; otherwise
  // the bus could call a view that is gone.
  Game::Core::MessageBus::OnEvent<Game::Core::ArrowHitEvent>()
      .Subscribe([this](const Game::Core::ArrowHitEvent& e) {
        if (e.IsHit) ShowHitCrosshair();
      })
      .AddTo(_subscriptions);
  // The shot fires as the finger touches the button, not when it lifts.
  if (Engine::Button* button = _shootButton.Get())
    if (auto* relay = button->GetGameObject()->GetComponent<Engine::PointerEventRelay>())
      relay->PointerDown.AddListener([this](const Engine::PointerEventData&) { OnShootButton.Invoke(); });
}

// Size and alpha both follow the draw: at 0.5 the alpha is 0.5 times 0.5 plus 0.25, or 0.5, and a
// width of 100 with a target of 48 becomes 74. The alpha starts at 0.25, so the crosshair can be
// seen before the draw begins. The mark near full draw depends on the draw alone and ignores
// state.
void AimControllerView::SetCrosshair(bool state) {
  AimController* aim = _aimController.Get();
  const float progress = aim ? aim->AimProgress() : 0.0f;
  if (Engine::Image* placeholder = _crosshairPlaceholderImage.Get())
    placeholder->GetGameObject()->SetActive(progress > 0.825f);
  Engine::Image* crosshair = _crosshairImage.Get();
  if (!crosshair) return;
  crosshair->GetGameObject()->SetActive(state);
  crosshair->SetColor(Engine::Color(1.0f, 1.0f, 1.0f, progress * 0.5f + 0.25f));
  if (Engine::RectTransform* rect = RectOf(crosshair))
    rect->SetSizeDelta(Engine::Vec2::Lerp(_crosshairInitialSize, _crosshairTargetSize, progress));
}

void AimControllerView::ShowHitCrosshair() {
  // An earlier hit's timer is cancelled first. With hits at 0 and 0.06, it would hide the marker
  // at 0.1; this way the marker stays until 0.16.
  _d.Dispose();
  Engine::GameObject* marker = _crosshairHitParent.Get();
  if (!marker) return;
  marker->SetActive(true);
  Engine::Ref<Engine::GameObject> weak(marker);
  _d = Engine::Scheduler::Main().Timer(0.1f, [weak] {
    if (Engine::GameObject* m = weak.Get()) m->SetActive(false);
  });
}

void AimControllerView::SetShootButton(float aimProgress) {
  if (Engine::Image* image = _shootButtonImage.Get()) image->SetFillAmount(aimProgress);
}

void AimControllerView::SetSliderPosition(float normalizedPosition) {
  if (Engine::Slider* slider = _positionSlider.Get()) slider->SetValue(normalizedPosition);
}

void AimControllerView::Update() {
  AimController* aim = _aimController.Get();
  if (!aim) return;
  // A maximum of 0 or less gives an empty bar instead of a division by zero; a strength of 2 out
  // of 5 gives 0.4.
  const float fraction = aim->MaxStrength() > 0.0f ? aim->Strength / aim->MaxStrength() : 0.0f;
  if (Engine::Image* bar = _staminaBar.Get()) bar->SetFillAmount(fraction);
  if (Engine::Image* icon = _staminaIcon.Get()) icon->SetFillAmount(fraction);
}

void AimControllerView::OnDisable() { _d.Dispose(); }
void AimControllerView::OnDestroy() {
  _d.Dispose();
  _subscriptions.Dispose();
}

} // namespace Game::Aim
