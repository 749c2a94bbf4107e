// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// The program's compiled-in resources, found by number the way an executable's resource section
// is. The platform only declares the lookups; each executable links in the table of its own.

// The bytes of bitmap resource `id` as a BMP file image, or an empty span when there is none.
std::span<const std::uint8_t> FindBitmapResource(int id);

// The program's main icon as a Windows .ico file image, or an empty span.
std::span<const std::uint8_t> FindIconResource();

// A picture stored inside a form description, named "<form class>.<component>", as a BMP file
// image, or an empty span when there is none.
std::span<const std::uint8_t> FindFormResource(std::string_view name);
