// Costs of the widget system: laying out 1000 glyphs of text, building the interface draw list for
// 200 widgets (still and with widgets moving every frame), and routing a pointer event.
// Allocation counts per iteration are reported beside the times.
#include "AllocationCounter.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/device/Screen.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>


namespace {

// Takes the count read just before the timed loop, so set-up and warm-up must be over by then. The
// difference is divided by the iteration count because of kAvgIterations: 3000 allocations over
// 1000 iterations show as 3.
void ReportAllocations(benchmark::State& state, long long before) {
  state.counters["allocs/iter"] = benchmark::Counter(static_cast<double>(BenchSupport::Allocations.load() - before),
                                                     benchmark::Counter::kAvgIterations);
}

// About 1000 visible letters in four languages.
std::string ThousandGlyphs() {
  const std::string words = "Görev başarısız oldu. Größe Übermaß ändern. Съешь же ещё этих булок. ∞ okları! ";
  std::string text;
  std::vector<char32_t> decoded;
  size_t visible = 0;
  while (visible < 1000) {
    text += words;
    Engine::TextLayout::Decode(text, decoded);
    // The whole text is decoded again on each pass, so the count restarts from zero. It counts
    // code points, not bytes, since letters such as ö or ж take two bytes in UTF-8.
    visible = 0;
    for (char32_t c : decoded) visible += c != U' ';
  }
  return text;
}

void BM_TextLayout1000Glyphs(benchmark::State& state) {
  Engine::Application::Reset();
  const std::string text = ThousandGlyphs();
  Engine::TextSettings settings;
  settings.Face = Engine::Font::Default().get();
  settings.FontSize = 24;
  settings.Alignment = Engine::TextAnchor::MiddleCenter;
  const Engine::Rect area(-400, -600, 800, 1200);
  Engine::TextLayoutResult layout;
  Engine::TextLayout::Build(text, settings, area, layout); // metrics cached, buffers sized
  // Read after the first Build, so the allocations of that warm-up stay out of the reported
  // figure.
  const long long before = BenchSupport::Allocations.load();
  for (auto _ : state) {
    Engine::TextLayout::Build(text, settings, area, layout);
    benchmark::DoNotOptimize(layout.Glyphs.data());
  }
  // Comes before the other counters, because adding entries to the counter map can allocate.
  ReportAllocations(state, before);
  state.counters["glyphs"] = static_cast<double>(layout.Glyphs.size());
  state.counters["lines"] = static_cast<double>(layout.Lines.size());
}
BENCHMARK(BM_TextLayout1000Glyphs);

void BM_TextLayout1000GlyphsBestFit(benchmark::State& state) {
  Engine::Application::Reset();
  const std::string text = ThousandGlyphs();
  Engine::TextSettings settings;
  settings.Face = Engine::Font::Default().get();
  // No FontSize is set here: the layout picks one between MinSize and MaxSize, and the size it
  // settled on is reported after the loop.
  settings.BestFit = true;
  settings.MinSize = 10;
  settings.MaxSize = 60;
  const Engine::Rect area(-400, -600, 800, 1200);
  Engine::TextLayoutResult layout;
  Engine::TextLayout::Build(text, settings, area, layout);
  for (auto _ : state) {
    Engine::TextLayout::Build(text, settings, area, layout);
    benchmark::DoNotOptimize(layout.Glyphs.data());
  }
  state.counters["size"] = layout.FontSize;
}
BENCHMARK(BM_TextLayout1000GlyphsBestFit);

// Holds the panels' RectTransforms, not those of the texts inside them, so that a benchmark can
// move whole panels. The pointers are not owned.
struct Hud {
  std::vector<Engine::RectTransform*> Labels;
};

// A 1920x1080 canvas of 200 widgets: 40 panels of a background image, a filled bar, a button and
// two texts (about 12 letters each), in small trees like a game's heads-up display.
Hud MakeHud() {
  // Each benchmark that calls this starts from a reset engine, so widgets from an earlier one do
  // not add to the 200.
  Engine::Application::Reset();
  Engine::Screen::SetSize(2400, 1080);
  Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
  auto* canvas = Engine::GameObject::Create("Canvas");
  canvas->AddComponent<Engine::RectTransform>();
  canvas->AddComponent<Engine::Canvas>();
  canvas->AddComponent<Engine::CanvasScaler>()->MatchWidthOrHeight = 0.5f;
  Hud hud;
  // Creates a named object under the parent and gives it a RectTransform; the caller then adds the
  // Image, Text or Button that makes it a visible widget.
  auto widget = [](Engine::GameObject* parent, const char* name, Engine::Vector2 pos, Engine::Vector2 size) {
    auto* go = Engine::GameObject::Create(name);
    go->GetTransform()->SetParent(parent->GetTransform(), false);
    auto* r = go->AddComponent<Engine::RectTransform>();
    r->SetAnchors({0, 0}, {0, 0});
    r->SetAnchoredPosition(pos);
    r->SetSizeDelta(size);
    return go;
  };
  for (int i = 0; i < 40; ++i) {
    // A grid of 8 columns and 5 rows: i = 10 gives column 2 and row 1, so (560, 280). The steps of
    // 230 and 180 leave gaps of 30 between panels of 200 by 150.
    const Engine::Vector2 at(100.0f + (i % 8) * 230.0f, 100.0f + (i / 8) * 180.0f);
    auto* panel = widget(canvas, "Panel", at, {200, 150});
    panel->AddComponent<Engine::Image>()->SetColor({0, 0, 0, 0.5f});
    hud.Labels.push_back(panel->GetComponent<Engine::RectTransform>());
    auto* bar = widget(panel, "Bar", {100, 20}, {180, 16});
    auto* fill = bar->AddComponent<Engine::Image>();
    fill->Type = Engine::ImageType::Filled;
    fill->SetFillAmount(0.3f + 0.01f * i);
    auto* button = widget(panel, "Button", {100, 60}, {120, 40});
    button->AddComponent<Engine::Image>();
    button->AddComponent<Engine::Button>();
    auto* title = widget(panel, "Title", {100, 120}, {190, 30});
    auto* t = title->AddComponent<Engine::Text>();
    t->SetText("Düşman " + std::to_string(i) + " ∞");
    t->FontSize = 22;
    t->Alignment = Engine::TextAnchor::MiddleCenter;
    t->Outline = true;
    // The label hangs under the button, not the panel, which makes the tree three levels deep
    // below the canvas: panel, button, label.
    auto* score = widget(button, "Label", {60, 20}, {110, 36});
    auto* s = score->AddComponent<Engine::Text>();
    s->SetText("Счёт " + std::to_string(1000 + i));
    s->FontSize = 18;
  }
  return hud;
}

void BM_DrawList200Widgets(benchmark::State& state) {
  MakeHud();
  Engine::UiDrawList list;
  Engine::UiOverlay::Build(list, 2400, 1080); // atlases filled, buffers sized
  const long long before = BenchSupport::Allocations.load();
  for (auto _ : state) {
    Engine::UiOverlay::Build(list, 2400, 1080);
    benchmark::DoNotOptimize(list.Vertices.data());
  }
  ReportAllocations(state, before);
  state.counters["vertices"] = static_cast<double>(list.Vertices.size());
  state.counters["commands"] = static_cast<double>(list.Commands.size());
}
BENCHMARK(BM_DrawList200Widgets);

// Every panel moves each frame (labels following units), so layout runs for all of them.
void BM_DrawList200WidgetsMoving(benchmark::State& state) {
  Hud hud = MakeHud();
  Engine::UiDrawList list;
  Engine::UiOverlay::Build(list, 2400, 1080);
  float offset = 0.0f;
  const long long before = BenchSupport::Allocations.load();
  for (auto _ : state) {
    offset = offset > 50.0f ? 0.0f : offset + 1.0f;
    // Moving the 40 panels is part of the timed work, followed by one Build per iteration for the
    // whole canvas.
    for (Engine::RectTransform* r : hud.Labels)
      r->SetAnchoredPosition(r->AnchoredPosition() + Engine::Vector2(1, 0));
    Engine::UiOverlay::Build(list, 2400, 1080);
    benchmark::DoNotOptimize(list.Vertices.data());
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_DrawList200WidgetsMoving);

void BM_PointerEventOver200Widgets(benchmark::State& state) {
  MakeHud();
  // One event is sent before counting starts, so anything set up for pointer 0 on first use is not
  // counted.
  Engine::EventSystem::ProcessPointer(0, {5, 5}, Engine::PointerPhase::Move);
  const long long before = BenchSupport::Allocations.load();
  bool down = false;
  for (auto _ : state) {
    // Starts with Down and then alternates, so each Up follows a Down. A full press and release
    // takes two iterations, and the reported time is the average of both kinds.
    down = !down;
    Engine::EventSystem::ProcessPointer(0, {200, 180},
                                        down ? Engine::PointerPhase::Down : Engine::PointerPhase::Up);
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_PointerEventOver200Widgets);

} // namespace
