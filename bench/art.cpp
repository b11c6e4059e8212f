// The art kit at run time. "Frame": the CPU share of one frame in a level-sized scene of 300 props
// and 30 animated soldiers built from the kit's templates, with frustum culling and the sun's
// shadow pass (High quality), handed to a backend that only counts: animators, transforms,
// gathering, culling and sorting. "LoadKit": reading every model, picture and controller of the kit
// from disk with an empty cache. "OpenGL": the level through the real backend.
#include "AllocationCounter.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/device/Platform.h"
#include "engine/device/Screen.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Model.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>

#include <string>
#include <vector>

namespace {

class CountingBackend : public Engine::RenderBackend {
public:
  int Casters = 0;
  void BeginFrame(int, int) override {}
  void DrawShadowCaster(const Engine::MeshDraw& d) override {
    benchmark::DoNotOptimize(d.Model[3][0]);
    ++Casters;
  }
  void BeginCamera(const Engine::CameraPass&) override {}
  void DrawMesh(const Engine::MeshDraw& d) override { benchmark::DoNotOptimize(d.Model[3][0]); }
  void DrawEffect(std::span<const Engine::EffectVertex>, std::span<const uint32_t>, const Engine::Texture*,
                  Engine::EffectBlend) override {}
  void DrawInterface(const Engine::UiDrawList&, int, int) override {}
  void EndFrame() override {}
};

Engine::GameObject* Place(const std::string& name, Engine::Vector3 at, float heading) {
  Engine::GameObject* tpl = Engine::Resources::LoadTemplate("Art/Templates/" + name);
  if (!tpl) return nullptr;
  return Engine::Instantiate(tpl, at, Engine::Quat::Euler(Engine::Vector3(0, heading, 0)));
}

// Props on a 60 x 60 m field around a camera at one edge looking in, so that some lie behind it
// and are culled; soldiers in the middle, walking and fighting.
bool BuildLevel() {
  Engine::Application::Reset();
  Engine::Screen::SetSize(1280, 720);
  Engine::RenderQuality::ApplyLevel(Engine::RenderQuality::High);
  auto* cam = Engine::GameObject::Create("Camera");
  cam->Tag = "MainCamera";
  cam->GetTransform()->SetPosition({0, 2.5f, -22});
  cam->GetTransform()->SetEulerAngles({8, 0, 0});
  cam->AddComponent<Engine::Camera>();
  auto* sun = Engine::GameObject::Create("Sun");
  sun->GetTransform()->SetEulerAngles({45, 30, 0});
  sun->AddComponent<Engine::Light>();
  const char* props[] = {"Crate", "ExplosiveBarrel", "Vase", "Bench",    "Fence",
                         "Rock1", "Rock3",           "Tree", "PineTree", "Torch"};
  for (int i = 0; i < 300; ++i) {
    const Engine::Vector3 at((i % 20) * 3.0f - 28.5f, 0, (i / 20) * 4.0f - 28.0f);
    if (!Place(props[i % 10], at, i * 37.0f)) return false;
  }
  const char* soldiers[] = {"Swordsman_Red", "Spearman_Red", "Archer_Red", "Heavy_Red", "Swordsman_Blue"};
  const char* states[] = {"Walk", "Attack", "Run", "Idle", "Attack"};
  for (int i = 0; i < 30; ++i) {
    Engine::GameObject* s = Place(soldiers[i % 5], {(i % 10) * 2.0f - 9.0f, 0, (i / 10) * 3.0f}, 180);
    if (!s) return false;
    Engine::Animator* a = s->GetComponent<Engine::Animator>();
    a->SetInteger("AttackType", i % 4);
    a->SetBool(states[i % 5], true);
  }
  return true;
}

void BM_Frame300Props30Soldiers_Counting(benchmark::State& state) {
  if (!BuildLevel()) {
    state.SkipWithError("the art kit is missing (build the quiver_art target)");
    return;
  }
  auto backend = std::make_unique<CountingBackend>();
  CountingBackend* counting = backend.get();
  Engine::Renderer::SetBackend(std::move(backend));
  for (int i = 0; i < 5; ++i) Engine::Application::Frame(1.0 / 60.0); // wake, build models, size buffers
  const long long before = BenchSupport::Allocations.load();
  counting->Casters = 0;
  for (auto _ : state) Engine::Application::Frame(1.0 / 60.0);
  state.counters["allocs/frame"] = benchmark::Counter(
      static_cast<double>(BenchSupport::Allocations.load() - before), benchmark::Counter::kAvgIterations);
  const Engine::RenderStats& stats = Engine::Renderer::LastFrameStats();
  state.counters["drawn"] = stats.MeshesDrawn;
  state.counters["culled"] = stats.MeshesCulled;
  state.counters["casters"] = stats.ShadowCasters;
  Engine::Renderer::SetBackend(nullptr);
  Engine::Application::Reset();
}
BENCHMARK(BM_Frame300Props30Soldiers_Counting)->Unit(benchmark::kMicrosecond);

// The same level submitted to the OpenGL backend (needs a display, e.g. under xvfb-run): the
// CPU's share of drawing it, with the GPU waited for outside the timed part.
void BM_Frame300Props30Soldiers_OpenGL(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no display (run under xvfb-run for the OpenGL figure)");
    return;
  }
  Engine::PlatformOptions options;
  options.HiddenWindow = true;
  if (!Engine::Platform::Start(options) || !Engine::Platform::HasWindow()) {
    state.SkipWithError("no window could be opened");
    return;
  }
  if (!BuildLevel()) {
    state.SkipWithError("the art kit is missing (build the quiver_art target)");
    Engine::Platform::Stop();
    return;
  }
  for (int i = 0; i < 5; ++i) Engine::Application::Frame(1.0 / 60.0);
  const long long before = BenchSupport::Allocations.load();
  for (auto _ : state) {
    Engine::Application::Frame(1.0 / 60.0);
    state.PauseTiming();
    glFinish();
    state.ResumeTiming();
  }
  state.counters["allocs/frame"] = benchmark::Counter(
      static_cast<double>(BenchSupport::Allocations.load() - before), benchmark::Counter::kAvgIterations);
  state.counters["batches"] = Engine::Renderer::LastFrameStats().Batches;
  Engine::Application::Reset();
  Engine::Platform::Stop();
}
BENCHMARK(BM_Frame300Props30Soldiers_OpenGL)->Unit(benchmark::kMicrosecond);

void BM_LoadArtKit(benchmark::State& state) {
  Engine::Application::Reset();
  std::vector<std::string> models;
  for (const char* folder : {"Art/Characters", "Art/Player", "Art/Arrows", "Art/Props", "Art/Scenery"})
    for (const std::string& path : Engine::Resources::ListFolder(folder, ".gltf")) models.push_back(path);
  const std::vector<std::string> pictures = Engine::Resources::ListFolder("Art/Textures", ".png");
  const std::vector<std::string> controllers =
      Engine::Resources::ListFolder("Art/Animation/Controllers", ".json");
  if (models.size() < 40) {
    state.SkipWithError("the art kit is missing (build the quiver_art target)");
    return;
  }
  int meshes = 0;
  for (auto _ : state) {
    Engine::Resources::ClearCache();
    meshes = 0;
    for (const std::string& path : models)
      if (auto m = Engine::Resources::Load<Engine::Model>(path)) meshes += m->MeshCount();
    for (const std::string& path : pictures)
      benchmark::DoNotOptimize(Engine::Resources::Load<Engine::Texture>(path));
    for (const std::string& path : controllers)
      benchmark::DoNotOptimize(Engine::Resources::Load<Engine::AnimatorController>(path));
  }
  state.counters["models"] = static_cast<double>(models.size());
  state.counters["meshes"] = meshes;
  Engine::Application::Reset();
}
BENCHMARK(BM_LoadArtKit)->Unit(benchmark::kMillisecond);

} // namespace
