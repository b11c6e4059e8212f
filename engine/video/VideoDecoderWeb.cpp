// The browser build's decoder shows the clip's still picture (clip->File names it) from the start
// to the end of the clip; the player's clock, countdown and end notice run as on the desktop.
#include "engine/video/VideoDecoder.h"

#include <stb_image.h>

namespace Engine {

VideoDecoder::VideoDecoder(std::string file) : _file(std::move(file)) {
  int width = 0, height = 0, channels = 0;
  stbi_uc* pixels = stbi_load(_file.c_str(), &width, &height, &channels, 4);
  if (!pixels) {
    _failed = true;
    _error = _file + ": the still picture cannot be read";
    return;
  }
  Picture picture;
  picture.Rgba.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  stbi_image_free(pixels);
  _ready.push_back(std::move(picture));
}

VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::TakeFrame(double seconds, std::vector<uint8_t>& rgba) {
  if (_ready.empty() || _ready.front().Seconds > seconds) return false;
  rgba.swap(_ready.front().Rgba);
  _ready.pop_front();
  _ended = true;
  return true;
}

bool VideoDecoder::Failed(std::string& error) const {
  if (_failed) error = _error;
  return _failed;
}

bool VideoDecoder::Drained() const { return _ready.empty(); }

} // namespace Engine
