#pragma once
// What a play request of the AudioManager returns: the pooled source while the sound holds it,
// the loop flag and the pending release. A handle is shared by its caller and its own release
// timer, so a one-shot plays out even if the caller drops it; a handle that is destroyed while it
// still holds a source stops that sound on the next frame, so the caller of a looping sound keeps
// the handle for as long as the sound should play.
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"

#include <memory>
#include <string>

namespace Engine {
class AudioSource;
}

namespace Audio {

class AudioSourceHandle : public std::enable_shared_from_this<AudioSourceHandle> {
public:
  AudioSourceHandle(Engine::AudioSource* source, bool loop);
  ~AudioSourceHandle();
  AudioSourceHandle(const AudioSourceHandle&) = delete;
  AudioSourceHandle& operator=(const AudioSourceHandle&) = delete;

  // Length of the source's clip in seconds (0 without a source or clip).
  float Length() const;
  // True if the handle holds a source and it is playing.
  bool IsPlaying() const;
  // The name of the source's clip; empty without a source or clip.
  std::string GetAudioHandleClipName() const;

  // If the source is playing: pauses it and cancels the release.
  void Pause();
  // If the handle holds a source that is not playing: starts it again; a one-shot is then
  // released after what is left of its clip (clip length minus the playback position).
  void Resume();
  // Moves the playback position to `time` seconds.
  void Forward(float time);
  // Stops the sound and gives the source back to the pool, whether it was playing, paused or had
  // played out; in every case the pending release is cancelled.
  void Stop();

  // The pooled source while the handle holds it; none once released.
  Engine::AudioSource* Source() const;
  bool Loop() const { return _loop; }
  bool ReleasePending() const { return !_releaseTimer.IsDisposed(); }

  // Releases the source after `seconds` of game time, replacing any pending release. The timer
  // keeps the handle alive until then.
  void ScheduleRelease(float seconds);

private:
  void CancelRelease();
  // Clears the source's clip (which frees it for the pool) and forgets it.
  void Release();

  Engine::Ref<Engine::AudioSource> _source;
  bool _loop;
  Engine::Disposable _releaseTimer;
  // The timer's hold on this handle; emptied when the timer is cancelled so that a paused
  // one-shot dropped by its caller goes away at once.
  std::weak_ptr<std::shared_ptr<AudioSourceHandle>> _timerHold;
};

using AudioHandle = std::shared_ptr<AudioSourceHandle>;

} // namespace Audio
