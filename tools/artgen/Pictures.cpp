// Hand-painted-looking pictures for ground, stone, wood and cloth, drawn from value noise and a
// few strokes. They tile, so the scenery can repeat them.
#include "tools/artgen/Kit.h"

#include <algorithm>
#include <cmath>

namespace ArtGen {

namespace {
constexpr int Size = 128;

float Lattice(int x, int y, int seed) {
  uint32_t h = static_cast<uint32_t>(x & (Size - 1)) * 374761393u +
               static_cast<uint32_t>(y & (Size - 1)) * 668265263u + static_cast<uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

// Smooth noise that wraps at the picture's edge (cell counts divide the size).
float Noise(float x, float y, int cell, int seed) {
  const float fx = x / cell, fy = y / cell;
  const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  const int period = Size / cell;
  auto L = [&](int i, int j) {
    return Lattice(((i % period) + period) % period, ((j % period) + period) % period, seed);
  };
  float tx = fx - x0, ty = fy - y0;
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  const float a = L(x0, y0) + (L(x0 + 1, y0) - L(x0, y0)) * tx;
  const float b = L(x0, y0 + 1) + (L(x0 + 1, y0 + 1) - L(x0, y0 + 1)) * tx;
  return a + (b - a) * ty;
}

float Fractal(float x, float y, int seed) {
  return 0.5f * Noise(x, y, 32, seed) + 0.3f * Noise(x, y, 16, seed + 1) + 0.2f * Noise(x, y, 8, seed + 2);
}

// Pictures are mostly light: the material's colour tints them, so they add texture, not hue.
Picture Draw(const std::string& name, float (*shade)(int x, int y)) {
  Picture p{"Art/Textures/" + name, Size, Size, std::vector<uint8_t>(Size * Size * 4)};
  for (int y = 0; y < Size; ++y)
    for (int x = 0; x < Size; ++x) {
      const float v = std::clamp(shade(x, y), 0.0f, 1.0f);
      uint8_t* px = &p.Rgba[(y * Size + x) * 4];
      px[0] = px[1] = px[2] = static_cast<uint8_t>(v * 255.0f + 0.5f);
      px[3] = 255;
    }
  return p;
}

float GroundShade(int x, int y) {
  const float n = Fractal(x, y, 11);
  const float blades = Noise(x * 3.0f, y * 0.7f, 4, 17);
  return 0.78f + 0.22f * n + 0.08f * (blades - 0.5f);
}

float StoneShade(int x, int y) {
  // Courses of blocks 32 texels high, every other course shifted by half a block.
  const int row = y / 32;
  const int xs = (x + (row % 2) * 32) % Size;
  const bool mortar = (y % 32) < 3 || (xs % 64) < 3;
  const float block = Lattice(xs / 64, row, 5);
  const float n = Fractal(x, y, 23);
  return mortar ? 0.55f : 0.8f + 0.12f * block + 0.12f * (n - 0.5f);
}

float WoodShade(int x, int y) {
  // Boards 32 texels wide with long grain and the odd knot.
  const int board = x / 32;
  const bool gap = (x % 32) < 2;
  const float grain = 0.5f + 0.5f * std::sin((x + Noise(x, y, 16, 31) * 12.0f) * 0.9f);
  const float tone = Lattice(board, 0, 37);
  return gap ? 0.45f : 0.78f + 0.1f * tone + 0.1f * grain + 0.05f * (Noise(x, y * 0.25f, 8, 41) - 0.5f);
}

float ClothShade(int x, int y) {
  const bool warp = ((x / 2) + (y / 2)) % 2 == 0;
  return 0.86f + (warp ? 0.06f : -0.04f) + 0.08f * (Fractal(x, y, 53) - 0.5f);
}
} // namespace

std::vector<Picture> Pictures() {
  return {Draw("Ground", GroundShade), Draw("Stone", StoneShade), Draw("Wood", WoodShade),
          Draw("Cloth", ClothShade)};
}

} // namespace ArtGen
