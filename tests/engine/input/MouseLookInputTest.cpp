/*
 * Feeds raw mouse and finger events into InputFeed and checks what Input reports after
 * Input::Update, called directly instead of stepping whole engine frames. Events sent between two
 * updates are gathered into the next one, so the order of feed, update and check matters. The
 * cursor lock is different: it changes at once, without an update.
 */
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"

#include "support/EngineTest.h"

#include <gtest/gtest.h>

namespace Tests {
namespace {

using Engine::Input;
using Engine::InputFeed;
using Engine::Vector2;

using MouseLookInputTest = EngineTest;

TEST_F(MouseLookInputTest, MouseDeltaCountsMovesAndBareMotionOfOneFrame) {
  InputFeed::MouseMoved(Vector2(100.0f, 100.0f)); // where the mouse is, not a movement
  Input::Update();
  EXPECT_EQ(Input::MouseDelta(), Vector2(0.0f));
  InputFeed::MouseMoved(Vector2(110.0f, 95.0f));
  InputFeed::MouseMoved(Vector2(120.0f, 90.0f));
  InputFeed::MouseMotion(Vector2(3.0f, 4.0f));
  Input::Update();
  // Moves give 120 - 100 = 20 and 90 - 100 = -10; the bare motion adds (3, 4). It counts towards
  // the delta but leaves the position alone.
  EXPECT_EQ(Input::MouseDelta(), Vector2(23.0f, -6.0f));
  EXPECT_EQ(Input::MousePosition(), Vector2(120.0f, 90.0f));
  Input::Update();
  EXPECT_EQ(Input::MouseDelta(), Vector2(0.0f));
}

TEST_F(MouseLookInputTest, TheMouseTouchIsMarkedAndFingersAreNot) {
  InputFeed::MouseMoved(Vector2(10.0f, 10.0f));
  InputFeed::MouseButton(0, true);
  InputFeed::FingerDown(7, Vector2(50.0f, 50.0f));
  Input::Update();
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_TRUE(Input::GetTouch(0).FromMouse);
  EXPECT_FALSE(Input::GetTouch(1).FromMouse);
}

TEST_F(MouseLookInputTest, TheCursorLockIsAFlagThatAResetClears) {
  EXPECT_FALSE(Input::CursorLocked());
  Input::SetCursorLocked(true);
  EXPECT_TRUE(Input::CursorLocked());
  Input::Reset();
  EXPECT_FALSE(Input::CursorLocked());
}

} // namespace
} // namespace Tests
