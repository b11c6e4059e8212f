// Video clips and the player: probing the generated house-ad clips, decoding them on the decoder
// thread into the target texture, the headless twin's clock, and damaged files.
#include "support/EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Texture.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoPlayer.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace Tests {
namespace {

std::string Clip(const std::string& name) {
  return std::string(QUIVER_GENERATED_ASSETS_DIR) + "/Ads/Clips/" + name + ".mp4";
}

class VideoPlayerTest : public EngineTest {
protected:
  Engine::VideoPlayer* MakePlayer(std::shared_ptr<Engine::VideoClip> clip) {
    auto* go = Engine::GameObject::Create("Video");
    auto* player = go->AddComponent<Engine::VideoPlayer>();
    player->Clip = std::move(clip);
    return player;
  }

  static std::shared_ptr<Engine::VideoClip> Probe(const std::string& file) {
    std::string error;
    auto clip = Engine::VideoClip::Probe(file, error);
    EXPECT_NE(clip, nullptr) << error;
    return clip;
  }

  // Plays until the end or `seconds` of real time; returns the frames played.
  static int PlayOut(Engine::VideoPlayer* player, double seconds) {
    int frames = 0;
    for (double t = 0; t < seconds && player->IsPlaying(); t += 1.0 / 30.0, ++frames) {
      StepFrames(1, 1.0 / 30.0);
      // The decoder runs ahead on its own thread; give it a moment as a real frame would.
      if (player->IsDecoding()) ::usleep(2000);
    }
    return frames;
  }
};

TEST_F(VideoPlayerTest, ProbeReadsSizeAndLengthOfTheGeneratedClips) {
  struct Case {
    const char* Name;
    double Length;
  };
  for (const Case& c : {Case{"Volley", 3.0}, Case{"FireArrows", 4.0}}) {
    auto clip = Probe(Clip(c.Name));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Width, 640) << c.Name;
    EXPECT_EQ(clip->Height, 360) << c.Name;
    EXPECT_NEAR(clip->Length, c.Length, 0.05) << c.Name;
    EXPECT_NEAR(clip->FrameRate, 30.0, 0.01) << c.Name;
  }
}

TEST_F(VideoPlayerTest, DamagedFilesAreRefusedWithAReason) {
  char pattern[] = "/tmp/quiver-video-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::filesystem::path dir = pattern;
  // Not a video at all, and a real clip cut in half (its index is written last).
  std::ofstream(dir / "text.mp4") << "hello";
  {
    std::ifstream in(Clip("Volley"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream(dir / "cut.mp4", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  }
  for (const char* name : {"text.mp4", "cut.mp4", "missing.mp4"}) {
    std::string error;
    EXPECT_EQ(Engine::VideoClip::Probe((dir / name).string(), error), nullptr) << name;
    EXPECT_FALSE(error.empty()) << name;
  }
  std::filesystem::remove_all(dir);
}

TEST_F(VideoPlayerTest, DecodingFillsTheTextureWithTheClipsPictures) {
  Engine::VideoPlayer::SetDecoding(Engine::VideoDecoding::Always);
  auto* player = MakePlayer(Probe(Clip("Volley")));
  int ends = 0;
  auto sub = player->LoopPointReached.Subscribe([&] { ++ends; });
  player->Play();
  ASSERT_TRUE(player->IsDecoding());
  ASSERT_NE(player->TargetTexture, nullptr);
  const uint64_t firstVersion = player->TargetTexture->Version();
  PlayOut(player, 5.0);
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_EQ(ends, 1);
  // Most of the 90 pictures reached the texture (a late frame may skip some).
  EXPECT_GT(player->FramesShown(), 60);
  EXPECT_GT(player->TargetTexture->Version(), firstVersion);
  const auto& px = player->TargetTexture->Pixels();
  ASSERT_EQ(px.size(), 640u * 360u * 4u);
  // The top row is sky blue in the clip's last picture, not the black the texture started with.
  const uint8_t* top = &px[(320) * 4];
  EXPECT_GT(top[2], 150);
  EXPECT_GT(top[2], top[0]);
  EXPECT_EQ(top[3], 255);
  sub.Dispose();
}

TEST_F(VideoPlayerTest, HeadlessTwinKeepsTimeWithoutDecoding) {
  Engine::VideoPlayer::SetDecoding(Engine::VideoDecoding::Never);
  auto* player = MakePlayer(Probe(Clip("FireArrows")));
  int ends = 0;
  auto sub = player->LoopPointReached.Subscribe([&] { ++ends; });
  player->Play();
  EXPECT_FALSE(player->IsDecoding());
  EXPECT_EQ(player->Width(), 640);
  StepFrames(60, 1.0 / 30.0);
  EXPECT_NEAR(player->Time(), 2.0, 1e-6);
  EXPECT_TRUE(player->IsPlaying());
  StepFrames(61, 1.0 / 30.0);
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_EQ(ends, 1);
  EXPECT_NEAR(player->Time(), player->Length(), 1e-9);
  EXPECT_EQ(player->FramesShown(), 0);
  sub.Dispose();
}

TEST_F(VideoPlayerTest, PlaybackRunsOnRealTimeWhileTheGameIsPaused) {
  Engine::VideoPlayer::SetDecoding(Engine::VideoDecoding::Never);
  auto* player = MakePlayer(Probe(Clip("Volley")));
  Engine::Time::SetTimeScale(0.0f);
  player->Play();
  StepFrames(30, 1.0 / 30.0);
  EXPECT_NEAR(player->Time(), 1.0, 1e-6);
  Engine::Time::SetTimeScale(1.0f);
}

TEST_F(VideoPlayerTest, StopAndDisableEndPlaybackWithoutTheEndNotice) {
  Engine::VideoPlayer::SetDecoding(Engine::VideoDecoding::Always);
  auto* player = MakePlayer(Probe(Clip("Volley")));
  int ends = 0;
  auto sub = player->LoopPointReached.Subscribe([&] { ++ends; });
  player->Play();
  StepFrames(10, 1.0 / 30.0);
  player->Stop();
  EXPECT_FALSE(player->IsDecoding());
  player->Play();
  StepFrames(3, 1.0 / 30.0);
  player->GetGameObject()->SetActive(false);
  EXPECT_FALSE(player->IsPlaying());
  StepFrames(120, 1.0 / 30.0);
  EXPECT_EQ(ends, 0);
  sub.Dispose();
}

TEST_F(VideoPlayerTest, AClipThatBreaksWhileDecodingReportsOnce) {
  // A clip whose file vanishes between the probe and the play.
  char pattern[] = "/tmp/quiver-video-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::filesystem::path file = std::filesystem::path(pattern) / "gone.mp4";
  std::filesystem::copy_file(Clip("Volley"), file);
  auto clip = Probe(file.string());
  std::filesystem::remove_all(pattern);

  Engine::VideoPlayer::SetDecoding(Engine::VideoDecoding::Always);
  auto* player = MakePlayer(clip);
  int errors = 0, ends = 0;
  auto onError = player->ErrorReceived.Subscribe([&](const std::string&) { ++errors; });
  auto onEnd = player->LoopPointReached.Subscribe([&] { ++ends; });
  player->Play();
  StepFramesUntil([&] { return !player->IsPlaying(); }, 60.0, 1.0 / 30.0);
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(ends, 0);
  EXPECT_EQ(Log.Count(Engine::LogLevel::Error), 1);
  onError.Dispose();
  onEnd.Dispose();
}

TEST_F(VideoPlayerTest, DecoderKeepsOnlyAFewPicturesAhead) {
  Engine::VideoDecoder decoder(Clip("Volley"));
  // Left alone, the thread fills its queue and waits; taking far ahead drains what it holds.
  ::usleep(200000);
  std::vector<uint8_t> rgba;
  ASSERT_TRUE(decoder.TakeFrame(100.0, rgba));
  EXPECT_EQ(rgba.size(), 640u * 360u * 4u);
  int taken = 1;
  // The decoder works on its own thread: wait for it to drain, with a generous limit.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!decoder.Drained() && std::chrono::steady_clock::now() < until) {
    if (decoder.TakeFrame(100.0, rgba)) ++taken;
    ::usleep(1000);
  }
  EXPECT_TRUE(decoder.Drained());
  std::string error;
  EXPECT_FALSE(decoder.Failed(error)) << error;
  // The first take could hold at most the queue's depth; the rest came in later takes.
  EXPECT_GT(taken, 1);
}

} // namespace
} // namespace Tests
