#pragma once
// Writes the widget tree of every canvas as JSON, for tests and tools that find widgets by name
// and press them with scripted input: for each widget its object path, name, kind, rectangle in
// screen pixels (origin top-left), whether it is active, shown (every canvas above enabled),
// visible (shown, and its picture or text drawn with some opacity) and interactable, and its text
// with the lines it is laid out in and whether they overflow the box. Collect gives the same
// records to code that reads the screen as a player would (the on-screen playtester). Points the
// game draws in the scene for the player (ScreenPoints) come last, in a canvas of their own.
#include "engine/math/Rect.h"

#include <string>
#include <vector>

namespace Engine {

struct UiWidgetInfo {
  std::string Path, Name, Kind;
  Rect ScreenRect; // pixels, origin top-left, y down
  bool Active = false, Shown = false, Visible = false, Interactable = false;
  bool HasText = false, Overflow = false;
  std::string Text;
  std::vector<std::string> Lines;
  float FontSize = 0.0f;
  std::string Key;
  // A filled picture's fill amount (0 to 1); -1 for other widgets.
  float Fill = -1.0f;

  float CenterX() const { return ScreenRect.x + ScreenRect.width * 0.5f; }
  float CenterY() const { return ScreenRect.y + ScreenRect.height * 0.5f; }
};

struct UiCanvasInfo {
  std::string Path;
  bool Enabled = false;
  std::vector<UiWidgetInfo> Widgets;
};

class UiDump {
public:
  // Every root canvas with its widgets in hierarchy order; `out` keeps its storage between calls.
  static void Collect(std::vector<UiCanvasInfo>& out);
  static std::string ToJson();
  // False (and an error line) when the file cannot be written.
  static bool Write(const std::string& file);
};

} // namespace Engine
