// The sun's shadow pass as the renderer hands it to a backend: it runs before the camera it
// serves when the quality has shadows and a directional light casts them, holds the opaque
// casters near the camera, and tells the camera pass where the map lies.
#include "RecordingBackend.h"
#include "support/EngineTest.h"

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/Renderer.h"

#include <algorithm>

namespace Tests {
namespace {

using Engine::RenderQuality;
using Engine::Vector3;

class ShadowPassTest : public EngineTest {
protected:
  // Gives each test a camera at z = -10 and a sun that casts shadows, under High quality. A test
  // then adds its cubes and changes only the condition it is about.
  void SetUp() override {
    EngineTest::SetUp();
    auto backend = std::make_unique<RecordingBackend>(&Events, &Passes);
    // Kept for reading the recorded shadow passes; the renderer owns the backend from the next
    // line on.
    Recorder = backend.get();
    Engine::Renderer::SetBackend(std::move(backend));
    RenderQuality::ApplyLevel(RenderQuality::High);
    auto* cam = Engine::GameObject::Create("Camera");
    cam->GetTransform()->SetPosition({0, 2, -10});
    cam->AddComponent<Engine::Camera>();
    Sun = Engine::GameObject::Create("Sun");
    Sun->GetTransform()->SetLocalEulerAngles({50, 30, 0});
    SunLight = Sun->AddComponent<Engine::Light>();
  }
  // The backend goes first because it holds pointers to this fixture's vectors. The override is
  // cleared before the level is applied, as a pinned level would not change.
  void TearDown() override {
    Engine::Renderer::SetBackend(nullptr);
    RenderQuality::SetOverride(std::nullopt);
    RenderQuality::ApplyLevel(RenderQuality::High);
    EngineTest::TearDown();
  }
  static Engine::GameObject* Cube(const char* name, const Vector3& at, const char* material) {
    auto* go = Engine::GameObject::Create(name);
    go->GetTransform()->SetPosition(at);
    go->AddComponent<Engine::MeshFilter>()->SetBuiltinMesh("Cube");
    go->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(
        Engine::Resources::Load<Engine::Material>(material));
    return go;
  }
  // Casters are recorded under their material's name, not the object's, so a cube called "Near"
  // shows up as "TestRed".
  std::vector<std::string> Casters() const {
    std::vector<std::string> out;
    for (const auto& e : Events)
      if (e.Kind == "caster") out.push_back(e.Name);
    return out;
  }
  int Count(const char* kind) const {
    return static_cast<int>(
        std::count_if(Events.begin(), Events.end(), [&](const auto& e) { return e.Kind == kind; }));
  }

  std::vector<RecordingBackend::Event> Events;
  std::vector<Engine::CameraPass> Passes;
  RecordingBackend* Recorder = nullptr;
  Engine::GameObject* Sun = nullptr;
  Engine::Light* SunLight = nullptr;
};

TEST_F(ShadowPassTest, HighQualityDrawsOpaqueCastersBeforeTheCamera) {
  Cube("Near", {0, 0.5f, 0}, "Materials/TestRed");
  Cube("Glass", {1, 0.5f, 0}, "Materials/TestGlass");
  // Each cube has its own material, so the list of casters tells which of the three got through.
  Cube("Far away", {0, 0.5f, 400}, "Materials/TestBlue");
  Engine::Renderer::RenderFrame();
  ASSERT_EQ(Count("shadows"), 1);
  ASSERT_EQ(Recorder->Shadows.size(), 1u);
  EXPECT_EQ(Recorder->Shadows[0].Size, 2048);
  // Transparent surfaces and casters far outside the shadowed stretch are left out.
  EXPECT_EQ(Casters(), std::vector<std::string>{"TestRed"});
  const auto shadows =
      std::find_if(Events.begin(), Events.end(), [](const auto& e) { return e.Kind == "shadows-end"; });
  const auto camera =
      std::find_if(Events.begin(), Events.end(), [](const auto& e) { return e.Kind == "camera"; });
  // If no "shadows-end" was recorded, its iterator is the end of the list and the comparison
  // fails, as it should.
  EXPECT_LT(shadows - Events.begin(), camera - Events.begin()) << "the map is ready before the camera draws";
  ASSERT_EQ(Passes.size(), 1u);
  EXPECT_TRUE(Passes[0].Shadowed);
  // The sun is the only light, so it has index 0.
  EXPECT_EQ(Passes[0].ShadowLight, 0);
  EXPECT_EQ(Engine::Renderer::LastFrameStats().ShadowCasters, 1);
}

TEST_F(ShadowPassTest, TheShadowMatrixPutsTheCastersInsideTheMap) {
  Cube("Near", {2, 0.5f, 3}, "Materials/TestRed");
  Engine::Renderer::RenderFrame();
  ASSERT_EQ(Passes.size(), 1u);
  // The cube's centre, then two points with no caster: the map has to cover the ground near the
  // camera, not just the casters.
  for (const Vector3& p : {Vector3(2, 0.5f, 3), Vector3(0, 0, 0), Vector3(-5, 0, 10)}) {
    const glm::vec4 clip = Passes[0].ShadowMatrix * glm::vec4(p, 1.0f);
    for (int axis = 0; axis < 3; ++axis) {
      // After the division by w all three axes must lie in -1 to 1. Depth is included, since a
      // point outside that range would be clipped from the map.
      EXPECT_GE(clip[axis] / clip.w, -1.0f) << p.x << "," << p.y << "," << p.z;
      EXPECT_LE(clip[axis] / clip.w, 1.0f) << p.x << "," << p.y << "," << p.z;
    }
  }
  // Along the sun's direction, points further down the light lie deeper in the map.
  const Vector3 sun = Sun->GetTransform()->Forward();
  const glm::vec4 a = Passes[0].ShadowMatrix * glm::vec4(Vector3(0, 1, 0), 1.0f);
  // Two units further along the light than the first point, so its depth must be the greater one.
  const glm::vec4 b = Passes[0].ShadowMatrix * glm::vec4(Vector3(0, 1, 0) + sun * 2.0f, 1.0f);
  EXPECT_LT(a.z / a.w, b.z / b.w);
}

TEST_F(ShadowPassTest, NoShadowPassWithoutShadowsInTheQualityOrOnTheLight) {
  Cube("Near", {0, 0.5f, 0}, "Materials/TestRed");
  struct Case {
    const char* Why;
    int Level;
    bool LightCasts;
    bool Directional;
  };
  // Each case takes away one condition and keeps the other two, so each must be enough by itself
  // to stop the pass.
  for (const Case& c : {Case{"low quality", RenderQuality::Low, true, true},
                        Case{"light without shadows", RenderQuality::High, false, true},
                        Case{"only a point light", RenderQuality::High, true, false}}) {
    SCOPED_TRACE(c.Why);
    RenderQuality::ApplyLevel(c.Level);
    SunLight->Shadows = c.LightCasts;
    SunLight->Type = c.Directional ? Engine::LightType::Directional : Engine::LightType::Point;
    // All cases share one fixture, so what the previous frame recorded would otherwise be counted
    // again.
    Events.clear();
    Passes.clear();
    Engine::Renderer::RenderFrame();
    EXPECT_EQ(Count("shadows"), 0);
    ASSERT_EQ(Passes.size(), 1u);
    EXPECT_FALSE(Passes[0].Shadowed);
    // The cube is still drawn in the camera pass; only its shadow is gone.
    EXPECT_EQ(Count("mesh"), 1) << "the scene itself is still drawn";
  }
}

TEST_F(ShadowPassTest, MediumQualityUsesTheSmallerMap) {
  Cube("Near", {0, 0.5f, 0}, "Materials/TestRed");
  // Replaces the High level from SetUp, and must come before the frame, which takes the map size
  // from the current quality.
  RenderQuality::ApplyLevel(RenderQuality::Medium);
  Engine::Renderer::RenderFrame();
  ASSERT_EQ(Recorder->Shadows.size(), 1u);
  EXPECT_EQ(Recorder->Shadows[0].Size, 1024);
}

TEST_F(ShadowPassTest, MaterialsThatOptOutCastNothing) {
  Engine::GameObject* cube = Cube("Near", {0, 0.5f, 0}, "Materials/TestRed");
  cube->GetComponent<Engine::MeshRenderer>()->GetMaterial()->CastShadows = false;
  Engine::Renderer::RenderFrame();
  // The pass still runs, only with nothing in it: opting out removes the caster, not the pass.
  EXPECT_EQ(Count("shadows"), 1);
  EXPECT_TRUE(Casters().empty());
  EXPECT_EQ(Count("mesh"), 1);
}

} // namespace
} // namespace Tests
