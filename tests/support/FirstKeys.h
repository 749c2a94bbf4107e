// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "graphics/TBitmap.h"
#include "support/ExpectedScene.h"
#include "unit/toy/SpriteLooks.h"

// The first keys a child presses on a real display, through `tap` (an X key name such as "F3"),
// each checked with `spriteShows` (an empty string when the toy's sprite shows the given
// picture): F3 the cat, the digit 1 whose square the character '1' replaces in the next colour,
// 'a', then space. Returns the letter the sprite ends as, a green 'B', for what follows.
inline std::unique_ptr<TBitmap> TypeTheFirstKeys(
    const std::function<void(const std::string&)>& tap,
    const std::function<std::string(const TBitmap&)>& spriteShows) {
  tap("F3");
  EXPECT_EQ(spriteShows(*TransparentResource(11003)), "") << "F3 shows the cat";
  tap("1");
  EXPECT_EQ(spriteShows(*ReferenceCharacter('1', clWhite, 64)), "") << "after 1";
  tap("a");
  EXPECT_EQ(spriteShows(*ReferenceCharacter('A', clYellow, 64)), "") << "after a";
  tap("space");
  auto letterB = ReferenceCharacter('B', clGreen, 64);
  EXPECT_EQ(spriteShows(*letterB), "") << "after space";
  return letterB;
}
