// The browser's frame loop: one frame per animation callback of the page (the browser paces it to
// the display), measured on the page's clock.
#include "engine/core/Application.h"

#include <emscripten/emscripten.h>

#include <exception>

namespace Engine {
namespace {

struct WebRun {
  Application::RunOptions Options;
  std::function<void(int)> Finished;
  int Frames = 0;
  double Last = 0.0;
};

WebRun* s_run = nullptr;

void Step() {
  WebRun& run = *s_run;
  if (Application::QuitRequested() || (run.Options.Frames >= 0 && run.Frames >= run.Options.Frames)) {
    emscripten_cancel_main_loop();
    auto finished = std::move(run.Finished);
    const int frames = run.Frames;
    delete s_run;
    s_run = nullptr;
    if (finished) finished(frames);
    return;
  }
  double delta = run.Options.FixedDelta;
  const double now = emscripten_get_now() / 1000.0;
  if (delta <= 0.0) delta = run.Last > 0.0 ? now - run.Last : 1.0 / 60.0;
  run.Last = now;
  try {
    Application::Frame(delta);
  } catch (...) {
    // Nothing in the frame caught it: as on the desktop, the crash handler (when installed) writes
    // the report with the exception's message, then the runtime stops.
    emscripten_cancel_main_loop();
    std::terminate();
  }
  ++run.Frames;
}

} // namespace

void Application::RunThen(const RunOptions& options, std::function<void(int frames)> finished) {
  s_run = new WebRun{options, std::move(finished)};
  // 0 frames per second: the browser's own pace. The main function returns here for good
  // (simulate_infinite_loop = false) and the runtime stays alive for the loop.
  emscripten_set_main_loop(Step, 0, false);
}

} // namespace Engine

// The page (or a test driving it) ends the run as a player closing the game would: the frame loop
// stops, and the end of the run (summary line, widget dump) follows.
extern "C" EMSCRIPTEN_KEEPALIVE void quiver_quit() { Engine::Application::Quit(); }
