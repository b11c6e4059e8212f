#pragma once
// Icons of a unit's target marker.
namespace Views {

enum class IndicatorIcon : int {
  Direction = 0,     // the ordinary marker
  RangerWarning = 1, // a ranged enemy is about to shoot
};

} // namespace Views
