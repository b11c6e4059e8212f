/*
 * Opens a video file just long enough to copy its size, length and rate into a clip; the local
 * Input closes the file on return. Load logs Probe's reason, so its callers see only a null
 * pointer.
 */
#include "engine/video/VideoClip.h"

#include "engine/core/Log.h"
#include "engine/video/AvSupport.h"

#include <filesystem>

namespace Engine {

std::shared_ptr<VideoClip> VideoClip::Probe(const std::string& file, std::string& error) {
  Av::Input input;
  if (!input.Open(file, error)) return nullptr;
  auto clip = std::make_shared<VideoClip>();
  clip->File = file;
  clip->Name = std::filesystem::path(file).stem().string();
  clip->Width = input.Width();
  clip->Height = input.Height();
  clip->Length = input.Length();
  clip->FrameRate = input.FrameRate();
  // FrameRate may stay 0, meaning unknown.
  if (clip->Width <= 0 || clip->Height <= 0 || clip->Length <= 0.0) {
    error = file + ": the video has no picture size or no length";
    return nullptr;
  }
  return clip;
}

std::shared_ptr<VideoClip> ResourceLoader<VideoClip>::Load(const std::string& file) {
  std::string error;
  auto clip = VideoClip::Probe(file, error);
  if (!clip) Log::Error("Video clip cannot be read: {}", error);
  return clip;
}

} // namespace Engine
