#pragma once
// The desktop window on SDL2: an OpenGL 3.3 core context (or ES 3.0 where only that exists),
// resizable, landscape 1280x720 by default; F11 toggles full screen. Its events become input
// (InputFeed), screen size changes (Screen) and the quit request. Also the device's vibration
// motor, where SDL finds one.
#include <memory>
#include <string>

namespace Engine {

struct WindowOptions {
  int Width = 1280;
  int Height = 720;
  bool Hidden = false;
  std::string Title = "Quiver";
};

class SdlWindow {
public:
  // None, with the reason in `error`, when no window or GL context can be had.
  static std::unique_ptr<SdlWindow> Open(const WindowOptions& options, std::string& error);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Handles every pending event.
  void PollEvents();
  void SwapBuffers();
  void SetFullScreen(bool fullScreen);
  bool Vibrate();
  void SetNeverSleep(bool neverSleep);
  bool IsGles() const { return _gles; }
  std::string Describe() const;

private:
  SdlWindow() = default;
  void UpdateScreenSize();

  void* _window = nullptr;  // SDL_Window
  void* _context = nullptr; // SDL_GLContext
  void* _haptic = nullptr;  // SDL_Haptic
  bool _gles = false;
};

} // namespace Engine
