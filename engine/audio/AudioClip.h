#pragma once
// A decoded sound: 16-bit samples in memory, interleaved by channel. Clips are loaded through the
// resource cache (`Resources::Load<AudioClip>("Audio/BowRelease")` reads .wav or .ogg with
// libsndfile), so playing a sound never decodes anything.
#include "engine/assets/Resources.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class AudioClip {
public:
  // `samples` holds frames × channels values, interleaved.
  AudioClip(std::string name, int channels, int frequency, std::vector<std::int16_t> samples);
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  // The file name without folder and extension ("BowRelease").
  const std::string& Name() const { return _name; }
  // Seconds of sound at pitch 1.
  float Length() const { return _length; }
  int Channels() const { return _channels; }
  // Sample frames per second.
  int Frequency() const { return _frequency; }
  // Sample frames (one value per channel each).
  int Samples() const { return _frames; }
  const std::vector<std::int16_t>& Data() const { return _data; }

  // Decodes a sound file; none (with an error line) when it cannot be read or holds no sound.
  static std::shared_ptr<AudioClip> Decode(const std::string& file);

  // Where a playing backend keeps its own copy of the samples (an OpenAL buffer), made on first
  // play and released with the clip.
  std::shared_ptr<void>& BackendData() const { return _backendData; }

private:
  // Ogg Vorbis through stb_vorbis, on every build.
  static std::shared_ptr<AudioClip> DecodeVorbis(const std::string& file);
  // Any other format: libsndfile on the desktop; the browser build ships Ogg Vorbis only.
  static std::shared_ptr<AudioClip> DecodeOther(const std::string& file);

  std::string _name;
  int _channels;
  int _frequency;
  int _frames;
  float _length;
  std::vector<std::int16_t> _data;
  mutable std::shared_ptr<void> _backendData;
};

template <> struct ResourceLoader<AudioClip> {
  static std::vector<std::string> Extensions() { return {".wav", ".ogg"}; }
  static std::shared_ptr<AudioClip> Load(const std::string& file) { return AudioClip::Decode(file); }
};

} // namespace Engine
