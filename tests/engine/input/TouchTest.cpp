// Touches as the game sees them: the left mouse button as touch 0, fingers with phone-style ids,
// phases and movement from one frame to the next.
#include "support/EngineTest.h"

#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"

#include <vector>

namespace Tests {
namespace {

using Engine::Input;
using Engine::InputFeed;
using Engine::TouchPhase;
using Engine::Vector2;

class TouchTest : public EngineTest {
protected:
  // Runs one frame and returns its touches.
  static std::vector<Engine::Touch> Frame() {
    StepFrames(1);
    auto touches = Input::Touches();
    // Copies the touches, so a test can keep f1 while later frames replace what Input holds.
    return {touches.begin(), touches.end()};
  }
};

TEST_F(TouchTest, MouseDragIsTouchZeroWithPhasesAndMovement) {
  InputFeed::MouseMoved({100, 200});
  InputFeed::MouseButton(0, true);
  auto f1 = Frame();
  ASSERT_EQ(f1.size(), 1u);
  EXPECT_EQ(f1[0].FingerId, 0);
  EXPECT_EQ(f1[0].Phase, TouchPhase::Began);
  EXPECT_EQ(f1[0].Position, Vector2(100, 200));
  EXPECT_EQ(f1[0].DeltaPosition, Vector2(0, 0));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));

  InputFeed::MouseMoved({110, 190});
  InputFeed::MouseMoved({130, 185}); // several motion events between frames add up
  auto f2 = Frame();
  ASSERT_EQ(f2.size(), 1u);
  EXPECT_EQ(f2[0].Phase, TouchPhase::Moved);
  EXPECT_EQ(f2[0].Position, Vector2(130, 185));
  // Measured from the position reported last frame, (100, 200), to the newest one: 130 - 100 and
  // 185 - 200. The stop at (110, 190) does not show.
  EXPECT_EQ(f2[0].DeltaPosition, Vector2(30, -15));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonDown(0));

  // No event arrives before this frame; a held touch is still reported, as Stationary.
  auto f3 = Frame();
  ASSERT_EQ(f3.size(), 1u);
  EXPECT_EQ(f3[0].Phase, TouchPhase::Stationary);
  EXPECT_EQ(f3[0].DeltaPosition, Vector2(0, 0));

  InputFeed::MouseMoved({140, 185});
  InputFeed::MouseButton(0, false);
  // A move and a release in the same frame make one Ended touch that still carries the movement,
  // 140 - 130 = 10.
  auto f4 = Frame();
  ASSERT_EQ(f4.size(), 1u);
  EXPECT_EQ(f4[0].Phase, TouchPhase::Ended);
  EXPECT_EQ(f4[0].DeltaPosition, Vector2(10, 0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));

  // The Ended touch and the button-up flag were delivered once and are gone a frame later.
  EXPECT_TRUE(Frame().empty());
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(TouchTest, MouseMovesWithoutTheButtonMakeNoTouch) {
  InputFeed::MouseMoved({5, 6});
  InputFeed::MouseButton(1, true); // right button: mouse only
  EXPECT_TRUE(Frame().empty());
  // The pointer position is tracked even when no touch comes of it.
  EXPECT_EQ(Input::MousePosition(), Vector2(5, 6));
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
}

TEST_F(TouchTest, ClickWithinOneFrameStillShowsBeganThenEnded) {
  InputFeed::MouseMoved({50, 50});
  InputFeed::MouseButton(0, true);
  InputFeed::MouseButton(0, false);
  auto f1 = Frame();
  ASSERT_EQ(f1.size(), 1u);
  EXPECT_EQ(f1[0].Phase, TouchPhase::Began);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  // The release was fed before the first frame but is held back to this one, so a game that polls
  // once per frame sees both phases.
  auto f2 = Frame();
  ASSERT_EQ(f2.size(), 1u);
  EXPECT_EQ(f2[0].Phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_TRUE(Frame().empty());
}

TEST_F(TouchTest, FingersTakeTheLowestFreeIdAndKeepTheirOrder) {
  // The ids fed in are arbitrary; the game sees 0 and 1, given out by order of arrival and not by
  // value.
  InputFeed::FingerDown(9001, {10, 10});
  InputFeed::FingerDown(42, {20, 20});
  auto f1 = Frame();
  ASSERT_EQ(f1.size(), 2u);
  EXPECT_EQ(f1[0].FingerId, 0);
  EXPECT_EQ(f1[1].FingerId, 1);

  InputFeed::FingerUp(9001, {10, 10});
  // The lifted finger is still listed for this frame, so there are two touches and id 0 is not yet
  // free.
  auto f2 = Frame();
  ASSERT_EQ(f2.size(), 2u);
  EXPECT_EQ(f2[0].Phase, TouchPhase::Ended);
  EXPECT_EQ(f2[1].Phase, TouchPhase::Stationary);

  // Id 0 is free again once its end was delivered; the new finger comes after the old one.
  InputFeed::FingerDown(7, {30, 30});
  auto f3 = Frame();
  ASSERT_EQ(f3.size(), 2u);
  // The list runs from oldest to newest finger, not by id: the survivor with id 1 comes before the
  // newcomer with id 0.
  EXPECT_EQ(f3[0].FingerId, 1);
  EXPECT_EQ(f3[1].FingerId, 0);
  EXPECT_EQ(f3[1].Phase, TouchPhase::Began);
}

TEST_F(TouchTest, LosingFocusCancelsTouchesAndLetsGoOfKeys) {
  InputFeed::FingerDown(1, {10, 10});
  InputFeed::Key(Engine::KeyCode::W, true);
  // This frame lets the touch and the key register as held, so that ReleaseAll has something to
  // let go of.
  Frame();
  InputFeed::ReleaseAll();
  auto f = Frame();
  ASSERT_EQ(f.size(), 1u);
  // Canceled, not Ended: game code can tell a lost touch from a lifted finger. The key still gets
  // an ordinary release.
  EXPECT_EQ(f[0].Phase, TouchPhase::Canceled);
  EXPECT_TRUE(Input::GetKeyUp(Engine::KeyCode::W));
  EXPECT_TRUE(Frame().empty());
}

TEST_F(TouchTest, SingleTouchModeReportsOnlyTheFirstFinger) {
  Input::SetMultiTouchEnabled(false);
  InputFeed::FingerDown(1, {10, 10});
  InputFeed::FingerDown(2, {20, 20});
  auto f = Frame();
  ASSERT_EQ(f.size(), 1u);
  // The position tells which finger was kept: the one that went down first.
  EXPECT_EQ(f[0].Position, Vector2(10, 10));
  EXPECT_EQ(Input::TouchCount(), 1);
}

TEST_F(TouchTest, TouchIndexOutOfRangeLogsAndGivesACanceledTouch) {
  StepFrames(1);
  // With no touches, index 0 is already out of range. The caller gets a placeholder with finger id
  // -1 and a log entry.
  const Engine::Touch& t = Input::GetTouch(0);
  EXPECT_EQ(t.FingerId, -1);
  EXPECT_EQ(t.Phase, TouchPhase::Canceled);
  EXPECT_TRUE(Log.Contains("Input::GetTouch(0): there are 0 touches this frame"));
}

TEST_F(TouchTest, KeysGoDownStayAndComeUp) {
  using Engine::KeyCode;
  InputFeed::Key(KeyCode::Space, true);
  StepFrames(1);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::GetKey(KeyCode::Space));
  EXPECT_TRUE(Input::AnyKey());
  // With no new event the key stays held, but its down flag is over after one frame.
  StepFrames(1);
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::GetKey(KeyCode::Space));
  InputFeed::Key(KeyCode::Space, false);
  StepFrames(1);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  // A tap between two frames is a press on one and a release on the next.
  InputFeed::Key(KeyCode::Escape, true);
  InputFeed::Key(KeyCode::Escape, false);
  StepFrames(1);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  StepFrames(1);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
}

TEST_F(TouchTest, ScrollCountsForOneFrame) {
  InputFeed::MouseScrolled({0, 1});
  InputFeed::MouseScrolled({0, 2});
  StepFrames(1);
  // Scroll events between frames are summed, 1 + 2 = 3, and the next frame starts from zero again.
  EXPECT_EQ(Input::MouseScrollDelta(), Vector2(0, 3));
  StepFrames(1);
  EXPECT_EQ(Input::MouseScrollDelta(), Vector2(0, 0));
}

TEST(KeyCodeNames, RoundTripAndUnknown) {
  // Walks the numeric values from 0 to KeyCodeCount - 1, so each of them needs a name of its own
  // that maps back to it. Two keys sharing a name would fail here.
  for (int i = 0; i < Engine::KeyCodeCount; ++i) {
    const auto key = static_cast<Engine::KeyCode>(i);
    EXPECT_EQ(Engine::KeyCodeFromName(Engine::KeyCodeName(key)), key) << Engine::KeyCodeName(key);
  }
  // Lookup is case-sensitive: the key is named "Space". "Count" is not accepted as a key either.
  EXPECT_FALSE(Engine::KeyCodeFromName("space").has_value());
  EXPECT_FALSE(Engine::KeyCodeFromName("Count").has_value());
}

} // namespace
} // namespace Tests
