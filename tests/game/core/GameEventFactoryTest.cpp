/*
 * Checks how bus events are built and filled from plain text: a class name creates the event, then
 * name, type and value strings set its properties one at a time. Problems come back as a result
 * code, with an error line for some of them, and never as an exception, so a caller can go on with
 * the next entry. The probe events supply a property for each value type, and the pause event
 * shows a finished event travelling over the message bus.
 */
#include "CoreTestKinds.h"

#include "game/core/GameEventFactory.h"
#include "game/core/MessageBus.h"
#include "game/core/PauseGameEvent.h"

#include <gtest/gtest.h>

namespace Tests {
namespace {

using Game::Core::EventPropertyResult;
using Game::Core::GameEventFactory;

class GameEventFactoryTest : public GameCoreTest {};

TEST_F(GameEventFactoryTest, CreatesThePauseEventByNameSetsItAndPublishesUnderItsOwnClass) {
  std::unique_ptr<Game::Core::GameEvent> evnt = GameEventFactory::Create("Game.Core.PauseGameEvent");
  ASSERT_NE(evnt, nullptr);
  ASSERT_NE(dynamic_cast<Game::Core::PauseGameEvent*>(evnt.get()), nullptr);
  EXPECT_EQ(GameEventFactory::NameOf(*evnt), "Game.Core.PauseGameEvent");
  EXPECT_EQ(GameEventFactory::SetProperty(*evnt, "Pause", "bool", "true"), EventPropertyResult::Set);

  std::vector<bool> heard;
  auto s = Game::Core::MessageBus::OnEvent<Game::Core::PauseGameEvent>().Subscribe(
      [&](const Game::Core::PauseGameEvent& e) { heard.push_back(e.Pause); });
  // The event is held as its base class here, yet the subscriber to the pause class hears it, so
  // the bus has to route by the runtime class.
  Game::Core::MessageBus::Publish(*evnt);
  EXPECT_EQ(heard, std::vector<bool>{true});
}

TEST_F(GameEventFactoryTest, AnUnknownEventNameGivesNoneAndAnError) {
  EXPECT_EQ(GameEventFactory::Create("Game.Core.NoSuchEvent"), nullptr);
  EXPECT_TRUE(Log.Contains("There is no bus event class named \"Game.Core.NoSuchEvent\""));
  // A registered class that is not a bus event is no event either.
  EXPECT_EQ(GameEventFactory::Create("Game.Core.GameCore"), nullptr);
}

TEST_F(GameEventFactoryTest, ConvertsEachValueTypeAndReportsEveryBadEntryWithoutThrowing) {
  struct Case {
    std::string Name, Type, Value;
    EventPropertyResult Result;
    std::string Error; // exact error line, empty for none
  };
  // The value type is judged before the property name: "Missing" with "double" reports the type,
  // and only with "int" the property. Numbers must use up the whole text and fit, so "12abc"
  // fails, as does 3000000000, which is above the 32-bit limit of 2147483647. Booleans accept
  // "True" but not "yes".
  const std::vector<Case> cases = {
      {"Flag", "bool", "True", EventPropertyResult::Set, ""},
      {"Count", "int", "-42", EventPropertyResult::Set, ""},
      {"Speed", "float", "2.5", EventPropertyResult::Set, ""},
      {"Label", "string", "hello world", EventPropertyResult::Set, ""},
      {"Speed", "int", "3", EventPropertyResult::Set, ""}, // a whole number is a fine speed
      {"Flag", "double", "1.5", EventPropertyResult::UnknownValueType,
       "Can't convert 1.5 to double. Check type name"},
      {"Missing", "double", "1", EventPropertyResult::UnknownValueType,
       "Can't convert 1 to double. Check type name"},
      {"Missing", "int", "7", EventPropertyResult::UnknownProperty, ""},
      {"Count", "int", "seven", EventPropertyResult::BadValue, "Can't convert seven to int. Check the value"},
      {"Count", "int", "3000000000", EventPropertyResult::BadValue,
       "Can't convert 3000000000 to int. Check the value"},
      {"Count", "int", "12abc", EventPropertyResult::BadValue, "Can't convert 12abc to int. Check the value"},
      {"Flag", "bool", "yes", EventPropertyResult::BadValue, "Can't convert yes to bool. Check the value"},
      {"Count", "float", "2.5", EventPropertyResult::BadValue, ""}, // wrong kind for the property
      {"Flag", "string", "true", EventPropertyResult::BadValue, ""},
  };
  for (const Case& c : cases) {
    Log.Clear();
    // A fresh event for each case keeps values from carrying over. Only the result and the log are
    // checked here; stored values are checked in the next test.
    ProbeEvent evnt;
    EventPropertyResult result = EventPropertyResult::Set;
    EXPECT_NO_THROW(result = GameEventFactory::SetProperty(evnt, c.Name, c.Type, c.Value));
    EXPECT_EQ(result, c.Result) << c.Name << " " << c.Type << " " << c.Value;
    // An unknown property is reported by its result alone, without an error line. The last two
    // cases name no text but still expect one error, because their result is BadValue.
    const bool expectError =
        c.Result == EventPropertyResult::UnknownValueType || c.Result == EventPropertyResult::BadValue;
    EXPECT_EQ(Log.Count(Engine::LogLevel::Error), expectError ? 1 : 0) << c.Name << " " << c.Value;
    if (!c.Error.empty()) {
      EXPECT_TRUE(Log.Contains(c.Error)) << c.Error;
    }
  }
}

TEST_F(GameEventFactoryTest, EntriesAfterABadOneAreStillApplied) {
  std::unique_ptr<Game::Core::GameEvent> evnt = GameEventFactory::Create("Tests.DerivedProbeEvent");
  ASSERT_NE(evnt, nullptr);
  struct Entry {
    const char *Name, *Type, *Value;
  };
  // The first entry fails on its value type "int32" and the second on its property name. Count
  // therefore ends at 9 from the third entry, never having been set to 5.
  const Entry entries[] = {{"Count", "int32", "5"},
                           {"Nope", "int", "1"},
                           {"Count", "int", "9"},
                           {"Speed", "float", "0.25"},
                           {"Label", "string", "tail"}};
  for (const Entry& e : entries) GameEventFactory::SetProperty(*evnt, e.Name, e.Type, e.Value);
  auto& probe = static_cast<ProbeEvent&>(*evnt);
  // Properties of the base class are set on the derived event too.
  EXPECT_EQ(probe.Count, 9);
  EXPECT_FLOAT_EQ(probe.Speed, 0.25f);
  EXPECT_EQ(probe.Label, "tail");
  // Only "int32" adds an error line; the unknown property "Nope" is passed over silently, so two
  // bad entries leave one error.
  EXPECT_EQ(Log.Count(Engine::LogLevel::Error), 1);
}

} // namespace
} // namespace Tests
