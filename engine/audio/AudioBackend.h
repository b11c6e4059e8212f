#pragma once
// What plays sounds: voices (one per audio source) that hold a clip, a play state, a position in
// seconds and the mix values the engine computes. The OpenAL backend plays them on the sound
// device; the test backend advances them on a simulated clock.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <cstdint>

namespace Engine {

class AudioClip;

enum class VoiceState { Stopped, Playing, Paused };

// Everything the engine decides about how a voice sounds; distance attenuation and the mixer are
// already folded into Gain.
struct VoiceMix {
  float Gain = 1.0f;
  float Pitch = 1.0f;
  bool Loop = false;
  // Fixed to the listener (spatial blend 0) or placed in the world at Position.
  bool Spatial = false;
  Vector3 Position{0.0f, 0.0f, 0.0f};
};

class AudioBackend {
public:
  using VoiceId = int;
  static constexpr VoiceId NoVoice = -1;

  virtual ~AudioBackend() = default;

  virtual const char* Name() const = 0;
  // True for the backend without a device.
  virtual bool IsSimulated() const = 0;

  virtual VoiceId CreateVoice() = 0;
  virtual void DestroyVoice(VoiceId voice) = 0;

  // Stops the voice and puts it at the start of the new clip (none clears it). The clip must
  // outlive its use by the voice.
  virtual void SetClip(VoiceId voice, const AudioClip* clip) = 0;
  // From the current position; nothing without a clip.
  virtual void Play(VoiceId voice) = 0;
  virtual void Pause(VoiceId voice) = 0;
  // Back to the start.
  virtual void Stop(VoiceId voice) = 0;
  virtual VoiceState State(VoiceId voice) const = 0;
  // Playback position in seconds of the clip.
  virtual double Time(VoiceId voice) const = 0;
  virtual void SetTime(VoiceId voice, double seconds) = 0;
  virtual void SetMix(VoiceId voice, const VoiceMix& mix) = 0;

  // World pose of the ear.
  virtual void SetListener(const Vector3& position, const Quaternion& rotation) = 0;

  // Once per frame with the frame's unscaled delta: the test backend moves its clock here.
  virtual void FrameAdvance(double unscaledDelta, std::int64_t frame) = 0;
};

} // namespace Engine
