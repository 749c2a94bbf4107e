// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/TBitmap.h"
#include "graphics/TCanvas.h"
#include "support/ExpectedScene.h"

// What the sprite (64 x 64 times the scene's scale) should show, and a pixel-by-pixel check of
// it that does not redraw the shapes the way the toy does: shapes are checked against their
// ideal geometry.
enum class TShapeKind { Square, Disc, Triangle, Octagon };

struct TSpriteLook {
  enum Kind { Picture, Shape, Character, Empty } What = Empty;
  int PictureNumber = 0;  // 0 is the rabbit the toy starts with, 1..8 are F1..F8
  TShapeKind ShapeKind = TShapeKind::Square;
  char Text = 0;
  TColor Color = clBlack;
};

inline TSpriteLook PictureLook(int number) {
  return {.What = TSpriteLook::Picture, .PictureNumber = number};
}
inline TSpriteLook ShapeLook(TShapeKind kind, TColor color) {
  return {.What = TSpriteLook::Shape, .ShapeKind = kind, .Color = color};
}
inline TSpriteLook CharacterLook(char c, TColor color) {
  return {.What = TSpriteLook::Character, .Text = c, .Color = color};
}
inline TSpriteLook EmptyLook() { return {}; }

// The character as the toy must draw it on a sprite `side` pixels square: Arial bold, `height`
// pixels high, from the top-left corner, on the transparent colour.
inline std::unique_ptr<TBitmap> ReferenceCharacter(char c, TColor color, int height,
                                                   int side = 64) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetSize(side, side);
  TCanvas& canvas = *bitmap->Canvas();
  canvas.Brush.Color = clFuchsia;
  canvas.FillRect({0, 0, side, side});
  canvas.Font.Name = "Arial";
  canvas.Font.SetHeight(-height);
  canvas.Font.Style = fsBold;
  canvas.Font.Color = color;
  canvas.TextOut(0, 0, std::string(1, c));
  return bitmap;
}

// A square or a disc filling the sprite, as the screen shows a digit's shape.
inline std::unique_ptr<TBitmap> ShapeSprite(TShapeKind kind, TColor color) {
  auto sprite = std::make_unique<TBitmap>();
  sprite->SetSize(64, 64);
  TCanvas& canvas = *sprite->Canvas();
  canvas.Brush.Color = clFuchsia;
  canvas.FillRect({0, 0, 64, 64});
  canvas.Pen.Color = canvas.Brush.Color = color;
  if (kind == TShapeKind::Square) canvas.Rectangle(0, 0, 64, 64);
  if (kind == TShapeKind::Disc) canvas.Ellipse(0, 0, 64, 64);
  return sprite;
}

namespace sprite_looks {

struct TCorner {
  double x, y;
};

// How far (x, y) lies inside the convex polygon: negative outside.
inline double DepthInside(const std::vector<TCorner>& polygon, double x, double y) {
  double area = 0;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const TCorner a = polygon[i], b = polygon[(i + 1) % polygon.size()];
    area += a.x * b.y - b.x * a.y;
  }
  const double orientation = area > 0 ? 1 : -1;
  double depth = 1e9;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const TCorner a = polygon[i], b = polygon[(i + 1) % polygon.size()];
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    const double d = ((b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x)) / length;
    depth = std::min(depth, orientation * d);
  }
  return depth;
}

// How far pixel (x, y) lies inside the ideal shape on a sprite `w` pixels square, in pixels;
// negative outside. The corners are those of the toy's rules (for 64: the triangle's (32, 0),
// (64, 63), (0, 63), the octagon's (21, 0), (42, 0), (63, 21) ...).
inline double DepthInShape(TShapeKind kind, int x, int y, int w) {
  const double m = w - 1, d = w / 3;
  switch (kind) {
    case TShapeKind::Square:
      return 1e9;
    case TShapeKind::Disc:
      return m / 2 - std::hypot(x - m / 2, y - m / 2);
    case TShapeKind::Triangle:
      return DepthInside({{double(w / 2), 0}, {double(w), m}, {0, m}}, x, y);
    case TShapeKind::Octagon:
      return DepthInside(
          {{d, 0}, {m - d, 0}, {m, d}, {m, m - d}, {m - d, m}, {d, m}, {0, m - d}, {0, d}}, x, y);
  }
  return 0;
}

// Pixels the outline must cover exactly, as GDI draws it: [from, to] on the given row or column.
struct TExactEdge {
  bool Row;
  int Index, From, To;
};

inline std::vector<TExactEdge> ExactEdges(TShapeKind kind, int w) {
  const int m = w - 1, d = w / 3;
  switch (kind) {
    case TShapeKind::Triangle:
      return {{true, 0, w / 2, w / 2}, {true, m, 0, m}};
    case TShapeKind::Octagon:
      return {{true, 0, d, m - d}, {true, m, d, m - d}, {false, 0, d, m - d}, {false, m, d, m - d}};
    default:
      return {};
  }
}

class TReport {
 public:
  void Wrong(int x, int y, const std::string& what) {
    if (count_++ < 5) out_ << "pixel (" << x << ", " << y << ") " << what << "\n";
  }
  void Note(const std::string& what) {
    if (count_++ < 5) out_ << what << "\n";
  }
  std::string Text() {
    if (count_ > 5) out_ << "... " << count_ << " faults\n";
    return out_.str();
  }

 private:
  std::ostringstream out_;
  int count_ = 0;
};

inline void CheckShape(const TBitmap& sprite, TShapeKind kind, TColor color, TReport& report) {
  const TCanvas& c = *sprite.Canvas();
  const int w = sprite.Width(), m = w - 1;
  for (int y = 0; y < w; ++y) {
    int runs = 0;
    for (int x = 0; x < w; ++x) {
      const TColor got = c.Pixel(x, y);
      const double depth = DepthInShape(kind, x, y, w);
      if (got != color && got != clFuchsia) report.Wrong(x, y, "is neither the colour nor clear");
      if (depth > 1 && got != color) report.Wrong(x, y, "is inside but not filled");
      if (depth < -1 && got != clFuchsia) report.Wrong(x, y, "is outside but filled (a leak)");
      if (got == color && (x == 0 || c.Pixel(x - 1, y) != color)) ++runs;
    }
    if (runs > 1) report.Note("row " + std::to_string(y) + " is filled in pieces");
  }
  for (const TExactEdge& edge : ExactEdges(kind, w)) {
    for (int i = 0; i < w; ++i) {
      const int x = edge.Row ? i : edge.Index, y = edge.Row ? edge.Index : i;
      const bool on = i >= edge.From && i <= edge.To;
      if ((c.Pixel(x, y) == color) != on) report.Wrong(x, y, on ? "misses the outline" : "is set");
    }
  }
  if (kind == TShapeKind::Disc) {
    for (int y = 0; y < w; ++y) {
      for (int x = 0; x < w; ++x) {
        if (c.Pixel(x, y) != c.Pixel(m - x, y) || c.Pixel(x, y) != c.Pixel(x, m - y)) {
          report.Wrong(x, y, "breaks the disc's symmetry");
        }
      }
    }
    if (c.Pixel(w / 2 - 1, 0) != color || c.Pixel(0, w / 2 - 1) != color) {
      report.Note("disc is not inscribed");
    }
  }
}

inline void CheckSame(const TBitmap& sprite, const TBitmap& expected, TReport& report) {
  for (int y = 0; y < expected.Height(); ++y) {
    for (int x = 0; x < expected.Width(); ++x) {
      const TColor want = expected.Canvas()->Pixel(x, y), got = sprite.Canvas()->Pixel(x, y);
      if (got != want) {
        std::ostringstream what;
        what << "is " << std::hex << got << ", expected " << want;
        report.Wrong(x, y, what.str());
      }
    }
  }
}

}  // namespace sprite_looks

// An empty string when `sprite` shows `look` in a scene `scale` times as big as designed,
// otherwise the first faults found: the sprite is 64 * scale pixels square, pictures are scaled
// pixel for pixel, characters are 64 * scale pixels high.
inline std::string SpriteMismatch(const TBitmap& sprite, const TSpriteLook& look, int scale = 1) {
  using namespace sprite_looks;
  TReport report;
  const int side = 64 * scale;
  if (sprite.Width() != side || sprite.Height() != side) {
    return "the sprite is " + std::to_string(sprite.Width()) + " x " +
           std::to_string(sprite.Height()) + ", not " + std::to_string(side) + " square";
  }
  switch (look.What) {
    case TSpriteLook::Picture:
      CheckSame(sprite, *TransparentResource(11000 + look.PictureNumber, scale), report);
      break;
    case TSpriteLook::Shape:
      CheckShape(sprite, look.ShapeKind, look.Color, report);
      break;
    case TSpriteLook::Character:
      CheckSame(sprite, *ReferenceCharacter(look.Text, look.Color, side, side), report);
      break;
    case TSpriteLook::Empty: {
      TBitmap clear;
      clear.SetSize(side, side);
      clear.Canvas()->Brush.Color = clFuchsia;
      clear.Canvas()->FillRect({0, 0, side, side});
      CheckSame(sprite, clear, report);
      break;
    }
  }
  return report.Text();
}
