// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// A colour as the toy's design states it: 0x00BBGGRR, red in the low byte.
using TColor = std::uint32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clGreen = 0x008000;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clGray = 0x808080;
// The face colour of buttons and dialogs on our desktop.
constexpr TColor clBtnFace = 0xF0F0F0;
// Bevel colours that go with clBtnFace.
constexpr TColor clBtnHighlight = 0xFFFFFF;
constexpr TColor clBtnShadow = 0xA0A0A0;
// What TCanvas::Pixel answers for a point outside the bitmap; no drawable colour has a high byte.
constexpr TColor CLR_INVALID = 0xFFFFFFFF;

constexpr std::uint8_t GetRValue(TColor c) { return c & 0xFF; }
constexpr std::uint8_t GetGValue(TColor c) { return (c >> 8) & 0xFF; }
constexpr std::uint8_t GetBValue(TColor c) { return (c >> 16) & 0xFF; }
constexpr TColor RGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return TColor(r) | (TColor(g) << 8) | (TColor(b) << 16);
}

// Bitmaps store pixels as 0x00RRGGBB, the order X11 and SDL window surfaces use, so presenting a
// frame is a plain copy. These convert at the canvas boundary.
using TPixel = std::uint32_t;
constexpr TPixel ColorToPixel(TColor c) {
  return (TPixel(GetRValue(c)) << 16) | (TPixel(GetGValue(c)) << 8) | GetBValue(c);
}
constexpr TColor PixelToColor(TPixel p) { return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF); }
