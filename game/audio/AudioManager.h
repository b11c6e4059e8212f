#pragma once
// All sound of the game goes through here: a request names a clip type or a clip group, in 2D
// (fixed to the listener: interface, music) or in 3D (at a world position). The manager takes a
// free source from a pool that grows as needed (children "Source" of the persistent object
// "AudioSources"), routes it to the mixer group of the clip ("SFX" or "Music" of
// "Audio/MainMixer"), starts it and returns a handle; a one-shot gives its source back by itself
// once its clip has played out (on game time, so releases wait while the game is paused).
#include "game/audio/AudioSourceHandle.h"
#include "game/audio/ClipGroup.h"
#include "game/audio/ClipType.h"
#include "game/core/Singleton.h"

#include "engine/core/Object.h"
#include "engine/math/Vector.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class AudioClip;
class AudioMixer;
class AudioSource;
class GameObject;
} // namespace Engine

namespace Audio {

class AudioManager : public Game::Core::Singleton<AudioManager> {
public:
  static constexpr const char* MixerPath = "Audio/MainMixer";
  static constexpr const char* PoolContainerName = "AudioSources";
  static constexpr const char* PooledSourceName = "Source";
  static constexpr float SpatialBlend3D = 0.75f;
  static constexpr float MaxDistance3D = 50.0f;

  AudioManager();
  AudioManager(const AudioManager& other);

  // One-shot at pitch 1, released after the clip length. None for `None`.
  AudioHandle Play2DAudio(ClipType type, float volume);
  // One-shot stretched to last `duration` seconds: pitch = clip length / duration, released after
  // the duration.
  AudioHandle Play2DAudio(ClipType type, float volume, double duration);
  // Looping (never released) or a one-shot.
  AudioHandle Play2DAudio(ClipType type, float volume, bool loop);
  // At a world position: spatial blend 0.75, linear roll-off up to 50 metres.
  AudioHandle Play3DAudio(ClipType type, const Engine::Vector3& position, float volume);
  AudioHandle Play3DAudio(ClipType type, const Engine::Vector3& position, float volume, bool loop);
  // One member of the group chosen uniformly at random; none for `ClipGroup::None`.
  AudioHandle Play3DAudio(ClipGroup group, const Engine::Vector3& position, float volume);

  // Sets the mixer's exposed parameter `group` ("SFXVolume", "MusicVolume") to 20 × ln(f)
  // decibels: 1 gives 0 dB, 0.5 about −13.86 dB, and 0 silence.
  void SetVolume(const std::string& group, float f);

  // The clip of a type, by its resource path (decoded once by the resource cache).
  std::shared_ptr<Engine::AudioClip> GetAudioClip(ClipType type) const;
  // Routes a source to the first mixer group matching the type's category ("SFX" or "Music").
  void SetAudioMixer(Engine::AudioSource* source, ClipType type) const;
  // A free source from the pool: the first that is neither playing nor holding a clip, else a new
  // one (a dry pool grows by an eighth of its size, at least one).
  Engine::AudioSource* Source();

  const std::shared_ptr<Engine::AudioMixer>& Mixer() const { return _mixer; }
  // The pooled sources in creation order.
  const std::vector<Engine::Ref<Engine::AudioSource>>& Pool() const { return _sourcePool; }
  Engine::GameObject* PoolContainer() const { return _poolContainer.Get(); }

  void Awake() override;
  void OnDestroy() override;

private:
  AudioHandle Play(ClipType type, float volume, bool loop, float pitch, const Engine::Vector3* position);

  Engine::Ref<Engine::GameObject> _poolContainer;
  std::vector<Engine::Ref<Engine::AudioSource>> _sourcePool;
  std::shared_ptr<Engine::AudioMixer> _mixer;
  // Clip type → resource path, kept as strings so that a play builds none.
  std::vector<std::string> _clipPaths;
};

} // namespace Audio
