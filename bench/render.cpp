// Cost of one drawn frame on the CPU: gathering, culling and sorting 300 mesh renderers, laying
// out and listing 200 widgets, and handing it all to a backend. "Counting" hands it to a backend
// that only counts (the engine's own share); "OpenGL" submits to the real backend (needs a display,
// e.g. under xvfb-run; skipped otherwise) and waits for the GPU outside the timed part.
#include "AllocationCounter.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/device/Platform.h"
#include "engine/device/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>


namespace {

// Drops whatever it is handed, leaving only the renderer's own work in the time. The mesh and
// command figures in the report come from Renderer::LastFrameStats, not from here. DoNotOptimize
// keeps the reads of the draw data from being removed.
class CountingBackend : public Engine::RenderBackend {
public:
  void BeginFrame(int, int) override {}
  void BeginCamera(const Engine::CameraPass&) override {}
  void DrawMesh(const Engine::MeshDraw& d) override { benchmark::DoNotOptimize(d.Model[3][0]); }
  void DrawEffect(std::span<const Engine::EffectVertex>, std::span<const uint32_t>, const Engine::Texture*,
                  Engine::EffectBlend) override {}
  void DrawInterface(const Engine::UiDrawList& list, int, int) override {
    benchmark::DoNotOptimize(list.Indices.data());
  }
  void EndFrame() override {}
};

// A camera over a field of 300 cubes and spheres (a tenth of them see-through), with a canvas of
// 150 images and 50 one-line texts.
void BuildScene(bool widgets = true) {
  // Starting from a reset keeps objects of an earlier run out of this scene, and the fixed screen
  // size gives each variant the same view to cull and lay out.
  Engine::Application::Reset();
  Engine::Screen::SetSize(1280, 720);
  auto* cam = Engine::GameObject::Create("Camera");
  cam->Tag = "MainCamera";
  cam->GetTransform()->SetPosition({0, 12, -30});
  cam->GetTransform()->SetEulerAngles({25, 0, 0});
  cam->AddComponent<Engine::Camera>();
  Engine::GameObject::Create("Sun")->AddComponent<Engine::Light>();
  std::shared_ptr<Engine::Material> materials[6];
  for (int m = 0; m < 6; ++m) {
    materials[m] = std::make_shared<Engine::Material>();
    materials[m]->Name = "M" + std::to_string(m);
    // Material 5 is the see-through one: alpha 0.5 and the Transparent flag are set together for
    // it alone.
    materials[m]->SetColor(Engine::Color(0.2f * m, 0.5f, 1.0f - 0.15f * m, m == 5 ? 0.5f : 1.0f));
    materials[m]->Transparent = m == 5;
  }
  for (int i = 0; i < 300; ++i) {
    auto* go = Engine::GameObject::Create("Thing");
    // Twenty to a row, 2 units apart: x runs from -19 to 19 and z from 0 to 28. Thing 30 stands at
    // x = 1, z = 2.
    go->GetTransform()->SetPosition({(i % 20) * 2.0f - 19.0f, 0.5f, (i / 20) * 2.0f});
    go->GetTransform()->SetEulerAngles({0, i * 7.0f, 0});
    go->AddComponent<Engine::MeshFilter>()->SetBuiltinMesh(i % 3 ? "Cube" : "Sphere");
    // Multiples of 10 take material 5, which leaves material 0 only the numbers ending in 5. That
    // makes 30 things each for materials 0 and 5, and 60 each for 1 to 4. Neighbours differ in
    // material, so creation order does not already group them.
    go->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(materials[i % 10 == 0 ? 5 : i % 5]);
  }
  if (!widgets) return;
  auto* canvas = Engine::GameObject::Create("Canvas");
  canvas->AddComponent<Engine::RectTransform>();
  canvas->AddComponent<Engine::Canvas>();
  canvas->AddComponent<Engine::CanvasScaler>();
  for (int i = 0; i < 200; ++i) {
    auto* go = Engine::GameObject::Create("Widget");
    go->GetTransform()->SetParent(canvas->GetTransform(), false);
    auto* r = go->AddComponent<Engine::RectTransform>();
    // Both anchors sit on the same corner, so position and size do not depend on the canvas size.
    // Steps of 90 by 100 around 80 by 40 widgets keep them from overlapping.
    r->SetAnchors({0, 0}, {0, 0});
    r->SetAnchoredPosition({40.0f + (i % 20) * 90.0f, 40.0f + (i / 20) * 100.0f});
    r->SetSizeDelta({80, 40});
    // Every fourth widget is a text, so texts are mixed in among the images instead of following
    // them. The strings differ: widget 7 reads "Score 259".
    if (i % 4 == 3) {
      auto* t = go->AddComponent<Engine::Text>();
      t->SetText("Score " + std::to_string(i * 37));
      t->FontSize = 20;
    } else {
      go->AddComponent<Engine::Image>()->SetColor(Engine::Color(0.1f, 0.2f, 0.3f, 0.8f));
    }
  }
}

void RunFrames(benchmark::State& state, bool waitForGpu) {
  Engine::Renderer::RenderFrame(); // warm: uploads, glyphs, layouts, buffer sizes
  Engine::Renderer::RenderFrame();
  // Read after the warm frames so that their one-time allocations stay out of the average. The
  // count is not paused with the timer: whatever is allocated around glFinish is included.
  const long long before = BenchSupport::Allocations.load();
  for (auto _ : state) {
    Engine::Renderer::RenderFrame();
    if (waitForGpu) {
      state.PauseTiming();
      // Waiting here empties the GPU's queue after each frame. Without it, work would pile up and
      // a later RenderFrame could block on it inside the timed part.
      glFinish();
      state.ResumeTiming();
    }
  }
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(BenchSupport::Allocations.load() - before),
                                                      benchmark::Counter::kAvgIterations);
  // These describe the last frame only, which is enough because the scene does not change between
  // frames.
  const Engine::RenderStats& stats = Engine::Renderer::LastFrameStats();
  state.counters["meshes"] = stats.MeshesDrawn;
  state.counters["culled"] = stats.MeshesCulled;
  state.counters["ui_commands"] = stats.InterfaceCommands;
}

void BM_Frame300Meshes200Widgets_Counting(benchmark::State& state) {
  BuildScene();
  Engine::Renderer::SetBackend(std::make_unique<CountingBackend>());
  RunFrames(state, false);
  // The renderer owns the counting backend, so clearing it here keeps it from carrying over into
  // the next benchmark.
  Engine::Renderer::SetBackend(nullptr);
  Engine::Application::Reset();
}
BENCHMARK(BM_Frame300Meshes200Widgets_Counting)->Unit(benchmark::kMicrosecond);

// The 3D share alone.
void BM_Frame300Meshes_Counting(benchmark::State& state) {
  BuildScene(false);
  Engine::Renderer::SetBackend(std::make_unique<CountingBackend>());
  RunFrames(state, false);
  Engine::Renderer::SetBackend(nullptr);
  Engine::Application::Reset();
}
BENCHMARK(BM_Frame300Meshes_Counting)->Unit(benchmark::kMicrosecond);

void BM_Frame300Meshes200Widgets_OpenGL(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    // SkipWithError only marks the run as skipped and does not leave the function, hence the
    // return.
    state.SkipWithError("no display (run under xvfb-run for the OpenGL figure)");
    return;
  }
  Engine::PlatformOptions options;
  options.HiddenWindow = true;
  if (!Engine::Platform::Start(options) || !Engine::Platform::HasWindow()) {
    state.SkipWithError("no window could be opened");
    return;
  }
  BuildScene();
  // glFinish needs a current OpenGL context, so waiting for the GPU is asked for only here, after
  // the platform has started with a window. The teardown then runs in reverse: scene first,
  // platform last.
  RunFrames(state, true);
  Engine::Application::Reset();
  Engine::Platform::Stop();
}
BENCHMARK(BM_Frame300Meshes200Widgets_OpenGL)->Unit(benchmark::kMicrosecond);

} // namespace
