#pragma once
// Base of every bus event. Events are plain data made by the publisher for one publication; each
// concrete class is delivered only to subscribers of exactly that class.
namespace Game::Core {

class GameEvent {
public:
  GameEvent() = default;
  GameEvent(const GameEvent&) = default;
  GameEvent& operator=(const GameEvent&) = default;
  virtual ~GameEvent() = default;
};

} // namespace Game::Core
