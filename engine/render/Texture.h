#pragma once
// A picture in memory (RGBA, 8 bits a channel, rows from the top) that renderers upload when its
// version changes. Loaded from PNG by path ("Icons/FireArrow" -> assets/Icons/FireArrow.png).
#include "engine/assets/Resources.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Texture {
public:
  Texture() = default;
  Texture(int width, int height, std::vector<uint8_t> rgba);
  static std::shared_ptr<Texture> Solid(int width, int height, uint32_t rgba);

  int Width() const { return _width; }
  int Height() const { return _height; }
  const std::vector<uint8_t>& Pixels() const { return _pixels; }
  // Replaces the pixels; renderers notice the new version and upload again.
  void SetPixels(int width, int height, std::vector<uint8_t> rgba);
  uint64_t Version() const { return _version; }
  std::string Name;

  // Slot for the drawing backend's handle; the backend owns its meaning.
  mutable uint32_t BackendHandle = 0;
  mutable uint64_t BackendVersion = 0;

private:
  int _width = 0;
  int _height = 0;
  std::vector<uint8_t> _pixels;
  uint64_t _version = 1;
};

template <>
struct ResourceLoader<Texture> {
  static std::vector<std::string> Extensions() { return {".png"}; }
  static std::shared_ptr<Texture> Load(const std::string& file);
};

} // namespace Engine
