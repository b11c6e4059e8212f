/*
 * Waits for one player action per overlay and publishes TutorialPassEvent when it comes. In each
 * class OnEnable finds the control to watch and hooks a listener on it, and that listener leads to
 * the publishing and switches the overlay off. Listener ids are kept in members where 0 means
 * none, so enabling again replaces a hook instead of adding a second one. TutorialButton unhooks
 * as soon as it is switched off, while the shot and slider listeners outlive that and go on a
 * pass, a new OnEnable or OnDestroy.
 */
#include "game/ui/hud/TutorialOverlays.h"

#include "game/aiming/AimController.h"
#include "game/aiming/AimControllerView.h"
#include "game/core/MessageBus.h"
#include "game/scenario/FlowEvents.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace UI {

namespace {
void PublishPass() { Game::Core::MessageBus::Publish(Game::Scenario::TutorialPassEvent()); }
} // namespace

// ---- TutorialButton ----

void TutorialButton::OnEnable() {
  // The tag is only a fallback for an unset _button. What it finds is stored, so later enablings
  // do not search again.
  if (!_button && !_buttonTag.empty())
    if (Engine::GameObject* tagged = Engine::FindWithTag(_buttonTag))
      _button = tagged->GetComponent<Engine::Button>();
  // Without a button nothing is hooked or lifted. _listener is then still 0 when Restore runs,
  // which limits it to clearing the hint and the overlay.
  if (!_button) {
    Engine::Log::Error("Button with given tag couldn't found!");
    return;
  }
  Engine::Button* button = _button.Get();
  Engine::Ref<TutorialButton> self(this);
  if (_listener) button->OnClick.RemoveListener(_listener);
  _listener = button->OnClick.AddListener([self] {
    if (self) self->Click();
  });

  Engine::Transform* anchor = button->GetTransform();
  // The hint is shifted through an extra parent placed at _offset, so its own layout values stay
  // as they were made. With an offset of (0, 0) it hangs directly on the button.
  if (_offset != Engine::Vector2(0.0f, 0.0f)) {
    Engine::GameObject* helper = Engine::GameObject::Create("HelperParent");
    Engine::RectTransform::Require(helper);
    helper->GetTransform()->SetParent(anchor, false);
    helper->GetTransform()->SetAsLastSibling();
    helper->GetComponent<Engine::RectTransform>()->SetAnchoredPosition(_offset);
    anchor = helper->GetTransform();
  }
  if (_tapHint) {
    _hint = Engine::Instantiate(_tapHint.Get(), anchor);
    if (_hint) _hint->SetActive(true);
  }
  // The button is lifted above the overlay so that it alone takes the press.
  _buttonParent = button->GetTransform()->Parent();
  // The place among the siblings is noted before the button is lifted, since SetParent loses it. A
  // third child gives 2, and Restore puts it back at 2.
  _buttonParentIndex = -1;
  if (Engine::Transform* parent = _buttonParent.Get())
    for (size_t i = 0; i < parent->ChildCount(); ++i)
      if (parent->GetChild(i) == button->GetTransform()) _buttonParentIndex = static_cast<int>(i);
  button->GetTransform()->SetParent(GetTransform()->Parent(), true);
  // The order matters: this overlay goes last first and the button after it, so the button ends up
  // above the overlay.
  GetTransform()->SetAsLastSibling();
  button->GetTransform()->SetAsLastSibling();
  if (_overlay) _overlay->SetActive(true);
}

// Switching the object off runs OnDisable and so Restore a second time. That is harmless, because
// the first run has cleared _hint and _listener.
void TutorialButton::Click() {
  PublishPass();
  Restore();
  GetGameObject()->SetActive(false);
}

void TutorialButton::OnDisable() { Restore(); }

// Puts back what OnEnable changed and may be called repeatedly. A non-zero _listener doubles as
// the mark that the button is lifted, so it is cleared last and a second call stops before
// touching the button.
void TutorialButton::Restore() {
  if (_hint) Engine::Destroy(_hint.Get());
  _hint = nullptr;
  if (_overlay) _overlay->SetActive(false);
  if (!_listener) return;
  if (Engine::Button* button = _button.Get()) {
    Engine::Transform* t = button->GetTransform();
    if (_buttonParent) {
      // The parent comes first, because the sibling index counts among the children of the current
      // parent.
      t->SetParent(_buttonParent.Get(), true);
      if (_buttonParentIndex >= 0) t->SetSiblingIndex(_buttonParentIndex);
    }
    button->OnClick.RemoveListener(_listener);
  }
  _listener = 0;
}

// ---- TutorialShoot ----

void TutorialShoot::OnEnable() {
  // OnDisable leaves the shot listener in place, so a second enabling would otherwise count one
  // shot twice.
  Unsubscribe();
  _aimController = Engine::FindObjectOfType<Game::Aim::AimController>();
  Engine::Ref<TutorialShoot> self(this);
  // The overlay takes the touches that would turn the view, so the lesson's targets must be in sight.
  if (_aimController) _aimController->ResetView();
  if (_aimController)
    _shotListener = _aimController->OnShoot.AddListener([self] {
      if (self) self->Pass();
    });
  // An overlay with a button of its own waits for taps. One without it goes straight to the first
  // tap's state, and if _aim is already set from an earlier enabling only the hint is shown, since
  // another OverlayTap would close the overlay.
  if (auto* overlay = GetComponent<Engine::Button>()) {
    if (_tapListener) overlay->OnClick.RemoveListener(_tapListener);
    _tapListener = overlay->OnClick.AddListener([self] {
      if (self) self->OverlayTap();
    });
  } else if (!_aim) {
    OverlayTap();
  } else if (_tap) {
    _tap->SetActive(true);
  }
}

// The shot listener is deliberately not removed here: a shot fired after the overlay was closed by
// a tap must still reach Pass.
void TutorialShoot::OnDisable() {
  ReturnButton(false);
  if (_tap) _tap->SetActive(false);
}

void TutorialShoot::OverlayTap() {
  if (!_aim) {
    _aim = true;
    // The explanation gives way to the shoot button itself, lifted onto the overlay.
    Engine::Transform* own = GetTransform();
    // The children are hidden before the shoot button moves in and before _tap is shown. In the
    // other order the loop would switch those off too if they are children of this overlay.
    for (size_t i = 0; i < own->ChildCount(); ++i) own->GetChild(i)->GetGameObject()->SetActive(false);
    if (_shootButton) {
      _oldPar = _shootButton->GetTransform()->Parent();
      _shootButton->GetTransform()->SetParent(own, true);
    }
    if (_tap) _tap->SetActive(true);
    return;
  }
  // A second tap closes the overlay; the next shot still passes the step.
  ReturnButton(false);
  if (_tap) _tap->SetActive(false);
  GetGameObject()->SetActive(false);
}

// Does nothing until the first tap has stored _oldPar. The parent check makes repeated calls
// harmless, such as the one from OnDisable right after Pass, which leaves the button first among
// its siblings.
void TutorialShoot::ReturnButton(bool asFirstChild) {
  if (!_shootButton || !_oldPar) return;
  Engine::Transform* t = _shootButton->GetTransform();
  if (t->Parent() != _oldPar.Get()) t->SetParent(_oldPar.Get(), true);
  if (asFirstChild) t->SetAsFirstSibling();
}

// Publishes last, so whoever handles the event finds the button home, the listener gone and the
// overlay off.
void TutorialShoot::Pass() {
  ReturnButton(true);
  if (_tap) _tap->SetActive(false);
  Unsubscribe();
  GetGameObject()->SetActive(false);
  PublishPass();
}

void TutorialShoot::Unsubscribe() {
  if (_aimController && _shotListener) _aimController->OnShoot.RemoveListener(_shotListener);
  _shotListener = 0;
}

void TutorialShoot::OnDestroy() { Unsubscribe(); }

// ---- TutorialSlider ----

void TutorialSlider::OnEnable() {
  // There is no OnDisable in this class, so a listener from an earlier enabling may still be
  // hooked.
  Unsubscribe();
  _aimView = Engine::FindObjectOfType<Game::Aim::AimControllerView>();
  Engine::Ref<TutorialSlider> self(this);
  if (_aimView)
    _listener = _aimView->OnSliderValueChanged.AddListener([self](float value) {
      if (self) self->LookAround(value);
    });
  if (_positionSlider) _positionSlider->GetTransform()->SetParent(GetTransform()->Parent(), true);
  // Searches from this object up through its parents and takes the nearest Image. The reset makes
  // each enabling search afresh, and the loop ends at the root with _image empty if there is none.
  _image = nullptr;
  for (Engine::Transform* t = GetTransform(); t && !_image; t = t->Parent())
    _image = t->GetGameObject()->GetComponent<Engine::Image>();
  if (_image) _image->SetEnabled(true);
  GetTransform()->SetAsLastSibling();
}

// Passes once the slider falls below PassValue: 0.25 itself is not enough, 0.24 is. Unsubscribing
// before publishing keeps further slider movement from passing the step again.
void TutorialSlider::LookAround(float value) {
  if (value >= PassValue) return;
  GetGameObject()->SetActive(false);
  Unsubscribe();
  PublishPass();
  if (_image) _image->SetEnabled(false);
}

void TutorialSlider::Unsubscribe() {
  if (_aimView && _listener) _aimView->OnSliderValueChanged.RemoveListener(_listener);
  _listener = 0;
}

void TutorialSlider::OnDestroy() { Unsubscribe(); }

} // namespace UI

// The registered fields are the same designer values that the copy constructor copies. A new one
// has to be added in both places, while run-time state such as _hint and _listener stays out of
// both.
QUIVER_TYPE(UI::TutorialButton, "UI.TutorialButton") {
  using B = UI::TutorialButton;
  type.Base<Engine::Behaviour>();
  type.Field("_button", &B::_button);
  type.Field("_buttonTag", &B::_buttonTag);
  type.Field("_tapHint", &B::_tapHint);
  type.Field("_offset", &B::_offset);
  type.Field("_overlay", &B::_overlay);
}
QUIVER_TYPE(UI::TutorialShoot, "UI.TutorialShoot") {
  type.Base<Engine::Behaviour>();
  type.Field("_shootButton", &UI::TutorialShoot::_shootButton);
  type.Field("_tap", &UI::TutorialShoot::_tap);
}
QUIVER_TYPE(UI::TutorialSlider, "UI.TutorialSlider") {
  type.Base<Engine::Behaviour>();
  type.Field("_positionSlider", &UI::TutorialSlider::_positionSlider);
}
