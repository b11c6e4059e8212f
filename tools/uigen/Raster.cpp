/*
 * Turns shapes given as signed distance functions into pixels of a float RGBA buffer and writes
 * that buffer as an 8-bit PNG. Fill and Cover sample their functions at pixel centres, Stroke goes
 * through Fill, and Shadow samples the shape moved by its offset; all of them end in Blend, which
 * composites over what is already there, so the order of calls decides what lies on top. Colours
 * stay unpremultiplied floats until WritePng clamps and rounds them. Noise comes from hashing
 * lattice coordinates with a seed, so it keeps no state between calls.
 */
#include "tools/uigen/Raster.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace UiGen {

namespace {
float Clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }
float Length(V2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
unsigned HashInt(int x, int y, unsigned seed) {
  unsigned h =
      static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}
// The low 24 bits fit a float exactly, and dividing by 2^24 - 1 makes both 0 and 1 reachable.
float Hash01(int x, int y, unsigned seed) {
  return static_cast<float>(HashInt(x, y, seed) & 0xFFFFFF) / 16777215.0f;
}
} // namespace

Rgba Hex(const char* hex) {
  // These defaults remain when the string has fewer than six digits, giving opaque black; six
  // digits alone keep alpha at 255.
  unsigned r = 0, g = 0, b = 0, a = 255;
  const std::string s(hex + (hex[0] == '#' ? 1 : 0));
  if (s.size() >= 6) std::sscanf(s.c_str(), "%02x%02x%02x", &r, &g, &b);
  if (s.size() >= 8) std::sscanf(s.c_str() + 6, "%02x", &a);
  return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

Rgba Mix(Rgba a, Rgba b, float t) {
  t = Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgba Shade(Rgba c, float k) {
  // Mix clamps its factor, so 1.25 moves a quarter of the way to white and anything from 2 up is
  // plain white.
  if (k >= 1.0f) return Mix(c, Rgba{1, 1, 1, c.a}, k - 1.0f);
  return {c.r * k, c.g * k, c.b * k, c.a};
}

Rgba WithAlpha(Rgba c, float a) { return {c.r, c.g, c.b, a}; }

float RoundedBox(V2 p, V2 centre, V2 half, float radius) {
  // Measures against the box shrunk by the radius, then subtracts the radius to round the corners.
  // With centre 0, half size 10 and radius 2, the point (12, 0) gives qx = 4 and qy = -8, hence 4
  // - 2 = 2 pixels outside.
  const float qx = std::fabs(p.x - centre.x) - half.x + radius;
  const float qy = std::fabs(p.y - centre.y) - half.y + radius;
  const float outside = Length({std::max(qx, 0.0f), std::max(qy, 0.0f)});
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float Circle(V2 p, V2 centre, float radius) { return Length({p.x - centre.x, p.y - centre.y}) - radius; }

float Segment(V2 p, V2 a, V2 b, float width) {
  const V2 pa{p.x - a.x, p.y - a.y}, ba{b.x - a.x, b.y - a.y};
  // The lower bound keeps a segment whose ends coincide from dividing by zero; it then becomes a
  // round dot of diameter `width`.
  const float h = Clamp01((pa.x * ba.x + pa.y * ba.y) / std::max(1e-6f, ba.x * ba.x + ba.y * ba.y));
  return Length({pa.x - ba.x * h, pa.y - ba.y * h}) - width * 0.5f;
}

float Polygon(V2 p, const std::vector<V2>& v) {
  float d = 1e9f;
  bool inside = false;
  // j trails i by one, so the first pass handles the closing edge. An empty list never enters the
  // loop and counts as far outside.
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    const V2 e{v[j].x - v[i].x, v[j].y - v[i].y}, w{p.x - v[i].x, p.y - v[i].y};
    const float h = Clamp01((w.x * e.x + w.y * e.y) / std::max(1e-6f, e.x * e.x + e.y * e.y));
    d = std::min(d, Length({w.x - e.x * h, w.y - e.y * h}));
    // Each edge crossed by a ray towards +x flips the state. The strict comparison on both ends
    // counts a shared corner once and rejects horizontal edges before the division.
    if (((v[i].y > p.y) != (v[j].y > p.y)) &&
        (p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x))
      inside = !inside;
  }
  return inside ? -d : d;
}

std::vector<V2> StarPoints(V2 c, float outer, float inner, int spikes, float rotation) {
  std::vector<V2> points;
  for (int i = 0; i < spikes * 2; ++i) {
    // The quarter turn back puts the first outer point at the top, since y grows downwards. Five
    // spikes give ten points, 36 degrees apart.
    const float angle = rotation - 3.14159265f / 2.0f + static_cast<float>(i) * 3.14159265f / spikes;
    const float r = i % 2 == 0 ? outer : inner;
    points.push_back({c.x + std::cos(angle) * r, c.y + std::sin(angle) * r});
  }
  return points;
}

float Noise(float x, float y, unsigned seed) {
  const int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
  const float fx = x - xi, fy = y - yi;
  // These weights have zero slope at both ends, which hides the lattice lines in the result.
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const float a = Hash01(xi, yi, seed), b = Hash01(xi + 1, yi, seed);
  const float c = Hash01(xi, yi + 1, seed), d = Hash01(xi + 1, yi + 1, seed);
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

float Fbm(float x, float y, unsigned seed, int octaves) {
  float sum = 0, amplitude = 0.5f, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += Noise(x, y, seed + static_cast<unsigned>(i) * 101u) * amplitude;
    norm += amplitude;
    x *= 2.03f;
    y *= 2.03f;
    amplitude *= 0.5f;
  }
  // Dividing by the summed amplitudes (0.9375 for four octaves) keeps the result in 0..1; at least
  // one octave is needed.
  return sum / norm;
}

Canvas::Canvas(int width, int height)
    : _w(width), _h(height), _pixels(static_cast<size_t>(width * height), Rgba{0, 0, 0, 0}) {}

// Source-over for unpremultiplied colours, hence the division by the resulting alpha. There is no
// bounds check: x and y must lie on the canvas, which the calling loops ensure.
void Canvas::Blend(int x, int y, Rgba c, float coverage) {
  const float a = Clamp01(c.a * coverage);
  if (a <= 0.0f) return;
  Rgba& d = _pixels[static_cast<size_t>(y * _w + x)];
  const float outA = a + d.a * (1 - a);
  if (outA <= 0.0f) return;
  d.r = (c.r * a + d.r * d.a * (1 - a)) / outA;
  d.g = (c.g * a + d.g * d.a * (1 - a)) / outA;
  d.b = (c.b * a + d.b * d.a * (1 - a)) / outA;
  d.a = outA;
}

void Canvas::Fill(const Distance& shape, const Paint& paint) {
  // Blocks whose centre lies far outside the shape are skipped whole: a distance function grows
  // no faster than the distance itself (the noisy ones nearly so, hence the margin).
  constexpr int Block = 16;
  // About 20 pixels, against the 11.3 from a block's centre to its corner. A shape function that
  // grows faster than this margin allows would lose whole blocks.
  constexpr float Reach = Block * 0.7072f * 1.6f + 2.0f;
  for (int by = 0; by < _h; by += Block)
    for (int bx = 0; bx < _w; bx += Block) {
      const V2 centre{bx + Block * 0.5f, by + Block * 0.5f};
      if (shape(centre) > Reach) continue;
      for (int y = by; y < std::min(_h, by + Block); ++y)
        for (int x = bx; x < std::min(_w, bx + Block); ++x) {
          const V2 p{x + 0.5f, y + 0.5f};
          const float d = shape(p);
          if (d > 1.0f) continue;
          // Coverage is one half on the edge itself, full from half a pixel inside and zero from
          // half a pixel outside.
          Blend(x, y, paint(p), Clamp01(0.5f - d));
        }
    }
}

void Canvas::Stroke(const Distance& shape, float width, Rgba colour) {
  Fill([&](V2 p) { return std::fabs(shape(p)) - width * 0.5f; }, colour);
}

void Canvas::Shadow(const Distance& shape, V2 offset, float blur, Rgba colour) {
  for (int y = 0; y < _h; ++y)
    for (int x = 0; x < _w; ++x) {
      const float d = shape({x + 0.5f - offset.x, y + 0.5f - offset.y});
      if (d > blur) continue;
      // Falls from 1 at `blur` pixels inside to 0 at `blur` outside; squaring softens the tail, so
      // the edge itself gets 0.25.
      const float t = Clamp01(0.5f - d / std::max(1.0f, blur) * 0.5f);
      Blend(x, y, colour, t * t);
    }
}

void Canvas::Cover(const Paint& paint) {
  for (int y = 0; y < _h; ++y)
    for (int x = 0; x < _w; ++x) Blend(x, y, paint({x + 0.5f, y + 0.5f}), 1.0f);
}

bool Canvas::WritePng(const std::string& file) const {
  std::filesystem::create_directories(std::filesystem::path(file).parent_path());
  std::vector<uint8_t> bytes(static_cast<size_t>(_w * _h * 4));
  for (size_t i = 0; i < _pixels.size(); ++i) {
    // Clamping first keeps the rounded value within a byte; 0.5 becomes 128.
    bytes[i * 4 + 0] = static_cast<uint8_t>(std::lround(Clamp01(_pixels[i].r) * 255));
    bytes[i * 4 + 1] = static_cast<uint8_t>(std::lround(Clamp01(_pixels[i].g) * 255));
    bytes[i * 4 + 2] = static_cast<uint8_t>(std::lround(Clamp01(_pixels[i].b) * 255));
    bytes[i * 4 + 3] = static_cast<uint8_t>(std::lround(Clamp01(_pixels[i].a) * 255));
  }
  return stbi_write_png(file.c_str(), _w, _h, 4, bytes.data(), _w * 4) != 0;
}

} // namespace UiGen
