#pragma once
// An RGB picture the ad generator paints on: gradients, discs, rings, thick lines, triangles and
// text through FreeType.
#include <cstdint>
#include <string>
#include <vector>

namespace AdGen {

struct Rgb {
  float R = 0, G = 0, B = 0; // 0..1
};

Rgb ParseColor(const std::string& hex);
Rgb Mix(const Rgb& a, const Rgb& b, float t);

class Canvas {
public:
  Canvas(int width, int height);

  int Width() const { return _width; }
  int Height() const { return _height; }
  // Rows from the top, 3 bytes a pixel.
  const std::vector<uint8_t>& Pixels() const { return _pixels; }

  void VerticalGradient(const Rgb& top, const Rgb& bottom, int fromY = 0, int toY = -1);
  void Disc(float cx, float cy, float radius, const Rgb& color, float opacity = 1.0f);
  void Line(float x0, float y0, float x1, float y1, float thickness, const Rgb& color, float opacity = 1.0f);
  void Triangle(float ax, float ay, float bx, float by, float cx, float cy, const Rgb& color);
  // Text centred on (cx, baselineY); false when the font cannot be used.
  bool Text(const std::string& utf8, float cx, float baselineY, int pixelSize, const Rgb& color);

  static bool SetFont(const std::string& file);

private:
  void Blend(int x, int y, const Rgb& color, float alpha);

  int _width;
  int _height;
  std::vector<uint8_t> _pixels;
};

} // namespace AdGen
