# SPDX-License-Identifier: GPL-3.0-or-later
# The text back end: TFontHandle on SDL2_ttf, with its faces compiled into the program.
# Included from the top-level list file after platform/backend; needs the Debian package libsdl2-ttf-dev
# and the fonts SystemFonts.cmake looks for.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/EmbedFiles.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../text/SystemFonts.cmake)
enable_language(ASM)
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)

add_library(pimbo_text STATIC
  ${CMAKE_CURRENT_LIST_DIR}/TtfFontHandle.cpp)
target_include_directories(pimbo_text PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_compile_features(pimbo_text PUBLIC cxx_std_20)
# Text arrives in the toy's code page; SDL_ttf wants UTF-8. pimbo_encoding comes from
# platform/backend, added before this file is included.
target_link_libraries(pimbo_text PRIVATE PkgConfig::SDL2_TTF pimbo_encoding)
pimbo_embed_files(pimbo_text pimbo_font
  sans_regular=${PIMBO_FONT_SANS_REGULAR}
  sans_bold=${PIMBO_FONT_SANS_BOLD}
  comic_regular=${PIMBO_FONT_COMIC_REGULAR}
  comic_bold=${PIMBO_FONT_COMIC_BOLD})
