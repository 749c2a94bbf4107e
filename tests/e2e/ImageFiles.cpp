// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImageFiles.h"

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "graphics/TCanvas.h"
#include "support/LittleEndian.h"

// Turns bitmaps into 24-bit BMP files and back, and compares two bitmaps pixel by pixel for the
// tests. Results come back as values to check: false or null for a file that failed, and an empty
// string for pictures that match. WriteForInspection saves through SaveBmp, so a failed comparison
// leaves files to look at. Reference pictures are found beside this source file through __FILE__,
// so the source tree must still be where it was compiled.
std::string ReferenceImagePath(const std::string& name) {
  return (std::filesystem::path(__FILE__).parent_path() / "reference" / (name + ".bmp")).string();
}

bool SaveBmp(const TBitmap& bitmap, const std::string& path) {
  const int width = bitmap.Width(), height = bitmap.Height();
  // Rows of three bytes a pixel, padded to a multiple of four bytes.
  const std::uint32_t stride = (std::uint32_t(width) * 3 + 3) & ~3u;
  // The 449 x 268 intro picture has 1347 bytes a row, padded to 1348, which makes 361264 bytes of
  // pixels.
  const std::uint32_t pixelBytes = stride * std::uint32_t(height);
  std::vector<std::uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  // The file header takes 14 bytes and the info header 40, so the pixels start at offset 54.
  AppendLittleEndian(out, 14 + 40 + pixelBytes, 4);
  AppendLittleEndian(out, 0, 4);
  AppendLittleEndian(out, 14 + 40, 4);
  AppendLittleEndian(out, 40, 4);
  AppendLittleEndian(out, std::uint32_t(width), 4);
  AppendLittleEndian(out, std::uint32_t(height), 4);  // positive: bottom row first
  AppendLittleEndian(out, 1, 2);
  AppendLittleEndian(out, 24, 2);
  // Six zero fields end the info header; the first is the compression, where zero means plain
  // pixels.
  for (int i = 0; i < 6; ++i) AppendLittleEndian(out, 0, 4);
  for (int y = height - 1; y >= 0; --y) {
    const TPixel* row = bitmap.ScanLine(y);
    for (int x = 0; x < width; ++x) {
      // BMP stores blue, green, red, so the low byte of the pixel goes out first as blue.
      out.push_back(std::uint8_t(row[x]));
      out.push_back(std::uint8_t(row[x] >> 8));
      out.push_back(std::uint8_t(row[x] >> 16));
    }
    for (std::uint32_t pad = std::uint32_t(width) * 3; pad < stride; ++pad) out.push_back(0);
  }
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
  return bool(file);
}

std::unique_ptr<TBitmap> LoadBmp(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return nullptr;
  const std::vector<std::uint8_t> data{std::istreambuf_iterator<char>(file), {}};
  auto bitmap = std::make_unique<TBitmap>();
  // Data that LoadFromBmpData rejects by throwing gives null, just like a file that does not open,
  // so callers have one check to make.
  try {
    bitmap->LoadFromBmpData(data);
  } catch (const std::exception&) {
    return nullptr;
  }
  return bitmap;
}

std::string ImageDifferences(const TBitmap& actual, const TBitmap& expected) {
  std::ostringstream out;
  // Sizes must agree before the loop, which walks the actual picture's coordinates and reads the
  // expected one at the same places.
  if (actual.Width() != expected.Width() || actual.Height() != expected.Height()) {
    out << "size " << actual.Width() << " x " << actual.Height() << ", expected "
        << expected.Width() << " x " << expected.Height();
    return out.str();
  }
  int wrong = 0;
  for (int y = 0; y < actual.Height(); ++y) {
    for (int x = 0; x < actual.Width(); ++x) {
      const TColor got = actual.Canvas()->Pixel(x, y), want = expected.Canvas()->Pixel(x, y);
      // The count rises only on a mismatch, and only the first one is spelled out: three wrong
      // pixels give one position and "3 pixels differ".
      if (got != want && wrong++ == 0) {
        out << "first difference at (" << x << ", " << y << "): " << std::hex << got
            << ", expected " << want << std::dec;
      }
    }
  }
  if (wrong) out << "; " << wrong << " pixels differ";
  return out.str();
}

std::string WriteForInspection(const TBitmap& actual, const TBitmap* expected,
                               const std::string& name) {
  // mkdtemp writes the folder's real name over the X's, so this must be a writable array.
  char folder[] = "/tmp/pimbo-images-XXXXXX";
  if (!mkdtemp(folder)) return "(could not make a folder for the images)";
  const std::string actualPath = std::string(folder) + "/" + name + "-actual.bmp";
  const std::string expectedPath = std::string(folder) + "/" + name + "-expected.bmp";
  std::string message = "actual image: " + actualPath;
  if (!SaveBmp(actual, actualPath)) message += " (not written)";
  if (expected) {
    message += ", expected image: " + expectedPath;
    if (!SaveBmp(*expected, expectedPath)) message += " (not written)";
  }
  return message;
}
