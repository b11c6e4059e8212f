// Unit labels, damage numbers and edge-of-screen indicators, made the way the combat views make
// them (through the HUD hooks) and driven through their interfaces.
#include "HudFixture.h"

#include "game/ui/hud/DamageLabel.h"
#include "game/ui/hud/TargetIndicator.h"
#include "game/ui/hud/UnitLabel.h"
#include "game/views/HudHooks.h"

#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"

#include <cmath>

namespace HudTest {
namespace {

using Views::IndicatorIcon;

// Labels and indicators come from the HUD hooks as interfaces and are cast to their concrete
// classes, so the tests drive them as the game does and still read their private parts. The
// fixture's camera stands at the origin looking along +Z: a point with positive z near the axis is
// in view, a large x or y against z is off screen, and a negative z is behind the camera. Time
// passes only through StepFrames, at 60 frames to the second, so timers and fades are checked by
// counting frames.
class LabelsTest : public HudFixture {
protected:
  // Binds a fresh label to the pivot with an offset of two units upwards. The null check is an
  // EXPECT because gtest's ASSERT macros return without a value and can't be used in a function
  // that returns one; a failed cast therefore reaches the caller as null.
  UI::UnitLabel* NewLabel(Engine::Transform* pivot, float maxHealth, bool showText) {
    auto* label = dynamic_cast<UI::UnitLabel*>(Views::HudHooks::CreateUnitLabel());
    EXPECT_NE(label, nullptr);
    if (label) label->Init(pivot, {0.0f, 2.0f, 0.0f}, maxHealth, showText);
    // The label has taken its place on the canvas after this frame, so callers may read its
    // position straight away.
    StepFrames(1);
    return label;
  }
  // Leaves the indicator unwanted and unstepped: a test has to call SetIndicatorVisibility and
  // step a frame itself before it expects an arrow.
  UI::TargetIndicator* NewIndicator(Engine::Transform* tracked) {
    auto* indicator = dynamic_cast<UI::TargetIndicator*>(Views::HudHooks::CreateTargetIndicator());
    EXPECT_NE(indicator, nullptr);
    if (indicator) indicator->SetTrackedTransform(tracked);
    return indicator;
  }
  static int Padding(UI::UnitLabel* label) {
    return label->GetGameObject()->GetComponentInChildren<Engine::HorizontalLayoutGroup>(true)->Padding.Right;
  }
  static float Alpha(UI::DamageLabel* d) { return d->_damageText->GetColor().a; }
};

TEST_F(LabelsTest, WorldToCanvasMeasuresFromTheLowerLeftCornerInCanvasUnits) {
  // A smaller screen keeps the 1920x1080 canvas of the scaler: positions scale with it.
  Engine::Screen::SetSize(960, 540);
  // The canvas is measured only after a frame has run with the new screen size.
  StepFrames(1);
  EXPECT_NEAR(Manager->CanvasSize().x, 1920.0f, 0.5f);
  // A point on the camera's axis falls on the middle of the screen. That is pixel (480, 270) here,
  // but canvas units are twice as fine, which gives (960, 540).
  const Engine::Vector2 centre = Manager->WorldToCanvasSpace({0.0f, 0.0f, 10.0f});
  EXPECT_NEAR(centre.x, 960.0f, 0.5f);
  EXPECT_NEAR(centre.y, 540.0f, 0.5f);
  const Engine::Vector2 right = Manager->WorldToCanvasSpace({3.0f, 0.0f, 10.0f});
  // Only the direction is checked, since the exact distance depends on the camera's field of view.
  EXPECT_GT(right.x, 960.0f);
  const Engine::Vector2 up = Manager->WorldToCanvasSpace({0.0f, 3.0f, 10.0f});
  EXPECT_GT(up.y, 540.0f);
}

TEST_F(LabelsTest, TheBarHasOneSegmentPer50HealthAndAShortLastSegment) {
  struct Case {
    float MaxHealth;
    // Segments beyond the one the label already has: 300 health makes 6 segments, hence 5 copies,
    // and 125 makes 3 with the short one, hence 2. From the 1000 case on the bar is expected
    // undivided.
    int Copies;
    // Right padding of the segment row. At 125 health a full segment is 160 / 2.5 = 64 wide, so
    // three take 192, and -32 lets the row run that much past the label's right edge.
    int Padding;
  };
  // The label is 160 units wide: 125 health is 2.5 segments, the last one half as wide (-32).
  for (const Case& c : {Case{100.0f, 1, 0}, Case{125.0f, 2, -32}, Case{50.0f, 0, 0}, Case{300.0f, 5, 0},
                        Case{1000.0f, 0, 0}, Case{2500.0f, 0, 0}}) {
    // A new label for each case, so that copies made for one health value can't be counted in the
    // next.
    UI::UnitLabel* label = NewLabel(Unit({0.0f, 0.0f, 10.0f})->GetTransform(), c.MaxHealth, true);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->SegmentCopies(), c.Copies) << c.MaxHealth;
    EXPECT_EQ(Padding(label), c.Padding) << c.MaxHealth;
  }
}

TEST_F(LabelsTest, LabelColoursTellTheBlueSideFromTheRest) {
  UI::UnitLabel* label = NewLabel(Unit({0.0f, 0.0f, 10.0f})->GetTransform(), 100.0f, true);
  // The health number sits on the bar and keeps its own colour, readable on either side's bar.
  const Engine::Color number = label->_healthText->GetColor();
  // Neutral is listed to pin down that it shares red with the enemy side: blue is the only side
  // with a colour of its own.
  for (auto [side, colour] : {std::pair{Models::Side::Blue, Engine::Color::Blue()},
                              std::pair{Models::Side::Red, Engine::Color::Red()},
                              std::pair{Models::Side::Neutral, Engine::Color::Red()}}) {
    label->SetColorScheme(side);
    EXPECT_EQ(label->_healthFill->GetColor(), colour);
    EXPECT_EQ(label->_healthText->GetColor(), number);
    // The outline of the damage number follows the side as well, so a scheme change has to reach
    // the label's damage number and not just its bar.
    EXPECT_EQ(label->Damage()->_damageText->OutlineColor, colour);
  }
}

TEST_F(LabelsTest, HealthShowsAsFillAndRoundedNumberOnlyWithText) {
  UI::UnitLabel* shown = NewLabel(Unit({0.0f, 0.0f, 10.0f})->GetTransform(), 200.0f, true);
  shown->UpdateVisuals(150.4f);
  // The fill keeps the exact share, 150.4 / 200 = 0.752, while the number beside it is rounded.
  EXPECT_FLOAT_EQ(shown->_healthFill->FillAmount(), 150.4f / 200.0f);
  EXPECT_EQ(shown->_healthText->GetText(), "150");
  EXPECT_TRUE(shown->_healthText->GetGameObject()->ActiveSelf());
  UI::UnitLabel* quiet = NewLabel(Unit({0.0f, 0.0f, 10.0f})->GetTransform(), 200.0f, false);
  quiet->UpdateVisuals(100.0f);
  EXPECT_FALSE(quiet->_healthText->GetGameObject()->ActiveSelf());
}

TEST_F(LabelsTest, ALabelShowingHealthStaysTwoSecondsAfterTheLastHit) {
  UI::UnitLabel* label = NewLabel(Unit({0.0f, 0.0f, 10.0f})->GetTransform(), 100.0f, true);
  // Even a label made to show its health starts hidden; it is the first hit that reveals the bar.
  EXPECT_FALSE(label->RenderersShown());
  EXPECT_FALSE(label->_healthFill->Enabled());
  label->SpawnDamage(10.0f, {0.0f, 0.0f, 10.0f});
  EXPECT_TRUE(label->_healthFill->Enabled());
  StepFrames(30); // 0.5 s
  // This hit has to restart the two seconds. If the first hit's timer ran on, the bar would go at
  // 2.0 s and the check at 2.2 s would fail.
  label->SpawnDamage(10.0f, {0.0f, 0.0f, 10.0f});
  StepFrames(102); // 2.2 s after the first hit, 1.7 s after the second
  EXPECT_TRUE(label->_healthFill->Enabled());
  StepFrames(24); // 2.1 s after the second
  EXPECT_FALSE(label->_healthFill->Enabled());
  // The target marker is not one of the timed elements.
  label->SetIndicatorVisibility(true);
  EXPECT_TRUE(label->_indicatorImage->GetGameObject()->ActiveSelf());
}

TEST_F(LabelsTest, AUnitWithoutHealthTextShowsNothingOnAHit) {
  // Without health text the bar stays hidden through a hit, but the damage number still appears:
  // the two are switched separately.
  UI::UnitLabel* label = NewLabel(Unit({0.0f, 0.0f, 10.0f})->GetTransform(), 100.0f, false);
  label->SpawnDamage(10.0f, {0.0f, 0.0f, 10.0f});
  EXPECT_FALSE(label->_healthFill->Enabled());
  EXPECT_TRUE(label->Damage()->GetGameObject()->ActiveSelf());
}

TEST_F(LabelsTest, TheIconPicksTheMarkerOrTheWarning) {
  UI::UnitLabel* label = NewLabel(Unit({0.0f, 0.0f, 10.0f})->GetTransform(), 100.0f, false);
  // Picking an icon switches both pictures, one on and the other off, so they never show together
  // here. Going from warning to marker proves that the earlier choice is undone.
  label->SetIcon(IndicatorIcon::RangerWarning);
  EXPECT_FALSE(label->_indicatorImage->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(label->_warningImage->GetGameObject()->ActiveSelf());
  label->SetIcon(IndicatorIcon::Direction);
  EXPECT_TRUE(label->_indicatorImage->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(label->_warningImage->GetGameObject()->ActiveSelf());
}

TEST_F(LabelsTest, TheLabelFollowsItsUnitOnTheCanvas) {
  Engine::GameObject* unit = Unit({2.0f, 0.0f, 10.0f});
  UI::UnitLabel* label = NewLabel(unit->GetTransform(), 100.0f, false);
  auto* rect = label->GetComponent<Engine::RectTransform>();
  // The unit stands at (2, 0, 10) and the label's offset adds 2 to y, so the label belongs over
  // (2, 2, 10). The anchored position compares directly with canvas coordinates, so it too counts
  // from the lower left corner.
  const Engine::Vector2 expected = Manager->WorldToCanvasSpace({2.0f, 2.0f, 10.0f});
  EXPECT_NEAR(rect->AnchoredPosition().x, expected.x, 0.01f);
  EXPECT_NEAR(rect->AnchoredPosition().y, expected.y, 0.01f);
  unit->GetTransform()->SetPosition({-2.0f, 0.0f, 10.0f});
  StepFrames(1);
  EXPECT_LT(rect->AnchoredPosition().x, expected.x);
}

TEST_F(LabelsTest, AUnitBackInItsPoolHidesItsLabelAndIndicator) {
  Engine::GameObject* unit = Unit({30.0f, 0.0f, 1.0f}); // off screen to the right
  UI::UnitLabel* label = NewLabel(unit->GetTransform(), 100.0f, false);
  UI::TargetIndicator* indicator = NewIndicator(unit->GetTransform());
  indicator->SetIndicatorVisibility(true);
  StepFrames(1);
  // Makes sure the arrow was really drawn, or its absence after the unit is switched off would
  // prove nothing.
  EXPECT_TRUE(indicator->_indicatorImage->Enabled());
  unit->SetActive(false);
  StepFrames(1);
  // The label switches off its whole object, whereas for the indicator it is the two images that
  // must be disabled.
  EXPECT_FALSE(label->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(indicator->_indicatorImage->Enabled());
  EXPECT_FALSE(indicator->_warningImage->Enabled());
}

TEST_F(LabelsTest, ADamageNumberReadsRoundedRisesFiftyAndFades) {
  UI::UnitLabel* label = NewLabel(Unit({0.0f, 0.0f, 10.0f})->GetTransform(), 100.0f, false);
  UI::DamageLabel* number = label->Damage();
  ASSERT_NE(number, nullptr);
  // With a fade speed of 1 the number is still rising after half a second and finished just after
  // a full one, which the frame counts below rely on.
  number->_fadeSpeed = 1.0f;
  label->SpawnDamage(12.6f, {0.0f, 0.0f, 10.0f});
  EXPECT_EQ(number->_damageText->GetText(), "13");
  EXPECT_FLOAT_EQ(number->MoveAmount(), 0.0f);
  EXPECT_FLOAT_EQ(Alpha(number), 1.0f);
  StepFrames(30);
  EXPECT_GT(number->MoveAmount(), 0.0f);
  EXPECT_LT(number->MoveAmount(), 50.0f);
  EXPECT_LT(Alpha(number), 1.0f);
  auto* rect = number->GetComponent<Engine::RectTransform>();
  // The number starts one unit above the point that was hit, hence y = 1 here. The rise is then
  // added in canvas units, not in world units.
  const Engine::Vector2 spawn = Manager->WorldToCanvasSpace({0.0f, 1.0f, 10.0f});
  EXPECT_NEAR(rect->AnchoredPosition().y, spawn.y + number->MoveAmount(), 0.01f);
  // 62 frames in all, slightly over a second, so the rise has stopped at exactly 50 and the number
  // has switched itself off.
  StepFrames(32);
  EXPECT_FLOAT_EQ(number->MoveAmount(), 50.0f);
  EXPECT_FALSE(number->GetGameObject()->ActiveSelf());
}

// A label has one damage number and uses it again for each hit, so a new hit must reset text,
// rise, strength and point together.
TEST_F(LabelsTest, EveryHitsNumberRisesFromItsOwnPointAndIsSeen) {
  UI::UnitLabel* label = NewLabel(Unit({0.0f, 0.0f, 10.0f})->GetTransform(), 100.0f, false);
  UI::DamageLabel* number = label->Damage();
  number->_fadeSpeed = 1.0f;
  label->SpawnDamage(10.0f, {0.0f, 0.0f, 10.0f});
  StepFrames(90); // the first number is gone
  ASSERT_FALSE(number->GetGameObject()->ActiveSelf());
  // A later hit starts from the bottom again.
  label->SpawnDamage(20.0f, {1.0f, 0.0f, 10.0f});
  EXPECT_FLOAT_EQ(number->MoveAmount(), 0.0f);
  // Half way through the second number, it is partly faded and well on its way up; the next hit
  // has to clear both.
  StepFrames(30);
  // A hit while that number still fades is shown at full strength from its own point.
  label->SpawnDamage(30.0f, {-1.0f, 0.0f, 10.0f});
  StepFrames(1);
  EXPECT_TRUE(number->GetGameObject()->ActiveSelf());
  EXPECT_EQ(number->_damageText->GetText(), "30");
  // The limits leave room for the one frame already run: nearly full strength, and less than a
  // tenth of the 50-unit rise.
  EXPECT_GT(Alpha(number), 0.9f);
  EXPECT_LT(number->MoveAmount(), 5.0f);
  EXPECT_FLOAT_EQ(number->SpawnPoint().x, -1.0f);
}

TEST_F(LabelsTest, ADamageNumberBehindTheCameraIsNotShown) {
  UI::UnitLabel* label = NewLabel(Unit({0.0f, 0.0f, 10.0f})->GetTransform(), 100.0f, false);
  // Projecting a point behind the camera can still give a position on the screen, so the number
  // has to be hidden by depth, not by screen bounds.
  label->SpawnDamage(10.0f, {0.0f, 0.0f, -10.0f});
  StepFrames(1);
  EXPECT_FALSE(label->Damage()->GetGameObject()->ActiveSelf());
}

TEST_F(LabelsTest, TheIndicatorHidesWhileItsTargetIsOnScreen) {
  Engine::GameObject* target = Unit({0.0f, 0.0f, 10.0f});
  UI::TargetIndicator* indicator = NewIndicator(target->GetTransform());
  // The indicator is wanted here, yet a target in view overrides that and keeps both pictures off.
  indicator->SetIndicatorVisibility(true);
  StepFrames(1);
  EXPECT_TRUE(indicator->TargetVisible());
  EXPECT_FALSE(indicator->_indicatorImage->Enabled());
  EXPECT_FALSE(indicator->_warningImage->Enabled());
}

TEST_F(LabelsTest, TheIndicatorSitsOnTheScreenEdgeTowardsItsTarget) {
  Engine::GameObject* target = Unit({50.0f, 0.0f, 5.0f});
  UI::TargetIndicator* indicator = NewIndicator(target->GetTransform());
  indicator->SetIndicatorVisibility(true);
  StepFrames(1);
  auto* rect = indicator->GetComponent<Engine::RectTransform>();
  // Borders of a 1920x1080 area for a 72-unit arrow: 960 - 72 and 540 - 72 - 108.
  EXPECT_NEAR(indicator->BorderX(), 888.0f, 0.5f);
  EXPECT_NEAR(indicator->BorderY(), 360.0f, 0.5f);
  EXPECT_FALSE(indicator->TargetVisible());
  EXPECT_TRUE(indicator->_indicatorImage->Enabled());
  // Unlike a label, the indicator is placed from the middle of the screen: the right border is
  // +888 and the left one -888.
  EXPECT_NEAR(rect->AnchoredPosition().x, 888.0f, 0.5f);
  EXPECT_NEAR(rect->AnchoredPosition().y, 0.0f, 1.0f);
  // The arrow picture points up; turned, its up direction points right, at the target.
  const Engine::Vector3 up = rect->GetTransform()->Up();
  EXPECT_NEAR(up.x, 1.0f, 0.01f) << up.y;

  // Behind the camera on the left: the arrow goes to the left edge, not the mirrored right one.
  target->GetTransform()->SetPosition({-20.0f, 0.0f, -10.0f});
  StepFrames(1);
  // Dividing by the negative depth turns -20 / -10 into +2, a point on the right, so the sign has
  // to be turned back for targets behind the camera.
  EXPECT_NEAR(rect->AnchoredPosition().x, -888.0f, 0.5f);
  // Above: the top edge.
  target->GetTransform()->SetPosition({0.5f, 40.0f, 2.0f});
  StepFrames(1);
  // The top border is 360 and not 468, because the extra 108 units are kept free there too.
  EXPECT_NEAR(rect->AnchoredPosition().y, 360.0f, 0.5f);
}

TEST_F(LabelsTest, ATargetInViewWhoseMarkerIsOffScreenGetsItsIndicatorPointingAtTheMarker) {
  Engine::GameObject* target = Unit({0.0f, 0.0f, 10.0f});
  UI::TargetIndicator* indicator = NewIndicator(target->GetTransform());
  indicator->SetIndicatorVisibility(true);
  // The marker is 2 up at a distance of 10, still inside the view, so both the base and the marker
  // count as seen.
  indicator->SetMarkerPoint(target->GetTransform(), {0.0f, 2.0f, 0.0f});
  StepFrames(1);
  EXPECT_TRUE(indicator->TargetVisible()) << "marker in view too";
  EXPECT_FALSE(indicator->_indicatorImage->Enabled());
  // The marker floats far above the top edge while the base stays in view.
  indicator->SetMarkerPoint(target->GetTransform(), {0.0f, 30.0f, 0.0f});
  StepFrames(1);
  // TargetVisible speaks for base and marker together: with the marker 30 up at a distance of 10
  // it turns false although the unit itself is still in view.
  EXPECT_FALSE(indicator->TargetVisible());
  EXPECT_TRUE(indicator->_indicatorImage->Enabled());
  EXPECT_NEAR(indicator->GetComponent<Engine::RectTransform>()->AnchoredPosition().y, 360.0f, 0.5f);
}

TEST_F(LabelsTest, TheIndicatorShowsOnlyWhenWantedAndWithItsIcon) {
  Engine::GameObject* target = Unit({50.0f, 0.0f, 5.0f});
  UI::TargetIndicator* indicator = NewIndicator(target->GetTransform());
  StepFrames(1);
  // The target is off screen, but nobody has asked for the indicator yet, and it starts unwanted.
  EXPECT_FALSE(indicator->_indicatorImage->Enabled());
  indicator->SetIndicatorVisibility(true);
  // The icon is changed after the indicator was made visible: the wish to show it must carry over
  // to the other picture.
  indicator->SetIcon(IndicatorIcon::RangerWarning);
  StepFrames(1);
  EXPECT_FALSE(indicator->_indicatorImage->Enabled());
  EXPECT_TRUE(indicator->_warningImage->Enabled());
}

} // namespace
} // namespace HudTest
