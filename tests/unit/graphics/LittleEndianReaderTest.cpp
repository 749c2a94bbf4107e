// SPDX-License-Identifier: GPL-3.0-or-later
// The reader the picture decoders share: values least significant byte first, and every field
// a file claims checked against the data's end, however far or large the claim.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "graphics/Exceptions.h"
#include "graphics/LittleEndianReader.h"

namespace {

// Reads six fixed bytes through the reader, first within the data and then past its end, where
// each request must throw EInvalidGraphic with the text given to the constructor. Several bytes
// have their top bit set, so a value wrongly sign-extended on the way would show.
const std::vector<std::uint8_t> Data{0x01, 0x02, 0x03, 0x84, 0xFE, 0xFF};

TEST(LittleEndianReader, ReadsLeastSignificantByteFirst) {
  const TLittleEndianReader in(Data, "short");
  EXPECT_EQ(in.U8(5), 0xFFu);
  EXPECT_EQ(in.U16(0), 0x0201u);
  EXPECT_EQ(in.U32(0), 0x84030201u);
  EXPECT_EQ(in.U32(2), 0xFFFE8403u) << "the last four bytes";
  EXPECT_EQ(in.I32(2), std::int32_t(0xFFFE8403u));
  // Offset 6 is the end itself and may start an empty range; offset 7, tried below, may not.
  EXPECT_EQ(in.Bytes(6, 0).size(), 0u) << "nothing at the very end";
  EXPECT_EQ(in.Bytes(1, 5).size(), 5u);
}

TEST(LittleEndianReader, ReadsPastTheEndFailWithTheGivenMessage) {
  // With this value offset plus length wraps: 2 + (Max - 1) is 0, which a plain check of the sum
  // against the size would let through.
  constexpr std::uint64_t Max = std::numeric_limits<std::uint64_t>::max();
  const TLittleEndianReader in(Data, "the file ends too early");
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"byte at the end", [&] { in.U8(6); }},
      {"half of a 16-bit field", [&] { in.U16(5); }},
      {"three bytes of a 32-bit field", [&] { in.U32(3); }},
      {"field far beyond", [&] { in.U32(0xFFFFFFF0u); }},
      {"offset that wraps", [&] { in.U16(Max); }},
      {"range one too long", [&] { in.Bytes(1, 6); }},
      {"length that wraps", [&] { in.Bytes(2, Max - 1); }},
      {"empty range beyond", [&] { in.Bytes(7, 0); }},
      {"no data at all", [] { TLittleEndianReader({}, "the file ends too early").U8(0); }},
  };
  for (const auto& [name, read] : cases) {
    try {
      read();
      // Records the failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << name << ": no exception";
    } catch (const EInvalidGraphic& e) {
      EXPECT_STREQ(e.what(), "the file ends too early") << name;
    }
  }
}

}  // namespace
