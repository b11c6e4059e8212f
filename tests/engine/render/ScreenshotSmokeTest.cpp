// The real thing under a virtual display: `quiver --screenshot` draws the UISandbox scene with the
// OpenGL backend and writes a PNG, which must show the scene's colours where the camera maths put
// them. Skipped only where Xvfb cannot start.
#include "support/EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/device/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>

namespace Tests {
namespace {

namespace fs = std::filesystem;

struct Picture {
  int Width = 0, Height = 0;
  std::vector<uint8_t> Pixels;
  // x, y in screen pixels with the origin at the bottom left, as the camera gives them.
  const uint8_t* At(int x, int y) const { return &Pixels[((Height - 1 - y) * Width + x) * 4]; }
};

std::string Quote(const std::string& s) { return "'" + s + "'"; }

fs::path QuiverBinary() {
  // The test programs and the game are built into the same bin/ folder.
  return fs::read_symlink("/proc/self/exe").parent_path() / "quiver";
}

bool HaveProgram(const char* name) {
  return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

class ScreenshotSmokeTest : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (!HaveProgram("xvfb-run") || !HaveProgram("Xvfb"))
      GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it)";
    if (std::system("xvfb-run -a -s '-screen 0 1280x720x24' true >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "Xvfb is installed but cannot start a virtual display here";
    ASSERT_TRUE(fs::exists(QuiverBinary())) << QuiverBinary() << " is missing; build the quiver target";
  }

  // Runs the game for a screenshot and loads the picture.
  Picture Shoot(const std::string& scene, int frames) {
    const fs::path out =
        fs::path(::testing::TempDir()) / ("quiver_smoke_" + std::to_string(getpid()) + ".png");
    fs::remove(out);
    // The X and GL libraries keep allocations until exit, which is theirs to free.
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x720x24' " +
                                Quote(QuiverBinary().string()) + " --screenshot " + Quote(out.string()) +
                                " --frames " + std::to_string(frames) + " --fixed-dt 0.02 --scene " + scene +
                                " --log-level warning 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_EQ(status, 0) << command;
    Picture p;
    int channels = 0;
    stbi_uc* data = stbi_load(out.c_str(), &p.Width, &p.Height, &channels, 4);
    if (!data) {
      ADD_FAILURE() << "no readable screenshot at " << out;
      return p;
    }
    p.Pixels.assign(data, data + static_cast<size_t>(p.Width) * p.Height * 4);
    stbi_image_free(data);
    fs::remove(out);
    return p;
  }
};

// Which colour channel leads at a pixel: 0 red, 1 green, 2 blue.
int Dominant(const uint8_t* px) {
  if (px[0] > px[1] + 30 && px[0] > px[2] + 30) return 0;
  if (px[1] > px[0] + 10 && px[1] > px[2] + 10) return 1;
  if (px[2] > px[0] + 30 && px[2] > px[1] + 10) return 2;
  return -1;
}

TEST_F(ScreenshotSmokeTest, UISandboxShowsItsSceneWhereTheCameraPutsIt) {
  const Picture shot = Shoot("UISandbox", 5);
  ASSERT_EQ(shot.Width, 1280);
  ASSERT_EQ(shot.Height, 720);

  // Not blank: many different colours.
  std::set<uint32_t> colours;
  for (size_t i = 0; i < shot.Pixels.size(); i += 4 * 97)
    colours.insert(shot.Pixels[i] << 16 | shot.Pixels[i + 1] << 8 | shot.Pixels[i + 2]);
  EXPECT_GT(colours.size(), 50u);

  // Find the scene's objects where the game's own camera maths place them.
  LoadScene("UISandbox");
  Engine::Screen::SetSize(1280, 720);
  Engine::Camera* camera = Engine::Camera::Main();
  ASSERT_NE(camera, nullptr);
  struct Probe {
    const char* Object;
    int Channel;
  };
  for (const Probe& probe : {Probe{"Red Cube", 0}, Probe{"Blue Cube", 2}}) {
    Engine::GameObject* go = Engine::FindObjectByName(probe.Object);
    ASSERT_NE(go, nullptr) << probe.Object;
    const Engine::Vector3 p = camera->WorldToScreenPoint(go->GetTransform()->Position());
    ASSERT_GT(p.z, 0.0f);
    const uint8_t* px = shot.At(static_cast<int>(p.x), static_cast<int>(p.y));
    EXPECT_EQ(Dominant(px), probe.Channel) << probe.Object << " at " << p.x << "," << p.y << ": "
                                           << int(px[0]) << " " << int(px[1]) << " " << int(px[2]);
  }
  // The sky is the camera's clear colour, and the ground below the cubes is green.
  const Engine::Color sky = camera->ClearColor;
  const uint8_t* top = shot.At(640, 715);
  EXPECT_NEAR(top[0], sky.r * 255, 3);
  EXPECT_NEAR(top[1], sky.g * 255, 3);
  EXPECT_NEAR(top[2], sky.b * 255, 3);
  const Engine::Vector3 ground = camera->WorldToScreenPoint({-3.0f, 0.0f, -3.0f});
  EXPECT_EQ(Dominant(shot.At(static_cast<int>(ground.x), static_cast<int>(ground.y))), 1);

  // Opaque widgets show their own colour inside their rectangle (beside any label), over the 3D view.
  StepFrames(1);
  for (const char* name : {"Play Button", "Check", "Fill"}) {
    Engine::GameObject* go = Engine::FindObjectByName(name);
    ASSERT_NE(go, nullptr) << name;
    const Engine::Rect r = go->GetComponent<Engine::RectTransform>()->ScreenRect();
    const Engine::Color c = go->GetComponent<Engine::Image>()->GetColor();
    const uint8_t* px = shot.At(static_cast<int>(r.x + 6), static_cast<int>(r.center().y));
    EXPECT_NEAR(px[0], c.r * 255, 4) << name;
    EXPECT_NEAR(px[1], c.g * 255, 4) << name;
    EXPECT_NEAR(px[2], c.b * 255, 4) << name;
  }
}

} // namespace
} // namespace Tests
