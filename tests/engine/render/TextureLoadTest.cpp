// Pictures read from files: the size is known at once, the pixels decode on a worker and arrive
// when first asked for; a file that is no picture is refused, and one cut off after its header
// shows magenta in its own size with one error line.
#include "engine/core/Log.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Engine::ResourceLoader;
using Engine::Texture;

class TextureLoadTest : public ::testing::Test {
protected:
  void SetUp() override {
    char pattern[] = "/tmp/quiver-texture-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    _dir = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(_dir, ignored);
  }
  std::string Path(const char* name) const { return (_dir / name).string(); }

  // A 3x2 picture of distinct colours written as PNG.
  std::vector<uint8_t> WritePicture(const std::string& path) const {
    std::vector<uint8_t> rgba;
    for (int i = 0; i < 6; ++i) rgba.insert(rgba.end(), {uint8_t(40 * i), uint8_t(255 - 30 * i), 7, 255});
    EXPECT_NE(stbi_write_png(path.c_str(), 3, 2, 4, rgba.data(), 3 * 4), 0);
    return rgba;
  }

private:
  std::filesystem::path _dir;
};

TEST_F(TextureLoadTest, ThePixelsOfAPictureArriveWhenFirstAskedFor) {
  const std::string path = Path("colours.png");
  const std::vector<uint8_t> expected = WritePicture(path);
  auto texture = ResourceLoader<Texture>::Load(path);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->Width(), 3);
  EXPECT_EQ(texture->Height(), 2);
  EXPECT_EQ(texture->Name, path);
  EXPECT_EQ(texture->Pixels(), expected);
  // A copy taken before anyone asked has the same pixels.
  auto again = ResourceLoader<Texture>::Load(path);
  ASSERT_NE(again, nullptr);
  Texture copy(*again);
  EXPECT_EQ(copy.Pixels(), expected);
  // New pixels replace the pending ones.
  auto replaced = ResourceLoader<Texture>::Load(path);
  replaced->SetPixels(1, 1, {1, 2, 3, 4});
  EXPECT_EQ(replaced->Pixels(), (std::vector<uint8_t>{1, 2, 3, 4}));
  // Dropped unused: its worker finishes first (nothing to check but that this returns).
  ResourceLoader<Texture>::Load(path).reset();
}

TEST_F(TextureLoadTest, NoPictureIsRefusedAndACutOffOneShowsMagenta) {
  Engine::LogCapture log;
  const std::string garbage = Path("garbage.png");
  std::ofstream(garbage) << "this is no picture";
  EXPECT_EQ(ResourceLoader<Texture>::Load(garbage), nullptr);
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);

  // The header and the size survive; the picture data is cut off.
  const std::string whole = Path("whole.png"), cut = Path("cut.png");
  WritePicture(whole);
  std::ifstream in(whole, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 40u);
  std::ofstream(cut, std::ios::binary) << bytes.substr(0, 40);
  auto texture = ResourceLoader<Texture>::Load(cut);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->Width(), 3);
  EXPECT_EQ(texture->Height(), 2);
  const std::vector<uint8_t>& pixels = texture->Pixels();
  ASSERT_EQ(pixels.size(), 3u * 2u * 4u);
  for (size_t i = 0; i < pixels.size(); i += 4) {
    EXPECT_EQ(pixels[i], 255);
    EXPECT_EQ(pixels[i + 1], 0);
    EXPECT_EQ(pixels[i + 2], 255);
  }
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2);
  EXPECT_TRUE(log.ContainsPart("cut.png: not a readable picture"));
}

} // namespace
