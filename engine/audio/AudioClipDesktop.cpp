// The desktop reads every other sound format (WAV above all) through libsndfile.
#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"

#include <sndfile.h>

#include <filesystem>

namespace Engine {

std::shared_ptr<AudioClip> AudioClip::DecodeOther(const std::string& file) {
  SF_INFO info{};
  SNDFILE* sound = sf_open(file.c_str(), SFM_READ, &info);
  if (!sound) {
    Log::Error("{}: the sound cannot be decoded ({})", file, sf_strerror(nullptr));
    return nullptr;
  }
  if (info.channels < 1 || info.channels > 2 || info.samplerate < 1 || info.frames < 1) {
    Log::Error("{}: unsupported sound ({} channels, {} Hz, {} frames)", file, info.channels, info.samplerate,
               static_cast<long long>(info.frames));
    sf_close(sound);
    return nullptr;
  }
  // Float sources are scaled to the full 16-bit range instead of being clipped at ±1 LSB.
  sf_command(sound, SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_TRUE);
  std::vector<std::int16_t> samples(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
  const sf_count_t read = sf_readf_short(sound, samples.data(), info.frames);
  sf_close(sound);
  if (read <= 0) {
    Log::Error("{}: the sound holds no samples", file);
    return nullptr;
  }
  samples.resize(static_cast<size_t>(read) * static_cast<size_t>(info.channels));
  return std::make_shared<AudioClip>(std::filesystem::path(file).stem().string(), info.channels,
                                     info.samplerate, std::move(samples));
}

} // namespace Engine
