// The scene helpers: ambient loops that start out of phase and pause with the game, the whoosh of
// an arrow passing a trigger, and the crackle of a burning arrow that sounds while it is active.
#include "AudioGameTestSupport.h"

#include "game/audio/AmbientAudioHelper.h"
#include "game/audio/ArrowWhooshHelper.h"
#include "game/audio/FireArrowAudioHelper.h"
#include "game/core/MessageBus.h"
#include "game/core/PauseGameEvent.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"

#include <set>

namespace {

using Audio::AudioHandle;
using Audio::ClipType;
using AudioTests::AudioManagerFixture;
using Engine::Vector3;

// Stands in for the arrow's view where the views are not part of the build.
class StandInArrowView : public Engine::Behaviour {};

Engine::Component* AddArrowView(Engine::GameObject* object) {
  if (!Engine::TypeRegistry::Find(Audio::ArrowWhooshHelper::ArrowViewTypeName))
    Engine::Reflect<StandInArrowView>(Audio::ArrowWhooshHelper::ArrowViewTypeName).Base<Engine::Behaviour>();
  return object->AddComponent(
      Engine::TypeRegistry::Create<Engine::Component>(Audio::ArrowWhooshHelper::ArrowViewTypeName));
}

class AudioHelpersTest : public AudioManagerFixture {};

TEST_F(AudioHelpersTest, AmbientLoopsStartOutOfPhasePauseWithTheGameAndStopWithTheHelper) {
  LoadSceneFromJson("Ambience", R"({"objects": [{"name": "Ambience", "components": [
    {"type": "Audio.AmbientAudioHelper", "Clips": ["CastleAmbient", "ObaAmbient", "None"]}]}]})");
  EXPECT_EQ(Log.Count(Engine::LogLevel::Error), 0);
  StepFrames(1);
  auto* helper = Engine::FindObjectOfType<Audio::AmbientAudioHelper>();
  ASSERT_NE(helper, nullptr);
  // Three clips are listed but None yields no handle, which leaves two.
  ASSERT_EQ(helper->Handles().size(), 2u);
  // The sources belong to the manager's pool, so these pointers can still be examined after the
  // helper and its handles are gone.
  std::vector<Engine::AudioSource*> sources;
  for (const AudioHandle& handle : helper->Handles()) {
    EXPECT_TRUE(handle->IsPlaying());
    EXPECT_TRUE(handle->Loop());
    EXPECT_GE(handle->Source()->Time(), 0.0f);
    EXPECT_LE(handle->Source()->Time(), handle->Length());
    sources.push_back(handle->Source());
  }
  EXPECT_EQ(helper->Handles()[0]->GetAudioHandleClipName(), "CastleAmbient");
  EXPECT_EQ(helper->Handles()[1]->GetAudioHandleClipName(), "ObaAmbient");
  // The frame moved both loops on by the same time, so the gap between them comes from where they
  // started.
  EXPECT_GT(std::abs(sources[0]->Time() - sources[1]->Time()), 1e-3f);

  Game::Core::MessageBus::Publish(Game::Core::PauseGameEvent(true));
  // No frame runs between the message and this check: the helper pauses its loops while the
  // message is being published.
  for (Engine::AudioSource* source : sources) EXPECT_TRUE(source->IsPaused());
  Game::Core::MessageBus::Publish(Game::Core::PauseGameEvent(false));
  for (Engine::AudioSource* source : sources) EXPECT_TRUE(source->IsPlaying());

  Engine::Destroy(helper->GetGameObject());
  // The loops are checked only after a frame, in which the destruction takes effect.
  StepFrames(1);
  for (Engine::AudioSource* source : sources) {
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->Clip(), nullptr);
  }
  // Nothing listens any more.
  Game::Core::MessageBus::Publish(Game::Core::PauseGameEvent(false));
  for (Engine::AudioSource* source : sources) EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioHelpersTest, AnArrowThroughTheWhooshTriggerPlaysOneOfTheClipsWhereItIs) {
  LoadSceneFromJson("Whoosh", R"({"objects": [{"name": "Head", "components": [
    {"type": "Audio.ArrowWhooshHelper", "_clips": ["ArrowWhoosh2", "ArrowWhoosh5"]}]}]})");
  auto* helper = Engine::FindObjectOfType<Audio::ArrowWhooshHelper>();
  ASSERT_NE(helper, nullptr);
  ASSERT_EQ(helper->Clips().size(), 2u);

  auto* rock = Engine::GameObject::Create("Rock");
  auto* rockCollider = rock->AddComponent<Engine::BoxCollider>();
  // The trigger is called directly, without a physics step. The rock has a collider but no arrow
  // view, so not even a source is created for it.
  helper->OnTriggerEnter(rockCollider);
  EXPECT_TRUE(Manager().Pool().empty());

  auto* arrow = Engine::GameObject::Create("Arrow");
  arrow->GetTransform()->SetPosition({1, 2, 3});
  AddArrowView(arrow);
  auto* arrowCollider = arrow->AddComponent<Engine::BoxCollider>();
  std::set<std::string> heard;
  // If both clips are equally likely, 40 passes miss one of them with a chance of about 2 in a
  // million million.
  for (int i = 0; i < 40; ++i) {
    helper->OnTriggerEnter(arrowCollider);
    // No frame runs inside the loop, so the earlier sources stay busy and each whoosh adds a new
    // one at the back of the pool. With a free source to reuse, back() would not be the latest
    // sound.
    Engine::AudioSource* source = Manager().Pool().back().Get();
    ASSERT_NE(source->Clip(), nullptr);
    heard.insert(source->Clip()->Name());
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->GetTransform()->Position(), Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(source->SpatialBlend, 0.75f);
  }
  EXPECT_EQ(heard, (std::set<std::string>{"ArrowWhoosh2", "ArrowWhoosh5"}));

  const size_t pooled = Manager().Pool().size();
  helper->SetClips({});
  helper->OnTriggerEnter(arrowCollider);
  // The pooled sources are all still busy, so a sound would have had to add another. An unchanged
  // size therefore means that nothing played.
  EXPECT_EQ(Manager().Pool().size(), pooled);
}

TEST_F(AudioHelpersTest, ABurningArrowCracklesWhileActiveWhereItWasMade) {
  auto* arrow = Engine::GameObject::Create("FireArrow");
  arrow->GetTransform()->SetPosition({0, 1, 8});
  auto* helper = arrow->AddComponent<Audio::FireArrowAudioHelper>();
  // The handle exists without a frame, because adding the component to an active object starts the
  // sound. This reference reaches into the helper and must not be used after the arrow is
  // destroyed; the source may be.
  const AudioHandle& handle = helper->Handle();
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(handle->GetAudioHandleClipName(), "FlameArrow");
  EXPECT_TRUE(handle->Loop());
  EXPECT_TRUE(handle->IsPlaying());
  Engine::AudioSource* source = handle->Source();
  EXPECT_EQ(source->GetTransform()->Position(), Vector3(0, 1, 8));

  // The arrow moves before it is switched off and on, which shows that resuming does not place the
  // sound anew: it stays at z = 8 although the arrow is at 20.
  arrow->GetTransform()->SetPosition({0, 1, 20});
  arrow->SetActive(false);
  EXPECT_TRUE(source->IsPaused());
  arrow->SetActive(true);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_EQ(source->GetTransform()->Position(), Vector3(0, 1, 8));

  Engine::Destroy(arrow);
  // Two frames leave time for the destruction and for the stop that a dropped loop receives on the
  // frame after.
  StepFrames(2);
  EXPECT_EQ(source->Clip(), nullptr);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioHelpersTest, AnInactiveBurningArrowMadeFromATemplateStaysSilentUntilActivated) {
  auto* original = Engine::GameObject::Create("FireArrowTemplate");
  // The template is switched off before the helper is added, so the helper does not start there,
  // and the copy begins inactive as well. An empty pool proves both silent.
  original->SetActive(false);
  original->AddComponent<Audio::FireArrowAudioHelper>();
  Engine::GameObject* copy = Engine::Instantiate(original);
  EXPECT_TRUE(Manager().Pool().empty());
  copy->SetActive(true);
  auto* helper = copy->GetComponent<Audio::FireArrowAudioHelper>();
  // Activating the copy makes its handle at once, without a frame in between.
  ASSERT_NE(helper->Handle(), nullptr);
  EXPECT_TRUE(helper->Handle()->IsPlaying());
}

} // namespace
