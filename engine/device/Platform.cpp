/*
 * Brings a run up with a window or headless, and takes it down again. Start first stops what ran
 * before, applies the size, safe area and input script, then tries the window and its renderer;
 * when either fails the run goes on headless. The mode is held in g_window alone: null means
 * headless, and the input systems registered at program start do nothing while it is null.
 */
#include "engine/device/Platform.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/device/Screen.h"
#include "engine/device/SdlWindow.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/Renderer.h"

#include <cstdlib>
#include <sstream>

namespace Engine {

namespace {
std::unique_ptr<SdlWindow> g_window;

// The window's hardware side of the device API.
class WindowDevice : public DeviceBackend {
public:
  bool Vibrate() override { return g_window && g_window->Vibrate(); }
  void SetNeverSleep(bool neverSleep) override {
    if (g_window) g_window->SetNeverSleep(neverSleep);
  }
};

const bool s_registered = [] {
  // Window events come in before the input phase turns them into the frame's state.
  Application::RegisterSystem(FramePhase::Input, -100, [] {
    if (g_window) g_window->PollEvents();
  });
  // F11 toggles full screen (from the keyboard or a script), once the frame's keys are known.
  Application::RegisterSystem(FramePhase::Input, 20, [] {
    if (g_window && Input::GetKeyDown(KeyCode::F11)) Screen::SetFullScreen(!Screen::FullScreen());
  });
  return true;
}();

// A failure of either step leaves g_window null, and Start ignores the result, so a missing
// display does not end the run. The window comes first because the renderer needs its GL context.
bool OpenWindow(const PlatformOptions& options) {
  WindowOptions w;
  w.Width = options.Width;
  w.Height = options.Height;
  w.Hidden = options.HiddenWindow;
  std::string error;
  g_window = SdlWindow::Open(w, error);
  if (!g_window) {
    Log::Warning("The window could not be opened ({}); running headless", error);
    return false;
  }
  auto backend = GlRenderBackend::Create(
      g_window->IsGles(), [] { g_window->SwapBuffers(); }, error);
  if (!backend) {
    Log::Warning("The renderer could not start ({}); running headless", error);
    g_window.reset();
    return false;
  }
  Renderer::SetBackend(std::move(backend));
  Device::SetBackend(std::make_unique<WindowDevice>(), false);
  Log::Info("Window {}x{} on {}", Screen::WindowWidth(), Screen::WindowHeight(), g_window->Describe());
  return true;
}
} // namespace

// The outputs are written only once the whole text has passed: "80,0,0,40" gives 80, 0, 0 and 40,
// while "80,0,0" and "80,0,0,40,5" return false and leave them untouched.
bool Platform::ParseSafeArea(const std::string& text, float& left, float& top, float& right, float& bottom) {
  std::istringstream in(text);
  float v[4];
  char comma = 0;
  for (int i = 0; i < 4; ++i) {
    if (!(in >> v[i]) || v[i] < 0.0f) return false;
    if (i < 3 && (!(in >> comma) || comma != ',')) return false;
  }
  in >> std::ws;
  if (!in.eof()) return false;
  left = v[0], top = v[1], right = v[2], bottom = v[3];
  return true;
}

bool Platform::Start(const PlatformOptions& options) {
  Stop();
  // A headless run keeps this size; an opened window replaces it with the pixel size of its
  // drawable.
  Screen::SetSize(options.Width, options.Height);
  if (!options.SafeArea.empty()) {
    float l, t, r, b;
    if (!ParseSafeArea(options.SafeArea, l, t, r, b)) {
      Log::Error("--safe-area \"{}\": expected LEFT,TOP,RIGHT,BOTTOM insets in pixels, such as 80,0,0,40",
                 options.SafeArea);
      return false;
    }
    Screen::SetSafeAreaInsets(l, t, r, b);
  }
  if (!options.InputScript.empty()) {
    auto script = InputScript::Load(options.InputScript);
    if (!script) return false;
    Input::PlayScript(script);
    Log::Info("Replaying {} frames of input from {}", script->Frames().size(), options.InputScript);
  }
  if (!options.Headless) OpenWindow(options);
  // Asked after the window is open, since the browser build scales the insets by the window's
  // pixel size.
  if (options.SafeArea.empty()) Screen::ReadDisplaySafeArea();
  if (!g_window) Log::Info("Screen {}x{}, headless", Screen::WindowWidth(), Screen::WindowHeight());
  return true;
}

// The window goes last: the renderer works in its context, and the swap callback uses g_window
// without a check.
void Platform::Stop() {
  Renderer::SetBackend(nullptr);
  Device::SetBackend(nullptr, true);
  g_window.reset();
}

bool Platform::IsHeadless() { return !g_window; }
bool Platform::HasWindow() { return g_window != nullptr; }

} // namespace Engine
