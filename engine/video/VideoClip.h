#pragma once
// A video file known by its asset path ("Ads/Clips/Volley" -> Ads/Clips/Volley.mp4): where it is,
// its picture size and its length, read from the container when the clip is loaded. Decoding
// happens only while a VideoPlayer plays it.
#include "engine/assets/Resources.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class VideoClip {
public:
  std::string Name;
  std::string File;
  int Width = 0;
  int Height = 0;
  double Length = 0.0;    // seconds
  double FrameRate = 0.0; // frames a second, 0 when the container does not say

  // Reads the container's header and its first video stream; none, with the reason in `error`,
  // when the file cannot be opened, holds no decodable video stream or has no size or length.
  static std::shared_ptr<VideoClip> Probe(const std::string& file, std::string& error);
};

template <> struct ResourceLoader<VideoClip> {
#ifdef QUIVER_WEB
  // The browser build shows a clip's still picture: the clip is known by the facts beside it.
  static std::vector<std::string> Extensions() { return {".clip.json"}; }
#else
  static std::vector<std::string> Extensions() { return {".mp4", ".mkv", ".webm", ".mov"}; }
#endif
  static std::shared_ptr<VideoClip> Load(const std::string& file);
};

} // namespace Engine
