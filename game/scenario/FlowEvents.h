#pragma once
// Bus events that scenario steps publish or wait for: the dodge button's visibility, the tutorial
// information text, and the tutorial overlays' "done" signal.
#include "game/core/GameEvent.h"

#include <string>

namespace Game::Scenario {

// Shows (State true) or hides the dodge button of the aim controls.
class DodgeStateChangeEvent : public Core::GameEvent {
public:
  DodgeStateChangeEvent() = default;
  explicit DodgeStateChangeEvent(bool state) : State(state) {}
  bool State = false;
};

// Opens the tutorial information box with the localized text of InfoKey.
class InfoEvent : public Core::GameEvent {
public:
  InfoEvent() = default;
  explicit InfoEvent(std::string key) : InfoKey(std::move(key)) {}
  std::string InfoKey;
};

// A short line for the objective box, shown for a moment over the objective (a hit that the
// current step does not count, say); NoticeKey is its localization key.
class ObjectiveNoticeEvent : public Core::GameEvent {
public:
  ObjectiveNoticeEvent() = default;
  explicit ObjectiveNoticeEvent(std::string key) : NoticeKey(std::move(key)) {}
  std::string NoticeKey;
};

// The player has done what the current tutorial step asked.
class TutorialPassEvent : public Core::GameEvent {};

} // namespace Game::Scenario
