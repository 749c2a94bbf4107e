// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/EmbeddedFaces.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <span>
#include <string_view>

#include "graphics/TextRasterizer.h"

// The faces compiled into the program (see CMakeLists.txt).
extern "C" const unsigned char pimbo_font_sans_regular[], pimbo_font_sans_regular_end[];
// Only the address of an _end symbol is used: it is one past the face's last byte, which gives the
// span its length.
extern "C" const unsigned char pimbo_font_sans_bold[], pimbo_font_sans_bold_end[];
extern "C" const unsigned char pimbo_font_comic_regular[], pimbo_font_comic_regular_end[];
extern "C" const unsigned char pimbo_font_comic_bold[], pimbo_font_comic_bold_end[];

namespace {

// Both ends are given to std::equal, so lengths must match too: "comic sans ms" matches "Comic
// Sans MS", "Comic Sans" does not.
bool SameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    // std::tolower is undefined for negative values, which bytes above 127 are where char is
    // signed.
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

// Copies nothing: the name and bytes must outlive the result, as literals and compiled-in arrays
// do.
EmbeddedFace Face(const char* name, const unsigned char* begin, const unsigned char* end) {
  return {name, std::span<const std::uint8_t>(begin, end)};
}

}  // namespace

// Never fails: an unknown or empty name gets the sans face. Italic is not considered here, as
// FreeTypeFontHandle slants the upright glyphs.
EmbeddedFace ChooseEmbeddedFace(const TFontRequest& request) {
  if (SameName(request.Name, "Comic Sans MS")) {
    return request.Bold
               ? Face("Comic Neue Bold", pimbo_font_comic_bold, pimbo_font_comic_bold_end)
               : Face("Comic Neue", pimbo_font_comic_regular, pimbo_font_comic_regular_end);
  }
  return request.Bold
             ? Face("Liberation Sans Bold", pimbo_font_sans_bold, pimbo_font_sans_bold_end)
             : Face("Liberation Sans", pimbo_font_sans_regular, pimbo_font_sans_regular_end);
}
