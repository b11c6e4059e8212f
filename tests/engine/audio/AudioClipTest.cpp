// Decoding sounds through the resource cache: WAV and OGG, the clip's numbers, caching, and the
// errors for missing or broken files.
#include "AudioTestSupport.h"

#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cstdlib>

namespace {

using AudioTests::AudioTest;
using Engine::AudioClip;

class AudioClipTest : public AudioTest {
protected:
  // Runs once, before the suite's first test, and writes the files the tests read. Broken.wav
  // begins like a WAV file but goes on as plain text, so it is found and then fails in decoding.
  static void SetUpTestSuite() {
    AudioTests::WriteTone("Audio/ClipTest/Tone", 1.5);
    AudioTests::WriteTone("Audio/ClipTest/Vorbis", 0.8, true);
    AudioTests::WriteText("Audio/ClipTest/Broken.wav", "RIFF this is not a sound at all");
  }
};

TEST_F(AudioClipTest, DecodesAWavWithItsNumbers) {
  auto clip = Clip("Audio/ClipTest/Tone");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->Name(), "Tone");
  EXPECT_EQ(clip->Channels(), 1);
  EXPECT_EQ(clip->Frequency(), 22050);
  // 1.5 s at 22050 samples a second is 33075 samples.
  EXPECT_EQ(clip->Samples(), 33075);
  EXPECT_FLOAT_EQ(clip->Length(), 1.5f);
  ASSERT_EQ(clip->Data().size(), 33075u);
  // Compares magnitudes, since the loudest sample may be a negative one.
  const auto loudest = *std::max_element(clip->Data().begin(), clip->Data().end(),
                                         [](short a, short b) { return std::abs(a) < std::abs(b); });
  EXPECT_NEAR(std::abs(loudest), 12000, 5);
}

TEST_F(AudioClipTest, DecodesAnOgg) {
  auto clip = Clip("Audio/ClipTest/Vorbis");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->Name(), "Vorbis");
  EXPECT_EQ(clip->Frequency(), 22050);
  // The encoded length gets a tolerance, but it must still agree with the clip's own sample count.
  EXPECT_NEAR(clip->Length(), 0.8f, 0.01f);
  EXPECT_FLOAT_EQ(clip->Length(), static_cast<float>(clip->Samples()) / 22050.0f);
}

TEST_F(AudioClipTest, IsDecodedOnceAndServedFromTheCache) {
  auto first = Clip("Audio/ClipTest/Tone");
  auto second = Clip("Audio/ClipTest/Tone");
  ASSERT_NE(first, nullptr);
  // Comparing addresses shows that both requests got the same clip object, not two equal ones.
  EXPECT_EQ(first.get(), second.get());
}

TEST_F(AudioClipTest, MissingOrBrokenFilesGiveNoneWithAnError) {
  // Both failures return null; the log tells a path with no file from a file that cannot be
  // decoded.
  EXPECT_EQ(Clip("Audio/ClipTest/Absent"), nullptr);
  EXPECT_TRUE(Log.Contains("Resources: no asset at \"Audio/ClipTest/Absent\""));
  EXPECT_EQ(Clip("Audio/ClipTest/Broken"), nullptr);
  EXPECT_TRUE(Log.ContainsPart("Broken.wav: the sound cannot be decoded"));
}

} // namespace
