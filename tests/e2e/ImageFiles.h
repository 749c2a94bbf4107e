// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>

#include "graphics/TBitmap.h"

// Pictures on disk for the tests that compare the screen with a reference image.

// Where the reference picture `name` (e.g. "intro-window") lies: tests/e2e/reference/name.bmp.
std::string ReferenceImagePath(const std::string& name);

// Writes `bitmap` as an uncompressed 24-bit BMP; false when the file cannot be written.
bool SaveBmp(const TBitmap& bitmap, const std::string& path);

// Reads a BMP written by SaveBmp (or any 8- or 24-bit one); null when it cannot be read.
std::unique_ptr<TBitmap> LoadBmp(const std::string& path);

// Empty when both have the same size and pixels; otherwise what differs, briefly.
std::string ImageDifferences(const TBitmap& actual, const TBitmap& expected);

// Writes both pictures into a new temporary folder and returns a message naming the files.
std::string WriteForInspection(const TBitmap& actual, const TBitmap* expected,
                               const std::string& name);
