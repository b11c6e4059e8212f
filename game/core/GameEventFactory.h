#pragma once
// Level data names bus events by their dotted class name ("Game.Core.PauseGameEvent") and sets
// their properties by name from a value-type name and a text value. Every event class registers
// once with the type registry:
//
//   QUIVER_TYPE(Game::Core::PauseGameEvent, "Game.Core.PauseGameEvent") {
//     type.Base<Game::Core::GameEvent>();
//     type.Creates<Game::Core::GameEvent>();
//     type.Field("Pause", &Game::Core::PauseGameEvent::Pause);
//   }
//
// Accepted value types: "bool" (true/false, any case), "int" (32-bit), "float" (32-bit), "string".
#include "game/core/GameEvent.h"

#include <memory>
#include <string>

namespace Game::Core {

enum class EventPropertyResult {
  Set,              // converted and assigned
  UnknownProperty,  // the event class has no such property; skipped without a message
  UnknownValueType, // the value-type name does not resolve; logged
  BadValue,         // the text does not convert, or the property takes another kind; logged
};

class GameEventFactory {
public:
  // A new event of the named class; none (and an error line) for a name that is not a bus event.
  static std::unique_ptr<GameEvent> Create(const std::string& qualifiedName);

  // Converts `value` to the type named `typeName` and assigns it to the property `name`.
  static EventPropertyResult SetProperty(GameEvent& evnt, const std::string& name,
                                         const std::string& typeName, const std::string& value);

  // The registered dotted name of the event's class; empty when it is not registered.
  static std::string NameOf(const GameEvent& evnt);
};

} // namespace Game::Core
