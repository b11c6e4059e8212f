#include "engine/ui/TextLayout.h"

#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {

namespace {
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x00A0 || c == 0x3000; }
// A no-break space (the Russian thousands separator) keeps its neighbours on one line.
bool IsBreak(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// Metrics are per unit of font size. A tab is four spaces wide wherever it stands; there are no
// tab stops.
float Advance(Font& font, char32_t c, float size) {
  if (c == U'\t') return font.Metrics(U' ').Advance * size * 4.0f;
  return font.Metrics(c).Advance * size;
}

// Half-open range of code points. The line break or space that ended the line is outside it.
struct LineRange {
  int Begin, End;
  float Width;
};

// Greedy breaking at spaces: a line ends at a line break, or before the word that would overflow
// it. A word wider than the whole line is never cut: it stands on a line of its own, wider than
// the box (the fitting below shrinks the text until it fits, or reports the overflow).
void BreakLines(const std::vector<char32_t>& text, Font& font, float size, float maxWidth,
                std::vector<LineRange>& lines) {
  lines.clear();
  const int n = static_cast<int>(text.size());
  int start = 0, lastSpace = -1;
  float width = 0.0f;
  auto emit = [&](int begin, int end) {
    float w = 0.0f, trimmed = 0.0f;
    for (int i = begin; i < end; ++i) {
      w += Advance(font, text[i], size);
      if (!IsSpace(text[i])) trimmed = w;
    }
    lines.push_back({begin, end, trimmed});
  };
  for (int i = 0; i < n; ++i) {
    const char32_t c = text[i];
    if (c == U'\n') {
      emit(start, i);
      start = i + 1;
      lastSpace = -1;
      width = 0.0f;
      continue;
    }
    const float advance = Advance(font, c, size);
    if (!IsBreak(c) && width + advance > maxWidth && i > start && lastSpace >= start) {
      emit(start, lastSpace);
      start = lastSpace + 1;
      while (start < i && IsBreak(text[start])) ++start;
      lastSpace = -1;
      width = 0.0f;
      for (int j = start; j < i; ++j) width += Advance(font, text[j], size);
    }
    width += advance;
    if (IsBreak(c)) lastSpace = i;
  }
  emit(start, n);
}

// Line spacing applies only between lines: one line is just ascender minus descender, and the
// descender is expected to be negative.
float BlockHeight(const Font& font, float size, float lineSpacing, int lines) {
  if (lines <= 0) return 0.0f;
  const float lineHeight = font.LineHeight() * size * lineSpacing;
  return (lines - 1) * lineHeight + (font.Ascender() - font.Descender()) * size;
}

std::vector<char32_t>& Scratch() {
  static std::vector<char32_t> text;
  return text;
}
std::vector<LineRange>& ScratchLines() {
  static std::vector<LineRange> lines;
  return lines;
}
} // namespace

void TextLayoutResult::Clear() {
  Glyphs.clear();
  Lines.clear();
  FontSize = 0.0f;
  Extent = Vector2(0.0f);
  Truncated = false;
  Overflow = false;
}

void TextLayout::Decode(std::string_view s, std::vector<char32_t>& out) {
  out.clear();
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const size_t n = s.size();
  size_t i = 0;
  while (i < n) {
    const unsigned char b = p[i];
    int extra = 0;
    char32_t c = 0;
    if (b < 0x80)
      c = b;
    else if ((b & 0xE0) == 0xC0)
      c = b & 0x1F, extra = 1;
    else if ((b & 0xF0) == 0xE0)
      c = b & 0x0F, extra = 2;
    else if ((b & 0xF8) == 0xF0)
      c = b & 0x07, extra = 3;
    else {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    bool ok = true;
    for (int k = 1; ok && k <= extra; ++k) {
      if (i + k >= n || (p[i + k] & 0xC0) != 0x80)
        ok = false;
      else
        c = (c << 6) | (p[i + k] & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are malformed too.
    static constexpr char32_t minimum[4] = {0, 0x80, 0x800, 0x10000};
    // A bad sequence costs one byte, not its whole length, so decoding resumes at the next byte:
    // C0 80 yields two U+FFFD.
    if (!ok || c < minimum[extra] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // Dropping the carriage return makes CR LF a single line break.
    if (c != U'\r') out.push_back(c);
    i += extra + 1;
  }
}

Vector2 TextLayout::Measure(std::string_view utf8, const TextSettings& settings) {
  if (!settings.Face) return {0.0f, 0.0f};
  auto& text = Scratch();
  Decode(utf8, text);
  auto& lines = ScratchLines();
  BreakLines(text, *settings.Face, settings.FontSize, std::numeric_limits<float>::infinity(), lines);
  float width = 0.0f;
  for (const auto& l : lines) width = std::max(width, l.Width);
  // BreakLines returns one empty line even for empty text, which must measure as height 0.
  const int count = text.empty() ? 0 : static_cast<int>(lines.size());
  return {width, BlockHeight(*settings.Face, settings.FontSize, settings.LineSpacing, count)};
}

void TextLayout::Build(std::string_view utf8, const TextSettings& settings, const Rect& rect,
                       TextLayoutResult& out) {
  out.Clear();
  if (!settings.Face || utf8.empty()) return;
  Font& font = *settings.Face;
  auto& text = Scratch();
  Decode(utf8, text);
  auto& lines = ScratchLines();
  const float maxWidth = settings.Wrap ? std::max(rect.width, 0.0f) : std::numeric_limits<float>::infinity();

  // A size fits when every line is as narrow as the box and, unless the text may run past its
  // bottom, all lines are as low as the box.
  auto fits = [&](float size) {
    BreakLines(text, font, size, maxWidth, lines);
    float widest = 0.0f;
    for (const auto& l : lines) widest = std::max(widest, l.Width);
    if (widest > rect.width + 1e-3f) return false;
    return !settings.TruncateVertically || BlockHeight(font, size, settings.LineSpacing,
                                                       static_cast<int>(lines.size())) <= rect.height + 1e-3f;
  };
  // The largest whole size in [lo, hi] that fits, searched by halving; lo when none does.
  auto largestFitting = [&](int lo, int hi) {
    int best = lo;
    while (lo <= hi) {
      const int mid = (lo + hi) / 2;
      if (fits(static_cast<float>(mid)))
        best = mid, lo = mid + 1;
      else
        hi = mid - 1;
    }
    return best;
  };
  float size = settings.FontSize;
  if (settings.BestFit) {
    const int lo = std::max(1, settings.MinSize);
    size = static_cast<float>(largestFitting(lo, std::max(lo, settings.MaxSize)));
  } else if (settings.ShrinkToFit && !fits(size)) {
    // Shrinks rather than spilling out of its box or cutting lines, down to a readable floor.
    const int floor = std::max(1, static_cast<int>(std::ceil(settings.FontSize * settings.MinShrink)));
    const int top = std::max(floor, static_cast<int>(std::floor(settings.FontSize)) - 1);
    size = static_cast<float>(largestFitting(floor, top));
  }
  out.FontSize = size;
  BreakLines(text, font, size, maxWidth, lines);

  int shown = static_cast<int>(lines.size());
  if (settings.TruncateVertically) {
    while (shown > 0 && BlockHeight(font, size, settings.LineSpacing, shown) > rect.height + 1e-3f) --shown;
    out.Truncated = shown < static_cast<int>(lines.size());
  }
  const float blockHeight = BlockHeight(font, size, settings.LineSpacing, shown);
  const float lineHeight = font.LineHeight() * size * settings.LineSpacing;
  const float top = rect.yMax() - (rect.height - blockHeight) * VerticalFractionFromTop(settings.Alignment);
  const float across = HorizontalFraction(settings.Alignment);

  float widest = 0.0f;
  for (int i = 0; i < shown; ++i) {
    const LineRange& range = lines[i];
    TextLine line;
    line.FirstGlyph = static_cast<int>(out.Glyphs.size());
    line.CharBegin = range.Begin;
    line.CharEnd = range.End;
    line.Width = range.Width;
    line.X = rect.xMin() + (rect.width - range.Width) * across;
    line.Baseline = top - font.Ascender() * size - i * lineHeight;
    float pen = line.X;
    for (int k = range.Begin; k < range.End; ++k) {
      const char32_t c = text[k];
      if (!IsSpace(c))
        out.Glyphs.push_back(TextGlyph{c, font.Metrics(c).GlyphIndex, {pen, line.Baseline}, i});
      pen += Advance(font, c, size);
    }
    line.GlyphCount = static_cast<int>(out.Glyphs.size()) - line.FirstGlyph;
    widest = std::max(widest, range.Width);
    out.Lines.push_back(line);
  }
  out.Extent = Vector2(widest, blockHeight);
  // Overflow: a line wider than the box, lines cut off, or lines running past its bottom.
  float allWidest = 0.0f;
  for (const auto& l : lines) allWidest = std::max(allWidest, l.Width);
  out.Overflow =
      out.Truncated || allWidest > rect.width + 0.5f ||
      BlockHeight(font, size, settings.LineSpacing, static_cast<int>(lines.size())) > rect.height + 0.5f;
}

} // namespace Engine
