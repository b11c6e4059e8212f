// Cost of the in-level interface: one frame of the level HUD with 30 unit labels following walking
// soldiers, 10 damage numbers rising and fading and 8 edge-of-screen indicators pointing at targets
// off screen, with the heap allocations per frame once warm. The hits that start the numbers again
// (one round every 0.5 s of game time) are left out of the timing and of the frame's count; their
// own cost is measured apart.
#include "AllocationCounter.h"
#include "game/ui/hud/DamageLabel.h"
#include "game/ui/hud/TargetIndicator.h"
#include "game/ui/hud/UIManager.h"
#include "game/ui/hud/UnitLabel.h"
#include "game/views/HudHooks.h"

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/device/Screen.h"
#include "engine/render/Camera.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr double FrameSeconds = 1.0 / 60.0;
constexpr int Labels = 30;
constexpr int Numbers = 10;
constexpr int Indicators = 8;
// Frames between two rounds of hits: shorter than the 0.8 s fade, so numbers always play.
constexpr int HitEvery = 30;

// A level's HUD on a 2340x1080 screen, a camera at the origin looking along +Z, 30 soldiers in
// front of it wearing labels and 8 targets around and behind it tracked by indicators.
struct HudLevel {
  std::vector<Engine::GameObject*> Soldiers;
  std::vector<UI::UnitLabel*> UnitLabels;
  std::vector<UI::TargetIndicator*> TargetIndicators;
  int Frame = 0;

  HudLevel() {
    Engine::Log::SetLevel("off");
    Engine::Application::Reset();
    Engine::Screen::SetSize(2340, 1080);
    Engine::GameObject* camera = Engine::GameObject::Create("Main Camera");
    camera->Tag = "MainCamera";
    camera->AddComponent<Engine::Camera>();
    if (Engine::GameObject* hud = Engine::Resources::LoadTemplate("UI/LevelHud")) Engine::Instantiate(hud);
    Engine::Application::Frame(FrameSeconds);
    for (int i = 0; i < Labels; ++i) {
      Engine::GameObject* soldier = Engine::GameObject::Create("Soldier");
      soldier->GetTransform()->SetPosition(Engine::Vector3(static_cast<float>(i % 10) * 2.0f - 9.0f, 0.0f,
                                                           12.0f + static_cast<float>(i / 10) * 4.0f));
      Soldiers.push_back(soldier);
      auto* label = dynamic_cast<UI::UnitLabel*>(Views::HudHooks::CreateUnitLabel());
      if (!label) continue;
      label->Init(soldier->GetTransform(), Engine::Vector3(0.0f, 2.0f, 0.0f), 150.0f + 25.0f * (i % 4), true);
      label->SetColorScheme(i % 2 ? Models::Side::Red : Models::Side::Blue);
      label->UpdateVisuals(100.0f);
      UnitLabels.push_back(label);
    }
    for (int i = 0; i < Indicators; ++i) {
      // Around the camera and mostly outside its view: to the sides, behind, above and below.
      const float angle = static_cast<float>(i) * 0.785398f + 0.6f;
      Engine::GameObject* target = Engine::GameObject::Create("Target");
      target->GetTransform()->SetPosition(Engine::Vector3(
          std::sin(angle) * 20.0f, static_cast<float>(i % 3) * 8.0f - 8.0f, std::cos(angle) * 20.0f));
      auto* indicator = dynamic_cast<UI::TargetIndicator*>(Views::HudHooks::CreateTargetIndicator());
      if (!indicator) continue;
      indicator->SetTrackedTransform(target->GetTransform());
      indicator->SetIcon(i % 4 == 0 ? Views::IndicatorIcon::RangerWarning : Views::IndicatorIcon::Direction);
      indicator->SetIndicatorVisibility(true);
      TargetIndicators.push_back(indicator);
    }
    Hit();
    // Warm: every label, number and indicator has run, every buffer has its size.
    for (int i = 0; i < 120; ++i) Step();
  }
  ~HudLevel() { Engine::Application::Reset(); }

  // The same ten labels are hit again before their numbers have faded: exactly ten numbers play,
  // each started again from its hit point.
  void Hit() {
    for (int i = 0; i < Numbers && i * 3 < static_cast<int>(UnitLabels.size()); ++i) {
      const size_t k = static_cast<size_t>(i * 3);
      UnitLabels[k]->SpawnDamage(10.0f + static_cast<float>(Frame % 50),
                                 Soldiers[k]->GetTransform()->Position() + Engine::Vector3(0.0f, 1.2f, 0.0f));
    }
  }

  // The soldiers walk sideways, so every label moves every frame.
  void Step() {
    ++Frame;
    const float dx = std::sin(static_cast<float>(Frame) * 0.05f) * 0.02f;
    for (Engine::GameObject* soldier : Soldiers)
      soldier->GetTransform()->SetPosition(soldier->GetTransform()->Position() +
                                           Engine::Vector3(dx, 0.0f, 0.0f));
    Engine::Application::Frame(FrameSeconds);
  }

  int PlayingNumbers() const {
    int playing = 0;
    for (UI::UnitLabel* label : UnitLabels)
      if (label->Damage() && label->Damage()->IsPlaying()) ++playing;
    return playing;
  }
};

void BM_HudFrameThirtyLabelsTenNumbersEightIndicators(benchmark::State& state) {
  HudLevel level;
  long long hitAllocations = 0;
  int playing = 0;
  const long long before = BenchSupport::Allocations.load();
  for (auto _ : state) {
    if (level.Frame % HitEvery == 0) {
      state.PauseTiming();
      const long long start = BenchSupport::Allocations.load();
      level.Hit();
      hitAllocations += BenchSupport::Allocations.load() - start;
      state.ResumeTiming();
    }
    level.Step();
    playing += level.PlayingNumbers();
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["allocs/frame"] = benchmark::Counter(
      static_cast<double>(BenchSupport::Allocations.load() - before - hitAllocations) / frames);
  state.counters["numbers"] = static_cast<double>(playing) / frames;
  state.counters["labels"] = static_cast<double>(level.UnitLabels.size());
  state.counters["indicators"] = static_cast<double>(level.TargetIndicators.size());
}
BENCHMARK(BM_HudFrameThirtyLabelsTenNumbersEightIndicators)->Unit(benchmark::kMillisecond);

// One round of ten hits: each number's text formatted and its label's show timer started.
void BM_HudTenHits(benchmark::State& state) {
  HudLevel level;
  const long long before = BenchSupport::Allocations.load();
  for (auto _ : state) {
    level.Hit();
    level.Frame += HitEvery;
  }
  state.counters["allocs/hit"] =
      benchmark::Counter(static_cast<double>(BenchSupport::Allocations.load() - before) /
                         (static_cast<double>(state.iterations()) * Numbers));
}
BENCHMARK(BM_HudTenHits)->Unit(benchmark::kMicrosecond);

} // namespace
