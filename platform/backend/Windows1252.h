// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Characters reach the toy as single Windows-1252 bytes.

// The byte for Unicode `codePoint`, or nothing when the code page has no such character.
std::optional<char> CodePointToWindows1252(char32_t codePoint);

// Each character of `utf8` that the code page has, in order; the others are dropped.
std::string Utf8ToWindows1252(std::string_view utf8);

// `text` as UTF-8; it ends at the first NUL byte.
std::string Windows1252ToUtf8(std::string_view text);

// Unicode for a Windows-1252 byte (0x81, 0x8D, 0x8F, 0x90, 0x9D map to themselves).
char32_t Windows1252ToCodePoint(char c);
