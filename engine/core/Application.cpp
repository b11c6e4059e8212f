/*
 * Drives the engine frame by frame and brings it down again. Other code plugs in plain function
 * pointers, kept in lists that outlive a reset, and a frame alternates between running one phase
 * of those systems and calling one hook on the components of the running scenes. The run loop
 * repeats frames until a count or a quit request stops it.
 */
#include "engine/core/Application.h"

#include "engine/core/Component.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/RunStats.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/rx/Scheduler.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace Engine {

namespace {
struct SystemEntry {
  FramePhase Phase;
  int Order;
  Application::SystemFunction Function;
};

// Built on first call, so static initialisers in other source files can register whatever order
// they run in.
std::vector<SystemEntry>& Systems() {
  static std::vector<SystemEntry> systems;
  return systems;
}
std::vector<Application::HookFunction>& ResetHooks() {
  static std::vector<Application::HookFunction> hooks;
  return hooks;
}
std::vector<std::function<void()>>& QuittingHandlers() {
  static std::vector<std::function<void()>> handlers;
  return handlers;
}

// A component whose kind doesn't override a hook gets the base body once, which sets its empty
// flag; later frames then skip it here.
template <Component::FrameHook Which, class Hook> void RunHook(Hook hook) {
  for (Scene* scene : SceneManager::RunningScenes()) {
    scene->ForEachComponentWithHook(Which, [&](Component* c) {
      if (c->HasStarted() && !c->LeavesEmpty(Which) && c->IsActiveAndEnabled()) hook(c);
    });
  }
}
} // namespace

void Application::RegisterSystem(FramePhase phase, int order, SystemFunction function) {
  auto& systems = Systems();
  systems.push_back({phase, order, function});
  // Stable, so equal phase and order keep registration order: Draw 0, Input 5, Input 0 becomes
  // Input 0, Input 5, Draw 0.
  std::stable_sort(systems.begin(), systems.end(), [](const SystemEntry& a, const SystemEntry& b) {
    return a.Phase != b.Phase ? a.Phase < b.Phase : a.Order < b.Order;
  });
}

void Application::RegisterResetHook(HookFunction hook) { ResetHooks().push_back(hook); }

void Application::RunPhase(FramePhase phase) {
  for (const SystemEntry& s : Systems())
    if (s.Phase == phase) s.Function();
}

void Application::Frame(double realDelta) {
  SceneManager::SetInFrame(true);
  RunPhase(FramePhase::Input);
  Time::BeginFrame(realDelta);
  Scheduler::Main().BeginFrame();
  Scheduler::Main().SetTime(Time::GameTime(), Time::UnscaledTime());
  Lifecycle::RunStarts();

  // The step count is taken once per frame; at zero, neither FixedUpdate nor physics runs.
  for (int steps = Time::TakeFixedSteps(); steps > 0; --steps) {
    Time::BeginFixedStep();
    RunHook<Component::EmptyFixedUpdate>([](Component* c) { c->FixedUpdate(); });
    RunPhase(FramePhase::PhysicsStep);
    Time::EndFixedStep();
  }

  RunPhase(FramePhase::Navigation);
  RunHook<Component::EmptyUpdate>([](Component* c) { c->Update(); });
  Scheduler::Main().Update(Time::GameTime(), Time::UnscaledTime());
  RunPhase(FramePhase::Animation);
  TweenManager::Main().Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
  RunHook<Component::EmptyLateUpdate>([](Component* c) { c->LateUpdate(); });
  RunPhase(FramePhase::Draw);

  Lifecycle::FlushDestroyed();
  for (Scene* scene : SceneManager::RunningScenes()) scene->Compact();
  SceneManager::SetInFrame(false);
  SceneManager::ProcessPending();
}

// With FixedDelta 0.02 and Frames 3 this calls Frame(0.02) three times without sleeping and
// returns 3.
int Application::Run(const RunOptions& options) {
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  int frames = 0;
  while (!s_quitRequested && (options.Frames < 0 || frames < options.Frames)) {
    double delta = options.FixedDelta;
    if (delta <= 0.0) {
      auto now = Clock::now();
      delta = std::chrono::duration<double>(now - last).count();
      last = now;
    }
    Frame(delta);
    ++frames;
    if (options.FixedDelta <= 0.0 && s_targetFrameRate > 0) {
      // Counted from the frame's start, so at 60 a frame that took 10 ms sleeps about 6.7 ms, and
      // one past its slot doesn't sleep.
      auto frameEnd = last + std::chrono::duration<double>(1.0 / s_targetFrameRate);
      std::this_thread::sleep_until(frameEnd);
    }
  }
  return frames;
}

void Application::OnQuitting(std::function<void()> handler) {
  QuittingHandlers().push_back(std::move(handler));
}

void Application::Shutdown() {
  s_quitting = true;
  // Handlers are moved out first, so one that registers another can't invalidate this loop; the
  // newcomer waits for the next shutdown.
  auto handlers = std::move(QuittingHandlers());
  QuittingHandlers().clear();
  for (auto& h : handlers) h();
  SceneManager::UnloadAll();
  Lifecycle::FlushDestroyed();
}

// Quitting handlers are used up by the shutdown, but systems and reset hooks stay registered.
// IsQuitting remains true until the flags are cleared near the end.
void Application::Reset() {
  Shutdown();
  Scheduler::Main().Clear();
  TweenManager::Main().KillAll(false);
  for (HookFunction hook : ResetHooks()) hook();
  Lifecycle::Reset();
  Time::Reset();
  RunStats::Clear();
  Scheduler::Main().SetTime(0.0, 0.0);
  s_quitRequested = false;
  s_quitting = false;
  SceneManager::Reset();
}

std::string Application::Version() { return QUIVER_VERSION; }

} // namespace Engine
