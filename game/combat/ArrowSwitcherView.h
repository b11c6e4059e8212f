#pragma once
// The on-screen arrow button: one slot per arrow type the player carries (ordered by priority, the
// standard arrow first) showing its count ("∞" above 100); a click cycles the current arrow,
// within the limit that LockArrowSwitchEvent sets. It hides for good (with its button) when the
// scenario finishes.
#include "game/core/ViewBase.h"

#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Button;
class GameObject;
} // namespace Engine
namespace Items {
class Arrow;
}
namespace Models {
class PlayerModel;
}

namespace Views {

class ArrowSwitcherView : public ViewBase {
public:
  ArrowSwitcherView() = default;
  // A copy keeps the designer values and none of the bound state.
  ArrowSwitcherView(const ArrowSwitcherView& other)
      : ViewBase(other), ArrowSlotTemplate(other.ArrowSlotTemplate), SwitchButton(other.SwitchButton) {}
  ~ArrowSwitcherView() override;

  // A slot widget (an icon image and a count text below it), copied once per arrow type.
  Engine::Ref<Engine::GameObject> ArrowSlotTemplate;
  Engine::Ref<Engine::Button> SwitchButton;

  // Binds to the player model: a slot per arrow, kept in step with the inventory.
  void Bind(std::shared_ptr<Models::Entity> entity) override;
  void CreateArrowSlot(const std::shared_ptr<Items::Arrow>& arrow);
  // What a click does.
  void Switch();
  // Widgets from outside for a switcher designed without any (the level HUD brings them): the
  // button a click on which switches, and the slot widget to copy per arrow. A switcher that has
  // a button of its own keeps it (false).
  bool UseWidgets(Engine::Button* button, Engine::GameObject* slotTemplate);

  // The count as a slot shows it.
  static std::string AmountText(int amount);

  int SlotCount() const { return static_cast<int>(_arrowSlots.size()); }
  int Current() const { return _current.Value(); }
  int Lock() const { return _lock; }
  const std::shared_ptr<Items::Arrow>& SlotArrow(int index) const {
    return _arrowSlots[static_cast<size_t>(index)].Arrow;
  }
  const std::string& SlotText(int index) const { return _arrowSlots[static_cast<size_t>(index)].Text; }
  Engine::GameObject* SlotObject(int index) const {
    return _arrowSlots[static_cast<size_t>(index)].Widget.Get();
  }

  void Awake() override;
  void OnDestroy() override;

private:
  struct Slot {
    std::shared_ptr<Items::Arrow> Arrow;
    Engine::Ref<Engine::GameObject> Widget;
    std::string Text;
    Engine::Disposable AmountSubscription;
  };

  void ListenToButton();
  void MakeWidget(Slot& slot);
  void RemoveSlot(const std::shared_ptr<Items::Arrow>& arrow);
  void Select(int index);
  void SetSlotText(Slot& slot, int amount);

  std::weak_ptr<Models::PlayerModel> _player;
  std::vector<Slot> _arrowSlots;
  Engine::ReactiveProperty<int> _current{0};
  int _lock = 0;
  int _clickListener = 0;
  Engine::CompositeDisposable _subscriptions;
  Engine::CompositeDisposable _bindSubscriptions;
};

} // namespace Views
