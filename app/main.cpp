// quiver: opens a scene and runs the game loop, in a window or headless.
#include "app/CommandLine.h"

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/RunStats.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/device/Platform.h"
#include "engine/device/Screen.h"
#include "engine/math/Random.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiDump.h"
#include "game/services/DataReports.h"

#include <fmt/format.h>

#include <iostream>
#include <map>
#include <string>

namespace {

const char* DefaultScene() { return Engine::SceneManager::SceneExists("Boot") ? "Boot" : "Sandbox"; }

size_t LiveObjects() {
  size_t count = 0;
  for (Engine::Scene* scene : Engine::SceneManager::RunningScenes()) count += scene->ObjectCount();
  return count;
}

void PrintSummary(int frames) {
  Engine::Scene* active = Engine::SceneManager::ActiveScene();
  std::string line = fmt::format("summary: frames={} game_seconds={:.3f} live_objects={}", frames,
                                 Engine::Time::GameTime(), LiveObjects());
  // Whole-number and text counters together, in name order; the active scene is one of them.
  std::map<std::string, std::string> counters = Engine::RunStats::Texts();
  for (const auto& [name, value] : Engine::RunStats::Counters()) counters[name] = std::to_string(value);
  counters["scene"] = active ? active->Name() : "none";
  for (const auto& [name, value] : counters) line += fmt::format(" {}={}", name, value);
  std::cout << line << std::endl;
}

} // namespace

int main(int argc, char** argv) {
  App::Options options;
  if (auto exitCode = App::Parse(argc, argv, options)) return *exitCode;

  Engine::Log::SetLevel(options.LogLevel);
  if (!options.DataDir.empty()) Engine::Paths::SetPersistentDataPath(options.DataDir);
  if (options.Seed) Engine::Random::InitState(*options.Seed);
  if (!options.Quality.empty())
    Engine::RenderQuality::SetOverride(options.Quality == "Low"      ? Engine::RenderQuality::Low
                                       : options.Quality == "Medium" ? Engine::RenderQuality::Medium
                                                                     : Engine::RenderQuality::High);

  // Support commands: read (and on a first run create) the player's files as the game does, print
  // them as JSON and leave.
  if (options.PrintSettings || options.PrintProfile) {
    const int exitCode =
        Utils::Data::DataReports::RunPrintCommand(options.PrintSettings, options.PrintProfile);
    Engine::Application::Shutdown();
    return exitCode;
  }

  {
    std::string roots;
    for (const std::string& root : Engine::Resources::Roots()) roots += (roots.empty() ? "" : ", ") + root;
    Engine::Log::Info("Assets from {}", roots);
  }
  std::string scene = options.Scene.empty() ? DefaultScene() : options.Scene;
  if (!Engine::SceneManager::SceneExists(scene)) {
    Engine::Log::Error("Unknown scene \"{}\"", scene);
    return 1;
  }
  const bool screenshot = !options.Screenshot.empty();
  Engine::PlatformOptions platform;
  platform.Headless = options.Headless;
  platform.HiddenWindow = screenshot;
  platform.SafeArea = options.SafeArea;
  platform.Width = options.WindowWidth;
  platform.Height = options.WindowHeight;
  platform.InputScript = options.Input;
  if (!Engine::Platform::Start(platform)) return 2;
  if (Engine::RenderQuality::Override()) {
    // The quality asked for on the command line also caps the render resolution for the run.
    int width = 0, height = 0;
    Engine::RenderQuality::Current().RenderResolution(Engine::Screen::WindowWidth(),
                                                      Engine::Screen::WindowHeight(), width, height);
    Engine::Screen::SetResolution(width, height);
  }
  if (options.FullScreen) Engine::Screen::SetFullScreen(true);
  if (options.FixedDelta > 0.0) Engine::SceneManager::SetWaitForBackgroundReads(true);
  if (!Engine::SceneManager::LoadScene(scene)) {
    Engine::Application::Shutdown();
    Engine::Platform::Stop();
    return 1;
  }
  Engine::Log::Info("Opened scene \"{}\"{}", scene,
                    Engine::Platform::IsHeadless() ? " headless" : " in a window");

  Engine::Application::RunOptions run;
  run.Frames = screenshot && options.Frames < 0 ? 3 : options.Frames;
  run.FixedDelta = options.FixedDelta;
  int frames = Engine::Application::Run(run);
  int exitCode = 0;
  if (screenshot && !Engine::Renderer::SaveScreenshot(options.Screenshot)) exitCode = 1;
  if (!options.UiDump.empty() && !Engine::UiDump::Write(options.UiDump)) exitCode = 1;
  // Window runs too: what a run did is worth a line however it was watched.
  PrintSummary(frames);
  Engine::Application::Shutdown();
  Engine::Platform::Stop();
  return exitCode;
}
