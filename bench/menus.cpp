// Costs of the menus: one frame of the main menu and of the campaign map (layout of about 300
// widgets, the scroll view, the draw list), and writing the widget dump. The shipped scenes are
// loaded with a private data directory; allocation counts per iteration are reported.
#include "AllocationCounter.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/device/Screen.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/UiDump.h"
#include "engine/ui/UiSystem.h"
#include "game/services/DataManager.h"
#include "game/ui/PanelManager.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

void ReportAllocations(benchmark::State& state, long long before) {
  state.counters["allocs/iter"] = benchmark::Counter(
      static_cast<double>(BenchSupport::Allocations.load() - before), benchmark::Counter::kAvgIterations);
}

// The menu scene on a 2340x1080 phone screen, its first frames played; `panel` opened when given.
void OpenMenu(UI::PanelType panel) {
  Engine::Application::Reset();
  static const std::string dir = [] {
    char pattern[] = "/tmp/quiver-bench-menus-XXXXXX";
    return std::string(::mkdtemp(pattern));
  }();
  Utils::Data::DataManager::SetPersistentDataPath(dir);
  Engine::Screen::SetSize(2340, 1080);
  Engine::SceneManager::LoadScene("MainMenu");
  for (int i = 0; i < 3; ++i) Engine::Application::Frame(1.0 / 60.0);
  if (panel != UI::PanelType::MainMenu)
    if (auto* panels = UI::PanelManager::Find()) panels->ShowPanel(panel);
  for (int i = 0; i < 90; ++i) Engine::Application::Frame(1.0 / 60.0);
}

void MenuFrame(benchmark::State& state, UI::PanelType panel) {
  OpenMenu(panel);
  Engine::UiDrawList list;
  Engine::UiSystem::BuildDrawList(list, 2340, 1080); // buffers sized
  const long long before = BenchSupport::Allocations.load();
  for (auto _ : state) {
    Engine::Application::Frame(1.0 / 60.0);
    list.Clear();
    Engine::UiSystem::BuildDrawList(list, 2340, 1080);
    benchmark::DoNotOptimize(list.Vertices.data());
  }
  ReportAllocations(state, before);
  state.counters["vertices"] = static_cast<double>(list.Vertices.size());
}

void BM_MainMenuFrame(benchmark::State& state) { MenuFrame(state, UI::PanelType::MainMenu); }
void BM_CampaignMapFrame(benchmark::State& state) { MenuFrame(state, UI::PanelType::Campaing); }

void BM_WidgetDumpOfTheMenu(benchmark::State& state) {
  OpenMenu(UI::PanelType::MainMenu);
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string dump = Engine::UiDump::ToJson();
    bytes = dump.size();
    benchmark::DoNotOptimize(dump.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CampaignMapFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WidgetDumpOfTheMenu)->Unit(benchmark::kMillisecond);

} // namespace
