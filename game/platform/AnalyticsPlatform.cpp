/*
 * Keeps one process-wide state behind static methods and carries each event from the game into the
 * outbox, then nudges the uploader. Settings have to be configured before the app is created,
 * because creation reads them once. An event logged before that waits in a memory queue, which
 * creation drains and a failed check empties. Check threads work in the background but hand their
 * answer to the main thread. One non-recursive mutex guards the shared members, so threads are
 * joined and a caller's continuation is run only after it has been released. Shutdown takes
 * everything apart and makes answers still on their way void.
 */
#include "game/platform/AnalyticsPlatform.h"

#include "game/platform/AnalyticsOutbox.h"
#include "game/platform/AnalyticsUploader.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Paths.h"
#include "engine/core/RunStats.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace Services::Analytics {

namespace {

struct State {
  std::mutex Mutex;
  AnalyticsPlatform::Settings Settings;
  // Declared before the uploader, which holds a reference to it: members are destroyed in reverse
  // order, so the uploader goes first here too.
  std::unique_ptr<AnalyticsOutbox> Outbox;
  std::unique_ptr<AnalyticsUploader> Uploader;
  std::optional<DependencyStatus> Forced;
  double ForcedDelay = 0.0;
  bool Debug = false;
  std::vector<std::thread> Checks;
  // Raised by each Shutdown. A check remembers the value it started with, and its answer counts
  // only while the two are equal.
  int Generation = 0;
  // Events logged before the app exists (a level that ends before the check answered); written
  // when the app is created, dropped when the check fails.
  std::vector<nlohmann::ordered_json> Early;
  bool CheckFailed = false;
};

constexpr size_t MaxEarlyEvents = 100;

State& S() {
  static State state;
  return state;
}

// Registered during static initialisation. Shutdown comes first so that no check or uploader
// thread is still running when the settings go back to their defaults; Shutdown alone leaves those
// settings as they were.
const bool g_hooks = [] {
  Engine::Application::RegisterResetHook([] {
    AnalyticsPlatform::Shutdown();
    S().Settings = {};
    S().Forced.reset();
    S().ForcedDelay = 0.0;
    S().Debug = false;
  });
  return true;
}();

std::string UtcNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // Taken from the same clock reading as the seconds, so the two parts belong together. A count of
  // 5007 ms leaves 7, which is printed as ".007".
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm tm{};
  // Fills the caller's own struct, where gmtime would share a static one between threads.
  gmtime_r(&seconds, &tm);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &tm);
  char out[48];
  std::snprintf(out, sizeof out, "%s.%03dZ", text, static_cast<int>(millis));
  return out;
}

// Visiting keeps the stored type: a whole 3 is written as 3 and a real 3.0 as 3.0. The JSON
// library writes NaN and infinities as null.
nlohmann::ordered_json ParameterValue(const AnalyticsParameter& p) {
  return std::visit([](const auto& v) { return nlohmann::ordered_json(v); }, p.Value);
}

} // namespace

const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
  case DependencyStatus::Available:
    return "Available";
  case DependencyStatus::UnavailableDisabled:
    return "UnavailableDisabled";
  case DependencyStatus::UnavailableInvalid:
    return "UnavailableInvalid";
  case DependencyStatus::UnavailableMissing:
    return "UnavailableMissing";
  case DependencyStatus::UnavailablePermission:
    return "UnavailablePermission";
  case DependencyStatus::UnavailableUpdating:
    return "UnavailableUpdating";
  case DependencyStatus::UnavailableOther:
    return "UnavailableOther";
  }
  // Reached only by a value outside the enumeration. The switch has no default, so compilers can
  // warn when a new status lacks a case.
  return "UnavailableOther";
}

AnalyticsPlatform::Settings AnalyticsPlatform::ReadSettings(const std::string& dataDirectory) {
  Settings settings;
  const std::filesystem::path file = std::filesystem::path(dataDirectory) / SettingsFileName;
  std::ifstream in(file);
  if (!in) return settings;
  // With exceptions turned off, malformed text gives a discarded value, tested next, instead of a
  // throw.
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    Engine::Log::Error("{}: not a JSON object; analytics uses its defaults", file.string());
    return settings;
  }
  if (auto it = j.find("CollectorUrl"); it != j.end() && it->is_string())
    settings.CollectorUrl = it->get<std::string>();
  // Each key is checked by itself, so a bad one costs only its own value: 0, -5, 250.0 or "250"
  // leaves the cap at 1000, while the collector address is still taken.
  if (auto it = j.find("OutboxCap"); it != j.end() && it->is_number_integer() && it->get<long long>() > 0)
    settings.OutboxCap = static_cast<size_t>(it->get<long long>());
  return settings;
}

void AnalyticsPlatform::Configure(Settings settings) {
  std::lock_guard lock(S().Mutex);
  S().Settings = std::move(settings);
}

const AnalyticsPlatform::Settings& AnalyticsPlatform::CurrentSettings() { return S().Settings; }

void AnalyticsPlatform::SetLogLevelDebug() { S().Debug = true; }
bool AnalyticsPlatform::IsDebugLogging() { return S().Debug; }

void AnalyticsPlatform::ForceDependencyStatus(std::optional<DependencyStatus> status, double delaySeconds) {
  std::lock_guard lock(S().Mutex);
  S().Forced = status;
  S().ForcedDelay = delaySeconds;
}

DependencyStatus AnalyticsPlatform::CheckDependencies() {
  std::optional<DependencyStatus> forced;
  double delay = 0.0;
  {
    // Copied out so that the delay below is slept without the mutex; otherwise logging an event
    // would block for that long.
    std::lock_guard lock(S().Mutex);
    forced = S().Forced;
    delay = S().ForcedDelay;
  }
  if (forced) {
    if (delay > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(delay));
    return *forced;
  }
  // What the platform needs: a data directory it may write its outbox to.
  const std::string directory = Engine::Paths::PersistentDataPath();
  if (directory.empty() || !std::filesystem::is_directory(directory))
    return DependencyStatus::UnavailableMissing;
  // Asked after the directory test, since access also fails for a path that does not exist and
  // would report a missing directory as a permission problem.
  if (::access(directory.c_str(), W_OK) != 0) return DependencyStatus::UnavailablePermission;
  return DependencyStatus::Available;
}

void AnalyticsPlatform::CheckDependenciesAsync(std::function<void(DependencyStatus)> continuation) {
  std::lock_guard lock(S().Mutex);
  const int generation = S().Generation;
  // The thread object stays in the list until Flush or Shutdown joins it; destroying a joinable
  // thread would end the process.
  S().Checks.emplace_back([continuation = std::move(continuation), generation] {
    const DependencyStatus status = CheckDependencies();
    Engine::MainThread::Post([continuation, status, generation] {
      // A check begun before an engine reset answers nobody.
      if (generation != S().Generation) return;
      if (status != DependencyStatus::Available) {
        // The lock ends with this block, before the continuation runs, because the continuation
        // may call methods that take the same mutex.
        std::lock_guard lock(S().Mutex);
        S().CheckFailed = true;
        if (!S().Early.empty())
          Engine::Log::Warning("Analytics is unavailable: {} early event(s) dropped", S().Early.size());
        S().Early.clear();
      }
      if (continuation) continuation(status);
    });
  });
}

bool AnalyticsPlatform::CreateDefaultApp() {
  std::lock_guard lock(S().Mutex);
  // A repeated call keeps the open outbox and the running uploader, whatever the settings say by
  // now.
  if (S().Outbox) return true;
  S().Outbox = std::make_unique<AnalyticsOutbox>(Engine::Paths::PersistentDataPath(), S().Settings.OutboxCap);
  S().CheckFailed = false;
  // Queued events are stored in the order they were logged and before the uploader exists, so they
  // precede later ones. Only those really stored are counted.
  for (const nlohmann::ordered_json& event : S().Early)
    if (S().Outbox->Append(event)) Engine::RunStats::Add("analytics_events");
  S().Early.clear();
  if (!S().Settings.CollectorUrl.empty()) {
    AnalyticsUploader::Options options;
    options.Url = S().Settings.CollectorUrl;
    options.FirstRetrySeconds = S().Settings.FirstRetrySeconds;
    options.MaxRetrySeconds = S().Settings.MaxRetrySeconds;
    S().Uploader = std::make_unique<AnalyticsUploader>(*S().Outbox, options);
    Engine::Log::Info("Analytics: events go to the collector at {}", options.Url);
  } else {
    Engine::Log::Info("Analytics: no collector address; events stay in {}", S().Outbox->File());
  }
  return true;
}

bool AnalyticsPlatform::IsAppCreated() {
  std::lock_guard lock(S().Mutex);
  return S().Outbox != nullptr;
}

void AnalyticsPlatform::LogEvent(const std::string& name, const AnalyticsParameters& parameters) {
  nlohmann::ordered_json event;
  event["id"] = AnalyticsOutbox::NewId();
  event["name"] = name;
  event["time"] = UtcNow();
  Engine::Scene* scene = Engine::SceneManager::ActiveScene();
  event["level"] = scene ? scene->Name() : std::string();
  // Starts as an object so that an event without parameters stores {} and not null.
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
  // A repeated name keeps its first place but takes the last value: a=1, b=2, a=3 becomes
  // {"a":3,"b":2}.
  for (const AnalyticsParameter& p : parameters) values[p.Name] = ParameterValue(p);
  event["parameters"] = std::move(values);
  if (S().Debug) {
    std::string text = event["parameters"].dump();
    // Shortens only the log line; the stored event keeps the full text.
    if (text.size() > 400) text = text.substr(0, 400) + "...";
    Engine::Log::Info("Analytics event \"{}\": {}", name, text);
  }
  AnalyticsOutbox* outbox = Outbox();
  if (!outbox) {
    std::lock_guard lock(S().Mutex);
    // A full queue turns away the newcomer and keeps what it has: with 100 waiting, the 101st is
    // dropped.
    if (S().CheckFailed || S().Early.size() >= MaxEarlyEvents) {
      Engine::Log::Warning("Analytics is not initialised: event \"{}\" is not recorded", name);
      return;
    }
    S().Early.push_back(std::move(event));
    return;
  }
  if (outbox->Append(event)) Engine::RunStats::Add("analytics_events");
  // Woken after the append, so the uploader's next look at the outbox can find the event.
  if (AnalyticsUploader* uploader = Uploader()) uploader->Wake();
}

// The state keeps ownership; the pointer must not be used once Shutdown has run.
AnalyticsOutbox* AnalyticsPlatform::Outbox() {
  std::lock_guard lock(S().Mutex);
  return S().Outbox.get();
}

AnalyticsUploader* AnalyticsPlatform::Uploader() {
  std::lock_guard lock(S().Mutex);
  return S().Uploader.get();
}

void AnalyticsPlatform::Flush(double seconds) {
  // A run shorter than the dependency check still gets its answer (and with it the crash reports
  // and the early events) before it ends.
  std::vector<std::thread> checks;
  {
    std::lock_guard lock(S().Mutex);
    // Taken out under the lock but joined outside it: a check needs this mutex to read the forced
    // status, so joining while holding it would deadlock.
    checks.swap(S().Checks);
  }
  for (std::thread& t : checks)
    if (t.joinable()) t.join();
  // After the joins every answer has been posted, so this runs the continuations now. One of them
  // may create the app, which is why the pointers are fetched afterwards.
  Engine::MainThread::RunPosted();

  AnalyticsUploader* uploader = Uploader();
  AnalyticsOutbox* outbox = Outbox();
  if (!uploader || !outbox) return;
  // Without threads (the browser) the answers come between frames: waiting here would only hold
  // them back. What is still on its way stays in the outbox for the next start.
  const int failures = uploader->Failures();
  if (!uploader->Settings().Threaded) seconds = 0.0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // Stops when the outbox is empty, the time is up or the failure count moves, say from 3 to 4. A
  // batch refused for good does not raise that count, so waiting goes on while it is split and set
  // aside.
  while (outbox->Count() > 0 && uploader->Failures() == failures && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  Engine::RunStats::Set("analytics_delivered", uploader->Delivered());
  Engine::RunStats::Set("analytics_rejected", uploader->Rejected());
}

void AnalyticsPlatform::Shutdown() {
  std::vector<std::thread> checks;
  std::unique_ptr<AnalyticsUploader> uploader;
  std::unique_ptr<AnalyticsOutbox> outbox;
  {
    std::lock_guard lock(S().Mutex);
    // Raised before the joins, so an answer posted by a check that is just finishing already finds
    // itself outdated.
    ++S().Generation;
    checks.swap(S().Checks);
    // Moved out under the lock, so other callers see no app from here on, while the slow joining
    // and destruction happen without the mutex.
    uploader = std::move(S().Uploader);
    outbox = std::move(S().Outbox);
    S().Early.clear();
    S().CheckFailed = false;
  }
  for (std::thread& t : checks)
    if (t.joinable()) t.join();
  uploader.reset(); // before the outbox it reads
}

} // namespace Services::Analytics
