// SPDX-License-Identifier: GPL-3.0-or-later
#include "WaylandNotice.h"

#include <algorithm>

#include "backend/Windows1252.h"
#include "graphics/TCanvas.h"

namespace {

// Draws a panel of text into a bitmap and shows it on a surface of its own under a given window.
// Show is the way in: it calls Draw when the text or the width has changed, then sizes, places and
// presents the surface each time. Layout is worked out in screen pixels from sizes meant for 96
// per inch, and turned into the compositor's units only for the surface.
int Scaled(int designPixels, int pixelsPerInch) { return (designPixels * pixelsPerInch + 48) / 96; }

}  // namespace

TWaylandNotice::TWaylandNotice(TWaylandConnection& connection, wl_surface* parent)
    : surface_(connection, parent) {}

void TWaylandNotice::Draw(const std::vector<std::string>& lines, int width, int pixelsPerInch) {
  const int margin = Scaled(6, pixelsPerInch);
  // Rounded to the nearest pixel: at 120 pixels per inch, (19 * 120 + 48) / 96 gives 24.
  const int lineHeight = Scaled(19, pixelsPerInch);
  picture_.SetSize(width, 2 * margin + lineHeight * int(lines.size()));
  TCanvas& canvas = *picture_.Canvas();
  canvas.Brush.Color = clSilver;
  canvas.FillRect({0, 0, picture_.Width(), picture_.Height()});
  // A lowered edge, as the welcome window's inner panel has.
  canvas.Pen.Color = clGray;
  canvas.MoveTo(0, picture_.Height() - 1);
  canvas.LineTo(0, 0);
  canvas.LineTo(picture_.Width(), 0);
  canvas.Pen.Color = clWhite;
  canvas.MoveTo(picture_.Width() - 1, 1);
  canvas.LineTo(picture_.Width() - 1, picture_.Height() - 1);
  canvas.LineTo(0, picture_.Height() - 1);
  canvas.Font.Name = "Comic Sans MS";
  canvas.Font.SetHeight(-Scaled(13, pixelsPerInch));
  canvas.Font.Color = clBlue;
  int y = margin;
  for (const std::string& line : lines) {
    const std::string text = Utf8ToWindows1252(line);
    const TSize extent = canvas.TextExtent(text);
    canvas.TextOut(std::max(margin, (width - extent.cx) / 2), y, text);
    y += lineHeight;
  }
  // Remembered so that Show can skip the drawing while the window merely moves.
  drawn_ = lines;
}

void TWaylandNotice::Show(const std::vector<std::string>& lines, const TRect& window,
                          int pixelsPerInch, const TWaylandScreen& screen) {
  if (lines != drawn_ || picture_.Width() != window.Width()) {
    Draw(lines, window.Width(), pixelsPerInch);
  }
  const TSize pixels{picture_.Width(), picture_.Height()};
  surface_.SetSize(pixels, {screen.ToUnits(pixels.cx), screen.ToUnits(pixels.cy)},
                   screen.BufferScale());
  const int gap = Scaled(8, pixelsPerInch);
  // The window's bottom and the gap are added in pixels before the conversion, so they are rounded
  // once, together.
  surface_.Place({screen.ToUnits(window.Left), screen.ToUnits(window.Bottom + gap)});
  const TRect whole{0, 0, pixels.cx, pixels.cy};
  surface_.Present(picture_, {&whole, 1});
  surface_.Show();
}

void TWaylandNotice::Hide() { surface_.Hide(); }
