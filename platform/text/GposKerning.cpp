// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/GposKerning.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace {

// Finds the pair kerning of a font once, at construction, then answers for each glyph pair out of
// the font's own bytes. The constructor locates the table, has KernLookups choose the lookups and
// AddSubtables store the offsets of their subtables. Adjustment walks those offsets and sums what
// PairAdjustment reads there. Reads of the table go through U16, whose zero past the end spares
// the callers bounds checks of their own.
constexpr std::uint32_t Tag(const char (&name)[5]) {
  // Made unsigned first, or a negative char would spread its sign over the other bytes.
  // Tag("kern") is 0x6B65726E.
  return std::uint32_t(std::uint8_t(name[0])) << 24 | std::uint32_t(std::uint8_t(name[1])) << 16 |
         std::uint32_t(std::uint8_t(name[2])) << 8 | std::uint32_t(std::uint8_t(name[3]));
}

constexpr unsigned kPairAdjustment = 2;
constexpr unsigned kExtension = 9;
// The value record flags: X and Y placement come before the X advance.
constexpr unsigned kXAdvance = 0x0004;
constexpr unsigned kPlacements = 0x0003;

std::size_t ValueRecordSize(unsigned format) { return 2 * std::popcount(format & 0xFFu); }

}  // namespace

GposKerning::GposKerning(std::span<const std::uint8_t> face) : table_(FindTable(face)) {
  // The ten bytes reach to the end of the lookup list's offset, at 8. Emptied, the table leaves no
  // subtables and Adjustment returns 0.
  if (table_.size() < 10 || U16(0) != 1) {
    table_ = {};
    return;
  }
  for (const std::uint16_t lookup : KernLookups()) AddSubtables(lookup);
}

std::uint16_t GposKerning::U16(std::size_t at) const {
  if (at > table_.size() || table_.size() - at < 2) return 0;
  return std::uint16_t(table_[at] << 8 | table_[at + 1]);
}

std::uint32_t GposKerning::U32(std::size_t at) const {
  return std::uint32_t(U16(at)) << 16 | U16(at + 2);
}

// Runs before table_ has a value, so it reads `face` itself rather than through U16. The result is
// a view into `face`.
std::span<const std::uint8_t> GposKerning::FindTable(std::span<const std::uint8_t> face) const {
  const auto read = [face](std::size_t at, int bytes) {
    std::uint32_t value = 0;
    for (int k = 0; k < bytes; ++k) value = value << 8 | (at + k < face.size() ? face[at + k] : 0);
    return value;
  };
  const std::size_t tables = read(4, 2);
  for (std::size_t k = 0; k < tables; ++k) {
    const std::size_t record = 12 + 16 * k;
    if (read(record, 4) != Tag("GPOS")) continue;
    const std::size_t offset = read(record + 8, 4), length = read(record + 12, 4);
    if (offset > face.size() || length > face.size() - offset) return {};
    return face.subspan(offset, length);
  }
  return {};
}

std::vector<std::uint16_t> GposKerning::KernLookups() const {
  const std::size_t scripts = U16(4), features = U16(6);
  std::size_t languageSystem = 0;
  for (const std::uint32_t wanted : {Tag("latn"), Tag("DFLT")}) {
    for (std::size_t k = 0, count = U16(scripts); k < count && !languageSystem; ++k) {
      const std::size_t record = scripts + 2 + 6 * k;
      if (U32(record) != wanted) continue;
      const std::size_t script = scripts + U16(record + 4);
      // An offset of 0 means the script has no default language; the search then goes on, and DFLT
      // gets its turn.
      if (U16(script)) languageSystem = script + U16(script);
    }
  }
  std::vector<std::uint16_t> lookups;
  if (!languageSystem) return lookups;
  for (std::size_t k = 0, count = U16(languageSystem + 4); k < count; ++k) {
    const std::size_t record = features + 2 + 6 * U16(languageSystem + 6 + 2 * k);
    if (U32(record) != Tag("kern")) continue;
    const std::size_t feature = features + U16(record + 4);
    for (std::size_t n = 0, indices = U16(feature + 2); n < indices; ++n) {
      lookups.push_back(U16(feature + 4 + 2 * n));
    }
  }
  // Lookups apply in the order of the lookup list, whichever feature names them.
  std::sort(lookups.begin(), lookups.end());
  // Two features may name one lookup, which would otherwise be added twice. std::unique sees
  // neighbours only, hence the sort before it.
  lookups.erase(std::unique(lookups.begin(), lookups.end()), lookups.end());
  return lookups;
}

void GposKerning::AddSubtables(std::size_t lookupIndex) {
  const std::size_t list = U16(8);
  if (lookupIndex >= U16(list)) return;
  const std::size_t lookup = list + U16(list + 2 + 2 * lookupIndex);
  const unsigned type = U16(lookup);
  if (type != kPairAdjustment && type != kExtension) return;
  for (std::size_t k = 0, count = U16(lookup + 4); k < count; ++k) {
    std::size_t subtable = lookup + U16(lookup + 6 + 2 * k);
    if (type == kExtension) {
      if (U16(subtable) != 1 || U16(subtable + 2) != kPairAdjustment) continue;
      // Counted from the extension subtable itself, in 32 bits, so it reaches further than the
      // 16-bit offsets do.
      subtable += U32(subtable + 4);
    }
    subtables_.push_back(std::ptrdiff_t(subtable));
  }
  // Without this mark Adjustment would take two lookups for one and skip the second after a match
  // in the first.
  subtables_.push_back(-1);
}

int GposKerning::CoverageIndex(std::size_t coverage, unsigned glyph) const {
  const unsigned format = U16(coverage), count = U16(coverage + 2);
  if (format == 2) {
    const std::size_t range = FindRange(coverage + 4, count, glyph);
    // A range stores the index of its first glyph: first 40 with index 12 puts glyph 43 at 15.
    return range ? int(U16(range + 4) + glyph - U16(range)) : -1;
  }
  if (format != 1) return -1;
  // The glyphs are sorted: search them by halves.
  std::size_t low = 0, high = count;
  while (low < high) {
    const std::size_t middle = (low + high) / 2;
    const unsigned at = U16(coverage + 4 + 2 * middle);
    if (at == glyph) return int(middle);
    (at < glyph ? low = middle + 1 : high = middle);
  }
  return -1;
}

unsigned GposKerning::GlyphClass(std::size_t classDef, unsigned glyph) const {
  const unsigned format = U16(classDef);
  if (format == 1) {
    const unsigned first = U16(classDef + 2), count = U16(classDef + 4);
    // The first test keeps the unsigned subtraction from wrapping. Class 0 is the answer for a
    // glyph not listed, and PairAdjustment treats it as a class like the others.
    return glyph >= first && glyph - first < count ? U16(classDef + 6 + 2 * (glyph - first)) : 0;
  }
  if (format != 2) return 0;
  const std::size_t range = FindRange(classDef + 4, U16(classDef + 2), glyph);
  return range ? U16(range + 4) : 0;
}

// Searches by halves, so the ranges must be sorted and apart. Both callers pass a `first` of 4 or
// more, which leaves 0 free to mean none.
std::size_t GposKerning::FindRange(std::size_t first, std::size_t count, unsigned glyph) const {
  std::size_t low = 0, high = count;
  while (low < high) {
    const std::size_t middle = (low + high) / 2;
    const std::size_t range = first + 6 * middle;
    if (glyph < U16(range)) {
      high = middle;
    } else if (glyph > U16(range + 2)) {
      low = middle + 1;
    } else {
      return range;
    }
  }
  return 0;
}

bool GposKerning::PairAdjustment(std::size_t at, unsigned left, unsigned right,
                                 int& adjustment) const {
  const unsigned format = U16(at);
  const int covered = CoverageIndex(at + U16(at + 2), left);
  if (covered < 0) return false;
  const unsigned leftFormat = U16(at + 4), rightFormat = U16(at + 6);
  const std::size_t leftSize = ValueRecordSize(leftFormat);
  const std::size_t recordSize = leftSize + ValueRecordSize(rightFormat);
  const auto advance = [&](std::size_t value) {
    if (leftFormat & kXAdvance) {
      // The advance lies behind the placements present: with format 0x0005, 2 bytes in. It is
      // signed, so 0xFFCE adds -50.
      adjustment += std::int16_t(U16(value + ValueRecordSize(leftFormat & kPlacements)));
    }
  };
  if (format == 1) {
    if (unsigned(covered) >= U16(at + 8)) return false;
    const std::size_t pairs = at + U16(at + 10 + 2 * covered);
    std::size_t low = 0, high = U16(pairs);
    while (low < high) {
      const std::size_t middle = (low + high) / 2;
      // A record is the second glyph and both value records; the right one is stepped over, not
      // applied. With 2 bytes of values, record 5 lies at pairs + 22.
      const std::size_t record = pairs + 2 + (2 + recordSize) * middle;
      const unsigned second = U16(record);
      if (second == right) {
        advance(record + 2);
        return true;
      }
      (second < right ? low = middle + 1 : high = middle);
    }
    return false;
  }
  if (format != 2) return false;
  const unsigned leftClass = GlyphClass(at + U16(at + 8), left);
  const unsigned rightClass = GlyphClass(at + U16(at + 10), right);
  const unsigned leftClasses = U16(at + 12), rightClasses = U16(at + 14);
  if (leftClass >= leftClasses || rightClass >= rightClasses) return false;
  // One row per left class: left class 2, right class 3, five right classes and 2-byte records
  // give 16 + 2 * 13 = 42.
  advance(at + 16 + recordSize * (std::size_t(leftClass) * rightClasses + rightClass));
  // Taken even when the value is 0, which keeps later subtables of the lookup from applying; an
  // unlisted pair in format 1 leaves them their turn.
  return true;
}

int GposKerning::Adjustment(unsigned left, unsigned right) const {
  int adjustment = 0;
  bool lookupDone = false;
  for (const std::ptrdiff_t subtable : subtables_) {
    if (subtable < 0) {
      lookupDone = false;
    } else if (!lookupDone) {
      // The first subtable of a lookup that takes the pair is the only one of it that applies.
      lookupDone = PairAdjustment(std::size_t(subtable), left, right, adjustment);
    }
  }
  return adjustment;
}
