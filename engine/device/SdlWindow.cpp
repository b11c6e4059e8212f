/*
 * Opens an SDL window with an OpenGL context and feeds its events to the engine's input. Open sets
 * up video, window, context, rumble and screen size in that order, and returns null with a reason
 * when a required step fails. PollEvents then empties the SDL queue, turning positions into render
 * pixels with the origin at the bottom left. Full-screen requests come back from Screen through a
 * handler that finds the window in g_open, which the destructor clears.
 */
#include "engine/device/SdlWindow.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/device/Screen.h"
#include "engine/device/SdlKeys.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"

#include "engine/render/GlApi.h"
#include <SDL.h>

namespace Engine {

namespace {
// Not an owner: it is set once Open has succeeded and cleared by that window's destructor.
SdlWindow* g_open = nullptr;

SDL_Window* Win(void* w) { return static_cast<SDL_Window*>(w); }

// Window points (top-left origin) to render-resolution pixels (bottom-left origin), at the
// centre of the pixel under the pointer.
Vector2 ToScreen(SDL_Window* window, int x, int y) {
  int w = 1, h = 1;
  SDL_GetWindowSize(window, &w, &h);
  const float sx = static_cast<float>(Screen::Width()) / static_cast<float>(std::max(1, w));
  const float sy = static_cast<float>(Screen::Height()) / static_cast<float>(std::max(1, h));
  // With a 640x360 point window and a 1280x720 render size both scales are 2, so the top-left
  // point (0, 0) becomes (1, 719).
  return {(x + 0.5f) * sx, Screen::Height() - (y + 0.5f) * sy};
}

// SDL numbers the middle button before the right one; here right is 1 and middle 2. Extra buttons
// give -1, which PollEvents skips.
int ButtonIndex(uint8_t sdlButton) {
  switch (sdlButton) {
  case SDL_BUTTON_LEFT:
    return 0;
  case SDL_BUTTON_RIGHT:
    return 1;
  case SDL_BUTTON_MIDDLE:
    return 2;
  default:
    return -1;
  }
}

// Finger ids are told apart per touch device, so both go into the key: finger 2 on device 5 gives
// 2000011. Down, motion and up of one touch compute the same key.
int64_t FingerKey(SDL_TouchID device, SDL_FingerID finger) {
  return static_cast<int64_t>(finger) * 1000003 + static_cast<int64_t>(device);
}

// SDL applies these attributes to the next context it creates, so each attempt sets all of them
// again: 3.3 core, or ES 3.0.
bool TryContext(SDL_Window* window, bool gles, SDL_GLContext& context) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
  context = SDL_GL_CreateContext(window);
  return context != nullptr;
}
} // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowOptions& options, std::string& error) {
  // Touches are touches and the mouse is the mouse; the engine makes its own touch from the mouse.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  // SDL 2 keeps the screen awake by default. This hint, read when video starts, leaves that choice
  // to SetNeverSleep.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("no video device: ") + SDL_GetError();
    return nullptr;
  }
  // Without a display SDL falls back to drawing off screen: good for screenshots, pointless for play.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!options.Hidden && driver && std::string(driver) == "offscreen") {
    error = "no display; only off-screen drawing is available";
    // No SdlWindow exists yet to do this in its destructor.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  std::unique_ptr<SdlWindow> w(new SdlWindow());
  // The framebuffer attributes must be set before the window is created, as its pixel format is
  // chosen then.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0); // drawing happens off screen, with its own depth
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.Hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  SDL_Window* window = SDL_CreateWindow(options.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        options.Width, options.Height, flags);
  if (!window) {
    error = std::string("no window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  w->_window = window;
  SDL_GLContext context = nullptr;
#ifdef QUIVER_WEB
  // The browser offers WebGL 2, which is OpenGL ES 3.0.
  if (!TryContext(window, true, context)) {
    error = std::string("no WebGL 2 context (") + SDL_GetError() + ")";
    return nullptr;
  }
  w->_gles = true;
  w->_context = context;
  SDL_GL_MakeCurrent(window, context);
#else
  if (!TryContext(window, false, context)) {
    // Copied now because the second attempt can overwrite SDL's error text.
    const std::string coreError = SDL_GetError();
    if (!TryContext(window, true, context)) {
      error = "no OpenGL 3.3 core (" + coreError + ") nor ES 3.0 context (" + SDL_GetError() + ")";
      return nullptr; // the destructor closes the window
    }
    w->_gles = true;
  }
  // Stored before the version check, so the destructor also deletes a context that turns out too
  // old.
  w->_context = context;
  SDL_GL_MakeCurrent(window, context);
  // Needs the current context. The version comes as ten times the major plus the minor: 3.1 gives
  // 31, which is below 33 and refused for a core context.
  const int version = epoxy_gl_version();
  if (version < (w->_gles ? 30 : 33)) {
    error = "the GL context is version " + std::to_string(version / 10) + "." + std::to_string(version % 10) +
            ", too old";
    return nullptr;
  }
  // Frames are paced by the target frame rate, not by the display.
  SDL_GL_SetSwapInterval(0);
#endif
  // Rumble is optional: without a usable device _haptic stays null and Vibrate returns false.
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0 && SDL_NumHaptics() > 0) {
    SDL_Haptic* haptic = SDL_HapticOpen(0);
    if (haptic && SDL_HapticRumbleInit(haptic) == 0)
      w->_haptic = haptic;
    else if (haptic)
      SDL_HapticClose(haptic);
  }
  float ddpi = 0.0f;
  if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0.0f) Screen::SetDpi(ddpi);
  w->UpdateScreenSize();
  g_open = w.get();
  // The handler is a plain function pointer and cannot capture the window, hence g_open.
  Screen::SetFullScreenHandler([](bool fullScreen) {
    if (g_open) g_open->SetFullScreen(fullScreen);
  });
  // A request made before the handler was installed has only been recorded, so it is applied here.
  if (Screen::FullScreen()) w->SetFullScreen(true);
  return w;
}

// Also runs for a window that Open gave up on, so each handle may be null and g_open may not be
// this one. The context goes before its window, and the subsystems last.
SdlWindow::~SdlWindow() {
  if (g_open == this) {
    g_open = nullptr;
    Screen::SetFullScreenHandler(nullptr);
  }
  if (_haptic) SDL_HapticClose(static_cast<SDL_Haptic*>(_haptic));
  if (_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
  if (_window) SDL_DestroyWindow(Win(_window));
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_HAPTIC);
}

void SdlWindow::UpdateScreenSize() {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(Win(_window), &w, &h);
  // An empty drawable is ignored, so Screen keeps its last usable size.
  if (w > 0 && h > 0) Screen::SetSize(w, h);
}

void SdlWindow::PollEvents() {
  SDL_Window* window = Win(_window);
  // Mouse look asks for a locked cursor; SDL's relative mode hides it and reports bare motion.
  // A page may lock the pointer only from a click of the player's, so the browser build leaves the
  // cursor free (a mouse drag looks around as a touch does).
#ifdef QUIVER_WEB
  const bool wantRelative = false;
#else
  const bool wantRelative = Input::CursorLocked();
#endif
  if (wantRelative != (SDL_GetRelativeMouseMode() == SDL_TRUE))
    SDL_SetRelativeMouseMode(wantRelative ? SDL_TRUE : SDL_FALSE);
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
    case SDL_QUIT:
      Application::Quit();
      break;
    case SDL_WINDOWEVENT:
      // On losing focus, the releases of held keys may go to another window, so everything is let
      // go here rather than staying pressed.
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        UpdateScreenSize();
      else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        InputFeed::ReleaseAll();
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Held keys repeat their down event; only real presses and releases are passed on.
      if (e.key.repeat) break;
      const bool down = e.type == SDL_KEYDOWN;
      if (KeyCode key = KeyCodeFromSdl(e.key.keysym.sym); key != KeyCode::None) InputFeed::Key(key, down);
      break;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      // A locked cursor has no useful position, so only the motion counts. SDL's y grows downward,
      // hence the minus: yrel -5 is 5 up.
      if (SDL_GetRelativeMouseMode() == SDL_TRUE)
        InputFeed::MouseMotion(
            Vector2(static_cast<float>(e.motion.xrel), -static_cast<float>(e.motion.yrel)));
      else
        InputFeed::MouseMoved(ToScreen(window, e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID) {
        // The position goes first, so the click lands where it happened even without a motion
        // event before it.
        InputFeed::MouseMoved(ToScreen(window, e.button.x, e.button.y));
        if (int b = ButtonIndex(e.button.button); b >= 0)
          InputFeed::MouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
      }
      break;
    case SDL_MOUSEWHEEL:
      if (e.wheel.which != SDL_TOUCH_MOUSEID) {
        // Flipped wheels report opposite signs; a y of -1 becomes 1 again.
        const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        InputFeed::MouseScrolled(Vector2(e.wheel.x, e.wheel.y) * flip);
      }
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL gives touches as fractions of the window from the top left: (0.25, 0.25) on a 1280x720
      // screen becomes (320, 540).
      const Vector2 p(e.tfinger.x * Screen::Width(), (1.0f - e.tfinger.y) * Screen::Height());
      const int64_t id = FingerKey(e.tfinger.touchId, e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN)
        InputFeed::FingerDown(id, p);
      else if (e.type == SDL_FINGERMOTION)
        InputFeed::FingerMoved(id, p);
      else
        InputFeed::FingerUp(id, p);
      break;
    }
    default:
      break;
    }
  }
}

void SdlWindow::SwapBuffers() { SDL_GL_SwapWindow(Win(_window)); }

void SdlWindow::SetFullScreen(bool fullScreen) {
  // The desktop variant keeps the display's own mode instead of switching it; 0 returns to a
  // window. The size is read again even after a failure.
  if (SDL_SetWindowFullscreen(Win(_window), fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    Log::Warning("Full screen could not be {}: {}", fullScreen ? "entered" : "left", SDL_GetError());
  UpdateScreenSize();
}

bool SdlWindow::Vibrate() {
  // Strength 0.6 of 1 for 150 milliseconds.
  return _haptic && SDL_HapticRumblePlay(static_cast<SDL_Haptic*>(_haptic), 0.6f, 150) == 0;
}

void SdlWindow::SetNeverSleep(bool neverSleep) {
  if (neverSleep)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

std::string SdlWindow::Describe() const {
  // glGetString needs the current context and may return null, as may the driver name; each then
  // shows as "?".
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* driver = SDL_GetCurrentVideoDriver();
  return std::string(renderer ? renderer : "?") + ", " + (version ? version : "?") + " (" +
         (driver ? driver : "?") + " video)";
}

} // namespace Engine
