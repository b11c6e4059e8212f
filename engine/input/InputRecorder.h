#pragma once
// Writes the input of every frame to a file in the scripted-input format (one JSON line per frame
// that had any), so that `--input FILE` with the same seed and frame step plays the run again:
// the frame's touches as the game saw them, the keys held and the mouse position when it moved.
#include <string>

namespace Engine {

class InputRecorder {
public:
  // Starts recording into the file (replacing it); false with an error line when it cannot be
  // written. Records from the next frame on, until the program ends or Stop is called.
  static bool Start(const std::string& file);
  static void Stop();
  static bool Recording();
};

} // namespace Engine
