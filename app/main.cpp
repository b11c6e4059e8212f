// quiver: opens a scene and runs the game loop, in a window or headless.
#include "app/CommandLine.h"

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/CrashHandler.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/RunStats.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/device/Platform.h"
#include "engine/device/Screen.h"
#include "engine/input/InputRecorder.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMesh.h"
#include "engine/render/Model.h"
#include "engine/render/ModelCache.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiDump.h"
#include "game/boot/Entry.h"
#include "game/campaign/Autoplay.h"
#include "game/campaign/LevelValidator.h"
#include "game/campaign/ScreenPlaytester.h"
#include "game/core/LevelDataErrors.h"
#include "game/platform/AnalyticsPlatform.h"
#include "game/services/DataReports.h"
#include "game/services/LocalizationManager.h"
#include "game/services/SceneLoader.h"

#include <fmt/format.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <map>
#include <stdexcept>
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

// Crash reports go to the data directory and carry the scene the game was in.
void InstallCrashReports() {
  Engine::CrashHandler::Install(
      (std::filesystem::path(Engine::Paths::PersistentDataPath()) / Engine::CrashHandler::FolderName)
          .string());
  Engine::SceneManager::AddActiveSceneChangedHandler([](const std::string&, Engine::Scene* next) {
    Engine::CrashHandler::SetContext("scene", next ? next->Name() : std::string());
  });
}

void ConfigureAnalytics(const App::Options& options) {
  using Services::Analytics::AnalyticsPlatform;
  AnalyticsPlatform::Settings settings = AnalyticsPlatform::ReadSettings(Engine::Paths::PersistentDataPath());
  if (!options.AnalyticsUrl.empty()) settings.CollectorUrl = options.AnalyticsUrl;
  AnalyticsPlatform::Configure(settings);
  if (options.AnalyticsCheckFail)
    AnalyticsPlatform::ForceDependencyStatus(Services::Analytics::DependencyStatus::UnavailableOther);
}

// The deliberate crash of --crash-test, a few frames in so that the report names a scene.
void ArmCrashTest(const std::string& kind) {
  if (kind.empty()) return;
  static std::string s_kind = kind;
  Engine::Application::RegisterSystem(Engine::FramePhase::Draw, 1000, [] {
    if (Engine::Time::FrameCount() < 3) return;
    Engine::Log::Error("Crash test: crashing on purpose ({})", s_kind);
    if (s_kind == "exception") throw std::runtime_error("crash test");
    std::raise(SIGSEGV);
  });
}

// One info line when the main menu has drawn its first frame: the start-up a player waits
// through. Its time stamp against the moment the process was launched is the start-up figure
// (bench/figures.py reads it).
void ReportMenuReady() {
  Engine::Application::RegisterSystem(Engine::FramePhase::Draw, 2000, [] {
    static bool reported = false;
    if (reported) return;
    Engine::Scene* active = Engine::SceneManager::ActiveScene();
    if (!active || active->Name() != Utils::SceneLoader::MenuSceneName) return;
    reported = true;
    Engine::Log::Info("Main menu ready after {} frames", Engine::Time::FrameCount());
  });
}

// Ctrl-C and SIGTERM end the run after the frame in progress, so that no save is cut off and
// the summary is printed; a second one ends it at once.
std::atomic<int> g_stopSignal{0};

void OnStopSignal(int sig) {
  g_stopSignal = sig;
  std::signal(sig, SIG_DFL);
}

void EndOnStopSignals() {
  struct sigaction action {};
  action.sa_handler = &OnStopSignal;
  sigemptyset(&action.sa_mask);
  for (int sig : {SIGINT, SIGTERM}) sigaction(sig, &action, nullptr);
  Engine::Application::RegisterSystem(Engine::FramePhase::Draw, 3000, [] {
    static bool told = false;
    if (g_stopSignal == 0 || told) return;
    told = true;
    Engine::Log::Info("{} received: ending after this frame", g_stopSignal == SIGINT ? "SIGINT" : "SIGTERM");
    Engine::Application::Quit();
  });
}

// --bake-models: every glTF under the folder imported, with its cache written beside it.
int BakeModels(const std::string& folder) {
  Engine::Model::SetCacheWriting(true);
  int made = 0, failed = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".gltf") continue;
    std::string error;
    if (Engine::Model::FromFile(entry.path().string(), error) &&
        std::filesystem::exists(Engine::ModelCache::PathFor(entry.path().string())))
      ++made;
    else {
      Engine::Log::Error("Model {} could not be cached: {}", entry.path().string(), error);
      ++failed;
    }
  }
  if (ec) Engine::Log::Error("Models under \"{}\" cannot be listed: {}", folder, ec.message());
  Engine::Log::Info("Cached {} models under \"{}\"", made, folder);
  return failed > 0 || ec ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
  App::Options options;
  if (auto exitCode = App::Parse(argc, argv, options)) return *exitCode;

  Engine::Log::SetLevel(options.LogLevel);
  if (!options.DataDir.empty()) Engine::Paths::SetPersistentDataPath(options.DataDir);
  if (!options.BakeNavigation.empty()) Engine::NavMesh::SetBakeOutput(options.BakeNavigation);
  if (!options.BakeModels.empty()) return BakeModels(options.BakeModels);
  if (options.Seed) Engine::Random::InitState(*options.Seed);
  InstallCrashReports();
  ConfigureAnalytics(options);
  if (!options.Quality.empty())
    Engine::RenderQuality::SetOverride(options.Quality == "Low"      ? Engine::RenderQuality::Low
                                       : options.Quality == "Medium" ? Engine::RenderQuality::Medium
                                                                     : Engine::RenderQuality::High);

  if (!options.Language.empty()) {
    using Utils::Localization::LanguageType;
    Utils::Localization::LocalizationManager::SetRunLanguage(options.Language == "tr" ? LanguageType::Turkish
                                                             : options.Language == "de" ? LanguageType::German
                                                             : options.Language == "ru"
                                                                 ? LanguageType::Russian
                                                                 : LanguageType::English);
  }

  // Support commands: read (and on a first run create) the player's files as the game does, print
  // them as JSON and leave.
  if (options.Validate) {
    const int exitCode = Game::Campaign::LevelValidator::RunCommand();
    Engine::Application::Shutdown();
    return exitCode;
  }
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
  // After the platform, whose window library would otherwise turn these into a quit of its own.
  EndOnStopSignals();
  if (options.FullScreen) Engine::Screen::SetFullScreen(true);
  if (options.NoInterface) Engine::Renderer::SetInterfaceShown(false);
  // A headless run that draws nothing, dumps no interface and is given no touches to place on it
  // (the bot's runs): nothing looks at the frames.
  if (Engine::Platform::IsHeadless() && !Engine::Renderer::HasBackend() && options.UiDump.empty() &&
      options.Input.empty() && options.Autoplay != "screen")
    Engine::Renderer::SetWatched(false);
  if (options.FixedDelta > 0.0) Engine::SceneManager::SetWaitForBackgroundReads(true);
  if (Engine::RenderQuality::Override()) {
    // The quality asked for on the command line also caps the render resolution for the run.
    int width = 0, height = 0;
    Engine::RenderQuality::Current().RenderResolution(Engine::Screen::WindowWidth(),
                                                      Engine::Screen::WindowHeight(), width, height);
    Engine::Screen::SetResolution(width, height);
  }
  if (!Engine::SceneManager::LoadScene(scene)) {
    Engine::Application::Shutdown();
    Engine::Platform::Stop();
    return 1;
  }
  Engine::Log::Info("Opened scene \"{}\"{}", scene,
                    Engine::Platform::IsHeadless() ? " headless" : " in a window");
  // Started straight in a scene (a sample, a level): analytics and crash reports still start, as
  // the boot scene would have started them.
  if (scene != Game::Boot::Entry::BootScene) Game::Boot::Entry::StartAnalytics();
  ArmCrashTest(options.CrashTest);
  ReportMenuReady();
  if (options.Autoplay == "screen")
    Game::Campaign::ScreenPlaytester::Install();
  else
    Game::Campaign::Autoplay::Install(Game::Campaign::Autoplay::ModeFromName(options.Autoplay));
  if (!options.Record.empty() && !Engine::InputRecorder::Start(options.Record)) {
    Engine::Application::Shutdown();
    Engine::Platform::Stop();
    return 1;
  }

  Engine::Application::RunOptions run;
  run.Frames = screenshot && options.Frames < 0 ? 3 : options.Frames;
  run.FixedDelta = options.FixedDelta;
  // The browser returns from here at once and calls the end of the run from its frame loop.
  static int s_exitCode = 0;
  Engine::Application::RunThen(run, [options, screenshot](int frames) {
    int exitCode = 0;
    if (screenshot && !Engine::Renderer::SaveScreenshot(options.Screenshot)) exitCode = 1;
    if (!options.UiDump.empty() && !Engine::UiDump::Write(options.UiDump)) exitCode = 1;
    // Events of the last moments (a level that just ended) get a short chance to reach the collector.
    Services::Analytics::AnalyticsPlatform::Flush(3.0);
    // Window runs too: what a run did is worth a line however it was watched.
    Engine::InputRecorder::Stop();
    PrintSummary(frames);
    // A level that logged a fault of its data fails the headless run, so CI and designers see it.
    if (Engine::Platform::IsHeadless() && Game::Core::LevelDataErrors::Count() > 0) exitCode = 1;
    Services::Analytics::AnalyticsPlatform::Shutdown();
    Engine::Application::Shutdown();
    Engine::Platform::Stop();
    s_exitCode = exitCode;
  });
  return s_exitCode;
}
