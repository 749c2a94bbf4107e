// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>

struct TFontRequest;

struct EmbeddedFace {
  const char* Name;
  std::span<const std::uint8_t> Bytes;
};

// The compiled-in face that serves `request`: Liberation Sans has Arial's metrics and stands in
// for every face but Comic Sans MS, which Comic Neue replaces.
EmbeddedFace ChooseEmbeddedFace(const TFontRequest& request);
