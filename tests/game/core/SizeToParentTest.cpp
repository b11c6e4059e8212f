// Fitting a raw image into its parent while keeping the picture's aspect ratio.
#include "support/EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "game/core/SizeToParent.h"

namespace Tests {
namespace {

// One row of the table: the picture, the padding and the roll go in, and the resulting size is
// compared with Expected.
struct FitCase {
  const char* Name;
  int TextureWidth, TextureHeight; // 0 = no texture
  float Padding;
  float RollDegrees;
  Engine::Vector2 Expected;
};

// Lets the test framework print a case by its name instead of its raw bytes.
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.Name; }

class SizeToParentTest : public EngineTest, public ::testing::WithParamInterface<FitCase> {};

// The parent is 800 x 400 canvas units.
const FitCase kCases[] = {
    {"WideVideoFillsTheWidth", 1600, 400, 0.0f, 0.0f, {800, 200}},
    {"TallPictureFillsTheHeight", 100, 200, 0.0f, 0.0f, {200, 400}},
    {"PaddingLeavesAFractionFree", 1600, 400, 0.25f, 0.0f, {600, 150}},
    {"QuarterTurnSwapsTheParentSides", 100, 200, 0.0f, 90.0f, {400, 800}},
    {"HalfTurnKeepsThem", 100, 200, 0.0f, 180.0f, {200, 400}},
    {"NoTextureCollapses", 0, 0, 0.0f, 0.0f, {0, 0}},
};

TEST_P(SizeToParentTest, FitsInsideTheParent) {
  const FitCase& c = GetParam();
  auto* canvas = Engine::GameObject::Create("Canvas");
  canvas->AddComponent<Engine::RectTransform>();
  canvas->AddComponent<Engine::Canvas>();
  auto* frame = Engine::GameObject::Create("Frame");
  frame->GetTransform()->SetParent(canvas->GetTransform(), false);
  auto* frameRect = frame->AddComponent<Engine::RectTransform>();
  // With both anchors at one point the size delta is the size itself, so the frame measures 800 x
  // 400 whatever the canvas does.
  frameRect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  frameRect->SetSizeDelta({800, 400});
  auto* video = Engine::GameObject::Create("Video");
  video->GetTransform()->SetParent(frame->GetTransform(), false);
  auto* rect = video->AddComponent<Engine::RectTransform>();
  // Differs from every expected size, so a call that changed nothing would fail.
  rect->SetSizeDelta({10, 10});
  auto* image = video->AddComponent<Engine::RawImage>();
  if (c.TextureWidth > 0) image->SetTexture(Engine::Texture::Solid(c.TextureWidth, c.TextureHeight, 0xffffffff));
  // Set before fitting, because the roll decides which parent side counts as the width.
  video->GetTransform()->SetLocalEulerAngles({0, 0, c.RollDegrees});

  Utils::ImageFitting::SizeToParent(image, c.Padding);

  EXPECT_EQ(rect->AnchorMin(), Engine::Vector2(0, 0));
  EXPECT_EQ(rect->AnchorMax(), Engine::Vector2(1, 1));
  // With padding 0.25 the room is 600 x 300; a 4:1 picture takes the full 600 and is 150 high.
  // After a quarter turn the room counts as 400 x 800, which a 1:2 picture fills.
  EXPECT_NEAR(rect->Size().x, c.Expected.x, 1e-3f);
  EXPECT_NEAR(rect->Size().y, c.Expected.y, 1e-3f);
}

// The names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Cases, SizeToParentTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace Tests
