// SPDX-License-Identifier: GPL-3.0-or-later
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "backend/Windows1252.h"
#include "graphics/Exceptions.h"
#include "graphics/TextRasterizer.h"
#include "text/EmbeddedFaces.h"
#include "text/GposKerning.h"

namespace {

// Em heights beyond this would only make images too large to be of use.
constexpr int kMaxEm = 4096;
// At 72 dots an inch a point is a pixel, so the size asked for is the em in pixels.
constexpr unsigned kPixelDpi = 72;
// There is no italic face compiled in: the upright one is slanted by this much.
constexpr FT_Fixed kItalicShear = FT_Fixed(0.207 * 0x10000);
// A soft hyphen only says where a word may break: shapers draw nothing for it.
constexpr char32_t kSoftHyphen = 0xAD;

constexpr int Floor(FT_Pos v) { return int(v >> 6); }
constexpr int Ceil(FT_Pos v) { return int((v + 63) >> 6); }

struct LibraryCloser {
  void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceCloser {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};

// A glyph as rendered: its advance, its grid-fitted box, which sizes the cell, and its ink,
// rendered one bit a pixel and kept a byte a pixel (0 or 1) as the mask wants it.
struct GlyphImage {
  FT_Pos Advance = 0;
  int BoxLeft = 0, BoxRight = 0, BoxTop = 0;
  int BitmapLeft = 0, BitmapTop = 0, Columns = 0, Rows = 0;
  std::vector<std::uint8_t> Ink;
};

struct PlacedGlyph {
  const GlyphImage* Image;
  FT_Pos PenX;
};

class FreeTypeFontHandle final : public TFontHandle {
 public:
  explicit FreeTypeFontHandle(const TFontRequest& request)
      : face_(ChooseEmbeddedFace(request)), kerning_(face_.Bytes), italic_(request.Italic) {
    FT_Library library = nullptr;
    if (const FT_Error error = FT_Init_FreeType(&library)) Fail("start FreeType for", error);
    library_.reset(library);
    FT_Face face = nullptr;
    if (const FT_Error error = FT_New_Memory_Face(library_.get(), face_.Bytes.data(),
                                                  FT_Long(face_.Bytes.size()), 0, &face)) {
      Fail("open", error);
    }
    ftFace_.reset(face);
    const int em = std::clamp(request.CharacterHeight, 1, kMaxEm);
    if (const FT_Error error = FT_Set_Char_Size(face, 0, em * 64, kPixelDpi, kPixelDpi)) {
      Fail("size", error);
    }
    const FT_Fixed scale = face->size->metrics.y_scale;
    ascent_ = Ceil(FT_MulFix(face->ascender, scale));
    cellHeight_ = Ceil(FT_MulFix(face->ascender - face->descender, scale));
  }

  int CellHeight() override { return cellHeight_; }

  // The cell is as wide as the sum of advances, widened where a glyph's box reaches past them,
  // and as high as the face's ascent and descent; a glyph reaching above the ascent moves the
  // whole line down, and what then falls below the cell is cut.
  TTextImage Render(std::string_view text) override {
    TTextImage image;
    image.Height = cellHeight_;
    const std::vector<PlacedGlyph> glyphs = Place(text);
    if (glyphs.empty()) return image;
    int left = 0, right = 0, overshoot = 0;
    for (const auto& [glyph, pen] : glyphs) {
      left = std::min(left, Floor(pen) + glyph->BoxLeft);
      right = std::max(right, Floor(pen) + glyph->BoxRight);
      overshoot = std::max(overshoot, glyph->BoxTop - ascent_);
    }
    right = std::max(right, Floor(endPen_));
    image.Width = right - left;
    image.Mask.assign(std::size_t(image.Width) * image.Height, 0);
    for (const auto& [glyph, pen] : glyphs) {
      const int x0 = Floor(pen) + glyph->BitmapLeft - left;
      const int y0 = overshoot + ascent_ - glyph->BitmapTop;
      const int firstColumn = std::max(0, -x0);
      const int endColumn = std::min(glyph->Columns, image.Width - x0);
      for (int row = std::max(0, -y0); row < glyph->Rows && y0 + row < image.Height; ++row) {
        const std::uint8_t* ink = glyph->Ink.data() + std::size_t(row) * glyph->Columns;
        std::uint8_t* out = image.Mask.data() + std::size_t(y0 + row) * image.Width + x0;
        for (int column = firstColumn; column < endColumn; ++column) out[column] |= ink[column];
      }
    }
    return image;
  }

 private:
  [[noreturn]] void Fail(const char* what, FT_Error error) const {
    throw Exception(std::string("Cannot ") + what + " font " + face_.Name + " (FreeType error " +
                    std::to_string(error) + ")");
  }

  std::vector<PlacedGlyph> Place(std::string_view text) {
    std::vector<PlacedGlyph> glyphs;
    FT_Face face = ftFace_.get();
    FT_Pos pen = 0;
    unsigned previous = 0;
    for (const char c : text) {
      if (c == '\0') break;
      const char32_t codePoint = Windows1252ToCodePoint(c);
      if (codePoint == kSoftHyphen) continue;
      const unsigned index = FT_Get_Char_Index(face, codePoint);
      if (!glyphs.empty()) {
        pen += FT_MulFix(kerning_.Adjustment(previous, index), face->size->metrics.x_scale);
      }
      const GlyphImage& glyph = Glyph(index);
      glyphs.push_back({&glyph, pen});
      pen += glyph.Advance;
      previous = index;
    }
    endPen_ = pen;
    return glyphs;
  }

  // Rendered once, then kept: a handle serves one face at one size, and the toy's texts use
  // a few dozen characters.
  const GlyphImage& Glyph(unsigned index) {
    if (const auto found = glyphs_.find(index); found != glyphs_.end()) return found->second;
    return glyphs_.emplace(index, Load(index)).first->second;
  }

  // Hinted as for grey rendering, then rendered one bit a pixel.
  GlyphImage Load(unsigned index) {
    FT_Face face = ftFace_.get();
    if (const FT_Error error = FT_Load_Glyph(face, index, FT_LOAD_DEFAULT)) Fail("load", error);
    FT_GlyphSlot slot = face->glyph;
    if (italic_ && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
      const FT_Matrix shear{0x10000, kItalicShear, 0, 0x10000};
      FT_Outline_Transform(&slot->outline, &shear);
    }
    if (const FT_Error error = FT_Render_Glyph(slot, FT_RENDER_MODE_MONO)) Fail("render", error);
    GlyphImage glyph;
    glyph.Advance = slot->advance.x;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.BitmapLeft = slot->bitmap_left;
    glyph.BitmapTop = slot->bitmap_top;
    glyph.Columns = int(bitmap.width);
    glyph.Rows = bitmap.buffer ? int(bitmap.rows) : 0;
    glyph.Ink.resize(std::size_t(glyph.Columns) * glyph.Rows);
    for (int row = 0; row < glyph.Rows; ++row) {
      const std::uint8_t* bits = bitmap.buffer + std::ptrdiff_t(row) * bitmap.pitch;
      std::uint8_t* ink = glyph.Ink.data() + std::size_t(row) * glyph.Columns;
      for (int column = 0; column < glyph.Columns; ++column) {
        ink[column] = (bits[column >> 3] >> (7 - (column & 7))) & 1;
      }
    }
    // The grid-fitted metrics describe the upright glyph: the slanted one's ink may reach
    // past them, and is never cut.
    const FT_Glyph_Metrics& metrics = slot->metrics;
    glyph.BoxLeft = std::min(Floor(metrics.horiBearingX), glyph.BitmapLeft);
    glyph.BoxRight = std::max(Ceil(metrics.horiBearingX + metrics.width),
                              glyph.Rows ? glyph.BitmapLeft + glyph.Columns : 0);
    glyph.BoxTop = std::max(Ceil(metrics.horiBearingY), glyph.Rows ? glyph.BitmapTop : 0);
    return glyph;
  }

  EmbeddedFace face_;
  GposKerning kerning_;
  bool italic_;
  // Declared before the face so that the library outlives it.
  std::unique_ptr<FT_LibraryRec_, LibraryCloser> library_;
  std::unique_ptr<FT_FaceRec_, FaceCloser> ftFace_;
  int ascent_ = 0;
  int cellHeight_ = 0;
  FT_Pos endPen_ = 0;
  std::unordered_map<unsigned, GlyphImage> glyphs_;
};

}  // namespace

std::unique_ptr<TFontHandle> TFontHandle::Open(const TFontRequest& request) {
  return std::make_unique<FreeTypeFontHandle>(request);
}
