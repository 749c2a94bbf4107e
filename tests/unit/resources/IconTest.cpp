// SPDX-License-Identifier: GPL-3.0-or-later
// The program's icon decodes to a cow on a transparent ground; damaged icons are refused.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/Exceptions.h"
#include "graphics/IcoImage.h"
#include "resources/Resources.h"

namespace {

TEST(Icon, DecodesToAnOpaqueCowOnATransparentGround) {
  const TRgbaImage icon = ReadIcoImage(FindIconResource(), 32);
  ASSERT_EQ(icon.Width, 32);
  ASSERT_EQ(icon.Height, 32);
  auto alpha = [&](int x, int y) { return icon.Pixels[(std::size_t(y) * 32 + x) * 4 + 3]; };
  for (auto [x, y] : {std::pair{0, 0}, {31, 0}, {0, 31}, {31, 31}}) {
    EXPECT_EQ(alpha(x, y), 0) << x << "," << y;
  }
  int opaque = 0;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) opaque += alpha(x, y) == 0xFF;
  }
  EXPECT_GT(opaque, 32 * 32 / 4);
}

TEST(Icon, DamagedIconsAreRefused) {
  const auto good = FindIconResource();
  const std::vector<std::uint8_t> whole(good.begin(), good.end());
  std::vector<std::vector<std::uint8_t>> damaged = {
      {},
      std::vector<std::uint8_t>(whole.begin(), whole.begin() + 40),
      std::vector<std::uint8_t>(whole.begin(), whole.end() - 10),
  };
  auto wrongKind = whole;
  wrongKind[2] = 2;  // a cursor directory, not an icon
  damaged.push_back(wrongKind);
  auto hugeOffset = whole;
  hugeOffset[18] = hugeOffset[19] = hugeOffset[20] = 0xFF;
  damaged.push_back(hugeOffset);
  for (const auto& data : damaged) {
    EXPECT_THROW(ReadIcoImage(data, 32), EInvalidGraphic) << data.size() << " bytes";
  }
}

// A file cut anywhere either still holds the whole picture, which then decodes as before, or
// is refused: never read past its end, never half a picture.
TEST(Icon, AnIconCutAnywhereIsRefusedOrDecodesWhole) {
  const auto good = FindIconResource();
  const TRgbaImage whole = ReadIcoImage(good, 32);
  std::size_t refused = 0;
  for (std::size_t length = 0; length < good.size(); ++length) {
    try {
      const TRgbaImage cut = ReadIcoImage(good.first(length), 32);
      EXPECT_EQ(cut.Pixels, whole.Pixels) << length << " bytes";
    } catch (const EInvalidGraphic&) {
      ++refused;
    }
  }
  EXPECT_GT(refused, std::size_t(32 * 32 / 8)) << "at least every cut into the mask";
}

}  // namespace
