/*
 * Drives playback from a clock that Update advances, with or without a decoder. Play builds the
 * texture and perhaps a decoder; each Update adds the frame time, checks for failure, shows the
 * due picture and tests for the end. The clock, not the decoder's queue, decides when the clip is
 * over.
 */
#include "engine/video/VideoPlayer.h"

#include "engine/assets/Reflect.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/device/Platform.h"
#include "engine/render/Texture.h"
#include "engine/video/VideoDecoder.h"

namespace Engine {

namespace {
VideoDecoding g_decoding = VideoDecoding::Auto;

// Registers during static initialisation, so a reset puts the mode back to Auto.
const bool g_resetRegistered = [] {
  Application::RegisterResetHook([] { g_decoding = VideoDecoding::Auto; });
  return true;
}();
} // namespace

QUIVER_TYPE(Engine::VideoPlayer, "Engine.VideoPlayer") {
  type.Base<Engine::Behaviour>();
  type.Field("Clip", &Engine::VideoPlayer::Clip);
}

// TargetTexture is left out, so a copy does not draw into the original's texture.
VideoPlayer::VideoPlayer(const VideoPlayer& other) : Behaviour(other), Clip(other.Clip) {}

VideoPlayer::VideoPlayer() = default;
// Defined here because deleting the decoder needs its complete type, which the header only
// declares.
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::SetDecoding(VideoDecoding mode) { g_decoding = mode; }
VideoDecoding VideoPlayer::Decoding() { return g_decoding; }

bool VideoPlayer::ShouldDecode() const {
  switch (g_decoding) {
  case VideoDecoding::Always:
    return true;
  case VideoDecoding::Never:
    return false;
  case VideoDecoding::Auto:
    break;
  }
  return Platform::HasWindow();
}

void VideoPlayer::Play() {
  Stop();
  if (!Clip) {
    Log::Error("VideoPlayer on \"{}\": no clip to play", GetGameObject() ? GetGameObject()->Name : "?");
    return;
  }
  if (!TargetTexture) TargetTexture = Texture::Solid(Clip->Width, Clip->Height, 0x000000FF);
  if (ShouldDecode()) _decoder = std::make_unique<VideoDecoder>(Clip->File);
  _time = 0.0;
  _framesShown = 0;
  _playing = true;
}

void VideoPlayer::Stop() {
  _playing = false;
  // Joins the decoder thread, so this can wait for the picture in progress.
  _decoder.reset();
}

void VideoPlayer::OnDisable() { Stop(); }

void VideoPlayer::ShowDuePicture() {
  if (!_decoder->TakeFrame(_time, _scratch)) return;
  if (TargetTexture->SwapPixels(Clip->Width, Clip->Height, _scratch)) ++_framesShown;
}

void VideoPlayer::Update() {
  if (!_playing) return;
  _time += Time::UnscaledDeltaTime();
  if (_decoder) {
    std::string error;
    if (_decoder->Failed(error)) {
      // Stopping before the event lets a handler call Play without having its new playback stopped
      // here.
      Stop();
      Log::Error("Video clip \"{}\" cannot be decoded: {}", Clip->Name, error);
      ErrorReceived.OnNext(error);
      return;
    }
    ShowDuePicture();
  }
  if (_time >= Clip->Length) {
    // A step from 9.99 to 10.01 in a 10 s clip leaves Time() at 10.0.
    _time = Clip->Length;
    Stop();
    LoopPointReached.OnNext();
  }
}

} // namespace Engine
