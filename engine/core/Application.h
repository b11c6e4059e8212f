#pragma once
// The application loop: one frame runs input, the start queue, fixed steps with physics,
// navigation, updates, timers, animators, tweens, late updates, drawing and the end-of-frame
// work, in that order. Engine facilities plug into the loop by registering systems.
#include <functional>
#include <string>

namespace Engine {

enum class FramePhase { Input, PhysicsStep, Navigation, Animation, Draw };

class Application {
public:
  using SystemFunction = void (*)();
  using HookFunction = void (*)();

  // Facilities register from static initialisers; lower order runs first within a phase.
  static void RegisterSystem(FramePhase phase, int order, SystemFunction function);
  // Called by Reset, so that every facility can drop its state between tests.
  static void RegisterResetHook(HookFunction hook);

  // One frame with the given real delta in seconds.
  static void Frame(double realDelta);

  struct RunOptions {
    int Frames = -1;         // -1 runs until Quit
    double FixedDelta = 0.0; // real delta per frame; 0 uses the real clock
  };
  // Runs frames until the count is reached or Quit is called; returns the frames run.
  static int Run(const RunOptions& options);
  // Runs frames as Run does, then calls `finished` with the frames run. The desktop returns only
  // then; the browser hands every frame to the page's animation callback and returns at once (the
  // page keeps running), so whatever follows the run belongs in `finished`.
  static void RunThen(const RunOptions& options, std::function<void(int frames)> finished);

  static void Quit() { s_quitRequested = true; }
  static bool QuitRequested() { return s_quitRequested; }
  // True from the moment the application starts shutting down.
  static bool IsQuitting() { return s_quitting; }
  static void OnQuitting(std::function<void()> handler);
  // Notifies the quitting handlers and tears down every scene.
  static void Shutdown();
  // Returns the engine to a fresh state with one empty running scene (used by tests and tools).
  static void Reset();

  static std::string Version();
  static int TargetFrameRate() { return s_targetFrameRate; }
  static void SetTargetFrameRate(int fps) { s_targetFrameRate = fps; }

private:
  static void RunPhase(FramePhase phase);
  static inline bool s_quitRequested = false;
  static inline bool s_quitting = false;
  static inline int s_targetFrameRate = 60;
};

} // namespace Engine
