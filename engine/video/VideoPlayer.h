#pragma once
// Plays a VideoClip into a texture (shown by a RawImage) on the real-time clock, so a video runs
// on while the game is paused. With decoding, pictures come from a VideoDecoder thread; the
// headless twin keeps the playback time, length, size and end notification without decoding.
#include "engine/core/Component.h"
#include "engine/rx/Subject.h"
#include "engine/video/VideoClip.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Texture;
class VideoDecoder;

enum class VideoDecoding {
  Auto,   // decode when the run draws pictures (a window, hidden or not)
  Always, // decode even in a headless run (tests of the decoder)
  Never   // the headless twin: time only
};

class VideoPlayer final : public Behaviour {
public:
  VideoPlayer();
  // A copy (a template instantiated) takes the designer's settings, not the playback.
  VideoPlayer(const VideoPlayer& other);
  VideoPlayer& operator=(const VideoPlayer&) = delete;
  ~VideoPlayer() override;

  std::shared_ptr<VideoClip> Clip;
  // Where the pictures go; Play makes one of the clip's size when none is set.
  std::shared_ptr<Texture> TargetTexture;

  void Play();
  void Stop();
  bool IsPlaying() const { return _playing; }
  // Seconds into the clip.
  double Time() const { return _time; }
  double Length() const { return Clip ? Clip->Length : 0.0; }
  int Width() const { return Clip ? Clip->Width : 0; }
  int Height() const { return Clip ? Clip->Height : 0; }
  // Whether this player decodes pictures (decided at Play).
  bool IsDecoding() const { return _decoder != nullptr; }
  // Pictures shown since Play.
  int FramesShown() const { return _framesShown; }

  // Raised once when playback reaches the clip's end (the player stops first).
  Signal LoopPointReached;
  // Raised once when the clip cannot be decoded; playback stops without LoopPointReached.
  Subject<std::string> ErrorReceived;

  void Update() override;
  void OnDisable() override;

  static void SetDecoding(VideoDecoding mode);
  static VideoDecoding Decoding();

private:
  bool ShouldDecode() const;
  void ShowDuePicture();

  std::unique_ptr<VideoDecoder> _decoder;
  std::vector<uint8_t> _scratch;
  double _time = 0.0;
  bool _playing = false;
  int _framesShown = 0;
};

} // namespace Engine
