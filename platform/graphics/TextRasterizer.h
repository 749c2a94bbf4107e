// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// What a font is asked for: a family name, a character height in pixels (no internal leading),
// and weight. Unknown names fall back to a sans-serif face of the same metrics family.
struct TFontRequest {
  std::string Name;
  int CharacterHeight = 0;
  bool Bold = false;
  bool Italic = false;
  friend bool operator==(const TFontRequest&, const TFontRequest&) = default;
};

// Text as one cell: Width is the sum of advances, Height the font's ascent plus descent.
// Mask has Width * Height entries, row by row: 1 where the glyphs put ink, 0 elsewhere.
// Edges are never smoothed, so ink is all-or-nothing.
struct TTextImage {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Mask;
};

// An opened font. Implemented by the text back end.
class TFontHandle {
 public:
  virtual ~TFontHandle() = default;
  // `text` is Windows-1252.
  virtual TTextImage Render(std::string_view text) = 0;
  virtual int CellHeight() = 0;

  // Opens the compiled-in face that serves `request`. Throws Exception when no face can be set up.
  static std::unique_ptr<TFontHandle> Open(const TFontRequest& request);
};
