// SPDX-License-Identifier: GPL-3.0-or-later
// The toy's compiled-in pictures and icon, found by number. The bytes are put in by the build
// (see resources/CMakeLists.txt), so nothing is read from disk at run time.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "resources/Resources.h"

extern "C" {
extern const std::uint8_t pimbo_res_10000[], pimbo_res_10000_end[];
extern const std::uint8_t pimbo_res_11000[], pimbo_res_11000_end[];
extern const std::uint8_t pimbo_res_11001[], pimbo_res_11001_end[];
extern const std::uint8_t pimbo_res_11002[], pimbo_res_11002_end[];
extern const std::uint8_t pimbo_res_11003[], pimbo_res_11003_end[];
extern const std::uint8_t pimbo_res_11004[], pimbo_res_11004_end[];
extern const std::uint8_t pimbo_res_11005[], pimbo_res_11005_end[];
extern const std::uint8_t pimbo_res_11006[], pimbo_res_11006_end[];
extern const std::uint8_t pimbo_res_11007[], pimbo_res_11007_end[];
extern const std::uint8_t pimbo_res_11008[], pimbo_res_11008_end[];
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

constexpr std::array<BitmapResource, 10> Bitmaps = {{
    {10000, pimbo_res_10000, pimbo_res_10000_end},
    {11000, pimbo_res_11000, pimbo_res_11000_end},
    {11001, pimbo_res_11001, pimbo_res_11001_end},
    {11002, pimbo_res_11002, pimbo_res_11002_end},
    {11003, pimbo_res_11003, pimbo_res_11003_end},
    {11004, pimbo_res_11004, pimbo_res_11004_end},
    {11005, pimbo_res_11005, pimbo_res_11005_end},
    {11006, pimbo_res_11006, pimbo_res_11006_end},
    {11007, pimbo_res_11007, pimbo_res_11007_end},
    {11008, pimbo_res_11008, pimbo_res_11008_end},
}};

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
