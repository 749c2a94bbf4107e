// SPDX-License-Identifier: GPL-3.0-or-later
#include "PngWriter.h"

#include <png.h>

#include <stdexcept>
#include <string>

std::vector<std::uint8_t> EncodePng(const TRgbaImage& image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = png_uint_32(image.Width);
  png.height = png_uint_32(image.Height);
  // 8 bits a channel, straight (not premultiplied) alpha: the desktop's own icon format.
  png.format = PNG_FORMAT_RGBA;
  // Asked once for the size, once to write: libpng has no growing buffer of its own.
  png_alloc_size_t size = 0;
  if (png_image_write_to_memory(&png, nullptr, &size, 0, image.Pixels.data(), 0, nullptr)) {
    std::vector<std::uint8_t> out(size);
    if (png_image_write_to_memory(&png, out.data(), &size, 0, image.Pixels.data(), 0, nullptr)) {
      out.resize(size);
      return out;
    }
  }
  const std::string why = png.message;
  png_image_free(&png);
  throw std::runtime_error("cannot encode the PNG: " + why);
}
