// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The committed pictures, by resource number, as the toy expects them.
struct PictureCase {
  int id;
  int width, height, bits, pixelsPerMetre;
  bool transparent;  // fuchsia is the see-through colour
  std::string File() const { return std::to_string(id) + ".bmp"; }
};

inline const PictureCase kPictures[] = {
    {10000, 800, 600, 24, 3780, false}, {11000, 64, 64, 8, 2834, true},
    {11001, 64, 64, 8, 2834, true},     {11002, 64, 64, 8, 2834, true},
    {11003, 64, 64, 8, 2834, true},     {11004, 64, 64, 8, 2834, true},
    {11005, 64, 64, 8, 2834, true},     {11006, 64, 64, 8, 2834, true},
    {11007, 64, 64, 8, 2834, true},     {11008, 64, 64, 8, 2834, true},
};
