/*
 * Loads a clip by probing its file; a failed probe is logged with its reason and gives null.
 */
#include "engine/video/VideoClip.h"

#include "engine/core/Log.h"

#include <filesystem>

namespace Engine {

std::shared_ptr<VideoClip> ResourceLoader<VideoClip>::Load(const std::string& file) {
  std::string error;
  auto clip = VideoClip::Probe(file, error);
  if (!clip) Log::Error("Video clip cannot be read: {}", error);
  return clip;
}

} // namespace Engine
