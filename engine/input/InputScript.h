#pragma once
// Scripted input: touches, keys and mouse state per frame, for tests, replays and bots. The file
// holds one JSON object per line (blank lines and lines starting with '#' are skipped):
//
//   {"frame": 12, "touches": [{"id": 0, "x": 100, "y": 200, "phase": "Began"}], "keys": ["Space"]}
//   {"frame": 13, "touches": [{"id": 0, "x": 110, "y": 200, "phase": "Moved"}],
//    "mouse": {"x": 110, "y": 200, "buttons": [1], "scroll": [0, 1]}}
//
// Frames count from 0, the first frame after the script starts. Touches are delivered exactly as
// written; a touch without "dx"/"dy" gets its movement from the same id's previous line (0 when it
// begins). Keys and mouse buttons listed are held during that frame only, so a key listed on one
// frame is pressed on it and released on the next. The mouse position stays where it was last put.
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

struct ScriptedTouch {
  int Id = 0;
  Vector2 Position{0.0f};
  Vector2 Delta{0.0f};
  TouchPhase Phase = TouchPhase::Began;
};

struct ScriptedFrame {
  int Frame = 0;
  std::vector<ScriptedTouch> Touches;
  std::vector<KeyCode> Keys;
  std::optional<Vector2> MousePosition;
  bool MouseButtons[3] = {false, false, false};
  Vector2 Scroll{0.0f};
};

class InputScript {
public:
  // None (with an error line) when the file cannot be read; bad lines are reported and skipped.
  static std::shared_ptr<InputScript> Load(const std::string& file);
  static std::shared_ptr<InputScript> Parse(const std::string& text, const std::string& source);

  // In increasing frame order, one entry per listed frame.
  const std::vector<ScriptedFrame>& Frames() const { return _frames; }
  int LastFrame() const { return _frames.empty() ? -1 : _frames.back().Frame; }
  const ScriptedFrame* Find(int frame) const;

private:
  std::vector<ScriptedFrame> _frames;
};

} // namespace Engine
