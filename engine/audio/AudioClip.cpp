/*
 * Decodes a sound file into interleaved 16-bit samples held in memory. Decode picks the reader by
 * file extension, and both failure and unsupported formats end in an error line and no clip.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <cstdlib>
#include <filesystem>

namespace Engine {

// Raises channels and frequency to at least 1, so neither division can be by zero. 88200 samples
// in 2 channels at 44100 Hz give 44100 frames and a length of 1 second. The samples are moved
// last, after their size has been read.
AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<std::int16_t> samples)
    : _name(std::move(name)), _channels(channels < 1 ? 1 : channels),
      _frequency(frequency < 1 ? 1 : frequency),
      _frames(static_cast<int>(samples.size() / static_cast<size_t>(_channels))),
      _length(static_cast<float>(static_cast<double>(_frames) / _frequency)), _data(std::move(samples)) {}

std::shared_ptr<AudioClip> AudioClip::Decode(const std::string& file) {
  if (std::filesystem::path(file).extension() == ".ogg") return DecodeVorbis(file);
  return DecodeOther(file);
}

std::shared_ptr<AudioClip> AudioClip::DecodeVorbis(const std::string& file) {
  int channels = 0, frequency = 0;
  short* decoded = nullptr;
  const int frames = stb_vorbis_decode_filename(file.c_str(), &channels, &frequency, &decoded);
  if (frames <= 0 || !decoded) {
    Log::Error("{}: the sound cannot be decoded (not Ogg Vorbis, or damaged)", file);
    // stb_vorbis allocates the buffer with malloc, so every way out must free it; free accepts
    // null.
    std::free(decoded);
    return nullptr;
  }
  if (channels < 1 || channels > 2 || frequency < 1) {
    Log::Error("{}: unsupported sound ({} channels, {} Hz)", file, channels, frequency);
    std::free(decoded);
    return nullptr;
  }
  std::vector<std::int16_t> samples(decoded,
                                    decoded + static_cast<size_t>(frames) * static_cast<size_t>(channels));
  std::free(decoded);
  return std::make_shared<AudioClip>(std::filesystem::path(file).stem().string(), channels, frequency,
                                     std::move(samples));
}

} // namespace Engine
