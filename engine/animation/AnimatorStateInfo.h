#pragma once
// What an Animator reports about a state it plays: which one, how long it lasts and how far it is.
#include <string_view>

namespace Engine {

struct AnimatorStateInfo {
  int ShortNameHash = 0;
  int FullPathHash = 0; // "Base Layer.<name>"
  int TagHash = 0;
  // Seconds one pass of the state takes at its own speed; 0 for no state.
  float Length = 0.0f;
  // Passes played so far: 0.5 is half-way through the first; looping states go past 1.
  float NormalizedTime = 0.0f;
  float Speed = 1.0f;
  bool Loop = false;

  // Accepts the short name ("Walk") or the full path ("Base Layer.Walk").
  bool IsName(std::string_view name) const;
  bool IsTag(std::string_view tag) const;
};

} // namespace Engine
