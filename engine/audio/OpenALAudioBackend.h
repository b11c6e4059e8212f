#pragma once
// Plays voices on the sound device through OpenAL Soft. The engine computes distance attenuation
// itself (the same rule in every backend), so OpenAL's distance model is off and it only places
// spatial voices around the listener.
#include "engine/audio/AudioBackend.h"

#include <AL/alc.h>

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class OpenALAudioBackend final : public AudioBackend {
public:
  // None, with the reason in `failure`, when no real output device can be opened.
  static std::unique_ptr<OpenALAudioBackend> Open(std::string& failure);
  ~OpenALAudioBackend() override;

  const std::string& DeviceName() const { return _deviceName; }

  const char* Name() const override { return "openal"; }
  bool IsSimulated() const override { return false; }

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
  void FrameAdvance(double, std::int64_t) override {}

  // Buffers this backend made, shared with the clips that hold them.
  struct Buffers;

private:
  struct Voice {
    unsigned Source = 0; // 0: OpenAL had no source to give; the voice stays silent
    const AudioClip* Clip = nullptr;
    double PendingTime = 0.0; // a position set while stopped, applied by the next Play
    VoiceMix Mix;
    bool MixSent = false;
    bool Alive = false;
  };

  OpenALAudioBackend(ALCdevice* device, ALCcontext* context, std::string name);
  Voice* Get(VoiceId voice);
  const Voice* Get(VoiceId voice) const;
  unsigned BufferOf(const AudioClip& clip);

  ALCdevice* _device;
  ALCcontext* _context;
  std::string _deviceName;
  std::shared_ptr<Buffers> _buffers;
  std::vector<Voice> _voices;
  std::vector<VoiceId> _free;
  bool _sourceLimitReported = false;
};

} // namespace Engine
