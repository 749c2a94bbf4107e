// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "graphics/TextRasterizer.h"
#include "text/EmbeddedFaces.h"
#include "text/GposKerning.h"

namespace {

// Where the face's GPOS table lies, read from its table directory.
std::pair<std::size_t, std::size_t> GposTable(const std::vector<std::uint8_t>& face) {
  const auto read = [&face](std::size_t at) {
    return std::uint32_t(face[at]) << 24 | std::uint32_t(face[at + 1]) << 16 |
           std::uint32_t(face[at + 2]) << 8 | face[at + 3];
  };
  const std::size_t tables = face[4] << 8 | face[5];
  for (std::size_t k = 0; k < tables; ++k) {
    const std::size_t record = 12 + 16 * k;
    if (read(record) == 0x47504F53u) return {read(record + 8), read(record + 12)};  // "GPOS"
  }
  return {0, 0};
}

TEST(GposKerning, DamagedTablesKernNothingOrSomethingButReadNothingOutsideThem) {
  for (const char* name : {"Arial", "Comic Sans MS"}) {
    const EmbeddedFace face = ChooseEmbeddedFace({name, 20, false, false});
    const std::vector<std::uint8_t> whole(face.Bytes.begin(), face.Bytes.end());
    const auto [offset, length] = GposTable(whole);
    ASSERT_GT(length, 10u) << name;
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
      std::vector<std::uint8_t> damaged = whole;
      // Keep the version so that the table is read at all; scramble some of the rest, and
      // sometimes cut the file short inside the table.
      for (int k = 0; k < 40; ++k) {
        damaged[offset + 4 + random() % (length - 4)] = std::uint8_t(random());
      }
      if (round % 4 == 0) damaged.resize(offset + random() % length);
      const GposKerning kerning(damaged);
      for (unsigned left = 0; left < 60; left += 3) {
        for (unsigned right = 0; right < 60; right += 5) (void)kerning.Adjustment(left, right);
      }
    }
    // Nothing at all, or a face whose GPOS table is gone: nothing kerned.
    EXPECT_EQ(GposKerning({}).Adjustment(36, 57), 0);
    std::vector<std::uint8_t> renamed = whole;
    for (std::size_t at = 12; at + 4 <= renamed.size() && at < 12 + 16 * 64; at += 16) {
      if (std::equal(renamed.begin() + at, renamed.begin() + at + 4, "GPOS")) renamed[at] = 'X';
    }
    const GposKerning none(renamed);
    for (unsigned left = 0; left < 200; ++left) {
      ASSERT_EQ(none.Adjustment(left, left + 1), 0) << name;
    }
  }
}

}  // namespace
