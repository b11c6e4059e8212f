// The HUD's panels and the tutorial overlays: the hurt flash, the health bar, the score line, the
// typed text box and its pass events, the slider, button and shoot overlays, and the map view.
#include "HudFixture.h"

#include "game/aiming/AimController.h"
#include "game/aiming/AimControllerView.h"
#include "game/combat/DestructibleModel.h"
#include "game/combat/events/CombatEvents.h"
#include "game/core/MessageBus.h"
#include "game/scenario/FlowEvents.h"
#include "game/services/LanguageType.h"
#include "game/services/LocalizationManager.h"
#include "game/ui/hud/HurtPanel.h"
#include "game/ui/hud/MapFlowView.h"
#include "game/ui/hud/PlayerHealthPanel.h"
#include "game/ui/hud/TopBar.h"
#include "game/ui/hud/TutorialInfoPanel.h"
#include "game/ui/hud/TutorialOverlays.h"

#include "engine/core/Instantiate.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <memory>

namespace HudTest {
namespace {

// Each test finds a panel or builds an overlay of its own, drives it through the message bus, a
// button or a direct call, and reads the result from its objects. The fixture counts the tutorial
// pass events, which the tutorial tests use to tell whether a step was passed, and passed just
// once.
class PanelsTest : public HudFixture {
protected:
  void SetUp() override {
    HudFixture::SetUp();
    // The typed texts are compared with English words, so the language must be fixed before a test
    // shows one.
    ASSERT_TRUE(Utils::Localization::LocalizationManager::Instance()->ChangeLanguage(
        Utils::Localization::LanguageType::English));
    _passes = Game::Core::MessageBus::OnEvent<Game::Scenario::TutorialPassEvent>().Subscribe(
        [this](const Game::Scenario::TutorialPassEvent&) { ++Passes; });
  }
  void TearDown() override {
    // The handler holds a pointer to this fixture, so it has to be off the bus before the rest is
    // torn down.
    _passes.Dispose();
    HudFixture::TearDown();
  }
  // Searches by type and takes inactive objects too; the hurt panel and the info box start
  // switched off and would not be found otherwise.
  template <class T> static T* InHud() { return Engine::FindObjectOfType<T>(true); }

  int Passes = 0;

private:
  Engine::Disposable _passes;
};

TEST_F(PanelsTest, TheHurtFlashStartsStrongPeaksAndFades) {
  // The flash opens at cos(-0.56), about 0.85 of full strength, is at its peak around 0.48 of its
  // progress and has reached zero by 0.8.
  EXPECT_NEAR(UI::HurtPanel::Strength(0.0f), std::cos(-0.56f), 1e-5f);
  EXPECT_NEAR(UI::HurtPanel::Strength(0.48f), 1.0f, 0.01f);
  EXPECT_FLOAT_EQ(UI::HurtPanel::Strength(0.8f), 0.0f);
  auto* hurt = InHud<UI::HurtPanel>();
  ASSERT_NE(hurt, nullptr);
  EXPECT_FALSE(hurt->GetGameObject()->ActiveSelf());
  // A duration of one second makes 30 frames equal to a progress of 0.5.
  hurt->_duration = 1.0f;
  // The panel's object is inactive at this moment, so the event has to be heard without the object
  // being active first.
  Game::Core::MessageBus::Publish(Game::Core::HurtEvent());
  EXPECT_TRUE(hurt->GetGameObject()->ActiveSelf());
  StepFrames(30);
  EXPECT_GT(hurt->Progress(), 0.4f);
  // A second hurt restarts the flash.
  Game::Core::MessageBus::Publish(Game::Core::HurtEvent());
  EXPECT_FLOAT_EQ(hurt->Progress(), 0.0f);
  StepFrames(30);
  // Counted from the second hurt. Without the restart the progress would be near 1 by now.
  EXPECT_NEAR(hurt->Progress(), 0.5f, 0.02f);
  // Progress 0.5 lies next to the peak at 0.48, so the image must have almost the whole alpha of
  // its target colour.
  EXPECT_GT(hurt->_hurtImage->GetColor().a, 0.9f * hurt->_targetColor.a);
  StepFrames(32);
  EXPECT_FALSE(hurt->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(hurt->IsFlashing());
}

TEST_F(PanelsTest, TheHealthBarEasesTowardsTheNewShareAndTheNumberChangesAtOnce) {
  auto* panel = InHud<UI::PlayerHealthPanel>();
  ASSERT_NE(panel, nullptr);
  auto model = std::make_shared<Models::DestructibleModel>();
  model->MaxHealth = 100.0f;
  model->SetHealth(100.0f);
  // From here on the panel follows the model by itself: the later SetHealth calls need no second
  // Init.
  panel->Init(*model);
  StepFrames(5);
  model->SetHealth(50.0f);
  EXPECT_EQ(panel->_healthText->GetText(), "50");
  EXPECT_FLOAT_EQ(panel->TargetFill(), 0.5f);
  // The start is read rather than assumed, so the check below doesn't depend on where the first
  // frames left the bar.
  const float before = panel->_fillImage->FillAmount();
  StepFrames(1);
  const float after = panel->_fillImage->FillAmount();
  // One frame covers 3 / 60 = 0.05 of the remaining way; from a full bar that would be 1.0 to
  // 0.975.
  EXPECT_NEAR(after, std::lerp(before, 0.5f, 3.0f / 60.0f), 1e-4f);
  StepFrames(300);
  EXPECT_FALSE(panel->IsAnimating());
  EXPECT_NEAR(panel->_fillImage->FillAmount(), 0.5f, 0.01f);
  // The easing stops once it is close enough and doesn't snap, so a small rest remains. Setting
  // the fill to the exact share at the end would fail here.
  EXPECT_GT(std::abs(panel->_fillImage->FillAmount() - 0.5f), 0.0f);
  model->SetHealth(87.5f);
  // The player's number keeps its fraction, unlike the rounded one on the unit labels.
  EXPECT_EQ(panel->_healthText->GetText(), "87.5");
}

TEST_F(PanelsTest, WithoutAScenarioTheScoreLineKeepsItsDesignedText) {
  auto* score = InHud<UI::ScoreView>();
  ASSERT_NE(score, nullptr);
  EXPECT_EQ(score->_scoreText->GetText(), "");
  // Compares just the last seven characters, the rounded score with its thousands separator:
  // 1234.6 becomes 1,235. The wording in front is left open.
  EXPECT_EQ(UI::ScoreView::FormatScore(1234.6f).substr(UI::ScoreView::FormatScore(1234.6f).size() - 7),
            ": 1,235");
}

TEST_F(PanelsTest, TheInfoBoxTypesAndContinueFirstCompletesThenPasses) {
  auto* info = InHud<UI::TutorialInfoPanel>();
  ASSERT_NE(info, nullptr);
  EXPECT_FALSE(info->GetGameObject()->ActiveSelf());
  Game::Core::MessageBus::Publish(Game::Scenario::InfoEvent("Menu_Characters_Header"));
  EXPECT_TRUE(info->GetGameObject()->ActiveSelf());
  StepFrames(1);
  ASSERT_TRUE(info->IsTyping());
  // After a single frame the ten letters of the word can't all be there, which proves that the
  // text is typed and not set at once.
  EXPECT_LT(info->Text->GetText().size(), std::string("Characters").size());
  // While typing runs, Continue only fills in the rest; the box stays open and no step is passed
  // until the second press.
  info->Continue->OnClick.Invoke();
  EXPECT_EQ(info->Text->GetText(), "Characters");
  EXPECT_TRUE(info->GetGameObject()->ActiveSelf());
  EXPECT_EQ(Passes, 0);
  info->Continue->OnClick.Invoke();
  EXPECT_FALSE(info->GetGameObject()->ActiveSelf());
  EXPECT_EQ(Passes, 1);
}

TEST_F(PanelsTest, ANewTextWhileTypingStopsTheFirstTyping) {
  auto* info = InHud<UI::TutorialInfoPanel>();
  info->ShowInfo("Menu_Settings_Label_Language");
  StepFrames(1);
  const size_t onePace = info->Text->GetText().size();
  // With nothing typed yet, a doubled pace would also be zero and the comparison below would pass
  // for the wrong reason.
  ASSERT_GT(onePace, 0u);
  info->ShowInfo("Menu_Characters_Header");
  // The old text goes at once, before the first letter of the new one, so the two never mix.
  EXPECT_EQ(info->Text->GetText(), "");
  StepFrames(1);
  // One typing timer: the new text grows at the same pace, not twice as fast.
  EXPECT_EQ(info->Text->GetText().size(), onePace);
  StepFrames(30);
  EXPECT_EQ(info->Text->GetText(), "Characters");
  EXPECT_FALSE(info->IsTyping());
}

TEST_F(PanelsTest, TheSliderOverlayPassesBelowAQuarter) {
  auto* viewObject = Engine::GameObject::Create("Aim View");
  auto* view = viewObject->AddComponent<Game::Aim::AimControllerView>();
  auto* overlayParent = Engine::GameObject::Create("Overlays");
  auto* overlay = Engine::GameObject::Create("Slider Overlay");
  overlay->GetTransform()->SetParent(overlayParent->GetTransform(), false);
  auto* image = overlay->AddComponent<Engine::Image>();
  image->SetEnabled(false);
  // Switched off before the component is added, so that the overlay starts its work at the later
  // SetActive(true), with the aim view already there. The overlay is given no reference to that
  // view and has to find it.
  overlay->SetActive(false);
  auto* slider = overlay->AddComponent<UI::TutorialSlider>();
  StepFrames(1);
  overlay->SetActive(true);
  StepFrames(1);
  EXPECT_TRUE(image->Enabled());
  // Exactly a quarter doesn't pass; the value has to be below it.
  view->OnSliderValueChanged.Invoke(0.25f);
  EXPECT_EQ(Passes, 0);
  EXPECT_TRUE(overlay->ActiveSelf());
  view->OnSliderValueChanged.Invoke(0.2499f);
  EXPECT_EQ(Passes, 1);
  EXPECT_FALSE(overlay->ActiveSelf());
  EXPECT_FALSE(image->Enabled());
  // Low enough to pass again, but a closed overlay must no longer react to the slider.
  view->OnSliderValueChanged.Invoke(0.1f);
  EXPECT_EQ(Passes, 1);
  (void)slider;
}

TEST_F(PanelsTest, TheButtonOverlayPassesOnAPressAndGivesTheButtonBack) {
  auto* panel = Engine::GameObject::Create("Panel");
  auto* buttonObject = Engine::GameObject::Create("Dodge");
  buttonObject->Tag = "DodgeButton";
  buttonObject->GetTransform()->SetParent(panel->GetTransform(), false);
  auto* button = buttonObject->AddComponent<Engine::Button>();
  int clicks = 0;
  // Stands for the button's normal action, which has to survive the overlay adding and removing
  // its own.
  button->OnClick.AddListener([&] { ++clicks; });
  auto* overlays = Engine::GameObject::Create("Overlays");
  auto* overlay = Engine::GameObject::Create("Button Overlay");
  overlay->GetTransform()->SetParent(overlays->GetTransform(), false);
  overlay->SetActive(false);
  auto* tutorial = overlay->AddComponent<UI::TutorialButton>();
  tutorial->_buttonTag = "DodgeButton";
  auto* hint = Engine::GameObject::Create("Hint");
  hint->SetActive(false);
  tutorial->_tapHint = hint;
  StepFrames(1);
  overlay->SetActive(true);
  // The button moves to the overlay's parent, so it becomes a sibling of the overlay and not its
  // child; the hint goes under the button.
  EXPECT_EQ(buttonObject->GetTransform()->Parent(), overlays->GetTransform());
  ASSERT_NE(tutorial->TapHint(), nullptr);
  EXPECT_EQ(tutorial->TapHint()->GetTransform()->Parent(), buttonObject->GetTransform());
  button->OnClick.Invoke();
  EXPECT_EQ(Passes, 1);
  // The press that passes the step also does the button's usual work.
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(overlay->ActiveSelf());
  EXPECT_EQ(buttonObject->GetTransform()->Parent(), panel->GetTransform());
  // Back in its panel the button still clicks, but it passes nothing more.
  button->OnClick.Invoke();
  EXPECT_EQ(Passes, 1);
  EXPECT_EQ(clicks, 2);
}

TEST_F(PanelsTest, AButtonOverlayWithoutItsButtonSaysSo) {
  auto* overlay = Engine::GameObject::Create("Button Overlay");
  overlay->SetActive(false);
  overlay->AddComponent<UI::TutorialButton>()->_buttonTag = "NoSuchButton";
  StepFrames(1);
  overlay->SetActive(true);
  EXPECT_TRUE(Log.ContainsPart("Button with given tag couldn't found!"));
  // A missing button is logged and the overlay stays open rather than closing as if the step were
  // done.
  EXPECT_TRUE(overlay->ActiveSelf());
}

// The level HUD's map has its pieces, in unlock order, each on the map's picture.
TEST_F(PanelsTest, TheMapHasItsPiecesInUnlockOrder) {
  auto* map = InHud<UI::MapFlowView>();
  ASSERT_NE(map, nullptr);
  ASSERT_EQ(map->_mapPieces.size(), 2u);
  for (size_t i = 0; i < map->_mapPieces.size(); ++i) {
    Engine::Image* piece = map->_mapPieces[i].Get();
    ASSERT_NE(piece, nullptr) << i;
    EXPECT_NE(piece->GetSprite(), nullptr) << i;
    EXPECT_EQ(piece->GetTransform()->Parent(), map->_mapPiecesParent->GetTransform()) << i;
  }
  // Drops what the log gathered during start-up, so the error count covers ShowMapPiece alone.
  Log.Clear();
  // The index is the last piece to show: 1 turns on pieces 0 and 1.
  map->ShowMapPiece(1, [] {});
  EXPECT_TRUE(map->_mapPieces[0]->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(map->_mapPieces[1]->GetGameObject()->ActiveSelf());
  EXPECT_EQ(Log.Count(Engine::LogLevel::Error), 0);
}

TEST_F(PanelsTest, ShowingTheMapTwiceScalesThePiecesFromTheirDesignedSize) {
  auto* map = InHud<UI::MapFlowView>();
  ASSERT_NE(map, nullptr);
  auto* pieces = map->_mapPiecesParent->GetTransform();
  // Pieces of the test's own in place of the designed ones.
  map->_mapPieces.clear();
  std::vector<Engine::GameObject*> created;
  for (int i = 0; i < 3; ++i) {
    auto* piece = Engine::GameObject::Create("Piece");
    Engine::RectTransform::Require(piece)->SetAnchoredPosition({100.0f * i, 50.0f});
    // Joining the parent without keeping the world position preserves the anchored positions just
    // set: 0, 100 and 200 across.
    piece->GetTransform()->SetParent(pieces, false);
    map->_mapPieces.emplace_back(piece->AddComponent<Engine::Image>());
    created.push_back(piece);
  }
  int done = 0;
  map->ShowMapPiece(0, [&] { ++done; });
  EXPECT_TRUE(map->_mapParent->ActiveSelf());
  EXPECT_TRUE(created[0]->ActiveSelf());
  EXPECT_FALSE(created[1]->ActiveSelf());
  const Engine::Vector3 scale = pieces->LocalScale();
  // Shown again without stepping a frame. If the scale were worked out from the current one
  // instead of the designed size, it would build up with each call.
  map->ShowMapPiece(1, [&] { ++done; });
  EXPECT_TRUE(created[1]->ActiveSelf());
  EXPECT_FALSE(created[2]->ActiveSelf());
  EXPECT_FLOAT_EQ(pieces->LocalScale().x, scale.x);
  // 2.5 seconds for the piece to settle at its own place, 100 across.
  StepFrames(150);
  EXPECT_NEAR(created[1]->GetComponent<Engine::RectTransform>()->AnchoredPosition().x, 100.0f, 0.5f);
  map->_nextButton->OnClick.Invoke();
  // One call and not two: showing the map again replaced the first callback, and Next runs only
  // the latest.
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(map->_mapParent->ActiveSelf());
}

} // namespace
} // namespace HudTest
