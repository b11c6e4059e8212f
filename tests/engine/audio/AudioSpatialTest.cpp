// Where sounds are heard from: the listener follows an AudioListener or else the main camera, a
// 2D source ignores distance, and a 3D source fades with the distance to the listener by its
// roll-off, mixed with the fixed part in the proportion of its spatial blend.
#include "AudioTestSupport.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

#include <string>

namespace {

using AudioTests::AudioTest;
using Engine::AudioRolloffMode;
using Engine::AudioSource;
using Engine::Vector3;

// Places sources and an ear in a scene, steps a frame and compares the gain and position that the
// simulated backend holds for a voice with worked values. The parameterised suite keeps the ear
// fixed and varies distance, blend and roll-off; the plain tests check which object serves as the
// ear and where a voice is put. Sources come from one helper and loop, so a voice does not run out
// of clip during a test. The listener and the mixes are brought up to date by the frame, so each
// change is followed by a step before it is checked.
class AudioSpatialTest : public AudioTest {
protected:
  static void SetUpTestSuite() { AudioTests::WriteTone("Audio/SpatialTest/Loop", 2.0); }

  // The source comes back silent, with blend, roll-off and distances as they are by default; the
  // caller sets what it needs and calls Play.
  AudioSource* Speaker(const Vector3& position) {
    auto* go = Engine::GameObject::Create("Speaker");
    go->GetTransform()->SetPosition(position);
    auto* source = go->AddComponent<AudioSource>();
    source->SetClip(Clip("Audio/SpatialTest/Loop"));
    source->Loop = true;
    return source;
  }

  // Call this only after Play, since a source that has not been played has no voice to find.
  float VoiceGain(const AudioSource* source) { return Backend().Find(source->Voice())->Mix.Gain; }
};

// Gain is the expected factor from distance and blend alone; the test multiplies it by the
// source's volume.
struct DistanceCase {
  AudioRolloffMode Rolloff;
  float Blend;
  float Distance;
  float Gain;
};

std::string Describe(const DistanceCase& c) {
  return std::string(c.Rolloff == AudioRolloffMode::Linear ? "linear" : "logarithmic") + " blend " +
         std::to_string(c.Blend) + " at " + std::to_string(c.Distance) + " m";
}

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class DistanceAttenuation : public AudioSpatialTest, public testing::WithParamInterface<DistanceCase> {};

TEST_P(DistanceAttenuation, GivesTheVoiceItsGain) {
  const DistanceCase c = GetParam();
  // The listener sits at (0, 0, 10) looking along +Z; the source is behind and to the side.
  auto* ear = Engine::GameObject::Create("Ear");
  ear->GetTransform()->SetPosition({0, 0, 10});
  ear->AddComponent<Engine::AudioListener>();
  // The offset (0.6, 0, -0.8) has length 1, as 0.36 + 0.64 = 1, so c.Distance is the true distance
  // to the ear.
  AudioSource* source = Speaker(Vector3(0, 0, 10) + Vector3(0.6f, 0, -0.8f) * c.Distance);
  source->Volume = 0.5f;
  source->SpatialBlend = c.Blend;
  source->RolloffMode = c.Rolloff;
  source->MinDistance = 2.0f;
  source->MaxDistance = 50.0f;
  source->Play();
  StepFrames(1);
  EXPECT_NEAR(VoiceGain(source), 0.5f * c.Gain, 1e-5f) << Describe(c);
  // Any blend above 0 makes the voice spatial, even when part of its gain stays fixed.
  EXPECT_EQ(Backend().Find(source->Voice())->Mix.Spatial, c.Blend > 0.0f);
}

// With limits of 2 and 50 the linear gain is (50 - d) / 48: 26 m gives 24 / 48 = 0.5 and 44 m
// gives 6 / 48 = 0.125. The blend adds a fixed share, so 0.75 at 26 m gives 0.25 + 0.375 = 0.625.
// The logarithmic gain is 2 / 8 = 0.25 at 8 m and stays at 2 / 50 = 0.04 from 50 m on.
INSTANTIATE_TEST_SUITE_P(Table, DistanceAttenuation,
                         testing::Values(
                             // Linear: full up to MinDistance, 0 at MaxDistance.
                             DistanceCase{AudioRolloffMode::Linear, 1.0f, 1.0f, 1.0f},
                             DistanceCase{AudioRolloffMode::Linear, 1.0f, 2.0f, 1.0f},
                             DistanceCase{AudioRolloffMode::Linear, 1.0f, 26.0f, 0.5f},
                             DistanceCase{AudioRolloffMode::Linear, 1.0f, 44.0f, 0.125f},
                             DistanceCase{AudioRolloffMode::Linear, 1.0f, 50.0f, 0.0f},
                             DistanceCase{AudioRolloffMode::Linear, 1.0f, 80.0f, 0.0f},
                             // Partly spatial: the fixed part stays whatever the distance.
                             DistanceCase{AudioRolloffMode::Linear, 0.75f, 26.0f, 0.25f + 0.75f * 0.5f},
                             DistanceCase{AudioRolloffMode::Linear, 0.75f, 80.0f, 0.25f},
                             DistanceCase{AudioRolloffMode::Linear, 0.0f, 80.0f, 1.0f},
                             // Logarithmic: MinDistance / distance, constant past MaxDistance.
                             DistanceCase{AudioRolloffMode::Logarithmic, 1.0f, 8.0f, 0.25f},
                             DistanceCase{AudioRolloffMode::Logarithmic, 1.0f, 50.0f, 0.04f},
                             DistanceCase{AudioRolloffMode::Logarithmic, 1.0f, 500.0f, 0.04f}));

TEST_F(AudioSpatialTest, TheListenerFollowsItsObjectAndElseTheMainCamera) {
  auto* cameraObject = Engine::GameObject::Create("Camera");
  cameraObject->Tag = "MainCamera";
  cameraObject->GetTransform()->SetPosition({5, 1, 0});
  cameraObject->AddComponent<Engine::Camera>();
  // The source is 26 m from the camera, and the limits of 1 and 51 give (51 - 26) / 50 = 0.5.
  AudioSource* source = Speaker({5, 1, 26});
  source->SpatialBlend = 1.0f;
  source->RolloffMode = AudioRolloffMode::Linear;
  source->MinDistance = 1.0f;
  source->MaxDistance = 51.0f;
  source->Play();
  StepFrames(1);
  EXPECT_EQ(Backend().ListenerPosition(), Vector3(5, 1, 0));
  EXPECT_NEAR(VoiceGain(source), 0.5f, 1e-5f);

  // An enabled listener takes over from the camera, and the ear moves with its object.
  auto* head = Engine::GameObject::Create("Head");
  auto* listener = head->AddComponent<Engine::AudioListener>();
  // Now 11 m from the source: (51 - 11) / 50 = 0.8. The next move makes it 5 m, or 46 / 50 = 0.92.
  head->GetTransform()->SetPosition({5, 1, 15});
  StepFrames(1);
  EXPECT_EQ(Backend().ListenerPosition(), Vector3(5, 1, 15));
  EXPECT_NEAR(VoiceGain(source), 0.8f, 1e-5f);
  head->GetTransform()->SetPosition({5, 1, 21});
  head->GetTransform()->SetEulerAngles({0, 90, 0});
  StepFrames(1);
  EXPECT_NEAR(VoiceGain(source), 0.92f, 1e-5f);
  // Rotations are compared by the angle between them, which allows for rounding in the components.
  EXPECT_NEAR(Engine::Quat::Angle(Backend().ListenerRotation(), head->GetTransform()->Rotation()), 0.0f,
              0.01f);

  // Disabling the listener is enough to give the ear back to the camera; its object stays alive.
  listener->SetEnabled(false);
  StepFrames(1);
  EXPECT_EQ(Backend().ListenerPosition(), Vector3(5, 1, 0));
}

TEST_F(AudioSpatialTest, SpatialVoicesArePlacedAtTheirObject) {
  AudioSource* flat = Speaker({3, 0, 0});
  AudioSource* placed = Speaker({3, 0, 0});
  placed->SpatialBlend = 0.75f;
  flat->Play();
  placed->Play();
  // Moved after Play, so the position checked below must come from the frame's update and not from
  // the start of the voice.
  placed->GetTransform()->SetPosition({-4, 2, 7});
  StepFrames(1);
  EXPECT_FALSE(Backend().Find(flat->Voice())->Mix.Spatial);
  EXPECT_TRUE(Backend().Find(placed->Voice())->Mix.Spatial);
  EXPECT_EQ(Backend().Find(placed->Voice())->Mix.Position, Vector3(-4, 2, 7));
}

} // namespace
