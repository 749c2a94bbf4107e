// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "WaylandScreen.h"
#include "WaylandWindowSurface.h"
#include "graphics/TBitmap.h"

// A few lines the back end lays just below one of the program's windows, in the look of the
// toy's welcome window (a silver panel with a lowered edge, blue text): what a parent must know
// about the session shows where a parent looks as the toy starts.
class TWaylandNotice {
 public:
  TWaylandNotice(TWaylandConnection& connection, wl_surface* parent);

  // Shows `lines` (UTF-8) below `window` (pixels of `screen`), as wide, at `pixelsPerInch`.
  void Show(const std::vector<std::string>& lines, const TRect& window, int pixelsPerInch,
            const TWaylandScreen& screen);
  void Hide();
  bool Shown() const { return surface_.Shown(); }
  void PlaceAbove(wl_surface* sibling) { surface_.PlaceAbove(sibling); }

 private:
  void Draw(const std::vector<std::string>& lines, int width, int pixelsPerInch);

  TWaylandWindowSurface surface_;
  TBitmap picture_;
  std::vector<std::string> drawn_;
};
