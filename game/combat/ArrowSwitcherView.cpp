/*
 * Keeps a list of arrow slots in step with the player's inventory and shows the widget of the
 * selected one. Bind makes slots for the arrows already carried, then follows additions, removals
 * and _current. A click runs Switch, which moves _current; its subscription runs Select, which
 * hands the arrow to the player and swaps the visible widget. Slots work without widgets, so
 * UseWidgets can supply these after Bind.
 */
#include "game/combat/ArrowSwitcherView.h"

#include "game/audio/AudioManager.h"
#include "game/combat/PlayerModel.h"
#include "game/combat/events/CombatEvents.h"
#include "game/core/MessageBus.h"
#include "game/scenario/ScenarioEvents.h"

#include "engine/assets/Reflect.h"
#include "engine/assets/Resources.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace Views {

namespace {
constexpr int LargestShownAmount = 100;
}

ArrowSwitcherView::~ArrowSwitcherView() {
  // The slots' amount subscriptions are in neither of the two composites that OnDestroy disposes,
  // so they are ended here.
  for (auto& slot : _arrowSlots) slot.AmountSubscription.Dispose();
}

// 100 is still shown as "100"; 101 is the first count shown as the infinity sign.
std::string ArrowSwitcherView::AmountText(int amount) {
  return amount > LargestShownAmount ? std::string("\u221E") : std::to_string(amount);
}

void ArrowSwitcherView::Awake() {
  Engine::Ref<ArrowSwitcherView> self(this);
  Game::Core::MessageBus::OnEvent<Game::Core::LockArrowSwitchEvent>()
      .Subscribe([self](const Game::Core::LockArrowSwitchEvent& e) {
        if (self) self->_lock = e.Lock;
      })
      .AddTo(_subscriptions);
  // A finished level needs no arrow choice any more: the switcher goes for good.
  Game::Core::MessageBus::OnEvent<Game::Scenario::ScenarioFinishedEvent>()
      .Subscribe([self](const Game::Scenario::ScenarioFinishedEvent&) {
        if (!self) return;
        self->GetGameObject()->SetActive(false);
        if (self->SwitchButton) self->SwitchButton->GetGameObject()->SetActive(false);
      })
      .AddTo(_subscriptions);
  ListenToButton();
}

// Called from Awake and again from UseWidgets, whichever finds a button first. The check on
// _clickListener keeps one click from switching twice.
void ArrowSwitcherView::ListenToButton() {
  if (!SwitchButton || _clickListener) return;
  Engine::Ref<ArrowSwitcherView> self(this);
  _clickListener = SwitchButton->OnClick.AddListener([self] {
    if (self) self->Switch();
  });
}

bool ArrowSwitcherView::UseWidgets(Engine::Button* button, Engine::GameObject* slotTemplate) {
  if (SwitchButton || !button) return false;
  SwitchButton = button;
  ArrowSlotTemplate = slotTemplate;
  ListenToButton();
  // Slots made before the widgets came get theirs now.
  for (auto& slot : _arrowSlots) {
    MakeWidget(slot);
    SetSlotText(slot, slot.Arrow->Amount.Value());
  }
  // The index has not changed, so Select is called directly; it hides the new widgets except the
  // selected one.
  Select(_current.Value());
  return true;
}

void ArrowSwitcherView::MakeWidget(Slot& slot) {
  if (slot.Widget || !ArrowSlotTemplate) return;
  Engine::Transform* parent = SwitchButton ? SwitchButton->GetTransform() : GetTransform();
  if (Engine::GameObject* widget = Engine::Instantiate(ArrowSlotTemplate.Get(), parent)) {
    slot.Widget = widget;
    if (auto* icon = widget->GetComponentInChildren<Engine::Image>(true))
      icon->SetSprite(Engine::Resources::Load<Engine::Sprite>("Icons/" + slot.Arrow->Name));
  }
}

void ArrowSwitcherView::OnDestroy() {
  _subscriptions.Dispose();
  _bindSubscriptions.Dispose();
  // A button supplied through UseWidgets may outlive the switcher, so the listener is taken off
  // it.
  if (SwitchButton && _clickListener) SwitchButton->OnClick.RemoveListener(_clickListener);
}

void ArrowSwitcherView::Bind(std::shared_ptr<Models::Entity> entity) {
  auto player = std::dynamic_pointer_cast<Models::PlayerModel>(entity);
  // An entity that is not a player leaves the present binding as it is.
  if (!player) return;
  // Ends the subscriptions of an earlier Bind, so that inventory changes are not handled twice.
  _bindSubscriptions.Clear();
  _player = player;
  for (const auto& item : player->Inventory)
    if (auto arrow = std::dynamic_pointer_cast<Items::Arrow>(item)) CreateArrowSlot(arrow);

  Engine::Ref<ArrowSwitcherView> self(this);
  player->Inventory
      .ObserveAdd([self](const Engine::CollectionAddEvent<std::shared_ptr<Items::Item>>& e) {
        if (!self) return;
        if (auto arrow = std::dynamic_pointer_cast<Items::Arrow>(e.Value)) self->CreateArrowSlot(arrow);
      })
      .AddTo(_bindSubscriptions);
  player->Inventory
      .ObserveRemove([self](const Engine::CollectionRemoveEvent<std::shared_ptr<Items::Item>>& e) {
        if (!self) return;
        if (auto arrow = std::dynamic_pointer_cast<Items::Arrow>(e.Value)) self->RemoveSlot(arrow);
      })
      .AddTo(_bindSubscriptions);
  // Comes after the slots are made, since Select ignores an index that has no slot.
  _current
      .Subscribe([self](const int& index) {
        if (self) self->Select(index);
      })
      .AddTo(_bindSubscriptions);
}

void ArrowSwitcherView::CreateArrowSlot(const std::shared_ptr<Items::Arrow>& arrow) {
  if (!arrow) return;
  // Arrows that compare equal share one slot: the first keeps it, and a later one is not shown.
  for (const auto& slot : _arrowSlots)
    if (slot.Arrow->CompareTo(arrow.get()) == 0) return;

  Slot slot;
  slot.Arrow = arrow;
  MakeWidget(slot);
  // Slots stay ordered by priority; a new one goes after those it does not precede.
  auto at = std::find_if(_arrowSlots.begin(), _arrowSlots.end(),
                         [&](const Slot& s) { return arrow->CompareTo(s.Arrow.get()) < 0; });
  // With slots A and C, a B that comes before C goes in at index 1; an arrow that precedes none
  // goes to the end.
  at = _arrowSlots.insert(at, std::move(slot));
  Slot* inserted = &*at;
  Engine::Ref<ArrowSwitcherView> self(this);
  std::weak_ptr<Items::Arrow> weakArrow = arrow;
  // The slot is looked up by its arrow at each change, because inserting or erasing moves slots in
  // the vector and a pointer kept from here would go stale. The arrow is held weakly, as its own
  // Amount keeps this handler.
  inserted->AmountSubscription = arrow->Amount.Subscribe([self, weakArrow](const int& amount) {
    if (!self) return;
    auto a = weakArrow.lock();
    for (auto& s : self->_arrowSlots)
      if (s.Arrow == a) self->SetSlotText(s, amount);
  });
}

void ArrowSwitcherView::SetSlotText(Slot& slot, int amount) {
  slot.Text = AmountText(amount);
  if (slot.Widget)
    if (auto* text = slot.Widget->GetComponentInChildren<Engine::Text>(true)) text->SetText(slot.Text);
}

void ArrowSwitcherView::RemoveSlot(const std::shared_ptr<Items::Arrow>& arrow) {
  auto it =
      std::find_if(_arrowSlots.begin(), _arrowSlots.end(), [&](const Slot& s) { return s.Arrow == arrow; });
  if (it == _arrowSlots.end()) return;
  const int position = static_cast<int>(it - _arrowSlots.begin());
  it->AmountSubscription.Dispose();
  if (it->Widget) Engine::Destroy(it->Widget.Get());
  _arrowSlots.erase(it);
  // The selection moves to the slot before the one that went, and stays on a slot that exists.
  int current = _current.Value();
  // With slot 2 selected, removing slot 1 gives 1, which is still the same arrow, and removing
  // slot 2 gives 1, its neighbour. Removing slot 0 while it is selected gives -1, corrected to 0
  // if slots remain.
  if (position <= current) --current;
  if (current < 0 && !_arrowSlots.empty()) current = 0;
  // Forced because the index can stay the same while the arrow behind it changes, as when slot 0
  // is removed and the next one moves up.
  _current.SetValueAndForceNotify(current);
}

void ArrowSwitcherView::Select(int index) {
  // Also covers the -1 that RemoveSlot leaves when the last slot goes: the player's current arrow
  // is then not touched.
  if (index < 0 || index >= SlotCount()) return;
  if (auto player = _player.lock()) player->CurrentArrow.Value(_arrowSlots[static_cast<size_t>(index)].Arrow);
  for (auto& slot : _arrowSlots)
    if (slot.Widget) slot.Widget->SetActive(false);
  if (auto& widget = _arrowSlots[static_cast<size_t>(index)].Widget) widget->SetActive(true);
}

void ArrowSwitcherView::Switch() {
  // A lock of 0 means no limit, so the click cycles through all slots. A positive lock keeps it to
  // the first ones: with 3 slots, a lock of 2 and slot 1 selected, (1 + 1) % 2 leads back to slot
  // 0. A lock of -1 leads to the first slot.
  int count = _lock == 0 ? SlotCount() : _lock;
  int next;
  if (count == 0)
    next = _current.Value() + 1;
  else if (count == -1)
    next = 0;
  else if (count < -1)
    next = 0; // no such limit: keep to the first slot
  else
    next = (_current.Value() + 1) % count;
  _current.Value(next);
  if (auto* audio = Audio::AudioManager::Instance()) audio->Play2DAudio(Audio::ClipType::ArrowSwitch, 1.0f);
}

} // namespace Views

QUIVER_TYPE(Views::ArrowSwitcherView, "Views.ArrowSwitcherView") {
  type.Base<Views::ViewBase>();
  type.Field("ArrowSlotTemplate", &Views::ArrowSwitcherView::ArrowSlotTemplate);
  type.Field("SwitchButton", &Views::ArrowSwitcherView::SwitchButton);
}
