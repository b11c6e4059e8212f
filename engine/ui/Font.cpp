/*
 * Reads font files through FreeType and serves metrics in ems for layout and glyph pictures packed
 * into one texture per pixel size. Asking an atlas for a new glyph calls back into its font to
 * render it, copies the coverage into the atlas's own pixels and marks them dirty; the texture
 * changes only at the next flush. All sizes of a font share one FreeType face, so the size is set
 * before a glyph is rendered. Atlases join a global list when built and leave it when destroyed,
 * so one call can flush them all.
 */
#include "engine/ui/Font.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace Engine {

namespace {
constexpr const char* SystemFontFolder = "/usr/share/fonts/truetype/dejavu/";
// The height doubles from 256, so a full atlas is 512 x 4096 pixels, or 8 MiB at four bytes each.
constexpr int MaxAtlasHeight = 4096;

FT_Library Library() {
  struct Holder {
    FT_Library Lib = nullptr;
    Holder() {
      if (FT_Init_FreeType(&Lib) != 0) {
        Log::Error("FreeType could not start; texts will not be drawn");
        Lib = nullptr;
      }
    }
    ~Holder() {
      if (Lib) FT_Done_FreeType(Lib);
    }
  };
  static Holder holder;
  return holder.Lib;
}

// Never destroyed: atlases belong to fonts held in other statics, whose destruction order
// relative to this list is unknown.
std::vector<FontAtlas*>& AllAtlases() {
  static auto* atlases = new std::vector<FontAtlas*>();
  return *atlases;
}

std::shared_ptr<Font> LoadBuiltIn(const std::string& name) {
  if (auto asset = Resources::Load<Font>("Fonts/" + name, false)) return asset;
  const std::string file = std::string(SystemFontFolder) + name + ".ttf";
  if (std::filesystem::exists(file)) return Font::FromFile(file);
  Log::Error("Font \"{}\" is missing (install fonts-dejavu-core or add assets/Fonts/{}.ttf)", name, name);
  return nullptr;
}
} // namespace

struct Font::Face {
  FT_Face Handle = nullptr;
  int PixelSize = 0; // size currently set on the face
  ~Face() {
    if (Handle) FT_Done_Face(Handle);
  }
};

std::shared_ptr<Font> Font::FromFile(const std::string& file) {
  FT_Library lib = Library();
  if (!lib) return nullptr;
  auto face = std::make_unique<Face>();
  if (FT_New_Face(lib, file.c_str(), 0, &face->Handle) != 0 || !face->Handle) {
    face->Handle = nullptr;
    Log::Error("{}: not a readable font", file);
    return nullptr;
  }
  // The em size divides the metrics below, so a face without one has to be turned away here. With
  // 2048 units per em, an ascender of 1536 becomes 0.75.
  if (!FT_IS_SCALABLE(face->Handle) || face->Handle->units_per_EM == 0) {
    Log::Error("{}: only scalable fonts can be used", file);
    return nullptr;
  }
  std::shared_ptr<Font> font(new Font());
  const float em = face->Handle->units_per_EM;
  font->_ascender = face->Handle->ascender / em;
  font->_descender = face->Handle->descender / em;
  font->_lineHeight = face->Handle->height / em;
  font->_name = std::filesystem::path(file).stem().string();
  font->_face = std::move(face);
  return font;
}

std::shared_ptr<Font> Font::Default() {
  // A failed load is kept as well: the null stays for the rest of the run and the search is not
  // repeated.
  static std::shared_ptr<Font> font = LoadBuiltIn("DejaVuSans");
  return font;
}

std::shared_ptr<Font> Font::DefaultBold() {
  static std::shared_ptr<Font> font = LoadBuiltIn("DejaVuSans-Bold");
  return font;
}

std::shared_ptr<Font> Font::Find(const std::string& name) {
  if (name.empty() || name == "DejaVuSans") return Default();
  if (name == "DejaVuSans-Bold") return DefaultBold();
  if (auto asset = Resources::Load<Font>(name, false)) return asset;
  const std::string file = std::string(SystemFontFolder) + name + ".ttf";
  // A name with a slash is not looked for in the system folder. A slot left null by a failed read
  // is tried again on the next call.
  if (name.find('/') == std::string::npos && std::filesystem::exists(file)) {
    static std::map<std::string, std::shared_ptr<Font>> systemFonts;
    auto& slot = systemFonts[name];
    if (!slot) slot = FromFile(file);
    if (slot) return slot;
  }
  Log::Error("Font \"{}\" not found; using DejaVuSans", name);
  return Default();
}

Font::~Font() = default;

const Font::GlyphMetrics& Font::Metrics(char32_t codepoint) {
  const bool ascii = codepoint < 128;
  if (ascii && _asciiKnown[codepoint]) return _ascii[codepoint];
  if (!ascii) {
    auto it = _others.find(codepoint);
    if (it != _others.end()) return it->second;
  }
  GlyphMetrics m;
  FT_Face face = _face->Handle;
  m.GlyphIndex = FT_Get_Char_Index(face, codepoint);
  // Unscaled loading gives design units whatever pixel size the face is set to. Glyph 0 is loaded
  // too, so a character the face lacks takes the advance of the missing-glyph picture; a failed
  // load is remembered with advance 0.
  if (FT_Load_Glyph(face, m.GlyphIndex, FT_LOAD_NO_SCALE) == 0)
    m.Advance = static_cast<float>(face->glyph->metrics.horiAdvance) / face->units_per_EM;
  if (ascii) {
    _asciiKnown[codepoint] = true;
    return _ascii[codepoint] = m;
  }
  return _others[codepoint] = m;
}

FontAtlas& Font::Atlas(int pixelSize) {
  auto& slot = _atlases[pixelSize];
  if (!slot) slot = std::make_unique<FontAtlas>(*this, pixelSize);
  return *slot;
}

// The resulting pixels belong to FreeType's glyph slot, and the next glyph loaded from this face,
// even by Metrics, overwrites them, so they must be copied first.
bool Font::Render(uint32_t glyphIndex, int pixelSize, Bitmap& out) {
  FT_Face face = _face->Handle;
  if (_face->PixelSize != pixelSize) {
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
    _face->PixelSize = pixelSize;
  }
  // Light hinting keeps the outlines' horizontal shapes, so pictures agree with the unhinted
  // advances the layout uses.
  if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return false;
  const FT_Bitmap& b = face->glyph->bitmap;
  // Empty glyphs such as the space pass with zero width; others must have one coverage byte per
  // pixel, because FontAtlas::Get copies them that way.
  if (b.pixel_mode != FT_PIXEL_MODE_GRAY && b.width > 0) return false;
  out.Width = static_cast<int>(b.width);
  out.Height = static_cast<int>(b.rows);
  out.Pitch = b.pitch;
  out.Pixels = b.buffer;
  out.BearingX = face->glyph->bitmap_left;
  out.BearingY = face->glyph->bitmap_top;
  return true;
}

FontAtlas::FontAtlas(Font& font, int pixelSize) : _font(font), _pixelSize(pixelSize) {
  _pixels.assign(static_cast<size_t>(_width) * _height * 4, 0);
  // White everywhere, coverage in alpha: the text colour tints it.
  for (size_t i = 0; i < _pixels.size(); i += 4) _pixels[i] = _pixels[i + 1] = _pixels[i + 2] = 255;
  _texture = std::make_shared<Texture>(_width, _height, _pixels);
  _texture->Name = font.Name() + " " + std::to_string(pixelSize) + "px";
  AllAtlases().push_back(this);
}

FontAtlas::~FontAtlas() { std::erase(AllAtlases(), this); }

// Packs glyphs left to right on shelves, one pixel apart. At _shelfX 490 a glyph 30 wide would
// need 521 of the 512 columns, so a new shelf opens below the tallest glyph of the old one. x and
// y are set only on success.
bool FontAtlas::Reserve(int w, int h, int& x, int& y) {
  if (w + 2 > _width) return false;
  if (_shelfX + w + 1 > _width) {
    _shelfY += _shelfHeight + 1;
    _shelfX = 1;
    _shelfHeight = 0;
  }
  while (_shelfY + h + 1 > _height) {
    if (_height * 2 > MaxAtlasHeight) return false;
    // Growing downwards keeps every placed glyph at its pixel position.
    const size_t oldSize = _pixels.size();
    // Pixel positions survive this, but texture coordinates divided by the old height do not.
    _height *= 2;
    _pixels.resize(static_cast<size_t>(_width) * _height * 4, 0);
    for (size_t i = oldSize; i < _pixels.size(); i += 4) _pixels[i] = _pixels[i + 1] = _pixels[i + 2] = 255;
    _dirty = true;
  }
  x = _shelfX;
  y = _shelfY;
  _shelfX += w + 1;
  // Nothing lies below the open shelf yet, so a taller glyph may still deepen it.
  _shelfHeight = std::max(_shelfHeight, h);
  return true;
}

// Glyphs without a picture, whether blank, failed or refused by a full atlas, are stored with zero
// size and so are not tried again.
const FontAtlas::Glyph& FontAtlas::Get(uint32_t glyphIndex) {
  auto it = _glyphs.find(glyphIndex);
  if (it != _glyphs.end()) return it->second;
  Glyph g;
  Font::Bitmap bitmap;
  if (_font.Render(glyphIndex, _pixelSize, bitmap) && bitmap.Width > 0 && bitmap.Height > 0) {
    int x = 0, y = 0;
    if (Reserve(bitmap.Width, bitmap.Height, x, y)) {
      for (int row = 0; row < bitmap.Height; ++row) {
        const uint8_t* src = bitmap.Pixels + static_cast<ptrdiff_t>(row) * bitmap.Pitch;
        uint8_t* dst = &_pixels[(static_cast<size_t>(y + row) * _width + x) * 4];
        for (int col = 0; col < bitmap.Width; ++col) dst[col * 4 + 3] = src[col];
      }
      g = Glyph{x, y, bitmap.Width, bitmap.Height, bitmap.BearingX, bitmap.BearingY};
      _dirty = true;
    } else if (!_fullReported) {
      _fullReported = true;
      Log::Error("Glyph atlas of {} at {}px is full; further glyphs are not drawn", _font.Name(), _pixelSize);
    }
  }
  return _glyphs[glyphIndex] = g;
}

void FontAtlas::Flush() {
  if (!_dirty) return;
  _dirty = false;
  // The same Texture object takes the new size, so pointers handed out by GetTexture stay good
  // after the atlas grows.
  _texture->SetPixels(_width, _height, _pixels);
}

void FontAtlas::FlushAll() {
  for (FontAtlas* atlas : AllAtlases()) atlas->Flush();
}

} // namespace Engine
