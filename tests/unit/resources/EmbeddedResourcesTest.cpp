// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures reach the program through its own resource lookup, byte for byte as committed.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CommittedPictures.h"
#include "graphics/Exceptions.h"
#include "graphics/TBitmap.h"
#include "resources/Resources.h"

namespace {

// Supplies the committed bytes that the first two tests compare with the embedded pictures and
// icon; the last test covers a number with no picture. A file that cannot be opened gives an empty
// vector, not an error, so callers check for that before comparing.
std::vector<std::uint8_t> ReadFile(const std::string& name) {
  std::ifstream in(std::string(PIMBO_RESOURCE_DIR) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(EmbeddedResources, EveryPictureIsFoundByItsNumberAndEqualsItsFile) {
  for (const PictureCase& picture : kPictures) {
    SCOPED_TRACE(picture.id);
    const auto embedded = FindBitmapResource(picture.id);
    const auto file = ReadFile(picture.File());
    ASSERT_FALSE(file.empty());
    // The form of std::equal with both ends also compares the lengths, so a truncated or padded
    // resource fails.
    EXPECT_TRUE(std::equal(embedded.begin(), embedded.end(), file.begin(), file.end()));
    TBitmap bitmap;
    bitmap.LoadFromResourceID(picture.id);
    EXPECT_EQ(bitmap.Width(), picture.width);
    EXPECT_EQ(bitmap.Height(), picture.height);
  }
}

TEST(EmbeddedResources, TheIconEqualsItsFile) {
  const auto embedded = FindIconResource();
  const auto file = ReadFile("pimbo.ico");
  ASSERT_FALSE(file.empty());
  EXPECT_TRUE(std::equal(embedded.begin(), embedded.end(), file.begin(), file.end()));
}

// 10001 lies in the gap between 10000 and 11000 in kPictures. The lookup answers with an empty
// range, and loading turns the same miss into an exception.
TEST(EmbeddedResources, AnUnknownNumberIsReportedNotGuessed) {
  EXPECT_TRUE(FindBitmapResource(10001).empty());
  TBitmap bitmap;
  EXPECT_THROW(bitmap.LoadFromResourceID(10001), EResNotFound);
}

}  // namespace
