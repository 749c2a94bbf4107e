// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "graphics/TBitmap.h"

// Bitmaps as pictures of one character a pixel, rows separated by newlines:
//   '.' white  '#' black  'r' red  'b' blue  'g' lime  'f' fuchsia  'y' yellow  '?' anything else
// Expected pictures are written as raw strings; blank lines before and after, and the indentation
// common to all rows, are ignored.
std::string ToAscii(const TBitmap& bitmap);

// Sizes `bitmap` to the picture and paints it.
void PaintAscii(TBitmap& bitmap, std::string_view picture);

// Passes when `bitmap` is exactly `picture`; on failure shows both.
::testing::AssertionResult LooksLike(const TBitmap& bitmap, std::string_view picture);

TColor ColorOf(char c);
