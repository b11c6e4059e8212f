/*
 * Registers the four flow events for reflection under string names, each with GameEvent as its
 * base and its payload field, if it has one.
 */
#include "game/scenario/FlowEvents.h"

#include "engine/assets/Reflect.h"

QUIVER_TYPE(Game::Scenario::DodgeStateChangeEvent, "Game.Scenario.DodgeStateChangeEvent") {
  type.Base<Game::Core::GameEvent>();
  type.Creates<Game::Core::GameEvent>();
  // The name is a string apart from the member, so renaming one does not rename the other.
  type.Field("State", &Game::Scenario::DodgeStateChangeEvent::State);
}

QUIVER_TYPE(Game::Scenario::InfoEvent, "Game.Scenario.InfoEvent") {
  type.Base<Game::Core::GameEvent>();
  type.Creates<Game::Core::GameEvent>();
  type.Field("InfoKey", &Game::Scenario::InfoEvent::InfoKey);
}

// No field is registered because the event carries no data.
QUIVER_TYPE(Game::Scenario::TutorialPassEvent, "Game.Scenario.TutorialPassEvent") {
  type.Base<Game::Core::GameEvent>();
  type.Creates<Game::Core::GameEvent>();
}

QUIVER_TYPE(Game::Scenario::ObjectiveNoticeEvent, "Game.Scenario.ObjectiveNoticeEvent") {
  type.Base<Game::Core::GameEvent>();
  type.Creates<Game::Core::GameEvent>();
  type.Field("NoticeKey", &Game::Scenario::ObjectiveNoticeEvent::NoticeKey);
}
