#pragma once
// The backend without a device, used by tests, benchmarks, CI and headless runs: voices keep a
// playback position on a simulated clock that moves with each frame's unscaled delta (or an
// explicit Advance from a test), at the voice's pitch. A non-looping voice stops at the end of
// its clip; a looping one wraps around.
#include "engine/audio/AudioBackend.h"

#include <vector>

namespace Engine {

class TestAudioBackend final : public AudioBackend {
public:
  struct Voice {
    const AudioClip* Clip = nullptr;
    VoiceState State = VoiceState::Stopped;
    double Time = 0.0;
    VoiceMix Mix;
    // The frame in which the voice last began to play: that frame's delta passed before it did.
    std::int64_t StartFrame = -1;
    bool Alive = false;
  };

  const char* Name() const override { return "test"; }
  bool IsSimulated() const override { return true; }

  VoiceId CreateVoice() override;
  void DestroyVoice(VoiceId voice) override;
  void SetClip(VoiceId voice, const AudioClip* clip) override;
  void Play(VoiceId voice) override;
  void Pause(VoiceId voice) override;
  void Stop(VoiceId voice) override;
  VoiceState State(VoiceId voice) const override;
  double Time(VoiceId voice) const override;
  void SetTime(VoiceId voice, double seconds) override;
  void SetMix(VoiceId voice, const VoiceMix& mix) override;
  void SetListener(const Vector3& position, const Quaternion& rotation) override;
  void FrameAdvance(double unscaledDelta, std::int64_t frame) override;

  // Moves every playing voice on by `seconds` of simulated time.
  void Advance(double seconds);

  // The voice's state for inspection; none for an unknown id.
  const Voice* Find(VoiceId voice) const;
  int LiveVoiceCount() const;
  int PlayingVoiceCount() const;
  const Vector3& ListenerPosition() const { return _listenerPosition; }
  const Quaternion& ListenerRotation() const { return _listenerRotation; }

private:
  Voice* Get(VoiceId voice);
  static void AdvanceVoice(Voice& voice, double seconds);

  std::vector<Voice> _voices;
  std::vector<VoiceId> _free;
  Vector3 _listenerPosition{0.0f, 0.0f, 0.0f};
  Quaternion _listenerRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace Engine
