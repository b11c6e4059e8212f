/*
 * Turns the settings of a source component into a voice on whichever audio backend is current. The
 * voice is made on first need, by Play or SetTime, and making it registers the source with
 * AudioSystem. From then on AudioSystem calls SyncVoice, which works out gain, pitch and position
 * afresh through ComputeMix and pushes them to a playing voice. A voice id means something only to
 * the backend that gave it, so calls reach the backend through LiveBackend or EnsureVoice, which
 * compare generations first.
 */
#include "engine/audio/AudioSource.h"

#include "engine/assets/Reflect.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RunStats.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

QUIVER_ENUM(Engine::AudioRolloffMode, "Engine.AudioRolloffMode",
            {"Logarithmic", Engine::AudioRolloffMode::Logarithmic},
            {"Linear", Engine::AudioRolloffMode::Linear});

// Plain fields can be written directly because ComputeMix reads them anew each time. Clip, Mixer
// and OutputGroup go through setters, since a live voice or the resolved group index must follow
// the change.
QUIVER_TYPE(Engine::AudioSource, "Engine.AudioSource") {
  using Engine::AudioSource;
  type.Base<Engine::Behaviour>();
  type.Property<std::shared_ptr<Engine::AudioClip>>(
      "Clip", [](AudioSource& s, std::shared_ptr<Engine::AudioClip> clip) { s.SetClip(std::move(clip)); });
  type.Field("Volume", &AudioSource::Volume);
  type.Field("Pitch", &AudioSource::Pitch);
  type.Field("Loop", &AudioSource::Loop);
  type.Field("SpatialBlend", &AudioSource::SpatialBlend);
  type.Field("MinDistance", &AudioSource::MinDistance);
  type.Field("MaxDistance", &AudioSource::MaxDistance);
  type.Field("RolloffMode", &AudioSource::RolloffMode);
  type.Field("Mute", &AudioSource::Mute);
  type.Field("PlayOnAwake", &AudioSource::PlayOnAwake);
  // Mixer and OutputGroup may arrive in either order: each setter passes on the other's current
  // value and the group is looked up again. With the mixer first, the name is still empty and the
  // index is -1; setting "SFX" afterwards resolves it.
  type.Property<std::shared_ptr<Engine::AudioMixer>>(
      "Mixer", [](AudioSource& s, std::shared_ptr<Engine::AudioMixer> m) {
        s.SetOutput(std::move(m), s.OutputGroup());
      });
  type.Property<std::string>("OutputGroup",
                             [](AudioSource& s, std::string group) { s.SetOutput(s.OutputMixer(), group); });
}

namespace Engine {

// The voice, its generation and _routingReported are left at their defaults. A copied voice id
// would let two sources drive, and later destroy, the same voice.
AudioSource::AudioSource(const AudioSource& other)
    : Behaviour(other), Volume(other.Volume), Pitch(other.Pitch), Loop(other.Loop),
      SpatialBlend(other.SpatialBlend), MinDistance(other.MinDistance), MaxDistance(other.MaxDistance),
      RolloffMode(other.RolloffMode), Mute(other.Mute), PlayOnAwake(other.PlayOnAwake), _clip(other._clip),
      _mixer(other._mixer), _groupName(other._groupName), _groupIndex(other._groupIndex) {}

AudioSource::~AudioSource() { ReleaseVoice(); }

// None when the source has no voice or its backend has been replaced. A matching generation means
// that backend is still installed, so the Backend() call here cannot open a device.
AudioBackend* AudioSource::LiveBackend() const {
  if (_voice == AudioBackend::NoVoice || _voiceGeneration != AudioSystem::BackendGeneration()) return nullptr;
  return &AudioSystem::Backend();
}

// Callers must check for null, which is returned once destruction has begun, so that a dying
// source does not register again.
AudioBackend* AudioSource::EnsureVoice() {
  if (AudioBackend* backend = LiveBackend()) return backend;
  if (IsBeingDestroyed()) return nullptr;
  AudioBackend& backend = AudioSystem::Backend();
  _voice = backend.CreateVoice();
  // Read after Backend(), which may install a backend and so raise the generation. Read earlier,
  // the new voice would look stale at once.
  _voiceGeneration = AudioSystem::BackendGeneration();
  backend.SetClip(_voice, _clip.get());
  AudioSystem::AddSource(this);
  return &backend;
}

// Runs from both OnDestroy and the destructor; the second call finds NoVoice and returns. A stale
// id is just forgotten: backends are replaced only while the source list is empty, so there is no
// entry to remove either.
void AudioSource::ReleaseVoice() {
  if (_voice == AudioBackend::NoVoice) return;
  if (AudioBackend* backend = LiveBackend()) {
    backend->DestroyVoice(_voice);
    AudioSystem::RemoveSource(this);
  }
  _voice = AudioBackend::NoVoice;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  // The voice lets go of the old clip before it can be freed.
  if (AudioBackend* backend = LiveBackend()) backend->SetClip(_voice, clip.get());
  _clip = std::move(clip);
}

// The name is kept even when the mixer has no such group, so that Play can name it in its error.
void AudioSource::SetOutput(std::shared_ptr<AudioMixer> mixer, const std::string& group) {
  _mixer = std::move(mixer);
  _groupName = group;
  ResolveGroup();
}

// If the mixer gives no group for the index, the name is emptied too, so the source plays unmixed
// and Play reports nothing.
void AudioSource::SetOutput(std::shared_ptr<AudioMixer> mixer, int groupIndex) {
  _mixer = std::move(mixer);
  const AudioMixerGroup* group = _mixer ? _mixer->Group(groupIndex) : nullptr;
  _groupName = group ? group->Name : std::string();
  _groupIndex = group ? groupIndex : -1;
  _routingReported = false;
}

void AudioSource::ResolveGroup() {
  _groupIndex = _mixer && !_groupName.empty() ? _mixer->FindGroup(_groupName) : -1;
  _routingReported = false;
}

float AudioSource::Time() const {
  AudioBackend* backend = LiveBackend();
  return backend ? static_cast<float>(backend->Time(_voice)) : 0.0f;
}

// Creates the voice if needed, so a position set before the first Play is kept. For a 3 second
// clip, 7 becomes 1 when looping (7 mod 3) and 3 otherwise; negative values become 0.
void AudioSource::SetTime(float seconds) {
  if (!_clip || std::isnan(seconds)) return;
  const float length = _clip->Length();
  if (Loop && length > 0.0f) seconds = std::fmod(std::max(seconds, 0.0f), length);
  if (AudioBackend* backend = EnsureVoice()) backend->SetTime(_voice, std::clamp(seconds, 0.0f, length));
}

bool AudioSource::IsPlaying() const {
  AudioBackend* backend = LiveBackend();
  return backend && backend->State(_voice) == VoiceState::Playing;
}

bool AudioSource::IsPaused() const {
  AudioBackend* backend = LiveBackend();
  return backend && backend->State(_voice) == VoiceState::Paused;
}

void AudioSource::Play() {
  if (!IsActiveAndEnabled()) {
    Log::Warning("AudioSource on \"{}\": a disabled audio source cannot play",
                 GetGameObject() ? GetGameObject()->Name : std::string());
    return;
  }
  if (!_clip) return;
  AudioBackend* backend = EnsureVoice();
  if (!backend) return;
  // Logged once per routing: both SetOutput overloads clear the flag, so a new wrong name is
  // reported again.
  if (!_routingReported && !_groupName.empty() && _groupIndex < 0) {
    _routingReported = true;
    Log::Error("AudioSource on \"{}\": no mixer group \"{}\"{}; the source plays unmixed",
               GetGameObject()->Name, _groupName, _mixer ? "" : " (no mixer set)");
  }
  // Only a playing voice is stopped first, which makes it start again; a paused one must keep its
  // position to go on from there.
  if (backend->State(_voice) == VoiceState::Playing) backend->Stop(_voice);
  // Sent before Play so that the first samples already have the right gain and place; SyncVoice
  // has skipped this voice while it rested.
  backend->SetMix(_voice, ComputeMix());
  backend->Play(_voice);
  RunStats::Add("audio_plays");
}

void AudioSource::Pause() {
  if (AudioBackend* backend = LiveBackend(); backend && backend->State(_voice) == VoiceState::Playing)
    backend->Pause(_voice);
}

void AudioSource::UnPause() {
  if (AudioBackend* backend = LiveBackend(); backend && backend->State(_voice) == VoiceState::Paused) {
    backend->SetMix(_voice, ComputeMix());
    backend->Play(_voice);
  }
}

void AudioSource::Stop() {
  if (AudioBackend* backend = LiveBackend()) backend->Stop(_voice);
}

// With MinDistance 1 and distance 4, Logarithmic gives 1/4 = 0.25; with MaxDistance 500 it stays
// at 1/500 = 0.002 further out. Linear from 1 to 5 gives 1 - (2 - 1)/(5 - 1) = 0.75 at distance 2.
float AudioSource::DistanceAttenuation(float distance) const {
  const float nearest = std::max(MinDistance, 0.0f);
  const float farthest = std::max(MaxDistance, nearest);
  // Written as a negation so that a NaN distance also gives full gain.
  if (!(distance > nearest)) return 1.0f;
  switch (RolloffMode) {
  case AudioRolloffMode::Linear:
    // Also keeps the division below from a zero range: when both limits are equal, any distance
    // that gets here returns 0.
    if (distance >= farthest) return 0.0f;
    return 1.0f - (distance - nearest) / (farthest - nearest);
  case AudioRolloffMode::Logarithmic:
    break;
  }
  return nearest / std::min(distance, farthest);
}

// A NaN Volume counts as 0 and is silent, while a NaN SpatialBlend counts as 0 and leaves the
// sound unattenuated. The mixer factor is applied after the clamp, so a group above 0 dB can lift
// the result over 1.
float AudioSource::EffectiveGain() const {
  if (Mute) return 0.0f;
  float gain = std::clamp(std::isnan(Volume) ? 0.0f : Volume, 0.0f, 1.0f);
  if (_mixer && _groupIndex >= 0) gain *= _mixer->GroupGain(_groupIndex);
  const float blend = std::clamp(std::isnan(SpatialBlend) ? 0.0f : SpatialBlend, 0.0f, 1.0f);
  if (blend > 0.0f && GetTransform()) {
    const Vector3 offset = GetTransform()->Position() - AudioSystem::ListenerPosition();
    const float attenuation = DistanceAttenuation(std::sqrt(glm::dot(offset, offset)));
    // Blend 0.5 with attenuation 0.25 gives 0.5 + 0.5 * 0.25 = 0.625, so a partly spatial source
    // never fades below its fixed share.
    gain *= (1.0f - blend) + blend * attenuation;
  }
  return gain;
}

VoiceMix AudioSource::ComputeMix() const {
  VoiceMix mix;
  mix.Gain = EffectiveGain();
  // A NaN pitch plays at normal speed and a negative one is raised to 0, so backends get no
  // reverse playback.
  mix.Pitch = std::isnan(Pitch) ? 1.0f : std::max(Pitch, 0.0f);
  mix.Loop = Loop;
  mix.Spatial = SpatialBlend > 0.0f;
  if (mix.Spatial && GetTransform()) mix.Position = GetTransform()->Position();
  return mix;
}

void AudioSource::SyncVoice() {
  // Only a playing voice is heard: a stopped or paused one is given its mix when it starts again
  // (Play and UnPause send it), so the resting sources of a pool cost next to nothing.
  // A source without a clip (a free one of a pool) plays nothing and is not even asked.
  if (!_clip) return;
  AudioBackend* backend = LiveBackend();
  if (backend && backend->State(_voice) == VoiceState::Playing) backend->SetMix(_voice, ComputeMix());
}

void AudioSource::OnEnable() {
  if (PlayOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { ReleaseVoice(); }

} // namespace Engine
