/*
 * Imitates playback without sound, as a small state machine per voice: stopped, playing or paused,
 * with a position in seconds. Play, Pause and Stop change the state, while time passes only
 * through FrameAdvance or Advance, which both end in AdvanceVoice. Ids index _voices and are
 * reused after DestroyVoice; calls with an unknown or freed id are ignored.
 */
#include "engine/audio/TestAudioBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace Engine {

AudioBackend::VoiceId TestAudioBackend::CreateVoice() {
  VoiceId id;
  if (!_free.empty()) {
    id = _free.back();
    _free.pop_back();
  } else {
    id = static_cast<VoiceId>(_voices.size());
    _voices.emplace_back();
  }
  _voices[static_cast<size_t>(id)] = Voice{};
  _voices[static_cast<size_t>(id)].Alive = true;
  return id;
}

void TestAudioBackend::DestroyVoice(VoiceId voice) {
  if (Voice* v = Get(voice)) {
    *v = Voice{};
    _free.push_back(voice);
  }
}

// The pointer is good until CreateVoice next grows the vector.
TestAudioBackend::Voice* TestAudioBackend::Get(VoiceId voice) {
  if (voice < 0 || static_cast<size_t>(voice) >= _voices.size()) return nullptr;
  Voice& v = _voices[static_cast<size_t>(voice)];
  return v.Alive ? &v : nullptr;
}

const TestAudioBackend::Voice* TestAudioBackend::Find(VoiceId voice) const {
  return const_cast<TestAudioBackend*>(this)->Get(voice);
}

void TestAudioBackend::SetClip(VoiceId voice, const AudioClip* clip) {
  if (Voice* v = Get(voice)) {
    v->Clip = clip;
    v->State = VoiceState::Stopped;
    v->Time = 0.0;
  }
}

void TestAudioBackend::Play(VoiceId voice) {
  Voice* v = Get(voice);
  // Time is left alone, so a paused voice resumes and a position set beforehand is kept.
  if (!v || !v->Clip || v->State == VoiceState::Playing) return;
  v->State = VoiceState::Playing;
  // If Play is called in a Start of frame 10, ahead of that frame's FrameAdvance, frame 10's delta
  // is skipped and the voice first moves in frame 11.
  v->StartFrame = Engine::Time::FrameCount();
}

void TestAudioBackend::Pause(VoiceId voice) {
  if (Voice* v = Get(voice); v && v->State == VoiceState::Playing) v->State = VoiceState::Paused;
}

void TestAudioBackend::Stop(VoiceId voice) {
  if (Voice* v = Get(voice)) {
    v->State = VoiceState::Stopped;
    v->Time = 0.0;
  }
}

VoiceState TestAudioBackend::State(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v ? v->State : VoiceState::Stopped;
}

double TestAudioBackend::Time(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v ? v->Time : 0.0;
}

void TestAudioBackend::SetTime(VoiceId voice, double seconds) {
  Voice* v = Get(voice);
  if (!v || !v->Clip) return;
  // The very end is allowed; a playing voice put there stops or wraps at the next advance.
  v->Time = std::clamp(seconds, 0.0, static_cast<double>(v->Clip->Length()));
}

void TestAudioBackend::SetMix(VoiceId voice, const VoiceMix& mix) {
  if (Voice* v = Get(voice)) v->Mix = mix;
}

void TestAudioBackend::SetListener(const Vector3& position, const Quaternion& rotation) {
  _listenerPosition = position;
  _listenerRotation = rotation;
}

void TestAudioBackend::AdvanceVoice(Voice& voice, double seconds) {
  if (voice.State != VoiceState::Playing || !voice.Clip) return;
  const double length = voice.Clip->Length();
  // Half a second at pitch 2 moves the position by 1 second; a negative pitch counts as 0 and
  // holds it still.
  voice.Time += seconds * std::max(0.0f, voice.Mix.Pitch);
  if (voice.Time < length) return;
  if (voice.Mix.Loop && length > 0.0) {
    // Handles several laps at once: position 7 in a 2 second clip becomes 1. The length check
    // above avoids fmod by zero, so an empty looping clip stops instead.
    voice.Time = std::fmod(voice.Time, length);
  } else {
    voice.State = VoiceState::Stopped;
    voice.Time = 0.0;
  }
}

void TestAudioBackend::FrameAdvance(double unscaledDelta, std::int64_t frame) {
  for (Voice& v : _voices)
    if (v.Alive && v.StartFrame != frame) AdvanceVoice(v, unscaledDelta);
}

// Unlike FrameAdvance this ignores StartFrame, so a test can play and advance within one frame.
void TestAudioBackend::Advance(double seconds) {
  for (Voice& v : _voices)
    if (v.Alive) AdvanceVoice(v, seconds);
}

int TestAudioBackend::LiveVoiceCount() const {
  // Freed slots stay in the vector until reused, so its size is not the count.
  return static_cast<int>(
      std::count_if(_voices.begin(), _voices.end(), [](const Voice& v) { return v.Alive; }));
}

int TestAudioBackend::PlayingVoiceCount() const {
  return static_cast<int>(std::count_if(_voices.begin(), _voices.end(), [](const Voice& v) {
    return v.Alive && v.State == VoiceState::Playing;
  }));
}

} // namespace Engine
