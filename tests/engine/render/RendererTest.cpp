// What the renderer hands a backend each frame: camera passes in depth order, visible meshes only
// (frustum and layer culling), opaque before transparent, transparent far to near, lights, and the
// interface after the 3D view.
#include "RecordingBackend.h"
#include "support/EngineTest.h"

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiDrawList.h"

#include <algorithm>

namespace Tests {
namespace {

using Engine::Vector3;

// Read by the provider on each call, so a test can switch the interface on without registering
// anything. It is off by default, which keeps "ui" events out of the other tests.
bool g_addInterface = false;
// The initialiser runs once per process, before the tests, so there is a single provider however
// many tests run. Registering in SetUp would add another for each test. The bool exists only to
// give the lambda a place to run.
const bool s_provider = [] {
  Engine::UiOverlay::AddProvider([](Engine::UiDrawList& list, int, int) {
    if (!g_addInterface) return;
    list.Vertices.push_back({{0, 0}, {0, 0}, Engine::Color::White()});
    list.Vertices.push_back({{10, 0}, {0, 0}, Engine::Color::White()});
    list.Vertices.push_back({{0, 10}, {0, 0}, Engine::Color::White()});
    list.Indices.insert(list.Indices.end(), {0, 1, 2});
    list.Commands.push_back({nullptr, 0, 3, false, {}});
  });
  return true;
}();

class RendererTest : public EngineTest {
protected:
  // The backend writes into Events and Passes through the pointers given here, so the fixture must
  // outlive it; TearDown removes it while both are still there.
  void SetUp() override {
    EngineTest::SetUp();
    auto backend = std::make_unique<RecordingBackend>(&Events, &Passes);
    // Taken before the move, because the renderer owns the backend afterwards. The pointer is good
    // only until TearDown replaces the backend.
    Recorder = backend.get();
    Engine::Renderer::SetBackend(std::move(backend));
  }
  // The interface switch and g_addInterface are shared by the whole process, so both return to
  // their defaults here, even after a test that stopped early at a failed ASSERT.
  void TearDown() override {
    Engine::Renderer::SetBackend(nullptr);
    g_addInterface = false;
    Engine::Renderer::SetInterfaceShown(true);
    EngineTest::TearDown();
  }

  static Engine::Camera* MakeCamera(const char* name, float depth) {
    auto* go = Engine::GameObject::Create(name);
    auto* camera = go->AddComponent<Engine::Camera>();
    camera->Depth = depth;
    return camera;
  }
  static Engine::GameObject* MakeCube(const char* name, const Vector3& at, const char* material,
                                      int layer = 0) {
    auto* go = Engine::GameObject::Create(name);
    go->Layer = layer;
    go->GetTransform()->SetPosition(at);
    go->AddComponent<Engine::MeshFilter>()->SetBuiltinMesh("Cube");
    go->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(
        Engine::Resources::Load<Engine::Material>(material));
    return go;
  }
  // Keeps the order in which the meshes were drawn and covers all frames since Events was last
  // cleared, so after several frames the same object appears more than once.
  std::vector<RecordingBackend::Event> Meshes() const {
    std::vector<RecordingBackend::Event> out;
    for (const auto& e : Events)
      if (e.Kind == "mesh") out.push_back(e);
    return out;
  }

  std::vector<RecordingBackend::Event> Events;
  std::vector<Engine::CameraPass> Passes;
  RecordingBackend* Recorder = nullptr;
};

TEST_F(RendererTest, OpaqueFirstThenTransparentFarToNearAndCulledObjectsLeftOut) {
  // Clears bit 5 of the mask, so this camera sees every layer but 5.
  MakeCamera("Eye", 0)->CullingMask = ~(1u << 5);
  MakeCube("Near glass", {0, 0, 3}, "Materials/TestGlass");
  MakeCube("Red", {1, 0, 5}, "Materials/TestRed");
  MakeCube("Far glass", {0, 0, 8}, "Materials/TestGlass");
  MakeCube("Blue", {-1, 0, 10}, "Materials/TestBlue");
  MakeCube("Behind", {0, 0, -5}, "Materials/TestRed");
  MakeCube("Far off to the side", {100, 0, 5}, "Materials/TestRed");
  // Stands well within view, so only its layer can keep it out.
  MakeCube("Hidden layer", {0, 1, 6}, "Materials/TestRed", 5);
  StepFrames(1);

  const auto meshes = Meshes();
  ASSERT_EQ(meshes.size(), 4u);
  // The order of the two opaque cubes is left open; what matters is that neither glass cube comes
  // before them.
  EXPECT_NE(meshes[0].Name, "TestGlass");
  EXPECT_NE(meshes[1].Name, "TestGlass");
  EXPECT_EQ(meshes[2].Name, "TestGlass");
  EXPECT_EQ(meshes[3].Name, "TestGlass");
  // The glass cubes were created near first, so 8 before 3 shows sorting by distance and not
  // creation order.
  EXPECT_NEAR(meshes[2].Depth, 8.0f, 1e-4f);
  EXPECT_NEAR(meshes[3].Depth, 3.0f, 1e-4f);
  EXPECT_EQ(Engine::Renderer::LastFrameStats().MeshesDrawn, 4);
  // Of seven cubes four are drawn and three left out, yet the count is 2: the cubes behind and far
  // to the side are culled, while the one on the masked layer is not counted.
  EXPECT_EQ(Engine::Renderer::LastFrameStats().MeshesCulled, 2);
  ASSERT_FALSE(Events.empty());
  EXPECT_EQ(Events.front().Kind, "frame");
  EXPECT_EQ(Events.back().Kind, "end");
}

TEST_F(RendererTest, CamerasDrawInDepthOrderAndTheInterfaceComesLast) {
  g_addInterface = true;
  // Created before "World" but with the higher depth, so creation order would give the wrong
  // sequence.
  MakeCamera("Overlay", 5)->ClearFlags = Engine::CameraClearFlags::Depth;
  MakeCamera("World", -1);
  MakeCube("Red", {0, 0, 5}, "Materials/TestRed");
  StepFrames(1);
  std::vector<std::string> order;
  for (const auto& e : Events) order.push_back(e.Kind == "camera" ? "camera:" + e.Name : e.Kind);
  // The one cube is drawn once for each camera, while the interface comes once per frame, after
  // the last camera.
  const std::vector<std::string> expected = {"frame", "camera:World", "mesh", "camera:Overlay",
                                             "mesh",  "ui",           "end"};
  EXPECT_EQ(order, expected);
  ASSERT_EQ(Passes.size(), 2u);
  EXPECT_EQ(Passes[1].Clear, Engine::CameraClearFlags::Depth);
}

TEST_F(RendererTest, WithTheInterfaceOffOnlyTheSceneIsDrawnUntilItIsOnAgain) {
  g_addInterface = true;
  MakeCamera("World", 0);
  MakeCube("Red", {0, 0, 5}, "Materials/TestRed");
  // g_addInterface stays on, so the provider would still offer its triangle; the missing "ui"
  // event is due to this switch alone.
  Engine::Renderer::SetInterfaceShown(false);
  StepFrames(1);
  Engine::Renderer::SetInterfaceShown(true);
  std::vector<std::string> order;
  for (const auto& e : Events) order.push_back(e.Kind);
  EXPECT_EQ(order, (std::vector<std::string>{"frame", "camera", "mesh", "end"}));
  EXPECT_EQ(Engine::Renderer::LastFrameStats().InterfaceCommands, 0);
  // Drops the first frame's events, so that a "ui" event found below must come from the second
  // frame.
  Events.clear();
  StepFrames(1);
  EXPECT_NE(std::find_if(Events.begin(), Events.end(), [](const auto& e) { return e.Kind == "ui"; }),
            Events.end());
}

TEST_F(RendererTest, DrawnColourIsTheMaterialColourOfTheMomentWithTheBlink) {
  MakeCamera("Eye", 0);
  MakeCube("Blinking", {0, 0, 5}, "Materials/TestBlink");
  // Lets time run on, so that the blink has moved the colour away from the base colour; the last
  // check depends on that.
  StepFrames(30);
  const auto material = Engine::Resources::Load<Engine::Material>("Materials/TestBlink");
  const auto meshes = Meshes();
  ASSERT_FALSE(meshes.empty());
  // Time has not advanced since the last frame, so this gives the colour that frame used, and
  // back() is that frame's mesh.
  const Engine::Color expected = material->ColorAt(Engine::Time::UnscaledTime());
  EXPECT_EQ(meshes.back().Tint, expected);
  EXPECT_NE(meshes.back().Tint, material->GetColor());
}

TEST_F(RendererTest, DirectionalLightsFirstThenTheNearestPointLightsUpToEight) {
  auto* camera = MakeCamera("Eye", 0);
  camera->GetTransform()->SetPosition({0, 0, 0});
  // The points stand at z = 20 down to 11, the farthest created first, so the expected order is
  // the reverse of creation.
  for (int i = 0; i < 10; ++i) {
    auto* go = Engine::GameObject::Create("Point");
    go->GetTransform()->SetPosition({0, 0, 20.0f - i});
    auto* light = go->AddComponent<Engine::Light>();
    light->Type = Engine::LightType::Point;
    light->Intensity = 2.0f;
  }
  // Created last, yet expected first. A new Light is directional by default, so no type is set.
  Engine::GameObject::Create("Sun")->AddComponent<Engine::Light>();
  StepFrames(1);
  ASSERT_EQ(Passes.size(), 1u);
  const auto& lights = Passes[0].Lights;
  ASSERT_EQ(lights.size(), static_cast<size_t>(Engine::Light::MaxLights));
  EXPECT_TRUE(lights[0].Directional);
  EXPECT_EQ(lights[0].Vector, Vector3(0, 0, 1)); // the sun shines along its forward axis
  for (size_t i = 1; i < lights.size(); ++i) {
    EXPECT_FALSE(lights[i].Directional);
    // With the sun in the first of eight slots, seven points fit: i = 1 gives z = 11 and i = 7
    // gives z = 17. Those at 18, 19 and 20 are dropped.
    EXPECT_FLOAT_EQ(lights[i].Vector.z, 11.0f + (i - 1)); // nearest first
    // The default white times the intensity of 2.
    EXPECT_EQ(lights[i].Radiance, Vector3(2, 2, 2));
  }
}

TEST_F(RendererTest, BrokenMeshIsSkippedWithOneLogLine) {
  MakeCamera("Eye", 0);
  auto mesh = std::make_shared<Engine::Mesh>();
  mesh->Name = "Broken";
  mesh->SetPositions({{0, 0, 5}, {0, 1, 5}, {1, 1, 5}});
  // Index 9 points past the three vertices, which makes the mesh undrawable.
  mesh->SetTriangles({0, 1, 9});
  auto* go = Engine::GameObject::Create("Bad");
  go->AddComponent<Engine::MeshFilter>()->SetMesh(mesh);
  go->AddComponent<Engine::MeshRenderer>();
  // Several frames, since the log line must come once and not once per frame.
  StepFrames(3);
  EXPECT_TRUE(Meshes().empty());
  int lines = 0;
  for (const auto& line : Log.Lines())
    lines += line.Text.find("Mesh \"Broken\" of \"Bad\" is not drawn") == 0;
  EXPECT_EQ(lines, 1);
  // Repairing the same mesh object must bring it back: the refusal is not remembered for good. The
  // earlier frames recorded no mesh, so the count after this frame is exactly 1.
  mesh->SetTriangles({0, 1, 2});
  StepFrames(1);
  EXPECT_EQ(Meshes().size(), 1u);
}

TEST_F(RendererTest, SceneJsonBuildsCamerasMeshesAndFog) {
  // "Nothing" names an unknown mesh and has no renderer, so it adds a log line but no draw. The
  // camera stands back at z = -10 to have the sphere at the origin in view.
  LoadSceneFromJson("RenderScene", R"({
    "settings": {"render": {"ambient": "#102030", "fog": {"mode": "Exponential", "density": 0.05}}},
    "objects": [
      {"name": "Cam", "tag": "MainCamera", "position": [0, 1, -10],
       "components": [{"type": "Engine.Camera", "FieldOfView": 40, "ClearColor": "#336699"}]},
      {"name": "Box", "components": [{"type": "Engine.MeshFilter", "Mesh": "Sphere"},
                                     {"type": "Engine.MeshRenderer", "Material": "Materials/TestBlue"}]},
      {"name": "Nothing", "components": [{"type": "Engine.MeshFilter", "Mesh": "Teapot"}]}
    ]})");
  StepFrames(1);
  ASSERT_NE(Engine::Camera::Main(), nullptr);
  EXPECT_FLOAT_EQ(Engine::Camera::Main()->FieldOfView, 40.0f);
  ASSERT_EQ(Passes.size(), 1u);
  EXPECT_EQ(Passes[0].Environment.Fog, Engine::FogMode::Exponential);
  EXPECT_FLOAT_EQ(Passes[0].Environment.FogDensity, 0.05f);
  EXPECT_NEAR(Passes[0].Environment.Ambient.b, 0x30 / 255.0f, 1e-6f);
  EXPECT_NEAR(Passes[0].ClearColor.g, 0x66 / 255.0f, 1e-6f);
  EXPECT_EQ(Meshes().size(), 1u);
  EXPECT_TRUE(Log.ContainsPart("Unknown built-in mesh \"Teapot\""));
}

} // namespace
} // namespace Tests

namespace Tests {
namespace {

TEST_F(RendererTest, OpaqueDrawsOfOneMeshAndMaterialGoOverAsOneRun) {
  MakeCamera("Camera", 0)->GetTransform()->SetPosition({0, 0, -10});
  // Places the cubes at x = -2, -0.5, 1 and 2.5, all in view of the camera, since a culled one
  // would shorten the run.
  for (int i = 0; i < 4; ++i) MakeCube("Red", {i * 1.5f - 2.0f, 0, 0}, "Materials/TestRed");
  MakeCube("Blue", {0, 2, 0}, "Materials/TestBlue");
  MakeCube("Glass 1", {0, -2, 0}, "Materials/TestGlass");
  MakeCube("Glass 2", {1, -2, 0}, "Materials/TestGlass");
  Engine::Renderer::RenderFrame();
  std::vector<RecordingBackend::Event> batches;
  for (const auto& e : Events)
    if (e.Kind == "batch") batches.push_back(e);
  // The four red cubes form one run; the lone blue cube is drawn alone, and transparent surfaces
  // keep their own back-to-front draws.
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(batches[0].Name, "TestRed");
  EXPECT_EQ(batches[0].Count, 4);
  // A run still reports each of its meshes: 4 red, 1 blue and 2 glass make 7.
  EXPECT_EQ(Meshes().size(), 7u);
  EXPECT_EQ(Engine::Renderer::LastFrameStats().Batches, 1);
}

} // namespace
} // namespace Tests
