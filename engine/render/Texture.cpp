#include "engine/render/Texture.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

#include <algorithm>

#include <stb_image.h>

namespace Engine {

namespace {
Texture::ReleaseHook g_releaseHook = nullptr;
const bool s_limitReset = [] {
  Application::RegisterResetHook([] { Texture::SetMipmapLimit(0); });
  return true;
}();
} // namespace

Texture::Texture(int width, int height, std::vector<uint8_t> rgba) {
  SetPixels(width, height, std::move(rgba));
}

Texture::Texture(const Texture& other)
    : Name(other.Name), _width(other._width), _height(other._height), _pixels(other._pixels) {}

Texture::~Texture() {
  if (BackendHandle && g_releaseHook) g_releaseHook(BackendHandle);
}

void Texture::SetReleaseHook(ReleaseHook hook) { g_releaseHook = hook; }

void Texture::SetMipmapLimit(int levels) {
  levels = std::clamp(levels, 0, 4);
  if (levels == s_mipmapLimit) return;
  s_mipmapLimit = levels;
  ++s_limitGeneration;
}

std::vector<uint8_t> Texture::Reduced(const Texture& texture, int levels, int& width, int& height) {
  std::vector<uint8_t> pixels = texture.Pixels();
  width = texture.Width();
  height = texture.Height();
  for (int level = 0; level < levels && (width > 1 || height > 1); ++level) {
    const int w = std::max(1, width / 2), h = std::max(1, height / 2);
    std::vector<uint8_t> half(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        for (int c = 0; c < 4; ++c) {
          int sum = 0, n = 0;
          for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx) {
              const int sx = std::min(width - 1, x * 2 + dx), sy = std::min(height - 1, y * 2 + dy);
              sum += pixels[(static_cast<size_t>(sy) * static_cast<size_t>(width) + static_cast<size_t>(sx)) *
                                4 +
                            static_cast<size_t>(c)];
              ++n;
            }
          half[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4 +
               static_cast<size_t>(c)] = static_cast<uint8_t>(sum / n);
        }
    pixels = std::move(half);
    width = w;
    height = h;
  }
  return pixels;
}

std::shared_ptr<Texture> Texture::Solid(int width, int height, uint32_t rgba) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < pixels.size(); i += 4) {
    pixels[i] = static_cast<uint8_t>(rgba >> 24);
    pixels[i + 1] = static_cast<uint8_t>(rgba >> 16);
    pixels[i + 2] = static_cast<uint8_t>(rgba >> 8);
    pixels[i + 3] = static_cast<uint8_t>(rgba);
  }
  return std::make_shared<Texture>(width, height, std::move(pixels));
}

bool Texture::SwapPixels(int width, int height, std::vector<uint8_t>& rgba) {
  if (width < 0 || height < 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
    Log::Error("Texture \"{}\": {} bytes do not make a {}x{} RGBA picture", Name, rgba.size(), width, height);
    return false;
  }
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
  _width = width;
  _height = height;
  _pixels = std::move(rgba);
  ++_version;
}

std::shared_ptr<Texture> ResourceLoader<Texture>::Load(const std::string& file) {
  int w = 0, h = 0, channels = 0;
  stbi_uc* data = stbi_load(file.c_str(), &w, &h, &channels, 4);
  if (!data) {
    Log::Error("{}: not a readable picture ({})", file, stbi_failure_reason());
    return nullptr;
  }
  std::vector<uint8_t> pixels(data, data + static_cast<size_t>(w) * h * 4);
  stbi_image_free(data);
  auto texture = std::make_shared<Texture>(w, h, std::move(pixels));
  texture->Name = file;
  return texture;
}

} // namespace Engine
