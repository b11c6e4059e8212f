// The browser build knows a clip by the facts tools/adclipgen writes beside it
// ("Volley.clip.json": size, length and the still picture shown for the clip's length).
#include "engine/video/VideoClip.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace Engine {

std::shared_ptr<VideoClip> VideoClip::Probe(const std::string& file, std::string& error) {
  std::ifstream in(file);
  const nlohmann::json facts = nlohmann::json::parse(in, nullptr, false);
  if (!in || facts.is_discarded() || !facts.is_object()) {
    error = file + ": the clip's facts cannot be read";
    return nullptr;
  }
  auto clip = std::make_shared<VideoClip>();
  const std::filesystem::path path(file);
  clip->File = (path.parent_path() / facts.value("still", std::string())).string();
  clip->Name = path.filename().string().substr(0, path.filename().string().find('.'));
  clip->Width = facts.value("width", 0);
  clip->Height = facts.value("height", 0);
  clip->Length = facts.value("seconds", 0.0);
  clip->FrameRate = facts.value("fps", 0.0);
  if (clip->Width <= 0 || clip->Height <= 0 || clip->Length <= 0.0) {
    error = file + ": the video has no picture size or no length";
    return nullptr;
  }
  return clip;
}

} // namespace Engine
