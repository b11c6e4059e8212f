// The browser build ships its sounds as Ogg Vorbis (scripts/web converts them): any other format
// is reported and left silent.
#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"

namespace Engine {

std::shared_ptr<AudioClip> AudioClip::DecodeOther(const std::string& file) {
  Log::Error("{}: the browser build plays Ogg Vorbis sounds only", file);
  return nullptr;
}

} // namespace Engine
