#pragma once
// A small anti-aliased painter for the interface pictures: shapes are signed distance functions
// (negative inside), filled with a colour or a gradient and blended over the canvas with one pixel
// of soft edge. Everything is deterministic, so the same sources give the same pictures.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace UiGen {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;
};
Rgba Hex(const char* hex); // "#RRGGBB" or "#RRGGBBAA"
Rgba Mix(Rgba a, Rgba b, float t);
Rgba Shade(Rgba c, float k); // k > 1 lighter, < 1 darker (alpha kept)
Rgba WithAlpha(Rgba c, float a);

struct V2 {
  float x = 0, y = 0;
};

// Distance functions (pixels; negative inside).
float RoundedBox(V2 p, V2 centre, V2 half, float radius);
float Circle(V2 p, V2 centre, float radius);
float Segment(V2 p, V2 a, V2 b, float width);
float Polygon(V2 p, const std::vector<V2>& points);
std::vector<V2> StarPoints(V2 centre, float outer, float inner, int spikes, float rotation = 0.0f);

// Smooth value noise in 0..1.
float Noise(float x, float y, unsigned seed);
float Fbm(float x, float y, unsigned seed, int octaves = 4);

class Canvas {
public:
  Canvas(int width, int height);
  int Width() const { return _w; }
  int Height() const { return _h; }

  using Distance = std::function<float(V2)>;
  using Paint = std::function<Rgba(V2)>;
  // Blends `paint` over every pixel inside `shape` (soft over one pixel at the edge).
  void Fill(const Distance& shape, const Paint& paint);
  void Fill(const Distance& shape, Rgba colour) {
    Fill(shape, [colour](V2) { return colour; });
  }
  // A ring of `width` pixels along the shape's edge.
  void Stroke(const Distance& shape, float width, Rgba colour);
  // A soft shadow: the shape blurred by `blur` pixels, moved by `offset`.
  void Shadow(const Distance& shape, V2 offset, float blur, Rgba colour);
  // Paints every pixel (backgrounds).
  void Cover(const Paint& paint);

  bool WritePng(const std::string& file) const;

private:
  void Blend(int x, int y, Rgba c, float coverage);
  int _w, _h;
  std::vector<Rgba> _pixels;
};

} // namespace UiGen
