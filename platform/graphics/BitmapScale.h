// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class TBitmap;

// Resizes `bitmap` to `width` x `height`, scaling its picture by repeating or dropping whole rows
// and columns: no colour is mixed, so a transparent colour stays exact and an integer factor
// turns each pixel into a square block. Transparency settings are kept.
void ScaleBitmap(TBitmap& bitmap, int width, int height);
