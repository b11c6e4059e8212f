#pragma once
// A picture in memory (RGBA, 8 bits a channel, rows from the top) that renderers upload when its
// version changes. Loaded from PNG by path ("Icons/FireArrow" -> assets/Icons/FireArrow.png).
// Interface and effect texture coordinates have v running down from the top row; mesh texture
// coordinates have v up (see Mesh).
#include "engine/assets/Resources.h"

#include <cstdint>
#include <future>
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
  // A picture read from a file knows its size at once and decodes on a worker thread; its pixels
  // are waited for when first asked for (a picture nothing draws, as in a headless run, never
  // holds up a scene's load).
  const std::vector<uint8_t>& Pixels() const {
    if (_decoding.valid()) TakeDecoded();
    return _pixels;
  }
  // Replaces the pixels; renderers notice the new version and upload again.
  void SetPixels(int width, int height, std::vector<uint8_t> rgba);
  // Exchanges the pixels with `rgba` (which must hold width x height x 4 bytes) and hands the old
  // buffer back, so that a stream of pictures (video frames) reuses its buffers.
  bool SwapPixels(int width, int height, std::vector<uint8_t>& rgba);
  uint64_t Version() const { return _version; }
  std::string Name;
  // Drawn with mipmaps and shrunk by the quality's mip drop (pictures on meshes); interface
  // pictures and glyph atlases stay sharp at their own size.
  bool Mipmapped = false;

  // Halves a picture `levels` times (each output texel the mean of a 2x2 block; an odd last row or
  // column folds into its neighbour), never below 1x1. Used for the quality's dropped mip levels.
  static void Downsample(int width, int height, const std::vector<uint8_t>& rgba, int levels, int& outWidth,
                         int& outHeight, std::vector<uint8_t>& out);

  // Slot for the drawing backend's handle; the backend owns its meaning, and its release hook
  // runs when a texture that holds a slot dies.
  mutable uint32_t BackendHandle = 0;
  mutable uint64_t BackendVersion = 0;
  using ReleaseHook = void (*)(uint32_t handle);
  static void SetReleaseHook(ReleaseHook hook);

private:
  friend struct ResourceLoader<Texture>;
  struct Decoded {
    std::vector<uint8_t> Pixels;
    std::string Failure; // empty when the picture decoded
  };
  void TakeDecoded() const;

  int _width = 0;
  int _height = 0;
  mutable std::vector<uint8_t> _pixels;
  mutable std::future<Decoded> _decoding;
  uint64_t _version = 1;
};

template <> struct ResourceLoader<Texture> {
  // PNG as made by the tools; the browser build's download carries its opaque pictures as JPEG.
  static std::vector<std::string> Extensions() { return {".png", ".jpg"}; }
  static std::shared_ptr<Texture> Load(const std::string& file);
};

} // namespace Engine
