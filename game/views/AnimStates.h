#pragma once
// The soldier animation states; each is a boolean parameter of the soldier's animation controller
// named exactly like the value ("Idle", "Walk", ...), and at most one is on at a time.
namespace Views {

enum class AnimStates : int {
  Idle = 0,
  Walk = 1,
  Death = 2,
  Attack = 3,
  Run = 4,
  Fall = 5,
  Hit = 6,
};
inline constexpr int AnimStatesCount = 7;

// "Idle", "Walk", ...; empty for a value outside the enumeration.
const char* AnimStateName(AnimStates state);

} // namespace Views
