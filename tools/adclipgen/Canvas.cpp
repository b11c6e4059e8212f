/*
 * Paints into an RGB byte buffer in memory. Every shape and glyph reaches the pixels through
 * Blend, which clips to the picture and mixes by alpha, so callers may draw partly or wholly
 * outside the edges. Colours stay floats in 0..1 until Blend rounds them to bytes. The font is
 * shared by all canvases in the process, and SetFont has to succeed before Text can draw.
 */
#include "tools/adclipgen/Canvas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

namespace AdGen {

namespace {
FT_Library g_library = nullptr;
FT_Face g_face = nullptr;

// The lead byte tells how many bytes follow, and each of those adds its low six bits. For C3 A9,
// extra is 1, the lead keeps 3, and 3 << 6 | 0x29 gives 0xE9. Malformed input is not reported.
std::u32string DecodeUtf8(const std::string& text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    char32_t cp = c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    // Strips the length marker from the lead byte: the mask is 0x1F, 0x0F or 0x07 for one, two or
    // three following bytes.
    if (extra) cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra && i + k < text.size(); ++k) cp = (cp << 6) | (text[i + k] & 0x3F);
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

// The cross product of a-b and a-p. Its sign tells on which side of the edge p lies, and its size
// is twice the area of triangle a, b, p.
float EdgeSide(float ax, float ay, float bx, float by, float px, float py) {
  return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}
} // namespace

Rgb ParseColor(const std::string& hex) {
  unsigned value = 0xFFFFFF;
  // Only the seven-character "#RRGGBB" form is read; other lengths, or a missing '#', give white.
  // "#406030" becomes 64, 96 and 48, each divided by 255.
  if (hex.size() == 7 && hex[0] == '#') value = static_cast<unsigned>(std::stoul(hex.substr(1), nullptr, 16));
  return {((value >> 16) & 0xFF) / 255.0f, ((value >> 8) & 0xFF) / 255.0f, (value & 0xFF) / 255.0f};
}

Rgb Mix(const Rgb& a, const Rgb& b, float t) {
  return {a.R + (b.R - a.R) * t, a.G + (b.G - a.G) * t, a.B + (b.B - a.B) * t};
}

Canvas::Canvas(int width, int height)
    : _width(width), _height(height), _pixels(size_t(width) * height * 3, 0) {}

bool Canvas::SetFont(const std::string& file) {
  if (!g_library && FT_Init_FreeType(&g_library) != 0) return false;
  // The old face is released before the new one is opened, so after a failed load there is no font
  // and Text returns false.
  if (g_face) FT_Done_Face(g_face);
  g_face = nullptr;
  return FT_New_Face(g_library, file.c_str(), 0, &g_face) == 0;
}

void Canvas::Blend(int x, int y, const Rgb& color, float alpha) {
  if (x < 0 || y < 0 || x >= _width || y >= _height || alpha <= 0.0f) return;
  alpha = std::min(alpha, 1.0f);
  uint8_t* p = &_pixels[(size_t(y) * _width + x) * 3];
  const float src[3] = {color.R, color.G, color.B};
  for (int i = 0; i < 3; ++i) {
    // At alpha 0.5, white over a black byte gives 0.5, and 0.5 * 255 + 0.5 is stored as 128; the
    // added half rounds to the nearest byte.
    float v = p[i] / 255.0f * (1.0f - alpha) + src[i] * alpha;
    p[i] = static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
  }
}

void Canvas::VerticalGradient(const Rgb& top, const Rgb& bottom, int fromY, int toY) {
  if (toY < 0) toY = _height;
  for (int y = fromY; y < toY; ++y) {
    // Dividing by the row count less one makes the last row exactly `bottom`: four rows get 0,
    // 1/3, 2/3 and 1. A single row would divide by zero, so it takes `top`.
    Rgb c = Mix(top, bottom, toY - fromY > 1 ? float(y - fromY) / float(toY - fromY - 1) : 0.0f);
    for (int x = 0; x < _width; ++x) Blend(x, y, c, 1.0f);
  }
}

void Canvas::Disc(float cx, float cy, float radius, const Rgb& color, float opacity) {
  int x0 = int(std::floor(cx - radius - 1)), x1 = int(std::ceil(cx + radius + 1));
  int y0 = int(std::floor(cy - radius - 1)), y1 = int(std::ceil(cy + radius + 1));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
      // Coverage falls across one pixel at the rim: full at radius - 0.5, half at the radius, none
      // at radius + 0.5. This smooths the edge.
      Blend(x, y, color, std::clamp(radius - d + 0.5f, 0.0f, 1.0f) * opacity);
    }
}

void Canvas::Line(float x0, float y0, float x1, float y1, float thickness, const Rgb& color, float opacity) {
  float half = thickness * 0.5f;
  int minX = int(std::floor(std::min(x0, x1) - half - 1)), maxX = int(std::ceil(std::max(x0, x1) + half + 1));
  int minY = int(std::floor(std::min(y0, y1) - half - 1)), maxY = int(std::ceil(std::max(y0, y1) + half + 1));
  float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
  for (int y = minY; y <= maxY; ++y)
    for (int x = minX; x <= maxX; ++x) {
      float px = x + 0.5f, py = y + 0.5f;
      // The nearest point on the segment, as a fraction of its length. The clamp gives the line
      // round ends, and a zero-length line becomes a dot.
      float t = len2 > 0 ? std::clamp(((px - x0) * dx + (py - y0) * dy) / len2, 0.0f, 1.0f) : 0.0f;
      float d = std::hypot(px - (x0 + t * dx), py - (y0 + t * dy));
      Blend(x, y, color, std::clamp(half - d + 0.5f, 0.0f, 1.0f) * opacity);
    }
}

void Canvas::Triangle(float ax, float ay, float bx, float by, float cx, float cy, const Rgb& color) {
  int minX = int(std::floor(std::min({ax, bx, cx}))), maxX = int(std::ceil(std::max({ax, bx, cx})));
  int minY = int(std::floor(std::min({ay, by, cy}))), maxY = int(std::ceil(std::max({ay, by, cy})));
  // Dividing the three edge values by this signed area makes them positive inside the triangle for
  // either winding. Corners on one straight line give zero and draw nothing.
  float area = EdgeSide(ax, ay, bx, by, cx, cy);
  if (area == 0) return;
  for (int y = minY; y <= maxY; ++y)
    for (int x = minX; x <= maxX; ++x) {
      float px = x + 0.5f, py = y + 0.5f;
      float w0 = EdgeSide(bx, by, cx, cy, px, py) / area;
      float w1 = EdgeSide(cx, cy, ax, ay, px, py) / area;
      float w2 = EdgeSide(ax, ay, bx, by, px, py) / area;
      if (w0 >= 0 && w1 >= 0 && w2 >= 0) Blend(x, y, color, 1.0f);
    }
}

bool Canvas::Text(const std::string& utf8, float cx, float baselineY, int pixelSize, const Rgb& color) {
  if (!g_face || FT_Set_Pixel_Sizes(g_face, 0, pixelSize) != 0) return false;
  std::u32string text = DecodeUtf8(utf8);
  float width = 0;
  // A first pass adds up the advances, which FreeType gives in 1/64 pixel, because centring needs
  // the full width before the first glyph is placed. Characters that fail to load are left out of
  // both passes.
  for (char32_t c : text)
    if (FT_Load_Char(g_face, c, FT_LOAD_DEFAULT) == 0) width += g_face->glyph->advance.x / 64.0f;
  float penX = cx - width * 0.5f;
  for (char32_t c : text) {
    if (FT_Load_Char(g_face, c, FT_LOAD_RENDER) != 0) continue;
    const FT_GlyphSlot g = g_face->glyph;
    for (unsigned row = 0; row < g->bitmap.rows; ++row)
      for (unsigned col = 0; col < g->bitmap.width; ++col) {
        float a = g->bitmap.buffer[row * g->bitmap.pitch + col] / 255.0f;
        // bitmap_top counts upwards from the baseline while rows count downwards, hence the
        // subtraction.
        Blend(int(penX) + g->bitmap_left + int(col), int(baselineY) - g->bitmap_top + int(row), color, a);
      }
    penX += g->advance.x / 64.0f;
  }
  return true;
}

} // namespace AdGen
