#pragma once
// Plays a clip from its object: volume, pitch, looping, a playback position that can be read and
// set, and routing through a mixer group. SpatialBlend 0 keeps the sound fixed to the listener
// (interface, music); above 0 the sound is placed at the object and fades with the distance to
// the listener (full between 0 and MinDistance, then by the roll-off up to MaxDistance), mixed
// with the fixed part in the blend's proportion. Disabling the source stops it.
#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

class AudioClip;
class AudioMixer;

enum class AudioRolloffMode {
  // MinDistance / distance, constant beyond MaxDistance.
  Logarithmic,
  // 1 at MinDistance down to 0 at MaxDistance.
  Linear,
};

class AudioSource : public Behaviour {
public:
  AudioSource() = default;
  // Copies the designer values; the copy is silent until played.
  AudioSource(const AudioSource& other);
  ~AudioSource() override;

  float Volume = 1.0f; // 0..1
  float Pitch = 1.0f;  // playback rate; 2 plays twice as fast, an octave up
  bool Loop = false;
  float SpatialBlend = 0.0f; // 0..1
  float MinDistance = 1.0f;
  float MaxDistance = 500.0f;
  AudioRolloffMode RolloffMode = AudioRolloffMode::Logarithmic;
  bool Mute = false;
  // Starts the clip whenever the source becomes enabled.
  bool PlayOnAwake = false;

  const std::shared_ptr<AudioClip>& Clip() const { return _clip; }
  // Stops the source and sets the clip (none clears it).
  void SetClip(std::shared_ptr<AudioClip> clip);

  // Routes the source through a group of a mixer; none (or no group name) plays unmixed.
  void SetOutput(std::shared_ptr<AudioMixer> mixer, const std::string& group);
  // The same by group index within the mixer.
  void SetOutput(std::shared_ptr<AudioMixer> mixer, int groupIndex);
  const std::shared_ptr<AudioMixer>& OutputMixer() const { return _mixer; }
  // Name of the group the source plays through; empty when unmixed.
  const std::string& OutputGroup() const { return _groupName; }

  // Playback position in seconds.
  float Time() const;
  void SetTime(float seconds);
  // True while playing (not when paused or stopped).
  bool IsPlaying() const;
  bool IsPaused() const;

  // Plays the clip: a paused source goes on from where it was, a playing one starts again, a
  // stopped one starts from its position (the start unless SetTime moved it).
  void Play();
  void Pause();
  void UnPause();
  void Stop();

  // The gain the source plays at now: volume, mute, mixer group and distance to the listener.
  float EffectiveGain() const;
  // The distance factor alone, for a listener at `distance` metres.
  float DistanceAttenuation(float distance) const;

  // Engine side: the backend voice (AudioBackend::NoVoice before the first use), and the push of
  // the current mix to it.
  AudioBackend::VoiceId Voice() const { return _voice; }
  void SyncVoice();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

private:
  // The backend's voice for this source, created on first need; none while the source is gone.
  AudioBackend* EnsureVoice();
  AudioBackend* LiveBackend() const;
  void ReleaseVoice();
  void ResolveGroup();
  VoiceMix ComputeMix() const;
  // Everything the mix is worked out from. A playing voice whose inputs are what they were when
  // its mix was last sent keeps that mix: nothing is worked out or sent.
  struct MixInputs {
    float Volume = 0.0f, Pitch = 0.0f, SpatialBlend = 0.0f, MinDistance = 0.0f, MaxDistance = 0.0f;
    AudioRolloffMode RolloffMode = AudioRolloffMode::Logarithmic;
    bool Loop = false, Mute = false;
    const AudioMixer* Mixer = nullptr;
    int Group = -1;
    std::uint64_t MixerVersion = 0, TransformVersion = 0, ListenerVersion = 0;
    bool operator==(const MixInputs&) const = default;
  };
  MixInputs CurrentInputs() const;
  // Works out the mix and sends it to the voice, keeping what it was made of.
  void SendMix(AudioBackend& backend);

  std::shared_ptr<AudioClip> _clip;
  std::shared_ptr<AudioMixer> _mixer;
  std::string _groupName;
  int _groupIndex = -1;
  bool _routingReported = false;
  AudioBackend::VoiceId _voice = AudioBackend::NoVoice;
  std::uint64_t _voiceGeneration = 0;
  MixInputs _sentInputs;
  bool _mixSent = false;
};

} // namespace Engine
