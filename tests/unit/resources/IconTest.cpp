// The program's icon decodes to a cow on a transparent ground; damaged icons are refused.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/Exceptions.h"
#include "graphics/IcoCodec.h"
#include "resources/Resources.h"

namespace {

TEST(Icon, DecodesToAnOpaqueCowOnATransparentGround) {
  const DecodedIcon icon = DecodeIco(FindIconResource());
  ASSERT_EQ(icon.Width, 32);
  ASSERT_EQ(icon.Height, 32);
  auto at = [&](int x, int y) { return icon.Pixels[std::size_t(y) * 32 + x]; };
  for (auto [x, y] : {std::pair{0, 0}, {31, 0}, {0, 31}, {31, 31}}) {
    EXPECT_EQ(at(x, y) >> 24, 0u) << x << "," << y;
  }
  int opaque = 0;
  for (std::uint32_t p : icon.Pixels) opaque += (p >> 24) == 0xFF;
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
    EXPECT_THROW(DecodeIco(data), EInvalidGraphic) << data.size() << " bytes";
  }
}

}  // namespace
