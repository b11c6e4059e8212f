#include "game/audio/AudioManager.h"

#include "game/services/ApplicationConfig.h"
#include "game/services/InterlevelData.h"

#include "engine/assets/Reflect.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/BlockPool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"

#include <cmath>

QUIVER_TYPE(Audio::AudioManager, "Audio.AudioManager") { type.Base<Engine::Behaviour>(); }

namespace Audio {

AudioManager::AudioManager() {
  // GetAudioClip indexes this list by enum value, so AllClipTypes must yield the types in value
  // order from 0 without gaps.
  for (ClipType type : AllClipTypes()) _clipPaths.emplace_back(ClipTypePath(type));
}

// Only the paths are copied: the copy loads its own mixer in Awake and builds its own container
// and pool on first use.
AudioManager::AudioManager(const AudioManager& other) : Singleton(other), _clipPaths(other._clipPaths) {}

void AudioManager::Awake() {
  _mixer = Engine::Resources::Load<Engine::AudioMixer>(MixerPath);
  Utils::Data::InterlevelData* data = Utils::Data::InterlevelData::Instance();
  if (data && data->ApplicationConfig) {
    SetVolume("SFXVolume", data->ApplicationConfig->SFXVolume);
    SetVolume("MusicVolume", data->ApplicationConfig->MusicVolume);
  }
}

void AudioManager::OnDestroy() {
  // The pooled sources belong to the manager.
  if (Engine::GameObject* container = _poolContainer.Get(); container && !Engine::Application::IsQuitting())
    Engine::Destroy(container);
}

std::shared_ptr<Engine::AudioClip> AudioManager::GetAudioClip(ClipType type) const {
  const auto index = static_cast<std::size_t>(type);
  if (type == ClipType::None || index >= _clipPaths.size()) return nullptr;
  return Engine::Resources::Load<Engine::AudioClip>(_clipPaths[index]);
}

void AudioManager::SetAudioMixer(Engine::AudioSource* source, ClipType type) const {
  if (!source) return;
  const std::string_view category = ClipTypeMixerGroup(type);
  const int group = _mixer && !category.empty() ? _mixer->FindMatchingGroup(std::string(category)) : -1;
  source->SetOutput(_mixer, group);
}

Engine::AudioSource* AudioManager::Source() {
  // A busy source holds a clip, so that is looked at first: asking the backend whether it plays
  // is the dearer question, and only a source without a clip needs it.
  for (const Engine::Ref<Engine::AudioSource>& pooled : _sourcePool)
    if (Engine::AudioSource* source = pooled.Get(); source && !source->Clip() && !source->IsPlaying())
      return source;

  Engine::GameObject* container = _poolContainer.Get();
  if (!container) {
    container = Engine::GameObject::Create(PoolContainerName);
    Engine::DontDestroyOnLoad(container);
    _poolContainer = container;
  }
  Engine::GameObject* child = Engine::GameObject::Create(PooledSourceName, container->GetScene());
  child->GetTransform()->SetParent(container->GetTransform(), false);
  auto* source = child->AddComponent<Engine::AudioSource>();
  _sourcePool.emplace_back(source);
  return source;
}

AudioHandle AudioManager::Play(ClipType type, float volume, bool loop, float pitch,
                               const Engine::Vector3* position) {
  if (type == ClipType::None) return nullptr;
  std::shared_ptr<Engine::AudioClip> clip = GetAudioClip(type);
  // A missing clip is already reported by the resource cache; a source without one would look
  // free to the pool while a handle holds it.
  if (!clip) return nullptr;

  Engine::AudioSource* source = Source();
  SetAudioMixer(source, type);
  // A pooled source keeps the settings of its last sound, so blend, volume, pitch and loop are
  // written on every play.
  source->SpatialBlend = position ? SpatialBlend3D : 0.0f;
  source->SetClip(std::move(clip));
  source->Volume = volume;
  source->Pitch = pitch;
  source->Loop = loop;
  if (position) {
    source->GetTransform()->SetPosition(*position);
    source->MaxDistance = MaxDistance3D;
    source->RolloffMode = Engine::AudioRolloffMode::Linear;
  }
  source->Play();

  // Every sound makes a handle; pooled, so a battle full of hits allocates none once warm.
  auto handle = Engine::MakePooled<AudioSourceHandle>(source, loop);
  // Pitch changes the playing time: a 3 s clip at pitch 1.5 is released after 2 s. The timer also
  // holds a reference to the handle, so a caller may ignore the result of a one-shot; a loop has
  // no such hold and is stopped on the frame after its last reference goes.
  if (!loop) handle->ScheduleRelease(source->Clip()->Length() / pitch);
  return handle;
}

AudioHandle AudioManager::Play2DAudio(ClipType type, float volume) {
  return Play(type, volume, false, 1.0f, nullptr);
}

AudioHandle AudioManager::Play2DAudio(ClipType type, float volume, double duration) {
  // Written as a negation so that NaN is refused along with zero and negative durations.
  if (!(duration > 0.0)) {
    Engine::Log::Error("AudioManager: {} cannot be stretched to {} s; it plays at its own length",
                       ClipTypeName(type), duration);
    return Play2DAudio(type, volume);
  }
  std::shared_ptr<Engine::AudioClip> clip = GetAudioClip(type);
  if (!clip) return nullptr;
  // A 2 s clip stretched to 4 s gets pitch 0.5, and the release delay in Play comes out as 2 / 0.5
  // = 4 s again.
  const float pitch = static_cast<float>(clip->Length() / duration);
  return Play(type, volume, false, pitch, nullptr);
}

AudioHandle AudioManager::Play2DAudio(ClipType type, float volume, bool loop) {
  return Play(type, volume, loop, 1.0f, nullptr);
}

AudioHandle AudioManager::Play3DAudio(ClipType type, const Engine::Vector3& position, float volume) {
  return Play(type, volume, false, 1.0f, &position);
}

AudioHandle AudioManager::Play3DAudio(ClipType type, const Engine::Vector3& position, float volume,
                                      bool loop) {
  return Play(type, volume, loop, 1.0f, &position);
}

AudioHandle AudioManager::Play3DAudio(ClipGroup group, const Engine::Vector3& position, float volume) {
  const std::span<const ClipType> members = ClipGroupMembers(group);
  if (members.empty()) return nullptr;
  const int pick = Engine::Random::Range(0, static_cast<int>(members.size()));
  return Play3DAudio(members[static_cast<std::size_t>(pick)], position, volume);
}

void AudioManager::SetVolume(const std::string& group, float f) {
  // A volume set before Awake has loaded the mixer is dropped, not kept for later.
  if (!_mixer) return;
  // The natural logarithm, as the settings have always used: 0.5 is about −13.86 dB. A volume of
  // 0 gives minus infinity, which the mixer holds at its silent floor.
  _mixer->SetFloat(group, 20.0f * std::log(f));
}

} // namespace Audio
