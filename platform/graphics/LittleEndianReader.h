// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>

#include "Exceptions.h"

// Reads the little-endian fields of a picture file (BMP, ICO), each checked against the end of
// the data: a truncated or hostile file fails with `truncated` as the message, never reads past
// the buffer, whatever offset and length its own fields claim.
class TLittleEndianReader {
 public:
  TLittleEndianReader(std::span<const std::uint8_t> data, std::string truncated)
      : data_(data), truncated_(std::move(truncated)) {}

  std::uint8_t U8(std::uint64_t at) const { return Bytes(at, 1)[0]; }
  std::uint16_t U16(std::uint64_t at) const {
    const auto b = Bytes(at, 2);
    return std::uint16_t(b[0] | b[1] << 8);
  }
  std::uint32_t U32(std::uint64_t at) const {
    const auto b = Bytes(at, 4);
    return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
           std::uint32_t(b[3]) << 24;
  }
  std::int32_t I32(std::uint64_t at) const { return std::int32_t(U32(at)); }
  // `count` bytes from `at`; the whole range lies within the data.
  std::span<const std::uint8_t> Bytes(std::uint64_t at, std::uint64_t count) const {
    Need(at, count);
    return data_.subspan(std::size_t(at), std::size_t(count));
  }
  // Throws unless `count` bytes from `at` lie within the data.
  void Need(std::uint64_t at, std::uint64_t count) const {
    if (at > data_.size() || count > data_.size() - at) throw EInvalidGraphic(truncated_);
  }

 private:
  std::span<const std::uint8_t> data_;
  std::string truncated_;
};
