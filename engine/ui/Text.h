#pragma once
// A text widget: UTF-8 text in a font and size, aligned in the rectangle, wrapped to its width and
// cut to the lines that fit (both optional), optionally shrunk or grown to fit (best fit), with an
// optional outline (four offset copies in the outline colour beneath the letters). The layout is
// kept until the text, a setting or the rectangle changes.
#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextLayout.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class Font;
class FontAtlas;

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };
enum class FontStyle { Normal, Bold };

class Text final : public Graphic {
public:
  Text() = default;
  Text(const Text& other);

  int FontSize = 14;
  // Bold picks DejaVu Sans Bold when no font of its own is set.
  FontStyle Style = FontStyle::Normal;
  TextAnchor Alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode HorizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode VerticalOverflow = VerticalWrapMode::Truncate;
  float LineSpacing = 1.0f;
  bool BestFit = false;
  int MinSize = 10;
  int MaxSize = 40;
  // Without best fit, a text too big for its box shrinks (to 0.6 of FontSize at the least) rather
  // than spill out of it or lose lines.
  bool ShrinkToFit = true;
  bool Outline = false;
  Color OutlineColor{0.0f, 0.0f, 0.0f, 0.5f};
  Vector2 OutlineDistance{1.0f, -1.0f};

  // The string-table key the text came from, if any: named in the warning about a text that does
  // not fit.
  std::string LocalizationKey;

  const std::string& GetText() const { return _text; }
  // Copied into the text's own storage, whose capacity is kept: a line that changes every frame
  // (a score, a timer) allocates nothing once it has been as long.
  void SetText(std::string_view text);
  // None means the built-in DejaVu Sans.
  const std::shared_ptr<Font>& GetFont() const { return _font; }
  void SetFont(std::shared_ptr<Font> font) { _font = std::move(font); }
  // The face actually used (the built-in one when none is set); none when no font could be read.
  Font* ResolvedFont() const;

  // The layout for the current rectangle.
  const TextLayoutResult& Layout();
  const TextLayoutResult& LayoutFor(const Rect& localRect);

  // Line `index` of the current layout as UTF-8 (spaces at its ends dropped).
  std::string LineText(int index) const;

  // Called once per text (and again when it changes) whose layout overflows its box; the game
  // names the key and language. Without one, a warning names the object.
  using OverflowReporter = void (*)(const Text& text);
  static void SetOverflowReporter(OverflowReporter reporter);

  void PopulateMesh(UiMeshBuilder& mesh, const Rect& localRect) override;
  Vector2 PreferredSize() const override;

private:
  struct LayoutKey {
    uint64_t TextVersion = 0;
    Font* Face = nullptr;
    int FontSize = 0, MinSize = 0, MaxSize = 0;
    FontStyle Style{};
    TextAnchor Alignment{};
    HorizontalWrapMode Horizontal{};
    VerticalWrapMode Vertical{};
    float LineSpacing = 0.0f;
    bool BestFit = false;
    bool Shrink = false;
    Rect Area;
    bool operator==(const LayoutKey&) const = default;
  };
  struct GlyphQuad {
    Vector2 Min, Max;        // local units
    int X, Y, Width, Height; // atlas pixels
  };
  TextSettings Settings() const;
  static void ReportOverflow(const Text& text);

  std::string _text;
  std::shared_ptr<Font> _font;
  uint64_t _textVersion = 1;
  TextLayoutResult _layout;
  LayoutKey _layoutKey;
  bool _hasLayout = false;
  uint64_t _layoutVersion = 0;
  uint64_t _reportedVersion = 0;
  // Glyph pictures for the last layout at the last pixel size.
  std::vector<GlyphQuad> _quads;
  uint64_t _quadsLayout = 0;
  FontAtlas* _quadsAtlas = nullptr;
};

} // namespace Engine
