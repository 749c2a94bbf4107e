// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The pair kerning of an OpenType face's GPOS table, as text shapers apply it to Latin text:
// the pair adjustment lookups of the 'kern' feature of the Latin script's default language
// (else the default script's). Comic Neue kerns only there; Liberation Sans carries the same
// pairs in its older 'kern' table too. A table that is missing, cut short or of a form not
// read here kerns nothing.
class GposKerning {
 public:
  // `face` is the whole font file, which must outlive this object.
  explicit GposKerning(std::span<const std::uint8_t> face);

  // The change to the advance of glyph `left` when glyph `right` follows, in font units.
  int Adjustment(unsigned left, unsigned right) const;

 private:
  // Reads big-endian numbers from the GPOS table; anything past its end reads as zero.
  std::uint16_t U16(std::size_t at) const;
  std::uint32_t U32(std::size_t at) const;

  std::span<const std::uint8_t> FindTable(std::span<const std::uint8_t> face) const;
  std::vector<std::uint16_t> KernLookups() const;
  void AddSubtables(std::size_t lookup);
  // Nothing when `glyph` is not covered, else its coverage index.
  int CoverageIndex(std::size_t coverage, unsigned glyph) const;
  unsigned GlyphClass(std::size_t classDef, unsigned glyph) const;
  // Of `count` records of a glyph range each (first, last, value) from `first`, the offset of
  // the one holding `glyph`, or 0.
  std::size_t FindRange(std::size_t first, std::size_t count, unsigned glyph) const;
  // Whether the pair adjustment subtable at `at` covers the pair, and if so its adjustment.
  bool PairAdjustment(std::size_t at, unsigned left, unsigned right, int& adjustment) const;

  std::span<const std::uint8_t> table_;
  // Offsets in table_ of the pair adjustment subtables, lookup by lookup; a negative entry
  // ends a lookup's subtables.
  std::vector<std::ptrdiff_t> subtables_;
};
