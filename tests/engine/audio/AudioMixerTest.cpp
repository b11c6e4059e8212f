// Mixer assets: the group tree, exposed parameters in decibels, the gain they give, and how a
// source routed through a group follows it.
#include "AudioTestSupport.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

using AudioTests::AudioTest;
using Engine::AudioMixer;

// Follows decibel volumes from the mixer asset down to the playing voice. The suite writes its
// mixers and a tone into the scratch folder once, and tests load them by path. Some tests only set
// and read exposed parameters and compare group gains. Others route an AudioSource to a group with
// SetOutput, play it, change something and step a frame, then read the mix that the simulated
// backend holds for its voice.
constexpr const char* kMixer = R"({
  "Groups": [
    {"Name": "Master"},
    {"Name": "SFX", "Parent": "Master"},
    {"Name": "Music", "Parent": "Master", "Volume": -6}
  ],
  "ExposedParameters": [
    {"Name": "MasterVolume", "Group": "Master"},
    {"Name": "SFXVolume", "Group": "SFX"},
    {"Name": "MusicVolume", "Group": "Music"}
  ]
})";

class AudioMixerTest : public AudioTest {
protected:
  // Runs once, before any test's SetUp has added the scratch folder as a root; writing needs only
  // ScratchRoot, which makes the folder on first use.
  static void SetUpTestSuite() {
    AudioTests::WriteText("Audio/MixerTest/Mixer.json", kMixer);
    // Holds three mistakes: a parent that does not exist, a second group of the same name, and a
    // parameter for an absent group.
    AudioTests::WriteText("Audio/MixerTest/Orphan.json", R"({
      "Groups": [{"Name": "Child", "Parent": "Nobody"}, {"Name": "Child"}],
      "ExposedParameters": [{"Name": "Loose", "Group": "Missing"}]
    })");
    AudioTests::WriteTone("Audio/MixerTest/Tone", 2.0);
  }

  std::shared_ptr<AudioMixer> Mixer() { return Engine::Resources::Load<AudioMixer>("Audio/MixerTest/Mixer"); }
};

struct GainCase {
  float Decibels;
  float Gain;
};

class DecibelsToGain : public testing::TestWithParam<GainCase> {};

// The gain is 10^(dB / 20): -20 gives 10^-1 = 0.1, and 6.0206 gives about 2.
TEST_P(DecibelsToGain, IsTenToTheTwentieth) {
  const GainCase c = GetParam();
  const float gain = AudioMixer::DecibelsToGain(c.Decibels);
  EXPECT_FALSE(std::isnan(gain));
  EXPECT_NEAR(gain, c.Gain, 1e-5f) << c.Decibels << " dB";
}

// At -80 the formula alone would give 0.0001, ten times the tolerance, so this row demands true
// silence. Minus infinity and NaN must give 0 as well, so that neither spoils a product of gains.
INSTANTIATE_TEST_SUITE_P(Table, DecibelsToGain,
                         testing::Values(GainCase{0.0f, 1.0f}, GainCase{-6.0206f, 0.5f},
                                         GainCase{-20.0f, 0.1f}, GainCase{-40.0f, 0.01f},
                                         GainCase{6.0206f, 2.0f}, GainCase{-80.0f, 0.0f},
                                         GainCase{-200.0f, 0.0f},
                                         GainCase{-std::numeric_limits<float>::infinity(), 0.0f},
                                         GainCase{std::numeric_limits<float>::quiet_NaN(), 0.0f}));

TEST_F(AudioMixerTest, LoadsTheGroupTree) {
  auto mixer = Mixer();
  ASSERT_NE(mixer, nullptr);
  ASSERT_EQ(mixer->GroupCount(), 3);
  EXPECT_EQ(mixer->Group(mixer->FindGroup("SFX"))->Path, "Master/SFX");
  EXPECT_EQ(mixer->Group(mixer->FindGroup("SFX"))->Parent, mixer->FindGroup("Master"));
  EXPECT_EQ(mixer->FindMatchingGroup("Music"), mixer->FindGroup("Music"));
  EXPECT_EQ(mixer->FindMatchingGroup("Master"), mixer->FindGroup("Master"));
  EXPECT_EQ(mixer->FindMatchingGroup("Voices"), -1);
  EXPECT_EQ(mixer->FindGroup("Voices"), -1);
  // Starts away from the expected value, so a GetFloat that succeeds without writing is caught.
  float decibels = 1.0f;
  EXPECT_TRUE(mixer->GetFloat("MusicVolume", decibels));
  EXPECT_FLOAT_EQ(decibels, -6.0f);
  EXPECT_EQ(Log.Count(Engine::LogLevel::Error), 0);
}

TEST_F(AudioMixerTest, ParametersSetTheirGroupAndTheGainMultipliesDownTheTree) {
  auto mixer = Mixer();
  ASSERT_NE(mixer, nullptr);
  ASSERT_TRUE(mixer->SetFloat("MasterVolume", -6.0206f));
  ASSERT_TRUE(mixer->SetFloat("SFXVolume", -6.0206f));
  EXPECT_NEAR(mixer->GroupGain(mixer->FindGroup("Master")), 0.5f, 1e-5f);
  // Master and SFX each halve: 0.5 * 0.5 = 0.25. Music keeps the -6 from its file, a gain of
  // 0.50119, under the same halved master.
  EXPECT_NEAR(mixer->GroupGain(mixer->FindGroup("SFX")), 0.25f, 1e-5f);
  EXPECT_NEAR(mixer->GroupGain(mixer->FindGroup("Music")), 0.5f * 0.50119f, 1e-4f);
  float decibels = 0.0f;
  // A parameter reads back its own group's value, not the -12.04 dB that SFX and Master make
  // together.
  ASSERT_TRUE(mixer->GetFloat("SFXVolume", decibels));
  EXPECT_FLOAT_EQ(decibels, -6.0206f);
  // Clearing drops the set value and returns SFX to 0 dB, as the file gives it no volume.
  mixer->ClearFloat("SFXVolume");
  ASSERT_TRUE(mixer->GetFloat("SFXVolume", decibels));
  EXPECT_FLOAT_EQ(decibels, 0.0f);
}

TEST_F(AudioMixerTest, ValuesAreHeldWithinTheRangeAndMinusInfinityIsSilence) {
  auto mixer = Mixer();
  ASSERT_NE(mixer, nullptr);
  float decibels = 0.0f;
  ASSERT_TRUE(mixer->SetFloat("SFXVolume", -std::numeric_limits<float>::infinity()));
  ASSERT_TRUE(mixer->GetFloat("SFXVolume", decibels));
  // The value is clamped to the lower bound without an error, yet the gain there is exactly 0
  // rather than a small remainder.
  EXPECT_FLOAT_EQ(decibels, AudioMixer::MinimumDecibels);
  EXPECT_EQ(mixer->GroupGain(mixer->FindGroup("SFX")), 0.0f);
  ASSERT_TRUE(mixer->SetFloat("SFXVolume", 300.0f));
  ASSERT_TRUE(mixer->GetFloat("SFXVolume", decibels));
  EXPECT_FLOAT_EQ(decibels, AudioMixer::MaximumDecibels);
  EXPECT_EQ(Log.Count(Engine::LogLevel::Error), 0);
}

TEST_F(AudioMixerTest, UnknownNamesAndNaNAreRefusedWithAnError) {
  auto mixer = Mixer();
  ASSERT_NE(mixer, nullptr);
  // A known value goes in first, so the last check can show that the refused NaN left it in place.
  ASSERT_TRUE(mixer->SetFloat("SFXVolume", -3.0f));
  EXPECT_FALSE(mixer->SetFloat("SFXVolume", std::numeric_limits<float>::quiet_NaN()));
  EXPECT_TRUE(Log.Contains("AudioMixer: \"SFXVolume\" cannot be set to NaN"));
  EXPECT_FALSE(mixer->SetFloat("VoiceVolume", 0.0f));
  EXPECT_TRUE(Log.Contains("AudioMixer: no exposed parameter \"VoiceVolume\""));
  float decibels = 0.0f;
  EXPECT_FALSE(mixer->GetFloat("VoiceVolume", decibels));
  ASSERT_TRUE(mixer->GetFloat("SFXVolume", decibels));
  EXPECT_FLOAT_EQ(decibels, -3.0f);
}

TEST_F(AudioMixerTest, FaultyEntriesAreReportedAndLeftOut) {
  auto mixer = Engine::Resources::Load<AudioMixer>("Audio/MixerTest/Orphan");
  ASSERT_NE(mixer, nullptr);
  // The first Child stays as a root, with parent -1; the second is dropped for its repeated name.
  EXPECT_EQ(mixer->GroupCount(), 1);
  EXPECT_EQ(mixer->Group(0)->Parent, -1);
  float decibels = 0.0f;
  EXPECT_FALSE(mixer->GetFloat("Loose", decibels));
  EXPECT_TRUE(Log.ContainsPart("names the unknown parent \"Nobody\""));
  EXPECT_TRUE(Log.ContainsPart("mixer group \"Child\" is unnamed or named twice"));
  EXPECT_TRUE(Log.ContainsPart("exposed parameter \"Loose\""));
}

TEST_F(AudioMixerTest, ASourcePlaysAtItsVolumeTimesTheGroupGain) {
  auto mixer = Mixer();
  ASSERT_NE(mixer, nullptr);
  auto* source = Engine::GameObject::Create("Speaker")->AddComponent<Engine::AudioSource>();
  source->SetClip(Clip("Audio/MixerTest/Tone"));
  source->SetOutput(mixer, "SFX");
  source->Volume = 0.8f;
  source->Play();
  EXPECT_EQ(source->OutputGroup(), "SFX");
  EXPECT_NEAR(Backend().Find(source->Voice())->Mix.Gain, 0.8f, 1e-6f);

  // A change of the mixer reaches the playing voice with the next frame.
  mixer->SetFloat("SFXVolume", -20.0f);
  StepFrames(1);
  // -20 dB is a gain of 0.1, so 0.8 * 0.1 = 0.08; the halved master then brings it to 0.04.
  EXPECT_NEAR(Backend().Find(source->Voice())->Mix.Gain, 0.08f, 1e-6f);
  mixer->SetFloat("MasterVolume", -6.0206f);
  StepFrames(1);
  EXPECT_NEAR(Backend().Find(source->Voice())->Mix.Gain, 0.04f, 1e-6f);

  mixer->SetFloat("SFXVolume", -std::numeric_limits<float>::infinity());
  StepFrames(1);
  EXPECT_EQ(Backend().Find(source->Voice())->Mix.Gain, 0.0f);
  // Silence from the mixer does not stop the source: its voice stays in the backend at gain 0.
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_EQ(Log.Count(Engine::LogLevel::Error), 0);
}

TEST_F(AudioMixerTest, AnUnknownGroupIsReportedOnceAndPlaysUnmixed) {
  auto mixer = Mixer();
  auto* source = Engine::GameObject::Create("Speaker")->AddComponent<Engine::AudioSource>();
  source->SetClip(Clip("Audio/MixerTest/Tone"));
  // With the master at -20 dB a gain of 0.1 would show that some of the mixer applied; the
  // expected 1 means an unknown group bypasses all of it.
  mixer->SetFloat("MasterVolume", -20.0f);
  source->SetOutput(mixer, "Voices");
  source->Play();
  source->Play();
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_FLOAT_EQ(source->EffectiveGain(), 1.0f);
  EXPECT_EQ(Log.Count(Engine::LogLevel::Error), 1);
  EXPECT_TRUE(
      Log.Contains("AudioSource on \"Speaker\": no mixer group \"Voices\"; the source plays unmixed"));
}

// A playing voice keeps its mix while nothing it is made of changes; after any change (the
// source's own values, its object or a parent moving, the listener moving, a mixer volume) the
// next frame's mix is what a fresh computation gives.
TEST_F(AudioMixerTest, APlayingVoicesMixFollowsEveryChangeOfWhatItIsMadeOf) {
  auto mixer = Mixer();
  ASSERT_NE(mixer, nullptr);
  auto* ear = Engine::GameObject::Create("Ear");
  ear->AddComponent<Engine::AudioListener>();
  auto* holder = Engine::GameObject::Create("Holder");
  std::vector<Engine::AudioSource*> sources;
  // The sources differ in what they depend on: 0 and 1 go to SFX, 2 and 3 to Music, 1 and 3 hang
  // under the holder, and 3 starts with no spatial blend.
  for (int i = 0; i < 4; ++i) {
    auto* go = Engine::GameObject::Create("Speaker");
    if (i % 2 == 1) go->GetTransform()->SetParent(holder->GetTransform(), false);
    auto* source = go->AddComponent<Engine::AudioSource>();
    source->SetClip(Clip("Audio/MixerTest/Tone"));
    source->SetOutput(mixer, i < 2 ? "SFX" : "Music");
    // The tone lasts two seconds and every frame below looks up the voice, so it must not run out.
    source->Loop = true;
    source->SpatialBlend = i == 3 ? 0.0f : 0.75f;
    source->RolloffMode = Engine::AudioRolloffMode::Linear;
    source->MaxDistance = 40.0f;
    source->Play();
    sources.push_back(source);
  }
  std::mt19937 random(26);
  auto uniform = [&random](float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(random);
  };
  auto place = [&] { return Engine::Vector3(uniform(-30, 30), uniform(-3, 3), uniform(-30, 30)); };
  for (int frame = 0; frame < 400; ++frame) {
    // Only one thing changes per frame, so a dependency that is missed shows in the very frame it
    // happens.
    Engine::AudioSource* source = sources[random() % sources.size()];
    switch (random() % 10) {
    case 0:
      source->GetTransform()->SetPosition(place());
      break;
    case 1:
      // Moves sources 1 and 3 without touching their own local values, so a parent's change has to
      // be noticed.
      holder->GetTransform()->SetPosition(place());
      break;
    case 2:
      ear->GetTransform()->SetPosition(place());
      break;
    case 3:
      source->Volume = uniform(0, 1);
      break;
    case 4:
      // A uniform draw would hardly ever be exactly 0, so about three in ten are forced there to
      // switch the voice between spatial and flat.
      source->SpatialBlend = uniform(0, 1) < 0.3f ? 0.0f : uniform(0, 1);
      break;
    case 5:
      // The ranges meet at 5, so the minimum never passes the maximum.
      source->MinDistance = uniform(0, 5);
      source->MaxDistance = uniform(5, 60);
      break;
    case 6:
      source->RolloffMode = source->RolloffMode == Engine::AudioRolloffMode::Linear
                                ? Engine::AudioRolloffMode::Logarithmic
                                : Engine::AudioRolloffMode::Linear;
      break;
    case 7:
      source->Mute = !source->Mute;
      break;
    case 8:
      source->Pitch = uniform(0.5f, 2);
      break;
    default:
      mixer->SetFloat(random() % 2 ? "SFXVolume" : "MasterVolume", uniform(-30, 6));
      break;
    }
    StepFrames(1);
    // All four are checked, as the holder, the listener and the mixer can reach more than the
    // chosen source.
    for (Engine::AudioSource* s : sources) {
      const Engine::VoiceMix& mix = Backend().Find(s->Voice())->Mix;
      ASSERT_FLOAT_EQ(mix.Gain, s->EffectiveGain()) << "frame " << frame;
      ASSERT_FLOAT_EQ(mix.Pitch, s->Pitch) << "frame " << frame;
      ASSERT_EQ(mix.Spatial, s->SpatialBlend > 0.0f) << "frame " << frame;
      // Position is compared only for spatial voices; nothing is asked of it at a blend of 0.
      if (mix.Spatial) {
        ASSERT_EQ(mix.Position, s->GetTransform()->Position()) << "frame " << frame;
      }
    }
  }
}

} // namespace
