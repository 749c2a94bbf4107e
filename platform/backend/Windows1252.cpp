// SPDX-License-Identifier: GPL-3.0-or-later
#include "Windows1252.h"

#include <array>
#include <cstdint>

#include "graphics/Verify.h"

namespace {

// 0x80..0x9F: the code page's own characters where Latin-1 has C1 controls.
constexpr std::array<char32_t, 32> HighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Decodes one UTF-8 sequence at `i`, advancing it; malformed bytes decode as U+FFFD. An
// overlong form is malformed too: "\xC1\x81" must not smuggle in an 'A', nor "\xC0\x80" a NUL.
char32_t DecodeUtf8(std::string_view s, std::size_t& i) {
  const auto lead = std::uint8_t(s[i++]);
  if (lead < 0x80) return lead;
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0 || lead >= 0xF8) return 0xFFFD;
  constexpr char32_t shortest[] = {0, 0x80, 0x800, 0x10000};
  const char32_t least = shortest[extra];
  char32_t cp = lead & (0x3F >> extra);
  for (; extra > 0; --extra) {
    if (i >= s.size() || (std::uint8_t(s[i]) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (std::uint8_t(s[i++]) & 0x3F);
  }
  return cp < least ? 0xFFFD : cp;
}

// cp < 0x10000, which every code page character is.
void AppendUtf8(std::string& out, char32_t cp) {
  Verify(cp < 0x10000);
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::optional<char> CodePointToWindows1252(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return char(cp);
  for (std::size_t i = 0; i < HighControls.size(); ++i) {
    if (HighControls[i] == cp) return char(0x80 + i);
  }
  return std::nullopt;
}

std::string Utf8ToWindows1252(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    if (auto c = CodePointToWindows1252(DecodeUtf8(utf8, i))) out.push_back(*c);
  }
  return out;
}

char32_t Windows1252ToCodePoint(char c) {
  const auto b = std::uint8_t(c);
  if (b >= 0x80 && b < 0xA0) return HighControls[b - 0x80];
  return b;
}

std::string Windows1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (const char c : text) {
    if (c == '\0') break;
    AppendUtf8(out, Windows1252ToCodePoint(c));
  }
  return out;
}
