// SPDX-License-Identifier: GPL-3.0-or-later
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "backend/Windows1252.h"
#include "graphics/Exceptions.h"
#include "graphics/TextRasterizer.h"

// The faces compiled into the program (see text.cmake).
extern "C" const unsigned char pimbo_font_sans_regular[], pimbo_font_sans_regular_end[];
extern "C" const unsigned char pimbo_font_sans_bold[], pimbo_font_sans_bold_end[];
extern "C" const unsigned char pimbo_font_comic_regular[], pimbo_font_comic_regular_end[];
extern "C" const unsigned char pimbo_font_comic_bold[], pimbo_font_comic_bold_end[];

namespace {

// Em heights beyond this would only make surfaces too large to be of use.
constexpr int kMaxEm = 4096;
// At 72 dots an inch a point is a pixel, so the point size asked for is the em in pixels.
constexpr unsigned kPixelDpi = 72;

struct Face {
  const char* name;
  const unsigned char* begin;
  const unsigned char* end;
};

bool SameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

// Liberation Sans has Arial's metrics and stands in for every face but Comic Sans MS, which
// Comic Neue replaces.
Face ChooseFace(const TFontRequest& request) {
  if (SameName(request.Name, "Comic Sans MS")) {
    return request.Bold
               ? Face{"Comic Neue Bold", pimbo_font_comic_bold, pimbo_font_comic_bold_end}
               : Face{"Comic Neue", pimbo_font_comic_regular, pimbo_font_comic_regular_end};
  }
  return request.Bold
             ? Face{"Liberation Sans Bold", pimbo_font_sans_bold, pimbo_font_sans_bold_end}
             : Face{"Liberation Sans", pimbo_font_sans_regular, pimbo_font_sans_regular_end};
}

// TTF_Init and TTF_Quit keep a count, so each open font holds one initialisation of its own.
class TtfLibrary {
 public:
  TtfLibrary() {
    if (TTF_Init() != 0) throw Exception(std::string("Cannot start SDL_ttf: ") + TTF_GetError());
  }
  ~TtfLibrary() { TTF_Quit(); }
  TtfLibrary(const TtfLibrary&) = delete;
  TtfLibrary& operator=(const TtfLibrary&) = delete;
};

struct FontCloser {
  void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};
struct SurfaceFreer {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

std::unique_ptr<TTF_Font, FontCloser> OpenFace(const Face& face, int em) {
  SDL_RWops* bytes = SDL_RWFromConstMem(face.begin, int(face.end - face.begin));
  TTF_Font* font = bytes ? TTF_OpenFontDPIRW(bytes, 1, em, kPixelDpi, kPixelDpi) : nullptr;
  if (!font) {
    throw Exception(std::string("Cannot open font ") + face.name + " at " + std::to_string(em) +
                    " px: " + TTF_GetError());
  }
  return std::unique_ptr<TTF_Font, FontCloser>(font);
}

class TtfFontHandle final : public TFontHandle {
 public:
  explicit TtfFontHandle(const TFontRequest& request)
      : font_(OpenFace(ChooseFace(request), std::clamp(request.CharacterHeight, 1, kMaxEm))) {
    // There is no italic face compiled in; SDL_ttf slants the upright one.
    if (request.Italic) TTF_SetFontStyle(font_.get(), TTF_STYLE_ITALIC);
  }

  int CellHeight() override { return TTF_FontHeight(font_.get()); }

  // The cell is as wide as SDL_ttf sizes the text: the sum of advances, widened where a glyph's
  // ink reaches past its advance.
  TTextImage Render(std::string_view text) override {
    TTextImage image;
    image.Height = CellHeight();
    const std::string utf8 = Windows1252ToUtf8(text);
    if (utf8.empty()) return image;
    const std::unique_ptr<SDL_Surface, SurfaceFreer> surface(
        TTF_RenderUTF8_Solid(font_.get(), utf8.c_str(), SDL_Color{255, 255, 255, 255}));
    if (!surface || surface->format->BytesPerPixel != 1) {
      throw Exception(std::string("Cannot render text: ") + TTF_GetError());
    }
    image.Width = surface->w;
    image.Mask.assign(std::size_t(image.Width) * image.Height, 0);
    const int rows = std::min(surface->h, image.Height);
    for (int y = 0; y < rows; ++y) {
      const auto* in = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
      std::uint8_t* out = image.Mask.data() + std::size_t(y) * image.Width;
      for (int x = 0; x < image.Width; ++x) out[x] = in[x] != 0;
    }
    return image;
  }

 private:
  // Declared first so that the library outlives the font.
  TtfLibrary library_;
  std::unique_ptr<TTF_Font, FontCloser> font_;
};

}  // namespace

std::unique_ptr<TFontHandle> TFontHandle::Open(const TFontRequest& request) {
  return std::make_unique<TtfFontHandle>(request);
}
