// Text layout with the built-in DejaVu Sans: letters of the game's languages, alignment, wrapping,
// truncation, best fit, and the glyph quads (with outline passes) in the draw list.
#include "UiTestSupport.h"

#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

#include <algorithm>

namespace Tests {
namespace {

using Engine::Rect;
using Engine::TextAnchor;
using Engine::TextLayout;
using Engine::TextLayoutResult;
using Engine::TextSettings;

// Exercises text at three levels: raw UTF-8 decoding, the layout functions called directly, and
// Text components, some of them placed on a canvas and drawn. The direct tests start from
// Settings(), change single fields and hand a result object to TextLayout::Build, which refills
// it, so one result can serve several cases in a row. Expected positions are computed from font
// metrics or from TextLayout::Measure rather than written as pixel constants, which ties them to
// the font's proportions and not to fixed numbers. The widget tests build a canvas and a rect
// first, then read either Layout() or the vertices returned by Draw().
class TextTest : public UiTest {
protected:
  // The base set-up comes first because it fixes the screen size that Draw() uses. A fatal failure
  // here keeps the test body from running, which matters because the tests dereference the default
  // font without a check.
  void SetUp() override {
    UiTest::SetUp();
    ASSERT_NE(Engine::Font::Default(), nullptr) << "DejaVu Sans (fonts-dejavu-core) is needed";
  }
  // Fields not set here keep their defaults, and some tests depend on that: shrinking is on unless
  // a test turns it off. Face is a plain pointer and does not keep the font alive.
  static TextSettings Settings(float size = 20.0f, TextAnchor alignment = TextAnchor::UpperLeft) {
    TextSettings s;
    s.Face = Engine::Font::Default().get();
    s.FontSize = size;
    s.Alignment = alignment;
    return s;
  }
};

TEST_F(TextTest, LettersOfEveryLanguageHaveGlyphs) {
  const char* samples[] = {
      "Ağaç şişe ılık İstanbul Çöğüş",  // Turkish
      "Größe Ärger Übermaß öde",        // German
      "Съешь же ещё этих мягких булок", // Russian
      "∞ 1000 v_1.2.0",
  };
  for (const char* sample : samples) {
    std::vector<char32_t> codepoints;
    TextLayout::Decode(sample, codepoints);
    // Spaces take up room but get no glyph, so they are left out of the count. The last sample has
    // 14 code points, two of them spaces, and must give 12 glyphs.
    const auto visible =
        std::count_if(codepoints.begin(), codepoints.end(), [](char32_t c) { return c != U' '; });
    TextLayoutResult layout;
    TextLayout::Build(sample, Settings(), Rect(0, 0, 2000, 100), layout);
    ASSERT_EQ(static_cast<long>(layout.Glyphs.size()), visible) << sample;
    // Index 0 is the font's missing-glyph entry, so a letter the font lacks would still be counted
    // above and only shows up here.
    for (const auto& g : layout.Glyphs)
      EXPECT_NE(g.GlyphIndex, 0u) << sample << ": no glyph for U+" << std::hex
                                  << static_cast<uint32_t>(g.Codepoint);
  }
}

TEST_F(TextTest, Utf8IsDecodedAndMalformedBytesBecomeReplacementCharacters) {
  std::vector<char32_t> out;
  // The last four bytes are one code point beyond 16 bits, U+1F600, and must give a single
  // element.
  TextLayout::Decode("ğ∞\xF0\x9F\x98\x80", out);
  EXPECT_EQ(out, (std::vector<char32_t>{0x011F, 0x221E, 0x1F600}));
  // C3 announces a second byte, but "(" cannot be one: C3 is replaced and the bracket survives.
  // The unfinished E2 88 at the end gives one replacement per byte. The exact comparison also
  // shows that Decode clears what the vector held before.
  TextLayout::Decode("a\xC3(b\xE2\x88", out);
  EXPECT_EQ(out, (std::vector<char32_t>{U'a', 0xFFFD, U'(', U'b', 0xFFFD, 0xFFFD}));
  TextLayout::Decode("\xC0\xAF", out); // an overlong slash
  EXPECT_EQ(out[0], 0xFFFDu);
}

struct AlignCase {
  TextAnchor Alignment;
  float ExpectedLeftFraction; // where the line starts in the free horizontal room
  float ExpectedTopFraction;  // where the block starts in the free vertical room, from the top
};

const AlignCase kAlignments[] = {
    {TextAnchor::UpperLeft, 0.0f, 0.0f},    {TextAnchor::UpperCenter, 0.5f, 0.0f},
    {TextAnchor::UpperRight, 1.0f, 0.0f},   {TextAnchor::MiddleLeft, 0.0f, 0.5f},
    {TextAnchor::MiddleCenter, 0.5f, 0.5f}, {TextAnchor::MiddleRight, 1.0f, 0.5f},
    {TextAnchor::LowerLeft, 0.0f, 1.0f},    {TextAnchor::LowerCenter, 0.5f, 1.0f},
    {TextAnchor::LowerRight, 1.0f, 1.0f},
};

TEST_F(TextTest, AlignmentPlacesTheLineInTheRectangle) {
  const Rect area(-200, -100, 400, 200);
  Engine::Font& font = *Engine::Font::Default();
  // Font metrics are per unit of font size, hence the factor 20. The descender is negative, so
  // subtracting it adds the part below the baseline.
  const float lineHeight = (font.Ascender() - font.Descender()) * 20.0f;
  for (const AlignCase& c : kAlignments) {
    TextLayoutResult layout;
    TextLayout::Build("Düğme", Settings(20.0f, c.Alignment), area, layout);
    ASSERT_EQ(layout.Lines.size(), 1u);
    const auto& line = layout.Lines[0];
    const float freeX = area.width - line.Width;
    EXPECT_NEAR(line.X, area.xMin() + freeX * c.ExpectedLeftFraction, 1e-3f) << static_cast<int>(c.Alignment);
    // Y points up. Fraction 0 leaves the top at 100; fraction 1 lowers it by the whole free height
    // to -100 + lineHeight, so the line's bottom rests on the lower edge.
    const float top = area.yMax() - (area.height - lineHeight) * c.ExpectedTopFraction;
    EXPECT_NEAR(line.Baseline, top - font.Ascender() * 20.0f, 1e-3f) << static_cast<int>(c.Alignment);
    EXPECT_NEAR(layout.Glyphs[0].Origin.x, line.X, 1e-3f);
  }
}

TEST_F(TextTest, WrapsAtSpacesAndNeverInsideAWord) {
  TextSettings s = Settings();
  // With shrinking on, a word that is too wide would get a smaller size instead of overflowing.
  s.ShrinkToFit = false;
  // The extra unit added to this width below keeps rounding from pushing "world" to the next line.
  const float width = TextLayout::Measure("Hello world", s).x;
  TextLayoutResult layout;
  TextLayout::Build("Hello world again", s, Rect(0, 0, width + 1.0f, 500), layout);
  ASSERT_EQ(layout.Lines.size(), 2u);
  EXPECT_EQ(layout.Lines[0].GlyphCount, 10) << "\"Hello world\" on the first line";
  EXPECT_EQ(layout.Lines[1].GlyphCount, 5);
  EXPECT_NEAR(layout.Lines[1].X, 0.0f, 1e-4f) << "the space at the break is dropped";

  // A word wider than the line stands whole on a line of its own and is reported as overflowing.
  const float letter = TextLayout::Measure("W", s).x;
  TextLayout::Build("WWWWWW", s, Rect(0, 0, letter * 2.5f, 500), layout);
  ASSERT_EQ(layout.Lines.size(), 1u) << "the word is not cut";
  EXPECT_EQ(layout.Lines[0].GlyphCount, 6);
  EXPECT_TRUE(layout.Overflow);
  TextLayout::Build("ab WWWWWW cd", s, Rect(0, 0, letter * 2.5f, 500), layout);
  ASSERT_EQ(layout.Lines.size(), 3u);
  EXPECT_EQ(layout.Lines[1].GlyphCount, 6);
  // Character ranges are half open and count the spaces: "ab " fills 0 to 2, the six letters 3 to
  // 8, so the end is 9.
  EXPECT_EQ(layout.Lines[1].CharBegin, 3);
  EXPECT_EQ(layout.Lines[1].CharEnd, 9);
  // A no-break space (between the groups of "1 000") holds its neighbours together.
  const std::string grouped = "x 1\u00A0000";
  // The box holds the number but not "x " before it. A break at the no-break space could also give
  // two lines, but the second would then have three glyphs instead of four.
  TextLayout::Build(grouped, s, Rect(0, 0, TextLayout::Measure("1\u00A0000", s).x + 1.0f, 500), layout);
  ASSERT_EQ(layout.Lines.size(), 2u);
  EXPECT_EQ(layout.Lines[1].GlyphCount, 4);

  s.Wrap = false;
  TextLayout::Build("Hello world again", s, Rect(0, 0, 10, 500), layout);
  EXPECT_EQ(layout.Lines.size(), 1u) << "overflowing text stays on one line";
  // The empty line between the two breaks counts as a line of its own.
  TextLayout::Build("one\ntwo\n\nfour", s, Rect(0, 0, 10, 500), layout);
  EXPECT_EQ(layout.Lines.size(), 4u) << "line breaks always break";
}

TEST_F(TextTest, TruncationKeepsTheLinesThatFit) {
  TextSettings s = Settings();
  s.ShrinkToFit = false;
  Engine::Font& font = *Engine::Font::Default();
  // A block of n lines is n - 1 line steps plus one ascender-to-descender extent, so two lines
  // need a single LineHeight. The half unit added below absorbs rounding.
  const float twoLines = font.LineHeight() * 20.0f + (font.Ascender() - font.Descender()) * 20.0f;
  TextLayoutResult layout;
  TextLayout::Build("a\nb\nc\nd", s, Rect(0, 0, 100, twoLines + 0.5f), layout);
  EXPECT_EQ(layout.Lines.size(), 2u);
  EXPECT_TRUE(layout.Truncated);
  s.TruncateVertically = false;
  TextLayout::Build("a\nb\nc\nd", s, Rect(0, 0, 100, twoLines + 0.5f), layout);
  EXPECT_EQ(layout.Lines.size(), 4u);
  EXPECT_FALSE(layout.Truncated);
  EXPECT_TRUE(layout.Overflow) << "the lines run past the box";
}

TEST_F(TextTest, ATextTooBigForItsBoxShrinksDownToItsFloor) {
  TextSettings s = Settings(); // size 20, shrinking down to 12
  const float word = TextLayout::Measure("Hauptmenü", s).x;
  TextLayoutResult layout;
  struct Case {
    const char* Text;
    float Width, Height;
    bool Shrinks;
    size_t Lines;
    bool Overflow;
  };
  const float line = TextLayout::Measure("Hauptmenü", s).y;
  // Sizes scale roughly in proportion: 0.8 of the width needs about size 16, above the floor of
  // 12, while 0.4 would need about 8, so the size stops at the floor and the word overflows. Two
  // lines in 1.5 line heights need about size 15.
  const Case cases[] = {
      {"Hauptmenü", word + 1.0f, 500.0f, false, 1, false},              // fits as it is
      {"Hauptmenü", word * 0.8f, 500.0f, true, 1, false},               // a word too wide: smaller, whole
      {"Hauptmenü Optionen", word + 1.0f, 500.0f, false, 2, false},     // wraps between the words
      {"Hauptmenü Optionen", word + 1.0f, line * 1.5f, true, 2, false}, // two smaller lines
      {"Hauptmenü", word * 0.4f, 500.0f, true, 1, true},                // too wide even at the floor
  };
  for (const Case& c : cases) {
    TextLayout::Build(c.Text, s, Rect(0, 0, c.Width, c.Height), layout);
    EXPECT_EQ(layout.FontSize < 20.0f, c.Shrinks) << c.Text << " in " << c.Width << "x" << c.Height;
    EXPECT_GE(layout.FontSize, 12.0f) << c.Text;
    EXPECT_EQ(layout.Lines.size(), c.Lines) << c.Text << " in " << c.Width << "x" << c.Height;
    EXPECT_EQ(layout.Overflow, c.Overflow) << c.Text << " in " << c.Width << "x" << c.Height;
  }
}

TEST_F(TextTest, BestFitPicksTheLargestSizeThatFits) {
  TextSettings s = Settings();
  s.BestFit = true;
  s.MinSize = 8;
  s.MaxSize = 60;
  // Without wrapping, and with ample height, the width of 150 is what limits the size.
  s.Wrap = false;
  TextLayoutResult layout;
  TextLayout::Build("Kaydet", s, Rect(0, 0, 150, 200), layout);
  const float size = layout.FontSize;
  // The result must lie strictly between the limits; at either one, the checks below would not
  // show that the width decided it.
  ASSERT_GT(size, 8.0f);
  ASSERT_LT(size, 60.0f);
  s.BestFit = false;
  s.FontSize = size;
  EXPECT_LE(TextLayout::Measure("Kaydet", s).x, 150.0f);
  s.FontSize = size + 1;
  EXPECT_GT(TextLayout::Measure("Kaydet", s).x, 150.0f);
}

TEST_F(TextTest, TextWidgetDrawsGlyphQuadsWithOutlinePasses) {
  auto* canvas = MakeCanvas();
  // Anchored at the lower-left with a centred pivot, the widget spans 200 to 800 across and 450 to
  // 550 up, which the bounds below rely on.
  auto* r = MakeRect("Label", canvas, {0, 0}, {500, 500}, {600, 100});
  auto* text = r->GetGameObject()->AddComponent<Engine::Text>();
  text->SetText("Hasar ∞");
  text->FontSize = 32;
  text->Alignment = TextAnchor::MiddleCenter;
  text->SetColor({1, 1, 1, 0.5f});
  auto list = Draw();
  ASSERT_EQ(list.Vertices.size(), 6u * 4u) << "one quad per visible letter";
  ASSERT_EQ(list.Commands.size(), 1u);
  const Engine::Texture* atlas = list.Commands[0].Image;
  ASSERT_NE(atlas, nullptr);
  EXPECT_EQ(atlas, Engine::Font::Default()->Atlas(32).GetTexture().get());
  const auto& pixels = atlas->Pixels();
  bool inked = false;
  // Starts at 3 and steps by 4 to read only the alpha byte of each RGBA pixel.
  for (size_t i = 3; i < pixels.size() && !inked; i += 4) inked = pixels[i] > 0;
  EXPECT_TRUE(inked) << "the atlas was filled before the list was handed over";
  const Rect bounds = Bounds(list, 0, list.Vertices.size());
  EXPECT_NEAR(bounds.center().x, 500.0f, 4.0f) << "centred on the widget";
  EXPECT_GT(bounds.yMin(), 450.0f);
  EXPECT_LT(bounds.yMax(), 550.0f);

  text->Outline = true;
  text->OutlineColor = {0, 0, 1, 1};
  text->OutlineDistance = {2, -2};
  list = Draw();
  // Four outline passes and the letters themselves, six glyphs each, four vertices per glyph: 120
  // vertices.
  ASSERT_EQ(list.Vertices.size(), 5u * 6u * 4u) << "four outline copies under the letters";
  // The outline's alpha of 1 is multiplied by the text's 0.5.
  EXPECT_EQ(list.Vertices[0].Tint, Engine::Color(0, 0, 1, 0.5f)) << "the outline fades with the text";
  // The outline copies come first so that the letters are drawn over them; the letters therefore
  // begin at vertex 96, after four passes of 24.
  EXPECT_FLOAT_EQ(list.Vertices[0].Position.x + 0.0f, list.Vertices[4 * 4 * 6].Position.x + 2.0f)
      << "the first copy is offset by the distance";
}

TEST_F(TextTest, LayoutIsKeptUntilSomethingChanges) {
  auto* canvas = MakeCanvas();
  auto* r = MakeRect("Label", canvas, {0, 0}, {200, 100}, {200, 40});
  auto* text = r->GetGameObject()->AddComponent<Engine::Text>();
  text->SetText("Skor: 1.500");
  const TextLayoutResult* first = &text->Layout();
  ASSERT_EQ(first->Lines.size(), 1u);
  // Copied by value because Layout() returns a reference, whose contents may change when the text
  // is laid out again.
  const float x = first->Lines[0].X;
  // Layout coordinates are relative to the pivot: a centred pivot on a width of 200 puts the left
  // edge at -100.
  EXPECT_NEAR(x, -100.0f, 1e-4f);
  text->Alignment = TextAnchor::UpperRight;
  EXPECT_GT(text->Layout().Lines[0].X, x) << "a changed setting lays out again";
  // Resizing the rect alone must also cause a new layout; half of the new width, 150, is where
  // right-aligned text ends.
  r->SetSizeDelta({300, 40});
  EXPECT_NEAR(text->Layout().Lines[0].X + text->Layout().Lines[0].Width, 150.0f, 1e-3f);
  text->SetText("");
  EXPECT_TRUE(text->Layout().Glyphs.empty());
  EXPECT_TRUE(Draw().Vertices.empty());
}

TEST_F(TextTest, PreferredSizeIsTheUnwrappedExtent) {
  Engine::Text text;
  text.SetText("Ayarlar\nMüzik");
  text.FontSize = 30;
  TextSettings s = Settings(30.0f);
  const Engine::Vector2 size = text.PreferredSize();
  // The widest line sets the width, and here that is the first one.
  EXPECT_NEAR(size.x, TextLayout::Measure("Ayarlar", s).x, 1e-3f);
  Engine::Font& font = *Engine::Font::Default();
  EXPECT_NEAR(size.y, 30.0f * (font.LineHeight() + font.Ascender() - font.Descender()), 1e-3f);
}

TEST_F(TextTest, BoldStyleUsesTheBoldFace) {
  Engine::Text text;
  EXPECT_EQ(text.ResolvedFont(), Engine::Font::Default().get());
  text.Style = Engine::FontStyle::Bold;
  EXPECT_EQ(text.ResolvedFont(), Engine::Font::DefaultBold().get());
  // Looking a font up by name gives the same shared object as the built-in accessor, not a second
  // copy.
  EXPECT_EQ(Engine::Font::Find("DejaVuSans-Bold"), Engine::Font::DefaultBold());
  // An unknown name falls back to the regular face and leaves a message in the log, so the caller
  // still gets a usable font.
  EXPECT_EQ(Engine::Font::Find("NoSuchFont"), Engine::Font::Default());
  EXPECT_TRUE(Log.ContainsPart("Font \"NoSuchFont\" not found"));
}

} // namespace
} // namespace Tests
