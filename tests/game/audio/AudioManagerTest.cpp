// The audio manager: the growing source pool and its reuse, the play variants and their release
// on game time, the handles, volumes in decibels from the settings, and clip groups.
#include "AudioGameTestSupport.h"

#include "game/audio/ClipGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <cmath>
#include <set>

namespace {

using Audio::AudioHandle;
using Audio::AudioManager;
using Audio::ClipGroup;
using Audio::ClipType;
using AudioTests::AudioManagerFixture;
using Engine::Vector3;

class AudioManagerTest : public AudioManagerFixture {};

TEST_F(AudioManagerTest, OverlappingSoundsGrowThePoolAndTheEarliestFreeSourceIsReused) {
  std::vector<AudioHandle> handles;
  // All ten start within one frame, so no source comes free in between and each request has to add
  // one.
  for (int i = 0; i < 10; ++i) handles.push_back(Manager().Play2DAudio(ClipType::SmallButton, 1.0f));
  ASSERT_EQ(Manager().Pool().size(), 10u);
  std::set<Engine::AudioSource*> distinct;
  for (const AudioHandle& h : handles) {
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->IsPlaying());
    distinct.insert(h->Source());
  }
  EXPECT_EQ(distinct.size(), 10u);

  Engine::GameObject* container = Manager().PoolContainer();
  ASSERT_NE(container, nullptr);
  EXPECT_EQ(container->Name, "AudioSources");
  // In the persistent scene the container is not unloaded together with a level.
  EXPECT_EQ(container->GetScene(), Engine::SceneManager::PersistentScene());
  ASSERT_EQ(container->ChildCount(), 10u);
  for (size_t i = 0; i < container->ChildCount(); ++i) {
    EXPECT_EQ(container->Child(i)->Name, "Source");
    // The children stand in the same order as the pool, so an index means the same source in both.
    EXPECT_EQ(container->Child(i)->GetComponent<Engine::AudioSource>(), Manager().Pool()[i].Get());
  }

  // All ten play the same clip, so the length of the first serves for the rest. The extra 0.1 s is
  // two frames of 50 ms, enough for the release to run after the end.
  Wait(handles[0]->Length() + 0.1);
  for (const AudioHandle& h : handles) EXPECT_EQ(h->Source(), nullptr);

  AudioHandle eleventh = Manager().Play3DAudio(ClipType::BowRelease, {1, 2, 3}, 1.0f);
  ASSERT_NE(eleventh, nullptr);
  // The search for a free source begins at the front: with all ten free it takes index 0, and the
  // next request index 1.
  EXPECT_EQ(eleventh->Source(), Manager().Pool()[0].Get());
  AudioHandle twelfth = Manager().Play2DAudio(ClipType::CastleAmbient, 1.0f, true);
  EXPECT_EQ(twelfth->Source(), Manager().Pool()[1].Get());
  eleventh->Stop();
  // Stopping has freed index 0 while 1 still loops, so the search returns to 0 rather than going
  // on to 2.
  EXPECT_EQ(Manager().Play2DAudio(ClipType::Map, 1.0f)->Source(), Manager().Pool()[0].Get());
  EXPECT_EQ(Manager().Pool().size(), 10u);
}

TEST_F(AudioManagerTest, APausedSourceStaysBusyAndIsNotReleasedWhilePaused) {
  AudioHandle paused = Manager().Play2DAudio(ClipType::BowRelease, 1.0f);
  Engine::AudioSource* source = paused->Source();
  paused->Pause();
  EXPECT_FALSE(paused->IsPlaying());
  // A paused source does not count as playing, yet it is not free: taking it would replace the
  // clip that Resume has to continue.
  EXPECT_NE(Manager().Play2DAudio(ClipType::BowRelease, 1.0f)->Source(), source);
  Wait(paused->Length() * 3);
  EXPECT_EQ(paused->Source(), source);
  EXPECT_NE(source->Clip(), nullptr);
  // Pausing cancels the pending release. Otherwise the wait of three clip lengths would have taken
  // the source away.
  EXPECT_FALSE(paused->ReleasePending());
}

TEST_F(AudioManagerTest, AOneShotDroppedByItsCallerStillPlaysOut) {
  AudioHandle handle = Manager().Play2DAudio(ClipType::BowRelease, 1.0f);
  // Source and length are read first, because after the reset the test has no handle left to ask.
  Engine::AudioSource* source = handle->Source();
  const float length = handle->Length();
  handle.reset();
  StepFrames(2);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_NE(source->Clip(), nullptr);
  // Two frames have already passed, so waiting for the bare length goes beyond the end of the
  // clip.
  Wait(length);
  EXPECT_EQ(source->Clip(), nullptr);
}

TEST_F(AudioManagerTest, ADroppedLoopingHandleStopsItsSoundOnTheNextFrame) {
  AudioHandle handle = Manager().Play2DAudio(ClipType::MusicMenu, 0.5f, true);
  Engine::AudioSource* source = handle->Source();
  StepFrames(3);
  handle.reset();
  // Dropping the last handle of a loop does not silence it on the spot. The stop follows in the
  // next frame, and until then the source is busy.
  EXPECT_TRUE(source->IsPlaying());
  StepFrames(1);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(source->Clip(), nullptr);

  // A paused loop that is dropped gives its source back as well.
  AudioHandle paused = Manager().Play3DAudio(ClipType::FlameArrow, {0, 0, 5}, 1.0f, true);
  // Getting the same source again shows that the dropped loop really gave it back to the pool.
  EXPECT_EQ(paused->Source(), source);
  paused->Pause();
  paused.reset();
  StepFrames(1);
  EXPECT_EQ(source->Clip(), nullptr);
  // The pause flag has to go together with the clip, or the source would still look occupied.
  EXPECT_FALSE(source->IsPaused());
}

TEST_F(AudioManagerTest, StopGivesBackAPlayingOrPausedSource) {
  for (bool pauseFirst : {false, true}) {
    AudioHandle handle = Manager().Play2DAudio(ClipType::Success, 1.0f);
    Engine::AudioSource* source = handle->Source();
    if (pauseFirst) handle->Pause();
    handle->Stop();
    // A stopped handle stays usable but has no source. It then answers with false, a length of 0
    // and an empty name, so callers need not ask first whether it was released.
    EXPECT_EQ(handle->Source(), nullptr) << pauseFirst;
    EXPECT_FALSE(handle->ReleasePending());
    EXPECT_EQ(source->Clip(), nullptr);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FALSE(source->IsPaused());
    EXPECT_FALSE(handle->IsPlaying());
    EXPECT_FLOAT_EQ(handle->Length(), 0.0f);
    EXPECT_EQ(handle->GetAudioHandleClipName(), "");
    handle->Stop(); // harmless once released
  }
  // The second pass found the source of the first one free, so one source was enough for both.
  EXPECT_EQ(Manager().Pool().size(), 1u);
}

TEST_F(AudioManagerTest, TheHandleReportsTheClipAndSeeks) {
  AudioHandle handle = Manager().Play2DAudio(ClipType::InGameClick, 1.0f);
  ASSERT_NE(handle, nullptr);
  // The name comes from the clip itself, which ends in an s that the clip type does not have.
  EXPECT_EQ(handle->GetAudioHandleClipName(), "InGameClicks");
  EXPECT_FLOAT_EQ(handle->Length(), Manager().GetAudioClip(ClipType::InGameClick)->Length());
  EXPECT_TRUE(handle->IsPlaying());
  EXPECT_TRUE(handle->ReleasePending());
  EXPECT_FALSE(handle->Loop());
  handle->Forward(handle->Length() / 2);
  // No frame has run since the start, so the position is exactly the distance skipped.
  EXPECT_NEAR(handle->Source()->Time(), handle->Length() / 2, 1e-5f);
}

TEST_F(AudioManagerTest, PausingAndResumingReArmsTheReleaseForTheTimeLeft) {
  AudioHandle handle = Manager().Play2DAudio(ClipType::MusicWar, 1.0f);
  Engine::AudioSource* source = handle->Source();
  const double length = handle->Length();
  // The clip must be much longer than the second played before the pause, so that there is time
  // left to measure.
  ASSERT_GT(length, 10.0);
  Wait(1.0);
  handle->Pause();
  Wait(10.0);
  EXPECT_EQ(handle->Source(), source);
  handle->Resume();
  EXPECT_TRUE(handle->IsPlaying());
  // The position stood still during the 10 s pause. The tolerance of 0.06 s is one frame of 50 ms
  // and a little more.
  EXPECT_NEAR(source->Time(), 1.0, 0.06);
  EXPECT_TRUE(handle->ReleasePending());
  // One second has been played, so this wait ends 0.3 s before the end of the clip and the source
  // must still be held. The next 0.6 s lead to 0.3 s past the end, where it must be gone. A
  // release armed for the full length again would come too late for that.
  Wait(length - 1.0 - 0.3);
  EXPECT_EQ(handle->Source(), source);
  Wait(0.6);
  EXPECT_EQ(handle->Source(), nullptr);
  EXPECT_EQ(source->Clip(), nullptr);
}

TEST_F(AudioManagerTest, ReleasesWaitWhileTheGameClockStandsStill) {
  AudioHandle handle = Manager().Play2DAudio(ClipType::BowRelease, 1.0f);
  // Playback follows real time but the release follows game time. At scale 0 the sound therefore
  // ends while the handle keeps its source.
  Engine::Time::SetTimeScale(0.0f);
  Wait(handle->Length() + 1.0);
  EXPECT_NE(handle->Source(), nullptr);
  EXPECT_FALSE(handle->IsPlaying()); // the sound itself has played out
  Engine::Time::SetTimeScale(1.0f);
  // The release timer has not moved at all, so a whole clip length has to pass again.
  Wait(handle->Length() + 0.1);
  EXPECT_EQ(handle->Source(), nullptr);
}

TEST_F(AudioManagerTest, ALoopIsNeverReleased) {
  AudioHandle loop = Manager().Play3DAudio(ClipType::ObaAmbient, {0, 0, 3}, 1.0f, true);
  EXPECT_TRUE(loop->Loop());
  EXPECT_FALSE(loop->ReleasePending());
  // More than two rounds pass, so a release armed by mistake for one clip length would show here.
  Wait(loop->Length() * 2 + 0.5);
  EXPECT_TRUE(loop->IsPlaying());
  EXPECT_NE(loop->Source(), nullptr);
}

TEST_F(AudioManagerTest, ThreeDimensionalSoundsArePlacedAndFadeLinearlyToFiftyMetres) {
  AudioHandle handle = Manager().Play3DAudio(ClipType::Explosion, {4, 0, -7}, 0.9f);
  Engine::AudioSource* source = handle->Source();
  EXPECT_EQ(source->GetTransform()->Position(), Vector3(4, 0, -7));
  EXPECT_FLOAT_EQ(source->SpatialBlend, 0.75f);
  EXPECT_FLOAT_EQ(source->MaxDistance, 50.0f);
  EXPECT_EQ(source->RolloffMode, Engine::AudioRolloffMode::Linear);
  EXPECT_FLOAT_EQ(source->Volume, 0.9f);
  EXPECT_FLOAT_EQ(source->Pitch, 1.0f);
  EXPECT_FALSE(source->Loop);
  handle->Stop();

  // The same source then plays flat for a 2D request.
  AudioHandle flat = Manager().Play2DAudio(ClipType::BigButton, 1.0f);
  EXPECT_EQ(flat->Source(), source);
  // A reused source still carries the 0.75 of the explosion, so each request has to set the blend
  // anew.
  EXPECT_FLOAT_EQ(source->SpatialBlend, 0.0f);
}

TEST_F(AudioManagerTest, SourcesAreRoutedToTheMixerGroupOfTheirClip) {
  AudioHandle effect = Manager().Play2DAudio(ClipType::ArrowHit, 1.0f);
  AudioHandle music = Manager().Play2DAudio(ClipType::MusicMenu, 1.0f, true);
  EXPECT_EQ(effect->Source()->OutputGroup(), "SFX");
  EXPECT_EQ(music->Source()->OutputGroup(), "Music");
  EXPECT_EQ(effect->Source()->OutputMixer(), Manager().Mixer());

  Manager().SetVolume("MusicVolume", 0.5f);
  // The new volume reaches the voices of the backend with the next frame, not within SetVolume.
  StepFrames(1);
  EXPECT_FLOAT_EQ(Backend().Find(effect->Source()->Voice())->Mix.Gain, 1.0f);
  // 0.5 becomes 20 x ln 0.5 = -13.86 dB, and as a gain 10^(-13.86 / 20) = 0.203, so half volume is
  // well below half the gain. The effect keeps its gain of 1, since only the music group was
  // turned down.
  EXPECT_NEAR(Backend().Find(music->Source()->Voice())->Mix.Gain,
              std::pow(10.0f, 20.0f * std::log(0.5f) / 20.0f), 1e-5f);
}

struct VolumeCase {
  float Linear;
  float Decibels;
};

class SetVolume : public AudioManagerFixture, public testing::WithParamInterface<VolumeCase> {};

// ln 0.5 = -0.693 gives -13.86 dB and ln 0.1 = -2.303 gives -46.05 dB. The usual base-10 formula
// would give -6.02 and -20, so replacing it would make every setting between 0 and 1 louder.
TEST_P(SetVolume, UsesTwentyTimesTheNaturalLogarithm) {
  for (const char* parameter : {"SFXVolume", "MusicVolume"}) {
    Manager().SetVolume(parameter, GetParam().Linear);
    EXPECT_NEAR(Parameter(parameter), GetParam().Decibels, 0.01f) << parameter;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, SetVolume,
                         testing::Values(VolumeCase{1.0f, 0.0f}, VolumeCase{0.5f, -13.86f},
                                         VolumeCase{0.1f, -46.05f}));

TEST_F(AudioManagerTest, AVolumeOfZeroIsSilenceWithoutNaNOrError) {
  // This call creates the manager, so that its start-up messages are in the log before the log is
  // cleared.
  Manager();
  Log.Clear(); // the settings' own start-up reports the missing files of a first run
  AudioHandle effect = Manager().Play2DAudio(ClipType::CastleAmbient, 1.0f, true);
  AudioHandle music = Manager().Play2DAudio(ClipType::MusicMenu, 0.5f, true);
  // The logarithm of 0 is minus infinity, so zero needs a case of its own: the parameter gets the
  // mixer's lowest value, and the gain becomes exactly 0.
  Manager().SetVolume("SFXVolume", 0.0f);
  StepFrames(1);
  const float decibels = Parameter("SFXVolume");
  EXPECT_TRUE(std::isfinite(decibels));
  EXPECT_FLOAT_EQ(decibels, Engine::AudioMixer::MinimumDecibels);
  EXPECT_EQ(Backend().Find(effect->Source()->Voice())->Mix.Gain, 0.0f);
  // This 0.5 is the volume the music was started with; its group is not affected by the effects
  // parameter.
  EXPECT_FLOAT_EQ(Backend().Find(music->Source()->Voice())->Mix.Gain, 0.5f);
  // Silence is not a stop: the loop runs on unheard, and raising the volume below brings it back
  // without a new request.
  EXPECT_TRUE(effect->IsPlaying());
  EXPECT_EQ(Log.Count(Engine::LogLevel::Error), 0);

  Manager().SetVolume("SFXVolume", 1.0f);
  StepFrames(1);
  EXPECT_FLOAT_EQ(Backend().Find(effect->Source()->Voice())->Mix.Gain, 1.0f);
}

TEST_F(AudioManagerTest, TheVolumesOfTheSettingsApplyWhenTheManagerIsCreated) {
  // The file has to exist before anything touches the manager, which reads it on creation. The
  // first Parameter call below is what creates it.
  WriteSettings(0.5f, 0.1f);
  EXPECT_NEAR(Parameter("SFXVolume"), -13.86f, 0.01f);
  EXPECT_NEAR(Parameter("MusicVolume"), -46.05f, 0.01f);
}

TEST_F(AudioManagerTest, ClipTypeNonePlaysNothing) {
  Manager();
  Log.Clear();
  const Vector3 here{1, 1, 1};
  EXPECT_EQ(Manager().Play2DAudio(ClipType::None, 1.0f), nullptr);
  // The third argument selects the variant: a number is a duration to stretch to, a bool says
  // whether to loop.
  EXPECT_EQ(Manager().Play2DAudio(ClipType::None, 1.0f, 0.5), nullptr);
  EXPECT_EQ(Manager().Play2DAudio(ClipType::None, 1.0f, true), nullptr);
  EXPECT_EQ(Manager().Play3DAudio(ClipType::None, here, 1.0f), nullptr);
  EXPECT_EQ(Manager().Play3DAudio(ClipType::None, here, 1.0f, true), nullptr);
  EXPECT_EQ(Manager().GetAudioClip(ClipType::None), nullptr);
  EXPECT_TRUE(Manager().Pool().empty());
  // None is turned away before a source is looked for, so even the container, which comes with the
  // first sound, does not exist.
  EXPECT_EQ(Manager().PoolContainer(), nullptr);
  EXPECT_EQ(Log.Count(Engine::LogLevel::Error), 0);
}

TEST_F(AudioManagerTest, ClipGroupNoneGivesNoneAndAGroupPlaysOneOfItsMembers) {
  EXPECT_EQ(Manager().Play3DAudio(ClipGroup::None, {0, 0, 0}, 1.0f), nullptr);
  EXPECT_TRUE(Manager().Pool().empty());

  std::set<std::string> members;
  for (ClipType type : Audio::ClipGroupMembers(ClipGroup::Pain))
    members.insert(std::string(Audio::ClipTypeName(type)));
  ASSERT_EQ(members.size(), 5u);
  std::set<std::string> heard;
  // If the five members are equally likely, 100 draws miss one of them with a chance of about 5 x
  // 0.8^100, or one in a thousand million.
  for (int i = 0; i < 100; ++i) {
    AudioHandle handle = Manager().Play3DAudio(ClipGroup::Pain, {2, 0, 2}, 0.7f);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(members.count(handle->GetAudioHandleClipName()), 1u) << handle->GetAudioHandleClipName();
    EXPECT_FLOAT_EQ(handle->Source()->SpatialBlend, 0.75f);
    heard.insert(handle->GetAudioHandleClipName());
    // Stopping frees the source for the next draw, so the hundred sounds do not pile up in the
    // pool.
    handle->Stop();
  }
  EXPECT_EQ(heard, members);
}

TEST_F(AudioManagerTest, ThePoolOutlivesTheSceneAndReleasesInTheNextOne) {
  AudioHandle handle = Manager().Play2DAudio(ClipType::Paper, 1.0f);
  Engine::AudioSource* source = handle->Source();
  LoadSceneFromJson("NextLevel", R"({"objects": [{"name": "Floor"}]})");
  EXPECT_NE(Manager().PoolContainer(), nullptr);
  EXPECT_EQ(handle->Source(), source);
  EXPECT_TRUE(source->IsPlaying());
  // The release was armed in the old scene and must still fire after the change, or the source
  // would stay occupied for good.
  Wait(handle->Length() + 0.1);
  EXPECT_EQ(handle->Source(), nullptr);
  EXPECT_EQ(Manager().Play2DAudio(ClipType::Paper, 1.0f)->Source(), source);
}

TEST_F(AudioManagerTest, EveryClipTypeLoadsThroughTheResourceCache) {
  for (ClipType type : Audio::AllClipTypes()) {
    if (type == ClipType::None) continue;
    auto clip = Manager().GetAudioClip(type);
    ASSERT_NE(clip, nullptr) << Audio::ClipTypeName(type);
    const std::string_view path = Audio::ClipTypePath(type);
    // The clip is named after the last part of its path. Without a slash, rfind returns npos, and
    // adding 1 wraps to 0, which leaves the whole path.
    EXPECT_EQ(clip->Name(), path.substr(path.rfind('/') + 1));
    EXPECT_GT(clip->Length(), 0.04f) << clip->Name();
    EXPECT_LT(clip->Length(), 121.0f) << clip->Name();
  }
}

TEST_F(AudioManagerTest, TheShippedMixerHasTheGameGroupsAndParameters) {
  const auto& mixer = Manager().Mixer();
  ASSERT_NE(mixer, nullptr);
  for (const char* group : {"SFX", "Music"}) {
    const int index = mixer->FindGroup(group);
    ASSERT_GE(index, 0) << group;
    // Groups refer to their parent by index. Both must hang directly below Master, not one inside
    // the other, so that turning one down leaves the other alone.
    EXPECT_EQ(mixer->Group(index)->Parent, mixer->FindGroup("Master")) << group;
  }
  float decibels = 0.0f;
  EXPECT_TRUE(mixer->GetFloat("SFXVolume", decibels));
  EXPECT_TRUE(mixer->GetFloat("MusicVolume", decibels));
}

// The draw of the bow is stretched to the draw time: a clip of 1.2 s made to last 0.5 s.
class StretchedDrawTest : public AudioManagerFixture {
protected:
  // The scratch folder goes in front of the existing roots, so BowDraw is found there first and
  // has a known length of 1.2 s, while other clips still come from the usual places. This must
  // happen before a test asks for the clip.
  void SetUp() override {
    AudioManagerFixture::SetUp();
    WriteTone("Audio/BowDraw", 1.2);
    _roots = Engine::Resources::Roots();
    auto roots = _roots;
    roots.insert(roots.begin(), (AudioTests::ScratchRoot() / "stretch").string());
    Engine::Resources::SetRoots(roots);
  }
  void TearDown() override {
    // The roots are static state of the resources, so the old list is put back for the tests that
    // follow.
    Engine::Resources::SetRoots(_roots);
    AudioManagerFixture::TearDown();
  }
  static void WriteTone(const std::string& path, double seconds) {
    // The prefix puts the file below the folder that SetUp adds as a root. The namespace must be
    // spelled out: the bare name would find this method and call it again.
    AudioTests::WriteTone("stretch/" + path, seconds);
  }

private:
  // The roots as they were before SetUp added its own.
  std::vector<std::string> _roots;
};

TEST_F(StretchedDrawTest, PlaysFasterAndIsReleasedAfterTheGivenDuration) {
  AudioHandle draw = Manager().Play2DAudio(ClipType::BowDraw, 1.0f, 0.5);
  ASSERT_NE(draw, nullptr);
  Engine::AudioSource* source = draw->Source();
  ASSERT_FLOAT_EQ(draw->Length(), 1.2f);
  // 1.2 s / 0.5 s = 2.4 times the speed. Length still reports the 1.2 s of the clip, not the time
  // it takes to play.
  EXPECT_FLOAT_EQ(source->Pitch, 2.4f);
  // After 0.45 s the draw must still sound, and after 0.55 s it must be gone: the release is set
  // for the 0.5 s asked for, not for the clip length.
  Wait(0.45);
  EXPECT_EQ(draw->Source(), source);
  EXPECT_TRUE(draw->IsPlaying());
  Wait(0.1);
  EXPECT_EQ(draw->Source(), nullptr);
  EXPECT_EQ(source->Clip(), nullptr);

  // The next plain request reuses the source at pitch 1, released after the whole clip.
  AudioHandle plain = Manager().Play2DAudio(ClipType::BowDraw, 1.0f);
  EXPECT_EQ(plain->Source(), source);
  EXPECT_FLOAT_EQ(source->Pitch, 1.0f);
  // Checks at 1.1 s and 1.3 s enclose the full 1.2 s. A release still timed for 0.5 s would fail
  // the first of them.
  Wait(1.1);
  EXPECT_EQ(plain->Source(), source);
  Wait(0.2);
  EXPECT_EQ(plain->Source(), nullptr);
}

TEST_F(StretchedDrawTest, ADurationThatIsNotPositivePlaysAtTheClipsOwnPace) {
  AudioHandle draw = Manager().Play2DAudio(ClipType::BowDraw, 1.0f, 0.0);
  ASSERT_NE(draw, nullptr);
  // Dividing the length by 0 would give an infinite pitch, so the request falls back to pitch 1
  // and reports it instead of failing.
  EXPECT_FLOAT_EQ(draw->Source()->Pitch, 1.0f);
  EXPECT_TRUE(Log.Contains("AudioManager: BowDraw cannot be stretched to 0 s; it plays at its own length"));
}

} // namespace

// Handles live in recycled blocks: a handle made where a dropped one lay starts clean, and the
// dropped one's last acts (its pending release, its stop of the next frame) reach only its own
// source.
TEST_F(AudioManagerTest, AHandleInARecycledBlockCarriesNothingOfTheOneBefore) {
  AudioHandle first = Manager().Play2DAudio(ClipType::BowRelease, 1.0f);
  ASSERT_NE(first, nullptr);
  Engine::AudioSource* firstSource = first->Source();
  first->Pause();
  first->Resume(); // re-armed: a release pending, the timer holding the handle
  ASSERT_TRUE(first->ReleasePending());
  // The address is kept only for comparison and is not followed after the handle is gone.
  const void* block = first.get();
  // The pending release holds the handle too. Stopping first makes it let go, so that the reset
  // below really frees the block.
  first->Stop();
  EXPECT_EQ(firstSource->Clip(), nullptr);
  first.reset();

  AudioHandle loop = Manager().Play2DAudio(ClipType::MusicMenu, 0.5f, true);
  ASSERT_NE(loop, nullptr);
  EXPECT_EQ(static_cast<const void*>(loop.get()), block) << "the block was not recycled";
  EXPECT_TRUE(loop->Loop());
  EXPECT_FALSE(loop->ReleasePending());
  EXPECT_TRUE(loop->IsPlaying());
  // A release left over from the first handle would have this time to fire and, since both share
  // an address, would hit the loop.
  Wait(5.0);
  EXPECT_TRUE(loop->IsPlaying()) << "a release of the handle before reached the loop";
  EXPECT_NE(loop->Source()->Clip(), nullptr);

  // The other way round: a dropped loop's stop of the next frame spares the one-shot after it.
  Engine::AudioSource* loopSource = loop->Source();
  const void* loopBlock = loop.get();
  loop.reset();
  AudioHandle shot = Manager().Play2DAudio(ClipType::Success, 1.0f);
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(static_cast<const void*>(shot.get()), loopBlock);
  // The dropped loop keeps its source until the next frame, although its block is already free.
  // The shot therefore shares the address of the old handle but not its source.
  EXPECT_NE(shot->Source(), loopSource);
  EXPECT_FALSE(shot->Loop());
  EXPECT_TRUE(shot->ReleasePending());
  // The late stop of the loop runs in this frame. It must go by the source it was meant for,
  // because the handle's address now belongs to the shot.
  StepFrames(1);
  EXPECT_FALSE(loopSource->IsPlaying());
  EXPECT_TRUE(shot->IsPlaying());
  Wait(shot->Length() + 0.1);
  EXPECT_EQ(shot->Source(), nullptr);
}
