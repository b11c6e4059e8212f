#include "engine/render/Texture.h"

#include "engine/core/Background.h"

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

#include <stb_image.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <system_error>

namespace Engine {

namespace {
Texture::ReleaseHook g_releaseHook = nullptr;
}

Texture::Texture(int width, int height, std::vector<uint8_t> rgba) {
  SetPixels(width, height, std::move(rgba));
}

// BackendHandle is left out of the copy, so two textures never release the same handle.
Texture::Texture(const Texture& other)
    : Name(other.Name), _width(other._width), _height(other._height), _pixels(other.Pixels()) {}

Texture::~Texture() {
  // A picture dropped before it was used still lets its worker finish; one left to decode when
  // first used is never decoded at all.
  if (_decoding.valid() && _decoding.wait_for(std::chrono::seconds(0)) != std::future_status::deferred)
    _decoding.wait();
  if (BackendHandle && g_releaseHook) g_releaseHook(BackendHandle);
}

void Texture::SetReleaseHook(ReleaseHook hook) { g_releaseHook = hook; }

std::shared_ptr<Texture> Texture::Solid(int width, int height, uint32_t rgba) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < pixels.size(); i += 4) {
    // Red sits in the top byte: 0xFF8000FF gives 255, 128, 0, 255.
    pixels[i] = static_cast<uint8_t>(rgba >> 24);
    pixels[i + 1] = static_cast<uint8_t>(rgba >> 16);
    pixels[i + 2] = static_cast<uint8_t>(rgba >> 8);
    pixels[i + 3] = static_cast<uint8_t>(rgba);
  }
  return std::make_shared<Texture>(width, height, std::move(pixels));
}

void Texture::TakeDecoded() const {
  // Needs a valid future. get() also empties it, so a result is taken only once.
  Decoded decoded = _decoding.get();
  if (decoded.Failure.empty()) {
    _pixels = std::move(decoded.Pixels);
    return;
  }
  // The header read well but the rest did not (a cut-off file): magenta shows what is missing.
  Log::Error("{}: not a readable picture ({})", Name, decoded.Failure);
  // The size promised by the header is kept, so callers that already read it still get a matching
  // buffer.
  _pixels.resize(static_cast<size_t>(_width) * _height * 4);
  for (size_t i = 0; i < _pixels.size(); i += 4) {
    _pixels[i] = 255;
    _pixels[i + 1] = 0;
    _pixels[i + 2] = 255;
    _pixels[i + 3] = 255;
  }
}

// On success the caller receives the old pixel buffer in rgba and can reuse its memory; on failure
// both sides stay unchanged.
bool Texture::SwapPixels(int width, int height, std::vector<uint8_t>& rgba) {
  if (width < 0 || height < 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
    Log::Error("Texture \"{}\": {} bytes do not make a {}x{} RGBA picture", Name, rgba.size(), width, height);
    return false;
  }
  if (_decoding.valid()) _decoding.wait();
  _decoding = {};
  _width = width;
  _height = height;
  _pixels.swap(rgba);
  ++_version;
  return true;
}

void Texture::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
  if (width < 0 || height < 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
    Log::Error("Texture \"{}\": {} bytes do not make a {}x{} RGBA picture", Name, rgba.size(), width, height);
    return;
  }
  // Dropping the future after the wait keeps an outdated decode from replacing the new pixels
  // later.
  if (_decoding.valid()) _decoding.wait();
  _decoding = {};
  _width = width;
  _height = height;
  _pixels = std::move(rgba);
  ++_version;
}

// Halves the picture up to `levels` times with a box filter, stopping at 1x1; with 0 levels the
// output is a plain copy.
void Texture::Downsample(int width, int height, const std::vector<uint8_t>& rgba, int levels, int& outWidth,
                         int& outHeight, std::vector<uint8_t>& out) {
  out = rgba;
  outWidth = width;
  outHeight = height;
  std::vector<uint8_t> next;
  for (int level = 0; level < levels && (outWidth > 1 || outHeight > 1); ++level) {
    const int w = std::max(1, outWidth / 2), h = std::max(1, outHeight / 2);
    next.assign(static_cast<size_t>(w) * h * 4, 0);
    for (int y = 0; y < h; ++y) {
      // The source rows and columns that fold into this texel: 2, or 3 at an odd edge.
      const int y0 = std::min(y * 2, outHeight - 1);
      const int y1 = (y == h - 1) ? outHeight - 1 : std::min(y * 2 + 1, outHeight - 1);
      for (int x = 0; x < w; ++x) {
        const int x0 = std::min(x * 2, outWidth - 1);
        // The last column takes whatever remains: a width of 5 becomes 2, where texel 0 averages
        // columns 0 to 1 and texel 1 columns 2 to 4.
        const int x1 = (x == w - 1) ? outWidth - 1 : std::min(x * 2 + 1, outWidth - 1);
        for (int c = 0; c < 4; ++c) {
          int sum = 0, n = 0;
          for (int sy = y0; sy <= y1; ++sy)
            for (int sx = x0; sx <= x1; ++sx, ++n)
              sum += out[(static_cast<size_t>(sy) * outWidth + sx) * 4 + c];
          // Adding n / 2 rounds to nearest: 10, 11, 11, 11 sum to 43, and (43 + 2) / 4 gives 11
          // where plain division gives 10.
          next[(static_cast<size_t>(y) * w + x) * 4 + c] = static_cast<uint8_t>((sum + n / 2) / n);
        }
      }
    }
    out.swap(next);
    outWidth = w;
    outHeight = h;
  }
}

std::shared_ptr<Texture> ResourceLoader<Texture>::Load(const std::string& file) {
  // The header alone here: a file that is no picture is refused at once, as before; the pixels
  // decode on a worker (stb_image keeps no shared state between calls).
  int w = 0, h = 0, channels = 0;
  if (!stbi_info(file.c_str(), &w, &h, &channels) || w <= 0 || h <= 0) {
    Log::Error("{}: not a readable picture ({})", file, stbi_failure_reason());
    return nullptr;
  }
  auto texture = std::make_shared<Texture>();
  texture->Name = file;
  texture->_width = w;
  texture->_height = h;
  auto decode = [file, w, h] {
    Texture::Decoded decoded;
    int width = 0, height = 0, got = 0;
    stbi_uc* data = stbi_load(file.c_str(), &width, &height, &got, 4);
    if (!data || width != w || height != h) {
      const char* reason = stbi_failure_reason();
      decoded.Failure = data ? "its size changed while it was read" : (reason ? reason : "unknown error");
    } else {
      decoded.Pixels.assign(data, data + static_cast<size_t>(w) * h * 4);
    }
    if (data) stbi_image_free(data);
    return decoded;
  };
  // Without a thread the picture decodes when first used instead; so does it when nothing looks at
  // the frames, as then nothing may ever ask for its pixels.
  texture->_decoding =
      Renderer::Watched() ? Background::Start(decode) : std::async(std::launch::deferred, decode);
  return texture;
}

} // namespace Engine
