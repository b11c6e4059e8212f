// The Gallery under a virtual display, at High and at Low quality: with shadows the ground behind
// a soldier (along the sun) is clearly darker than at Low, where nothing casts; and no stand-in
// magenta box shows anywhere. Skipped only where Xvfb cannot start.
#include "support/EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/device/Screen.h"
#include "engine/render/Camera.h"

#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace Tests {
namespace {

namespace fs = std::filesystem;

struct Shot {
  int Width = 0, Height = 0;
  std::vector<uint8_t> Pixels;
  // Mean brightness of a 5x5 patch around (x, y) in screen pixels, origin bottom left.
  float Brightness(int x, int y) const {
    float sum = 0;
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) {
        const uint8_t* p = &Pixels[((Height - 1 - (y + dy)) * Width + (x + dx)) * 4];
        sum += (p[0] + p[1] + p[2]) / 3.0f;
      }
    return sum / 25.0f;
  }
};

bool Have(const char* program) {
  return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

class GalleryShotTest : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (!Have("xvfb-run") || !Have("Xvfb"))
      GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it)";
    if (std::system("xvfb-run -a -s '-screen 0 1280x720x24' true >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "Xvfb cannot start a virtual display here";
  }
  Shot Take(const std::string& quality) {
    const fs::path bin = fs::read_symlink("/proc/self/exe").parent_path() / "quiver";
    const fs::path out =
        fs::path(::testing::TempDir()) / ("quiver_gallery_" + quality + std::to_string(getpid()) + ".png");
    const fs::path data =
        fs::path(::testing::TempDir()) / ("quiver_gallery_data_" + std::to_string(getpid()));
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x720x24' '" +
                                bin.string() + "' --screenshot '" + out.string() +
                                "' --frames 4 --fixed-dt 0.02 --scene Gallery --quality " + quality +
                                " --data-dir '" + data.string() + "' --log-level error 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    Shot s;
    int channels = 0;
    stbi_uc* data8 = stbi_load(out.c_str(), &s.Width, &s.Height, &channels, 4);
    if (!data8) {
      ADD_FAILURE() << "no screenshot at " << out;
      return s;
    }
    s.Pixels.assign(data8, data8 + static_cast<size_t>(s.Width) * s.Height * 4);
    stbi_image_free(data8);
    fs::remove(out);
    return s;
  }
};

TEST_F(GalleryShotTest, ShadowsShowAtHighAndVanishAtLow) {
  const Shot high = Take("High");
  const Shot low = Take("Low");
  ASSERT_EQ(high.Width, 1280);
  ASSERT_EQ(low.Width, 1280);

  LoadScene("Gallery");
  Engine::Screen::SetSize(1280, 720);
  Engine::Camera* camera = Engine::Camera::Main();
  ASSERT_NE(camera, nullptr);
  Engine::GameObject* sun = Engine::FindObjectByName("Sun");
  ASSERT_NE(sun, nullptr);
  const Engine::Vector3 d = sun->GetTransform()->Forward();
  ASSERT_LT(d.y, -0.3f);
  // Where the sun's ray through each soldier's chest meets the ground: in that soldier's shadow.
  int darker = 0, probes = 0;
  for (const char* name : {"Spearman_Blue", "Heavy_Blue", "Swordsman_Red", "Heavy_Red"}) {
    Engine::GameObject* soldier = Engine::FindObjectByName(name);
    ASSERT_NE(soldier, nullptr) << name;
    const Engine::Vector3 chest = soldier->GetTransform()->Position() + Engine::Vector3(0, 1.2f, 0);
    const Engine::Vector3 ground = chest + d * (chest.y / -d.y);
    const Engine::Vector3 px = camera->WorldToScreenPoint(ground);
    if (px.z <= 0 || px.x < 3 || px.y < 3 || px.x > 1276 || px.y > 716) continue;
    ++probes;
    const float h = high.Brightness(int(px.x), int(px.y)), l = low.Brightness(int(px.x), int(px.y));
    if (h < l * 0.85f) ++darker;
  }
  ASSERT_GE(probes, 3);
  EXPECT_GE(darker, probes - 1) << "most shadow probes are darker with shadows on";

  // No stand-in anywhere: the kit loaded whole.
  int magenta = 0;
  for (size_t i = 0; i < high.Pixels.size(); i += 4)
    if (high.Pixels[i] > 230 && high.Pixels[i + 1] < 30 && high.Pixels[i + 2] > 230) ++magenta;
  EXPECT_LT(magenta, 20);
}

} // namespace
} // namespace Tests

namespace Tests {
namespace {

// The flag takes the three level names only; anything else is a usage error (exit code 2).
TEST(QualityFlagTest, UnknownLevelsAreUsageErrors) {
  const fs::path bin = fs::read_symlink("/proc/self/exe").parent_path() / "quiver";
  ASSERT_TRUE(fs::exists(bin));
  const fs::path data = fs::path(::testing::TempDir()) / ("quiver_quality_flag_" + std::to_string(getpid()));
  for (const char* level : {"Ultra", "low", "3"}) {
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 '" + bin.string() +
                                "' --headless --frames 1 --scene Gallery --quality " + level +
                                " --data-dir '" + data.string() + "' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << level;
    EXPECT_EQ(WEXITSTATUS(status), 2) << level;
  }
  const std::string ok =
      "ASAN_OPTIONS=detect_leaks=0 '" + bin.string() +
      "' --headless --frames 1 --scene Gallery --quality Medium --log-level off --data-dir '" +
      data.string() + "' >/dev/null 2>&1";
  EXPECT_EQ(std::system(ok.c_str()), 0);
}

} // namespace
} // namespace Tests
