// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The little-endian fields of the picture files the tests build and inspect (BMP, ICO), written
// and read here independently of the decoders' own reader.
using Bytes = std::vector<std::uint8_t>;

// The `size`-byte field at `at`, least significant byte first.
inline std::uint32_t LittleEndianAt(const Bytes& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes.at(at + std::size_t(i));
  return value;
}
inline std::uint16_t U16At(const Bytes& bytes, std::size_t at) {
  return std::uint16_t(LittleEndianAt(bytes, at, 2));
}
inline std::uint32_t U32At(const Bytes& bytes, std::size_t at) {
  return LittleEndianAt(bytes, at, 4);
}

inline void PutLittleEndian(Bytes& bytes, std::size_t at, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes.at(at + std::size_t(i)) = std::uint8_t(value >> (8 * i));
}
inline void PutU16(Bytes& bytes, std::size_t at, std::uint16_t value) {
  PutLittleEndian(bytes, at, value, 2);
}
inline void PutU32(Bytes& bytes, std::size_t at, std::uint32_t value) {
  PutLittleEndian(bytes, at, value, 4);
}
// Byte by byte: g++ 12 at -O3 misreads a resize followed by writes as out of bounds.
inline void AppendLittleEndian(Bytes& bytes, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes.push_back(std::uint8_t(value >> (8 * i)));
}
