/*
 * Turns a string and its settings into textured glyph quads, redoing as little as it can. SetText
 * advances a version number; LayoutFor compares that version, the settings and the rectangle with
 * those of the kept layout and rebuilds on a difference. PopulateMesh asks LayoutFor first, then
 * remakes its quads only when the layout or the font atlas has changed. LineText and overflow
 * reporting read the kept layout, so they describe the last one built.
 */
#include "engine/ui/Text.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiMeshBuilder.h"

#include <algorithm>
#include <cmath>

QUIVER_ENUM(Engine::TextAnchor, "Engine.TextAnchor", {"UpperLeft", Engine::TextAnchor::UpperLeft},
            {"UpperCenter", Engine::TextAnchor::UpperCenter}, {"UpperRight", Engine::TextAnchor::UpperRight},
            {"MiddleLeft", Engine::TextAnchor::MiddleLeft},
            {"MiddleCenter", Engine::TextAnchor::MiddleCenter},
            {"MiddleRight", Engine::TextAnchor::MiddleRight}, {"LowerLeft", Engine::TextAnchor::LowerLeft},
            {"LowerCenter", Engine::TextAnchor::LowerCenter}, {"LowerRight", Engine::TextAnchor::LowerRight});
QUIVER_ENUM(Engine::HorizontalWrapMode, "Engine.HorizontalWrapMode",
            {"Wrap", Engine::HorizontalWrapMode::Wrap}, {"Overflow", Engine::HorizontalWrapMode::Overflow});
QUIVER_ENUM(Engine::VerticalWrapMode, "Engine.VerticalWrapMode",
            {"Truncate", Engine::VerticalWrapMode::Truncate},
            {"Overflow", Engine::VerticalWrapMode::Overflow});
QUIVER_ENUM(Engine::FontStyle, "Engine.FontStyle", {"Normal", Engine::FontStyle::Normal},
            {"Bold", Engine::FontStyle::Bold});

QUIVER_TYPE(Engine::Text, "Engine.Text") {
  using Engine::Text;
  type.Base<Engine::Graphic>();
  // Goes through SetText so that the version advances; writing the string directly would leave an
  // old layout in use.
  type.Property<std::string>("Text", [](Text& t, std::string s) { t.SetText(std::move(s)); });
  // An asset path ("Fonts/Title") or a DejaVu file name ("DejaVuSans-Bold").
  type.Property<std::string>("Font", [](Text& t, std::string name) { t.SetFont(Engine::Font::Find(name)); });
  // Plain fields need no setter: LayoutFor compares their values, so a write is noticed at the
  // next layout.
  type.Field("FontSize", &Text::FontSize);
  type.Field("FontStyle", &Text::Style);
  type.Field("Alignment", &Text::Alignment);
  type.Field("HorizontalOverflow", &Text::HorizontalOverflow);
  type.Field("VerticalOverflow", &Text::VerticalOverflow);
  type.Field("LineSpacing", &Text::LineSpacing);
  type.Field("BestFit", &Text::BestFit);
  type.Field("MinSize", &Text::MinSize);
  type.Field("MaxSize", &Text::MaxSize);
  type.Field("ShrinkToFit", &Text::ShrinkToFit);
  type.Field("LocalizationKey", &Text::LocalizationKey);
  type.Field("Outline", &Text::Outline);
  type.Field("OutlineColor", &Text::OutlineColor);
  type.Field("OutlineDistance", &Text::OutlineDistance);
}

namespace Engine {

namespace {
// One reporter shared by all texts. It is null until the game sets one, and setting null brings
// the logged warning back.
Text::OverflowReporter& Reporter() {
  static Text::OverflowReporter reporter = nullptr;
  return reporter;
}
} // namespace

void Text::SetOverflowReporter(OverflowReporter reporter) { Reporter() = reporter; }

void Text::ReportOverflow(const Text& text) {
  if (OverflowReporter reporter = Reporter()) {
    reporter(text);
    return;
  }
  const GameObject* go = text.GetGameObject();
  Log::Warning("Text \"{}\" of \"{}\" does not fit its box", text.GetText(),
               go ? go->Name : std::string("?"));
}

// Reads the kept layout without refreshing it, so call Layout() first when the text, a setting or
// the rectangle may have changed. Each call decodes the whole text again, because a line's bounds
// count decoded characters, not bytes.
std::string Text::LineText(int index) const {
  if (index < 0 || index >= static_cast<int>(_layout.Lines.size())) return {};
  std::vector<char32_t> chars;
  TextLayout::Decode(_text, chars);
  const TextLine& line = _layout.Lines[static_cast<size_t>(index)];
  // The text may have become shorter since the layout was built. With a line at 6 to 10 and only 4
  // characters left, both bounds become 4 and the result is empty.
  int begin = std::clamp(line.CharBegin, 0, static_cast<int>(chars.size()));
  int end = std::clamp(line.CharEnd, begin, static_cast<int>(chars.size()));
  while (begin < end && (chars[begin] == U' ' || chars[begin] == U'\t')) ++begin;
  while (end > begin && (chars[end - 1] == U' ' || chars[end - 1] == U'\t')) --end;
  std::string out;
  for (int i = begin; i < end; ++i) {
    Engine::AppendUtf8(out, chars[static_cast<size_t>(i)]);
  }
  return out;
}

// Copies the settings and text and shares the font. The layout, quads and version counters keep
// their starting values, so the copy lays itself out and can report its own overflow.
Text::Text(const Text& other)
    : Graphic(other), FontSize(other.FontSize), Style(other.Style), Alignment(other.Alignment),
      HorizontalOverflow(other.HorizontalOverflow), VerticalOverflow(other.VerticalOverflow),
      LineSpacing(other.LineSpacing), BestFit(other.BestFit), MinSize(other.MinSize), MaxSize(other.MaxSize),
      ShrinkToFit(other.ShrinkToFit), Outline(other.Outline), OutlineColor(other.OutlineColor),
      OutlineDistance(other.OutlineDistance), LocalizationKey(other.LocalizationKey), _text(other._text),
      _font(other._font) {}

// Setting the same text again keeps the layout and quads, and does not cause a second overflow
// report.
void Text::SetText(std::string_view text) {
  if (text == _text) return;
  _text.assign(text.data(), text.size());
  ++_textVersion;
}

Font* Text::ResolvedFont() const {
  // A font of its own wins over Style, so Bold changes the face only when none is set.
  if (_font) return _font.get();
  return (Style == FontStyle::Bold ? Font::DefaultBold() : Font::Default()).get();
}

TextSettings Text::Settings() const {
  TextSettings s;
  s.Face = ResolvedFont();
  s.FontSize = static_cast<float>(std::max(FontSize, 1));
  s.Alignment = Alignment;
  s.Wrap = HorizontalOverflow == HorizontalWrapMode::Wrap;
  s.TruncateVertically = VerticalOverflow == VerticalWrapMode::Truncate;
  s.LineSpacing = LineSpacing;
  s.BestFit = BestFit;
  s.MinSize = MinSize;
  s.MaxSize = MaxSize;
  // MinShrink is left at its default of 0.6: a FontSize of 14 gives 8.4, rounded up, so shrinking
  // stops at 9.
  s.ShrinkToFit = ShrinkToFit;
  return s;
}

const TextLayoutResult& Text::Layout() {
  const RectTransform* rect = GetRectTransform();
  return LayoutFor(rect ? rect->LocalRect() : Rect());
}

const TextLayoutResult& Text::LayoutFor(const Rect& localRect) {
  const TextSettings settings = Settings();
  // Must hold every input that affects the layout: a setting added to Settings() but not here
  // would leave an old layout in use when it changes. Colours and the outline are absent because
  // they matter only when drawing.
  const LayoutKey key{_textVersion, settings.Face, FontSize,           MinSize,          MaxSize,
                      Style,        Alignment,     HorizontalOverflow, VerticalOverflow, LineSpacing,
                      BestFit,      ShrinkToFit,   localRect};
  if (_hasLayout && key == _layoutKey) return _layout;
  // Overwrites the result in place, so a reference returned earlier now shows the new layout.
  TextLayout::Build(_text, settings, localRect, _layout);
  _layoutKey = key;
  _hasLayout = true;
  ++_layoutVersion;
  // A box of no size is one not laid out yet; a text is reported once until it changes.
  if (_layout.Overflow && localRect.width > 0.0f && localRect.height > 0.0f &&
      _reportedVersion != _textVersion) {
    // Stores the text's version, not the layout's, so resizing the box or changing a setting does
    // not report the same text again.
    _reportedVersion = _textVersion;
    ReportOverflow(*this);
  }
  return _layout;
}

// Measured at FontSize without wrapping, so the widget's current rectangle has no influence.
// Nothing is kept: each call measures again.
Vector2 Text::PreferredSize() const {
  TextSettings settings = Settings();
  settings.BestFit = false;
  return TextLayout::Measure(_text, settings);
}

void Text::PopulateMesh(UiMeshBuilder& mesh, const Rect& localRect) {
  const TextLayoutResult& layout = LayoutFor(localRect);
  // Taken from the key that LayoutFor has just checked, so the atlas belongs to the face whose
  // glyph indices the layout holds.
  Font* font = _layoutKey.Face;
  if (!font || layout.Glyphs.empty()) return;

  // Glyph pictures at the pixel size the text covers on screen, so letters stay sharp.
  const float pixelScale = mesh.Matrix().PixelScale();
  // A layout size of 20 at a scale of 1.5 asks for 30-pixel glyphs. Above 256 the pictures are
  // stretched instead of being made larger.
  const int pixelSize = std::clamp(static_cast<int>(std::lround(layout.FontSize * pixelScale)), 1, 256);
  FontAtlas& atlas = font->Atlas(pixelSize);
  if (_quadsLayout != _layoutVersion || _quadsAtlas != &atlas) {
    // Scales atlas pixels back to the widget's units: 20 / 30 makes each pixel about 0.67 units,
    // so the pixel size affects sharpness but not the layout.
    const float unit = layout.FontSize / pixelSize; // local units per atlas pixel
    _quads.clear();
    for (const TextGlyph& g : layout.Glyphs) {
      const FontAtlas::Glyph& a = atlas.Get(g.GlyphIndex);
      if (a.Width == 0 || a.Height == 0) continue;
      // Y grows upwards from the baseline. With BearingY 10 and Height 14 the picture's lower edge
      // lies 4 pixels below the baseline, as for a letter with a tail.
      const Vector2 min(g.Origin.x + a.BearingX * unit, g.Origin.y + (a.BearingY - a.Height) * unit);
      const Vector2 max(min.x + a.Width * unit, min.y + a.Height * unit);
      _quads.push_back(GlyphQuad{min, max, a.X, a.Y, a.Width, a.Height});
    }
    // Colour is not part of the quads, so a fading text reuses them.
    _quadsLayout = _layoutVersion;
    _quadsAtlas = &atlas;
  }

  mesh.SetTexture(atlas.GetTexture().get());
  const float invW = 1.0f / atlas.Width(), invH = 1.0f / atlas.Height();
  const Color color = DrawColor();
  auto pass = [&](Vector2 offset, const Color& c) {
    for (const GlyphQuad& q : _quads) {
      // Atlas rows count downwards, so the lower edge has the larger v: at Y 32 and Height 16 in
      // an atlas 256 high, it is 48 / 256, and the upper edge 32 / 256.
      const Vector2 uvLowerLeft(q.X * invW, (q.Y + q.Height) * invH);
      const Vector2 uvUpperRight((q.X + q.Width) * invW, q.Y * invH);
      mesh.AddQuad(q.Min + offset, q.Max + offset, uvLowerLeft, uvUpperRight, c);
    }
  };
  if (Outline && OutlineColor.a > 0.0f) {
    Color outline = OutlineColor;
    // The outline fades with the letters: an outline alpha of 0.5 under a text alpha of 0.4 is
    // drawn at 0.2.
    outline.a *= color.a;
    const Vector2 d = OutlineDistance;
    pass({d.x, d.y}, outline);
    pass({d.x, -d.y}, outline);
    pass({-d.x, d.y}, outline);
    pass({-d.x, -d.y}, outline);
  }
  // Added last so that the letters lie over the outline copies.
  pass({0.0f, 0.0f}, color);
}

} // namespace Engine
