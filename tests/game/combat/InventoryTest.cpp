/*
 * Checks the player's arrows: how items count down, how grants fill the inventory, and how the
 * switcher shows and selects them. Grants are published as AddArrowEvent messages, the switcher
 * keeps its slots in priority order and changes the player's current arrow, and an arrow that runs
 * out loses its slot. The fixture loads the level with switcher and bow first and makes the player
 * in it afterwards; two virtual hooks let a derived fixture change the level before it loads. The
 * last tests cover the chosen character and the player's hurt and death.
 */
#include "CombatTestKit.h"

#include "game/combat/ArrowSwitcherView.h"
#include "game/combat/PlayerModel.h"
#include "game/combat/events/CombatEvents.h"
#include "game/combat/items/Arrow.h"
#include "game/core/MessageBus.h"
#include "game/scenario/ScenarioEvents.h"
#include "game/services/CharacterInfo.h"
#include "game/views/PlayerView.h"

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace Tests {
namespace {

using Game::Pooling::PoolableType;
using Models::PlayerModel;
using Models::Side;

TEST(ItemTest, UseSpendsOneAndTellsTheHolderWhenNoneAreLeft) {
  // No fixture runs here, so subscribers left by earlier tests are cleared by hand.
  Game::Core::MessageBus::Clear();
  std::vector<std::string> used;
  auto sub = Game::Core::MessageBus::OnEvent<Game::Core::ArrowUsedEvent>().Subscribe(
      [&](const Game::Core::ArrowUsedEvent& e) { used.push_back(e.ArrowType); });
  auto arrow = std::make_shared<Items::Arrow>("HeavyArrow", 2, 1);
  int spent = 0;
  // The arrow is captured by reference; capturing the shared pointer by value would make the arrow
  // own itself through its callback.
  arrow->OnSpent = [&](const std::shared_ptr<Items::Item>& item) {
    ++spent;
    EXPECT_EQ(item, arrow);
  };
  // From 2, the first use leaves 1 and does not call OnSpent; the second reaches 0 and does.
  arrow->Use();
  EXPECT_EQ(arrow->Amount.Value(), 1);
  EXPECT_EQ(spent, 0);
  arrow->Use();
  EXPECT_EQ(spent, 1);
  // One that starts at 0 is still usable once.
  auto empty = std::make_shared<Items::Arrow>("StandartArrow", 0, 0);
  // No OnSpent is set, so Use has to work without one; the count goes from 0 to -1 and the event
  // is still published.
  empty->Use();
  EXPECT_EQ(empty->Amount.Value(), -1);
  EXPECT_EQ(used, std::vector<std::string>({"HeavyArrow", "HeavyArrow", "StandartArrow"}));
  sub.Dispose();
}

TEST(ItemTest, ArrowsKnowTheirKindByNameAndCompareByPriority) {
  struct Case {
    const char* Name;
    PoolableType Kind;
  } cases[] = {{"StandartArrow", PoolableType::StandartArrow},
               {"FireArrow", PoolableType::FireArrow},
               {"HeavyArrow", PoolableType::HeavyArrow},
               {"heavyarrow", PoolableType::None},
               {"Longbow", PoolableType::None},
               {"", PoolableType::None}};
  // The match is exact and case-sensitive, so heavyarrow gives None.
  for (const Case& c : cases) EXPECT_EQ(Items::Arrow(c.Name, 1, 0).PoolableType, c.Kind) << c.Name;

  // The first two share a name but differ in amount and priority; the first and third share a
  // priority but not a name. Equality follows the name and order follows the priority, so a equals
  // b yet sorts after it.
  Items::Arrow a("FireArrow", 1, 2), b("FireArrow", 5, 0), c("HeavyArrow", 1, 2);
  Items::Item plain("FireArrow", 1, 2);
  EXPECT_TRUE(a.Equals(&b));
  EXPECT_FALSE(a.Equals(&c));
  EXPECT_FALSE(a.Equals(&plain)); // not an arrow
  EXPECT_TRUE(plain.Equals(&a));  // an item with the same name
  EXPECT_EQ(a.CompareTo(&b), 1);
  EXPECT_EQ(b.CompareTo(&a), -1);
  EXPECT_EQ(a.CompareTo(&c), 0);
  EXPECT_EQ(a.CompareTo(nullptr), 1);
}

class InventoryTest : public CombatTest {
protected:
  void SetUp() override {
    CombatTest::SetUp();
    // Must follow the base SetUp, which replaces the root list, and precede the load, which may
    // need the added assets.
    AddResourceRoots();
    // The literal opens with a comma, so SwitcherLevel must return complete JSON objects with no
    // trailing comma.
    LoadLevel(SwitcherLevel() + R"(,
                {"name": "Bow", "id": "bow", "components": [{"type": "Tests.RecordingBow"}]})");
    Game::Core::MessageBus::OnEvent<Game::Core::ArrowChangedEvent>()
        .Subscribe([this](const Game::Core::ArrowChangedEvent&) { ++Changes; })
        .AddTo(_subs);
    player = Make<PlayerModel>("Models.PlayerModel", "TestPlayer", Side::Blue);
    switcher = Engine::FindObjectOfType<Views::ArrowSwitcherView>();
  }
  void TearDown() override {
    _subs.Dispose();
    CombatTest::TearDown();
  }
  // Where else the level finds its resources; the test templates alone by default.
  virtual void AddResourceRoots() {}
  // The switcher of the level: a bare one by default.
  virtual std::string SwitcherLevel() const {
    return R"({"name": "Switcher", "components": [{"type": "Views.ArrowSwitcherView"}]})";
  }
  static void Grant(const char* name, int amount, int priority) {
    Game::Core::AddArrowEvent e;
    e.Name = name;
    e.Amount = amount;
    e.Priority = priority;
    Game::Core::MessageBus::Publish(e);
  }
  // The grants of a level start: the two 99999 grants, then the level's own stock.
  static void LevelStart(int standard, int fire, int heavy) {
    // Granted in a different order from the slots, which follow priority. Amounts of one name add
    // up: with 5 heavy arrows in stock the count becomes 99999 + 5 = 100004.
    Grant("FireArrow", 99999, 2);
    Grant("HeavyArrow", 99999, 1);
    Grant("StandartArrow", standard, 0);
    Grant("FireArrow", fire, 2);
    Grant("HeavyArrow", heavy, 1);
  }
  std::string Current() const {
    return player->CurrentArrow.Value() ? player->CurrentArrow.Value()->Name : "";
  }

  std::shared_ptr<PlayerModel> player;
  Views::ArrowSwitcherView* switcher = nullptr;
  // Counts from SetUp on, so a test compares differences rather than the total.
  int Changes = 0;

private:
  Engine::CompositeDisposable _subs;
};

TEST_F(InventoryTest, TheLevelStartFillsTheSlotsInPriorityOrder) {
  ASSERT_NE(switcher, nullptr);
  // The player has this arrow selected before any grant; it adds nothing to the count, as the 30
  // granted below show as 30.
  EXPECT_EQ(Current(), "StandartArrow");
  LevelStart(30, 0, 5);
  ASSERT_EQ(switcher->SlotCount(), 3);
  EXPECT_EQ(switcher->SlotArrow(0)->Name, "StandartArrow");
  EXPECT_EQ(switcher->SlotArrow(1)->Name, "HeavyArrow");
  EXPECT_EQ(switcher->SlotArrow(2)->Name, "FireArrow");
  EXPECT_EQ(switcher->SlotText(0), "30");
  EXPECT_EQ(switcher->SlotText(1), "\u221E");
  EXPECT_EQ(switcher->SlotText(2), "\u221E");
  EXPECT_EQ(player->FindArrow("HeavyArrow")->Amount.Value(), 100004);
  EXPECT_EQ(player->FindArrow("FireArrow")->Amount.Value(), 99999);
  EXPECT_EQ(player->Inventory.Count(), 3);
}

TEST_F(InventoryTest, CountsUpToAHundredShowAsNumbers) {
  struct Case {
    int Amount;
    const char* Text;
  } cases[] = {{0, "0"}, {1, "1"}, {100, "100"}, {101, "\u221E"}, {99999, "\u221E"}};
  for (const Case& c : cases) EXPECT_EQ(Views::ArrowSwitcherView::AmountText(c.Amount), c.Text) << c.Amount;
  // 101 is the first count shown as endless; one use brings it to 100 and the text turns into a
  // number.
  Grant("StandartArrow", 101, 0);
  EXPECT_EQ(switcher->SlotText(0), "\u221E");
  player->FindArrow("StandartArrow")->Use();
  EXPECT_EQ(switcher->SlotText(0), "100");
}

TEST_F(InventoryTest, ClicksCycleTheSlotsWithinTheLock) {
  LevelStart(30, 10, 5);
  const int changesBefore = Changes;
  std::vector<std::string> seen;
  for (int i = 0; i < 4; ++i) {
    switcher->Switch();
    seen.push_back(Current());
  }
  EXPECT_EQ(seen, std::vector<std::string>({"HeavyArrow", "FireArrow", "StandartArrow", "HeavyArrow"}));
  EXPECT_EQ(Changes - changesBefore, 4);

  Game::Core::LockArrowSwitchEvent lock;
  // -1 holds the selection at the first slot: the click from HeavyArrow goes to StandartArrow and
  // the next one stays there.
  lock.Lock = -1;
  Game::Core::MessageBus::Publish(lock);
  switcher->Switch();
  EXPECT_EQ(Current(), "StandartArrow");
  switcher->Switch();
  EXPECT_EQ(Current(), "StandartArrow");

  // 2 leaves the first two slots in the cycle, so FireArrow in slot 2 is passed over.
  lock.Lock = 2;
  Game::Core::MessageBus::Publish(lock);
  seen.clear();
  for (int i = 0; i < 3; ++i) {
    switcher->Switch();
    seen.push_back(Current());
  }
  EXPECT_EQ(seen, std::vector<std::string>({"HeavyArrow", "StandartArrow", "HeavyArrow"}));
}

TEST_F(InventoryTest, TheBowTakesEveryCurrentArrow) {
  auto* bow = Engine::FindObjectOfType<RecordingBow>();
  auto* view = player->PlayerView();
  view->Bow = bow;
  LevelStart(3, 3, 3);
  switcher->Switch();
  EXPECT_EQ(bow->Arrows.back(), "HeavyArrow");
}

TEST_F(InventoryTest, SpendingTheLastArrowMovesTheSelectionToTheSlotBefore) {
  LevelStart(10, 0, 0);
  Grant("FireArrow", 0, 2); // ignored
  // Replace the endless grants with counted ones: a level with one fire and one heavy arrow.
  player->RemoveItem(player->FindArrow("FireArrow"));
  player->RemoveItem(player->FindArrow("HeavyArrow"));
  Grant("HeavyArrow", 1, 1);
  Grant("FireArrow", 1, 2);
  ASSERT_EQ(switcher->SlotCount(), 3);
  // Two clicks go from slot 0 to slot 2. Using up its only arrow falls back to slot 1, and using
  // up that one falls back to slot 0.
  switcher->Switch();
  switcher->Switch();
  ASSERT_EQ(Current(), "FireArrow");
  player->CurrentArrow.Value()->Use();
  EXPECT_EQ(switcher->SlotCount(), 2);
  EXPECT_EQ(Current(), "HeavyArrow");
  player->CurrentArrow.Value()->Use();
  EXPECT_EQ(switcher->SlotCount(), 1);
  EXPECT_EQ(Current(), "StandartArrow");
}

TEST_F(InventoryTest, SpendingTheSelectedFirstSlotSelectsTheNewFirstSlot) {
  Grant("StandartArrow", 1, 0);
  Grant("HeavyArrow", 2, 1);
  ASSERT_EQ(Current(), "StandartArrow");
  // No slot lies before slot 0, so the index stays 0 while the arrow behind it changes; the
  // current arrow has to be updated although the number did not move.
  player->CurrentArrow.Value()->Use();
  EXPECT_EQ(switcher->Current(), 0);
  EXPECT_EQ(Current(), "HeavyArrow");
  EXPECT_EQ(switcher->SlotCount(), 1);
}

TEST_F(InventoryTest, TheSwitcherHidesForGoodWhenTheScenarioFinishes) {
  LevelStart(5, 5, 5);
  ASSERT_TRUE(switcher->GetGameObject()->ActiveInHierarchy());
  Game::Core::MessageBus::Publish(Game::Scenario::ScenarioFinishedEvent());
  EXPECT_FALSE(switcher->GetGameObject()->ActiveSelf());
  // Later inventory changes and lock events leave it hidden.
  Grant("StandartArrow", 3, 0);
  player->CurrentArrow.Value()->Use();
  EXPECT_FALSE(switcher->GetGameObject()->ActiveSelf());
}

// A switcher dressed as the level interface dresses it: a button holding slots of an icon and a
// count copied from a hidden template.
class DressedSwitcherTest : public InventoryTest {
protected:
  // The icons are the pictures the build draws.
  void AddResourceRoots() override { Engine::Resources::AddRoot(QUIVER_GENERATED_ASSETS_DIR); }
  std::string SwitcherLevel() const override {
    // The ids slot and button resolve the two refs. The icon and the count must sit beneath the
    // slot, as the test looks them up among each widget's children.
    return R"({"name": "Switcher", "components": [{"type": "Views.ArrowSwitcherView",
                 "ArrowSlotTemplate": {"ref": "slot"}, "SwitchButton": {"ref": "button"}}],
               "children": [
                 {"name": "Button", "id": "button", "components": [{"type": "Engine.Image"}, {"type": "Engine.Button"}]},
                 {"name": "Slot", "id": "slot", "active": false, "children": [
                   {"name": "Icon", "components": [{"type": "Engine.Image"}]},
                   {"name": "Count", "components": [{"type": "Engine.Text", "Text": ""}]}]}]})";
  }
  // Gives null when the slot has no widget. The search must also find icons on slots that are not
  // selected, which are inactive.
  Engine::Image* IconOf(int slot) const {
    Engine::GameObject* widget = switcher->SlotObject(slot);
    return widget ? widget->GetComponentInChildren<Engine::Image>(true) : nullptr;
  }
};

TEST_F(DressedSwitcherTest, EverySlotShowsTheGeneratedIconOfItsArrow) {
  LevelStart(30, 4, 5);
  ASSERT_EQ(switcher->SlotCount(), 3);
  std::vector<Engine::Texture*> textures;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(switcher->SlotArrow(i)->Name);
    Engine::GameObject* widget = switcher->SlotObject(i);
    ASSERT_NE(widget, nullptr);
    // The slot copies hang under the button, not beside the template.
    EXPECT_EQ(widget->GetTransform()->Parent(), switcher->SwitchButton->GetTransform());
    Engine::Image* icon = IconOf(i);
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(icon->GetSprite(), nullptr) << "no picture Icons/" << switcher->SlotArrow(i)->Name;
    ASSERT_NE(icon->GetSprite()->GetTexture(), nullptr);
    EXPECT_GT(icon->GetSprite()->GetTexture()->Width(), 0);
    // Kept for a comparison by texture identity, so one picture shared by two kinds fails the
    // test.
    textures.push_back(icon->GetSprite()->GetTexture().get());
    auto* count = widget->GetComponentInChildren<Engine::Text>(true);
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->GetText(), switcher->SlotText(i));
  }
  // Each arrow kind has a picture of its own.
  EXPECT_NE(textures[0], textures[1]);
  EXPECT_NE(textures[1], textures[2]);
  EXPECT_NE(textures[0], textures[2]);
  // Only the selected slot is shown; a click moves the showing along with the selection.
  EXPECT_TRUE(switcher->SlotObject(0)->ActiveSelf());
  EXPECT_FALSE(switcher->SlotObject(1)->ActiveSelf());
  // Press goes through the button, which also checks that it is wired to the switcher.
  switcher->SwitchButton->Press();
  EXPECT_EQ(Current(), "HeavyArrow");
  EXPECT_FALSE(switcher->SlotObject(0)->ActiveSelf());
  EXPECT_TRUE(switcher->SlotObject(1)->ActiveSelf());
}

TEST_F(InventoryTest, TheSelectedCharacterSetsHealthMultiplierAndMaterial) {
  // The fixture's player was made before this assignment and keeps the defaults; chosen is made
  // after it and takes the character's values.
  Character() = std::make_shared<Utils::Data::CharacterInfo>();
  Character()->MaxHealth = 350;
  Character()->DamageMultiplier = 1.5f;
  Character()->Material = "Knight";
  auto chosen = Make<PlayerModel>("Models.PlayerModel", "TestPlayer", Side::Blue);
  EXPECT_FLOAT_EQ(chosen->MaxHealth, 350.0f);
  EXPECT_FLOAT_EQ(chosen->Health(), 350.0f);
  EXPECT_FLOAT_EQ(chosen->DestructibleView()->MaxHealth, 350.0f);
  EXPECT_FLOAT_EQ(chosen->DamageMultiplier, 1.5f);
  EXPECT_EQ(chosen->PlayerView()->MaterialPath(), "Materials/Knight");
  // Without one: the view's health, multiplier 1, the default material.
  EXPECT_FLOAT_EQ(player->MaxHealth, 200.0f);
  EXPECT_FLOAT_EQ(player->DamageMultiplier, 1.0f);
  EXPECT_EQ(player->PlayerView()->MaterialPath(), "Materials/DefaultCharacter");
}

TEST_F(InventoryTest, EveryDamagingHitOnThePlayerIsAHurtAndDeathLeavesItInPlace) {
  int hurts = 0;
  auto sub = Game::Core::MessageBus::OnEvent<Game::Core::HurtEvent>().Subscribe(
      [&](const Game::Core::HurtEvent&) { ++hurts; });
  int destructs = 0;
  auto sub2 = player->OnDestruct.Subscribe([&] { ++destructs; });
  player->Hit(50, nullptr, 1);
  // 500 is more than the 150 left, so health stops at 0; this counts as a second hurt but not as a
  // destruct.
  player->Hit(500, nullptr, 1);
  EXPECT_EQ(hurts, 2);
  EXPECT_EQ(destructs, 0);
  // Goes past the 6 s after which a killed soldier returns to the pool; the player must stay in
  // use.
  Seconds(8.0);
  EXPECT_TRUE(player->IsInUse());
  // From 0, a heal of 200 gives exactly 200, so the player can be brought back in place.
  player->Heal(player->MaxHealth);
  EXPECT_FLOAT_EQ(player->Health(), 200.0f);
  sub.Dispose();
  sub2.Dispose();
}

} // namespace
} // namespace Tests
