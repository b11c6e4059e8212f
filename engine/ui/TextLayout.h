#pragma once
// Lays a UTF-8 text out in a rectangle: lines broken at spaces (never inside a word), aligned
// horizontally and vertically, cut to the lines that fit when asked, shrunk to fit (down to a
// floor) or sized to the largest font size that fits. Works in the rectangle's units, without a
// screen.
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/ui/TextAnchor.h"

#include <string_view>
#include <vector>

namespace Engine {

class Font;

struct TextSettings {
  Font* Face = nullptr;
  float FontSize = 14.0f;
  TextAnchor Alignment = TextAnchor::UpperLeft;
  bool Wrap = true;
  bool TruncateVertically = true;
  float LineSpacing = 1.0f;
  bool BestFit = false;
  int MinSize = 10;
  int MaxSize = 40;
  // Without best fit: a text that does not fit at FontSize shrinks, down to FontSize x MinShrink.
  bool ShrinkToFit = true;
  float MinShrink = 0.6f;
};

struct TextGlyph {
  char32_t Codepoint = 0;
  uint32_t GlyphIndex = 0; // 0: the face has no such letter
  Vector2 Origin;          // pen position on the baseline
  int Line = 0;
};

struct TextLine {
  int FirstGlyph = 0;
  int GlyphCount = 0;
  int CharBegin = 0, CharEnd = 0; // the line's characters in the decoded text (spaces included)
  float X = 0.0f;                 // left end
  float Width = 0.0f;             // without trailing spaces
  float Baseline = 0.0f;
};

struct TextLayoutResult {
  std::vector<TextGlyph> Glyphs; // visible characters only (no spaces or line breaks)
  std::vector<TextLine> Lines;
  float FontSize = 0.0f; // the size used (differs from the setting with best fit)
  Vector2 Extent;        // widest line, height of the lines shown
  bool Truncated = false;
  // The laid-out text does not fit its box (a word wider than it, lines past its bottom) or lines
  // were cut.
  bool Overflow = false;

  void Clear();
};

class TextLayout {
public:
  // Malformed UTF-8 bytes become U+FFFD.
  static void Decode(std::string_view utf8, std::vector<char32_t>& out);
  static void Build(std::string_view utf8, const TextSettings& settings, const Rect& rect,
                    TextLayoutResult& out);
  // The size of the text on one line per line break, without wrapping.
  static Vector2 Measure(std::string_view utf8, const TextSettings& settings);
};

} // namespace Engine
