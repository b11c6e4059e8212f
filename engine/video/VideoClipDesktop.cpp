// The desktop reads a clip's facts from its container through libavformat.
#include "engine/video/AvSupport.h"
#include "engine/video/VideoClip.h"

#include <filesystem>

namespace Engine {

// The input lives only for this call, so the file is closed again on return; a VideoDecoder opens
// its own.
std::shared_ptr<VideoClip> VideoClip::Probe(const std::string& file, std::string& error) {
  Av::Input input;
  if (!input.Open(file, error)) return nullptr;
  auto clip = std::make_shared<VideoClip>();
  clip->File = file;
  // "Ads/Clips/Volley.mp4" gives "Volley".
  clip->Name = std::filesystem::path(file).stem().string();
  clip->Width = input.Width();
  clip->Height = input.Height();
  clip->Length = input.Length();
  clip->FrameRate = input.FrameRate();
  // The frame rate is not checked, as 0 stands for unknown.
  if (clip->Width <= 0 || clip->Height <= 0 || clip->Length <= 0.0) {
    error = file + ": the video has no picture size or no length";
    return nullptr;
  }
  return clip;
}

} // namespace Engine
