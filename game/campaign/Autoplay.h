#pragma once
// The bot that plays a level as a person at a desktop would: it moves the mouse to look, waits for
// the bow's full draw and presses Space to shoot, presses 1/2/3 for the arrow kind a target needs
// and C to duck under an enemy arrow flying at it. It feeds the engine's input like a device does,
// before the frame's input is read, and never touches a model. "idle" stands still. Either way it
// counts shots and hits, works out the stars of the final score, and ends a run 3 s after the
// level ended (on the unscaled clock, which runs on behind the end panel's pause).
#include <string>

namespace Game::Campaign {

class Autoplay {
public:
  // Heads plays like Play but aims at the heads of far soldiers, so that the follow camera starts.
  enum class Mode { Off, Play, Idle, Heads };

  // Registers the bot's frame work; once per run, before the first frame.
  static void Install(Mode mode);
  static Mode CurrentMode();
  static Mode ModeFromName(const std::string& name);

  // The stars a score earns against a level's three rising limits (0 to 3).
  static int StarsFor(float score, const float* limits, int count);
};

} // namespace Game::Campaign
