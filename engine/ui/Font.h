#pragma once
// A typeface read with FreeType. Layout works in ems from the design metrics (so it does not
// depend on the screen); pictures of the glyphs come from an atlas per pixel size, a texture that
// grows as new glyphs are asked for. DejaVu Sans (regular and bold) is the built-in face; it covers
// Latin with Turkish and German letters, Cyrillic and signs such as the infinity sign.
#include "engine/assets/Resources.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine {

class Font;
class Texture;

class FontAtlas {
public:
  // Where a glyph's picture sits in the atlas (pixels, origin top-left) and how it is placed
  // against the pen position on the baseline (bearing up is positive).
  struct Glyph {
    int X = 0, Y = 0, Width = 0, Height = 0;
    int BearingX = 0, BearingY = 0;
  };

  FontAtlas(Font& font, int pixelSize);
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  int PixelSize() const { return _pixelSize; }
  // Rasterises the glyph on first use.
  const Glyph& Get(uint32_t glyphIndex);
  const std::shared_ptr<Texture>& GetTexture() const { return _texture; }
  int Width() const { return _width; }
  int Height() const { return _height; }
  // Hands glyphs added since the last call to the texture.
  void Flush();
  // Flushes every atlas (once a frame, before the frame is drawn).
  static void FlushAll();

private:
  bool Reserve(int w, int h, int& x, int& y);

  Font& _font;
  int _pixelSize;
  int _width = 512;
  int _height = 256;
  std::vector<uint8_t> _pixels;
  std::shared_ptr<Texture> _texture;
  std::unordered_map<uint32_t, Glyph> _glyphs;
  int _shelfX = 1, _shelfY = 1, _shelfHeight = 0;
  bool _dirty = false;
  bool _fullReported = false;
};

class Font {
public:
  struct GlyphMetrics {
    uint32_t GlyphIndex = 0; // 0 when the face has no glyph for the character
    float Advance = 0.0f;    // in ems
  };

  // None (and a log error) when the file cannot be read as a font.
  static std::shared_ptr<Font> FromFile(const std::string& file);
  // DejaVu Sans, from the assets ("Fonts/DejaVuSans") or the system's fonts-dejavu-core files.
  static std::shared_ptr<Font> Default();
  static std::shared_ptr<Font> DefaultBold();
  // A font by asset path, or by a DejaVu file name ("DejaVuSans-Bold"); the default with a log
  // error when neither exists.
  static std::shared_ptr<Font> Find(const std::string& name);

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& Name() const { return _name; }
  const GlyphMetrics& Metrics(char32_t codepoint);
  // Vertical metrics in ems; the descender is negative.
  float Ascender() const { return _ascender; }
  float Descender() const { return _descender; }
  float LineHeight() const { return _lineHeight; }

  FontAtlas& Atlas(int pixelSize);

  // A rendered glyph: 8-bit coverage rows from the top.
  struct Bitmap {
    int Width = 0, Height = 0, Pitch = 0;
    int BearingX = 0, BearingY = 0;
    const uint8_t* Pixels = nullptr;
  };
  bool Render(uint32_t glyphIndex, int pixelSize, Bitmap& out);

private:
  struct Face;
  Font() = default;

  std::unique_ptr<Face> _face;
  std::string _name;
  float _ascender = 0.8f, _descender = -0.2f, _lineHeight = 1.0f;
  std::array<GlyphMetrics, 128> _ascii{};
  std::array<bool, 128> _asciiKnown{};
  std::unordered_map<char32_t, GlyphMetrics> _others;
  std::map<int, std::unique_ptr<FontAtlas>> _atlases;
};

template <> struct ResourceLoader<Font> {
  static std::vector<std::string> Extensions() { return {".ttf", ".otf"}; }
  static std::shared_ptr<Font> Load(const std::string& file) { return Font::FromFile(file); }
};

} // namespace Engine
