#pragma once
// A picture in memory (RGBA, 8 bits a channel, rows from the top) that renderers upload when its
// version changes. Loaded from PNG by path ("Icons/FireArrow" -> assets/Icons/FireArrow.png).
// Interface and effect texture coordinates have v running down from the top row; mesh texture
// coordinates have v up (see Mesh).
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
  // A copy has the same pixels and no GPU copy of its own yet.
  Texture(const Texture& other);
  Texture& operator=(const Texture&) = delete;
  ~Texture();
  static std::shared_ptr<Texture> Solid(int width, int height, uint32_t rgba);

  int Width() const { return _width; }
  int Height() const { return _height; }
  const std::vector<uint8_t>& Pixels() const { return _pixels; }
  // Replaces the pixels; renderers notice the new version and upload again.
  void SetPixels(int width, int height, std::vector<uint8_t> rgba);
  // Exchanges the pixels with `rgba` (which must hold width x height x 4 bytes) and hands the old
  // buffer back, so that a stream of pictures (video frames) reuses its buffers.
  bool SwapPixels(int width, int height, std::vector<uint8_t>& rgba);
  uint64_t Version() const { return _version; }
  std::string Name;

  // Slot for the drawing backend's handle; the backend owns its meaning, and its release hook
  // runs when a texture that holds a slot dies.
  mutable uint32_t BackendHandle = 0;
  mutable uint64_t BackendVersion = 0;
  using ReleaseHook = void (*)(uint32_t handle);
  static void SetReleaseHook(ReleaseHook hook);

  // Mip levels dropped from every texture when it goes to the GPU (0 full size, 1 half, 2 a
  // quarter): the graphics quality's texture size. A change makes every texture upload again.
  static int MipmapLimit() { return s_mipmapLimit; }
  static void SetMipmapLimit(int levels);
  // Changes whenever the limit does; backends compare it with what they uploaded.
  static uint64_t LimitGeneration() { return s_limitGeneration; }
  // The pixels at the current limit (each step halves both sides, at least one pixel).
  static std::vector<uint8_t> Reduced(const Texture& texture, int levels, int& width, int& height);

private:
  int _width = 0;
  int _height = 0;
  std::vector<uint8_t> _pixels;
  uint64_t _version = 1;
  static inline int s_mipmapLimit = 0;
  static inline uint64_t s_limitGeneration = 0;
};

template <> struct ResourceLoader<Texture> {
  static std::vector<std::string> Extensions() { return {".png"}; }
  static std::shared_ptr<Texture> Load(const std::string& file);
};

} // namespace Engine
