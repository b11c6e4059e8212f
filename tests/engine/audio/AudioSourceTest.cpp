// Playback of a source on the simulated clock: the position follows the frames' unscaled time at
// the source's pitch, a one-shot stops at the end of its clip, a loop wraps, and pause, resume,
// stop, seeking, disabling and destruction behave as a player expects.
#include "AudioTestSupport.h"

#include "engine/assets/Reflect.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Time.h"

namespace {

using AudioTests::AudioTest;
using Engine::AudioSource;

// Drives one source through frames of a fixed length and reads back its state, either from the
// source or from its voice in the simulated backend. The fixture gives each test a fresh object
// and source with a one-second clip, so positions follow from counting frames: 30 of them are half
// a second and 60 are the whole clip. Play, Pause, Stop and SetTime show their effect at once,
// while the position moves on only as frames are stepped or the backend is advanced.
constexpr double kFrame = 1.0 / 60.0;

class AudioSourceTest : public AudioTest {
protected:
  static void SetUpTestSuite() {
    AudioTests::WriteTone("Audio/SourceTest/OneSecond", 1.0);
    // Music's -6.0206 dB is a gain of one half, which keeps the expected product in the scene file
    // test simple.
    AudioTests::WriteText("Audio/SourceTest/Mixer.json", R"({
      "Groups": [{"Name": "Master"}, {"Name": "Music", "Parent": "Master", "Volume": -6.0206}],
      "ExposedParameters": [{"Name": "MusicVolume", "Group": "Music"}]})");
  }

  // The base SetUp has to come first, because it adds the asset root from which the clip is
  // loaded. A failed ASSERT in here makes GoogleTest skip the test body, so tests can rely on the
  // clip.
  void SetUp() override {
    AudioTest::SetUp();
    Object = Engine::GameObject::Create("Speaker");
    Source = Object->AddComponent<AudioSource>();
    Source->SetClip(Clip("Audio/SourceTest/OneSecond"));
    ASSERT_NE(Source->Clip(), nullptr);
  }

  // Borrowed pointers: the engine owns the object and its component, and neither may be used once
  // the object has been destroyed.
  Engine::GameObject* Object = nullptr;
  AudioSource* Source = nullptr;
};

TEST_F(AudioSourceTest, AOneShotPlaysForItsLengthOfUnscaledTimeThenStops) {
  Source->Play();
  EXPECT_TRUE(Source->IsPlaying());
  EXPECT_FLOAT_EQ(Source->Time(), 0.0f);
  StepFrames(30, kFrame);
  EXPECT_NEAR(Source->Time(), 0.5f, 1e-4f);
  // The game clock standing still does not hold the sound.
  Engine::Time::SetTimeScale(0.0f);
  // 30 + 29 frames are 59/60 s, just short of the end, and two more make 61/60 s. Keeping one
  // frame away from the exact end on both sides stops rounding from deciding the result.
  StepFrames(29, kFrame);
  EXPECT_TRUE(Source->IsPlaying());
  StepFrames(2, kFrame);
  EXPECT_FALSE(Source->IsPlaying());
  EXPECT_FALSE(Source->IsPaused());
  // A finished one-shot rewinds to 0 instead of resting at the clip's length.
  EXPECT_FLOAT_EQ(Source->Time(), 0.0f);
  EXPECT_EQ(Source->Clip()->Name(), "OneSecond"); // the clip stays set
}

TEST_F(AudioSourceTest, PitchScalesThePaceOfPlayback) {
  Source->Pitch = 2.0f;
  Source->Play();
  // 15 frames are 0.25 s, doubled by the pitch to 0.5 s of the clip. After 31 frames the position
  // would be about 1.03 s, past the end.
  StepFrames(15, kFrame);
  EXPECT_NEAR(Source->Time(), 0.5f, 1e-4f);
  StepFrames(16, kFrame);
  EXPECT_FALSE(Source->IsPlaying());
}

TEST_F(AudioSourceTest, ALoopWrapsAroundAndKeepsPlaying) {
  Source->Loop = true;
  Source->Play();
  // 90 frames are 1.5 s, and taking off one whole pass of the clip leaves 0.5 s.
  StepFrames(90, kFrame);
  EXPECT_TRUE(Source->IsPlaying());
  EXPECT_NEAR(Source->Time(), 0.5f, 1e-4f);
}

TEST_F(AudioSourceTest, ASoundStartedDuringAFrameCountsFromTheNextOne) {
  struct Starter : Engine::Behaviour {
    AudioSource* Target = nullptr;
    void Update() override {
      // Play is called from inside the second frame, so that frame's own time must not be added to
      // the new voice.
      if (Engine::Time::FrameCount() == 2) Target->Play();
    }
  };
  Engine::GameObject::Create("Starter")->AddComponent<Starter>()->Target = Source;
  StepFrames(2, kFrame);
  EXPECT_TRUE(Source->IsPlaying());
  // Two frames have passed, but the sound only began in the second, so the position is still 0.
  // The third frame is the first to move it, by 1/60 s.
  EXPECT_FLOAT_EQ(Source->Time(), 0.0f);
  StepFrames(1, kFrame);
  EXPECT_NEAR(Source->Time(), kFrame, 1e-6);
  // An explicit step of the test clock moves every playing voice.
  Backend().Advance(0.25);
  EXPECT_NEAR(Source->Time(), kFrame + 0.25, 1e-6);
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndUnPauseOrPlayGoOnFromIt) {
  Source->Play();
  StepFrames(15, kFrame);
  Source->Pause();
  EXPECT_FALSE(Source->IsPlaying());
  EXPECT_TRUE(Source->IsPaused());
  // As many frames as the whole clip lasts: a voice that kept running would have ended by now.
  StepFrames(60, kFrame);
  EXPECT_NEAR(Source->Time(), 0.25f, 1e-4f);
  Source->UnPause();
  StepFrames(15, kFrame);
  EXPECT_NEAR(Source->Time(), 0.5f, 1e-4f);
  Source->Pause();
  // On a paused source Play resumes from the held position.
  Source->Play();
  EXPECT_TRUE(Source->IsPlaying());
  EXPECT_NEAR(Source->Time(), 0.5f, 1e-4f);
  // Play on a playing source starts it again.
  Source->Play();
  EXPECT_FLOAT_EQ(Source->Time(), 0.0f);
}

TEST_F(AudioSourceTest, StopRewindsAndUnPauseDoesNotRestartAStoppedSource) {
  Source->Play();
  StepFrames(20, kFrame);
  Source->Stop();
  EXPECT_FALSE(Source->IsPlaying());
  EXPECT_FLOAT_EQ(Source->Time(), 0.0f);
  // UnPause acts on a paused source only; after Stop there is nothing to resume.
  Source->UnPause();
  EXPECT_FALSE(Source->IsPlaying());
}

TEST_F(AudioSourceTest, SetTimeSeeksWithinTheClip) {
  // A seek before Play is kept as the starting point, so Play does not rewind a stopped source to
  // 0.
  Source->SetTime(0.75f);
  Source->Play();
  EXPECT_NEAR(Source->Time(), 0.75f, 1e-6f);
  StepFrames(12, kFrame);
  EXPECT_NEAR(Source->Time(), 0.95f, 1e-4f);
  // Without Loop the seek is clamped to the clip: -3 gives 0 and 7 gives the full length of 1 s.
  // With Loop it wraps instead, so 2.25 lands at 0.25.
  Source->SetTime(-3.0f);
  EXPECT_FLOAT_EQ(Source->Time(), 0.0f);
  Source->SetTime(7.0f);
  EXPECT_FLOAT_EQ(Source->Time(), 1.0f);
  Source->Loop = true;
  Source->SetTime(2.25f);
  EXPECT_NEAR(Source->Time(), 0.25f, 1e-6f);
}

TEST_F(AudioSourceTest, ChangingTheClipStopsTheSource) {
  Source->Play();
  StepFrames(10, kFrame);
  Source->SetClip(nullptr);
  EXPECT_FALSE(Source->IsPlaying());
  Source->Play(); // nothing to play
  EXPECT_FALSE(Source->IsPlaying());
  // Playing without a clip is a quiet no-op that logs no warning.
  EXPECT_EQ(Log.Count(Engine::LogLevel::Warning), 0);
}

TEST_F(AudioSourceTest, ADisabledSourceIsSilentAndCannotPlay) {
  Source->Play();
  Source->SetEnabled(false);
  EXPECT_FALSE(Source->IsPlaying());
  Source->Play();
  EXPECT_FALSE(Source->IsPlaying());
  EXPECT_TRUE(Log.Contains("AudioSource on \"Speaker\": a disabled audio source cannot play"));
  Source->SetEnabled(true);
  // The component is enabled again here, so it is the inactive object alone that must block Play.
  Object->SetActive(false);
  Source->Play();
  EXPECT_FALSE(Source->IsPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabled) {
  auto* other = Engine::GameObject::Create("Other");
  // The object is made inactive before the source is added, so that the clip and PlayOnAwake are
  // in place when the source first becomes enabled.
  other->SetActive(false);
  auto* source = other->AddComponent<AudioSource>();
  source->SetClip(Source->Clip());
  source->PlayOnAwake = true;
  EXPECT_FALSE(source->IsPlaying());
  other->SetActive(true);
  EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioSourceTest, DestroyingTheObjectFreesItsVoice) {
  Source->Play();
  const int voices = Backend().LiveVoiceCount();
  Engine::Destroy(Object);
  // Destroy may leave the removal to the frame, so the counts are read after a step. One voice
  // fewer means it was released, and a SourceCount of 0 means the system no longer lists the
  // source.
  StepFrames(1, kFrame);
  EXPECT_EQ(Backend().LiveVoiceCount(), voices - 1);
  EXPECT_EQ(Engine::AudioSystem::SourceCount(), 0);
}

TEST_F(AudioSourceTest, ACopyKeepsTheSettingsButIsSilent) {
  Source->Volume = 0.3f;
  Source->Pitch = 1.5f;
  Source->Loop = true;
  Source->SpatialBlend = 0.5f;
  Source->Play();
  // Copied while the original plays: settings and clip carry over, but the voice must not, or two
  // sources would control the same one.
  Engine::GameObject* copy = Engine::Instantiate(Object);
  auto* copied = copy->GetComponent<AudioSource>();
  ASSERT_NE(copied, nullptr);
  EXPECT_FALSE(copied->IsPlaying());
  EXPECT_EQ(copied->Voice(), Engine::AudioBackend::NoVoice);
  EXPECT_EQ(copied->Clip(), Source->Clip());
  EXPECT_FLOAT_EQ(copied->Volume, 0.3f);
  EXPECT_FLOAT_EQ(copied->Pitch, 1.5f);
  EXPECT_TRUE(copied->Loop);
  EXPECT_FLOAT_EQ(copied->SpatialBlend, 0.5f);
  copied->Play();
  EXPECT_TRUE(copied->IsPlaying());
  EXPECT_TRUE(Source->IsPlaying());
  EXPECT_NE(copied->Voice(), Source->Voice());
}

TEST_F(AudioSourceTest, MuteSilencesWithoutStopping) {
  Source->Volume = 0.7f;
  Source->Play();
  // Mute takes the voice's gain to 0 and leaves Volume alone, which is why 0.7 is back once it is
  // cleared.
  Source->Mute = true;
  StepFrames(1, kFrame);
  EXPECT_TRUE(Source->IsPlaying());
  EXPECT_EQ(Backend().Find(Source->Voice())->Mix.Gain, 0.0f);
  Source->Mute = false;
  StepFrames(1, kFrame);
  EXPECT_FLOAT_EQ(Backend().Find(Source->Voice())->Mix.Gain, 0.7f);
}

TEST_F(AudioSourceTest, IsReadFromSceneFiles) {
  // The clip and the mixer are given by asset path and the roll-off by its enumerator name. Volume
  // 0.5 times Music's gain of 0.5 makes the 0.25 expected at the end.
  LoadSceneFromJson("AudioSourceScene", R"({"objects": [{"name": "Radio", "components": [{
    "type": "Engine.AudioSource", "Clip": "Audio/SourceTest/OneSecond", "Volume": 0.5, "Pitch": 1.25,
    "Loop": true, "SpatialBlend": 1, "MinDistance": 2, "MaxDistance": 30, "RolloffMode": "Linear",
    "PlayOnAwake": true, "Mixer": "Audio/SourceTest/Mixer", "OutputGroup": "Music"}]}]})");
  auto* radio = Engine::FindObjectOfType<AudioSource>();
  ASSERT_NE(radio, nullptr);
  EXPECT_EQ(Log.Count(Engine::LogLevel::Error), 0);
  EXPECT_TRUE(radio->IsPlaying());
  EXPECT_TRUE(radio->Loop);
  EXPECT_FLOAT_EQ(radio->Pitch, 1.25f);
  EXPECT_FLOAT_EQ(radio->MinDistance, 2.0f);
  EXPECT_FLOAT_EQ(radio->MaxDistance, 30.0f);
  EXPECT_EQ(radio->RolloffMode, Engine::AudioRolloffMode::Linear);
  EXPECT_EQ(radio->OutputGroup(), "Music");
  ASSERT_NE(radio->OutputMixer(), nullptr);
  // At the listener: volume times the group's -6 dB.
  EXPECT_NEAR(radio->EffectiveGain(), 0.25f, 1e-4f);
}

} // namespace
