// SPDX-License-Identifier: GPL-3.0-or-later
// The toy's compiled-in pictures and icon, found by number. The bytes are put in by the build
// (see resources/CMakeLists.txt), so nothing is read from disk at run time.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "resources/Resources.h"

// Generated from the picture identifiers listed in resources/CMakeLists.txt.
#include "BitmapSymbols.inc"
extern "C" {
extern const std::uint8_t pimbo_res_icon[], pimbo_res_icon_end[];
extern const std::uint8_t pimbo_res_form_TAboutWindow_Image1[];
extern const std::uint8_t pimbo_res_form_TAboutWindow_Image1_end[];
}

namespace {

struct BitmapResource {
  int Id;
  const std::uint8_t* Begin;
  const std::uint8_t* End;
};

constexpr BitmapResource Bitmaps[] = {
#include "BitmapRows.inc"
};

struct FormResource {
  std::string_view Name;
  const std::uint8_t* Begin;
  const std::uint8_t* End;
};

constexpr std::array<FormResource, 1> FormResources = {{
    {"TAboutWindow.Image1", pimbo_res_form_TAboutWindow_Image1,
     pimbo_res_form_TAboutWindow_Image1_end},
}};

}  // namespace

std::span<const std::uint8_t> FindBitmapResource(int id) {
  for (const BitmapResource& bitmap : Bitmaps) {
    if (bitmap.Id == id) return {bitmap.Begin, bitmap.End};
  }
  return {};
}

std::span<const std::uint8_t> FindIconResource() { return {pimbo_res_icon, pimbo_res_icon_end}; }

std::span<const std::uint8_t> FindFormResource(std::string_view name) {
  for (const FormResource& resource : FormResources) {
    if (resource.Name == name) return {resource.Begin, resource.End};
  }
  return {};
}
