// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScreenWatch.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <sstream>
#include <thread>

namespace {

// Compares grabs of the whole screen, pixel by pixel, with a reference picture. The constructor
// takes that reference and replaces it until two grabs in a row match or two seconds pass; from
// then on it stays fixed, and both Differences and DifferencesDuring measure against it. The
// bounds are asked from the server for each grab, so a resize during a case is noticed.
TRect ScreenBounds(Display* d) {
  Window root = None;
  int x = 0, y = 0;
  unsigned int width = 0, height = 0, border = 0, depth = 0;
  XGetGeometry(d, DefaultRootWindow(d), &root, &x, &y, &width, &height, &border, &depth);
  return {0, 0, int(width), int(height)};
}

// Sizes are compared first, so that memcmp stays within the rows of both bitmaps.
bool Same(const TBitmap& a, const TBitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y) {
    if (std::memcmp(a.ScanLine(y), b.ScanLine(y), std::size_t(a.Width()) * sizeof(TPixel))) {
      return false;
    }
  }
  return true;
}

// The toy's picture is 64 pixels square around the pointer; a little more at high density.
constexpr int SpriteMargin = 48;

}  // namespace

ScreenWatch::ScreenWatch(XSession& x, TPoint pointer)
    : x_(x),
      ignored_{pointer.x - SpriteMargin, pointer.y - SpriteMargin, pointer.x + SpriteMargin,
               pointer.y + SpriteMargin},
      reference_(x.Grab(ScreenBounds(x.display()))) {
  // What the toy was still drawing (the intro window going, the stamps wiped) is not news.
  XSession::WaitUntil(
      [&] {
        // The pause gives a drawing still under way time to show; two grabs taken back to back
        // could match in the middle of it.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        auto now = x_.Grab(ScreenBounds(x_.display()));
        const bool steady = Same(*now, *reference_);
        reference_ = std::move(now);
        return steady;
      },
      std::chrono::seconds(2));
}

std::string ScreenWatch::Differences() {
  const TRect bounds = ScreenBounds(x_.display());
  // Must come before the pixel loop, which indexes the reference's rows with the new bounds.
  if (bounds.Width() != reference_->Width() || bounds.Height() != reference_->Height()) {
    return "the screen changed size";
  }
  const auto now = x_.Grab(bounds);
  // Starts inside out, so the first changed pixel sets all four edges. Right and bottom are
  // exclusive: one pixel at 10,20 is reported as 10,20 to 11,21.
  TRect changed{bounds.Right, bounds.Bottom, 0, 0};
  int count = 0;
  for (int y = 0; y < bounds.Height(); ++y) {
    const TPixel* before = reference_->ScanLine(y);
    const TPixel* after = now->ScanLine(y);
    for (int x = 0; x < bounds.Width(); ++x) {
      if (before[x] == after[x] || ignored_.Contains(x, y)) continue;
      ++count;
      changed = {std::min(changed.Left, x), std::min(changed.Top, y),
                 std::max(changed.Right, x + 1), std::max(changed.Bottom, y + 1)};
    }
  }
  if (count == 0) return {};
  std::ostringstream text;
  text << "the screen shows something else: " << count << " pixels changed in " << changed.Left
       << "," << changed.Top << " to " << changed.Right << "," << changed.Bottom;
  return text.str();
}

// Returns at the first difference found; a duration of zero returns empty without looking.
std::string ScreenWatch::DifferencesDuring(std::chrono::milliseconds duration) {
  const auto end = std::chrono::steady_clock::now() + duration;
  while (std::chrono::steady_clock::now() < end) {
    if (std::string found = Differences(); !found.empty()) return found;
  }
  return {};
}
