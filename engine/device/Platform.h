#pragma once
// Chooses and starts the backends of a run: the SDL window with the OpenGL renderer and window
// input, or the headless set (null device, no drawing, scripted and injected input only).
// A window that cannot be opened falls back to headless and says so in the log.
#include <string>

namespace Engine {

struct PlatformOptions {
  bool Headless = false;
  // Draw into a window that is never shown (screenshots).
  bool HiddenWindow = false;
  int Width = 1280;
  int Height = 720;
  // "LEFT,TOP,RIGHT,BOTTOM" insets in pixels, simulating a notch; empty for the whole window.
  std::string SafeArea;
  // A scripted input file to replay from the first frame.
  std::string InputScript;
};

class Platform {
public:
  // False (with an error line) when an option is unusable; the run should then stop.
  static bool Start(const PlatformOptions& options);
  static void Stop();
  static bool IsHeadless();
  static bool HasWindow();

  // "12,0,34,20" -> the four insets; false for anything else.
  static bool ParseSafeArea(const std::string& text, float& left, float& top, float& right, float& bottom);
};

} // namespace Engine
