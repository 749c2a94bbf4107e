# SPDX-License-Identifier: GPL-3.0-or-later
# Finds the faces the program embeds through fontconfig, as the system would, instead of by
# path: the font packages have moved their files between Debian releases.
include_guard(GLOBAL)

find_program(PIMBO_FC_LIST fc-list)
if(NOT PIMBO_FC_LIST)
  message(FATAL_ERROR "fc-list not found: install the package fontconfig")
endif()

# pimbo_find_font(<variable> FAMILY <family> STYLE <style> [MIN_VERSION <major>] PACKAGE <hint>)
# sets <variable> to the file of the face whose family list names <family> and whose style is
# exactly <style> (so that "Light,Regular" is not taken for "Regular"), of at least version
# <major>, the newest if several are installed, the first path if they tie.
function(pimbo_find_font variable)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "FAMILY;STYLE;MIN_VERSION;PACKAGE" "")
  execute_process(
    COMMAND ${PIMBO_FC_LIST} --format "%{fontversion}\t%{style}\t%{family}\t%{file}\n"
            ":family=${arg_FAMILY}"
    OUTPUT_VARIABLE listing
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "fc-list failed (${status}) looking for ${arg_FAMILY}")
  endif()
  # fontconfig gives a face's version as a 16.16 fixed-point number.
  set(min_version 0)
  if(DEFINED arg_MIN_VERSION)
    math(EXPR min_version "${arg_MIN_VERSION} * 65536")
  endif()
  string(REPLACE "\n" ";" lines "${listing}")
  list(SORT lines)
  set(best_file "")
  set(best_version -1)
  foreach(line IN LISTS lines)
    string(REPLACE "\t" ";" fields "${line}")
    list(LENGTH fields count)
    if(NOT count EQUAL 4)
      continue()
    endif()
    list(GET fields 0 version)
    list(GET fields 1 style)
    list(GET fields 2 families)
    list(GET fields 3 file)
    string(REPLACE "," ";" families "${families}")
    if(NOT style STREQUAL arg_STYLE OR NOT arg_FAMILY IN_LIST families)
      continue()
    endif()
    if(version GREATER_EQUAL min_version AND version GREATER best_version)
      set(best_file "${file}")
      set(best_version "${version}")
    endif()
  endforeach()
  if(best_file STREQUAL "")
    set(wanted "${arg_FAMILY} ${arg_STYLE}")
    if(DEFINED arg_MIN_VERSION)
      string(APPEND wanted " version ${arg_MIN_VERSION} or later")
    endif()
    message(FATAL_ERROR "Font ${wanted} not found by fontconfig: install ${arg_PACKAGE}")
  endif()
  message(STATUS "Font ${arg_FAMILY} ${arg_STYLE}: ${best_file}")
  set(${variable} "${best_file}" PARENT_SCOPE)
endfunction()

set(liberation_package
    "the package fonts-liberation2 (Debian 12) or fonts-liberation (Debian 13 and later)")
pimbo_find_font(PIMBO_FONT_SANS_REGULAR FAMILY "Liberation Sans" STYLE Regular MIN_VERSION 2
                PACKAGE "${liberation_package}")
pimbo_find_font(PIMBO_FONT_SANS_BOLD FAMILY "Liberation Sans" STYLE Bold MIN_VERSION 2
                PACKAGE "${liberation_package}")
pimbo_find_font(PIMBO_FONT_COMIC_REGULAR FAMILY "Comic Neue" STYLE Regular
                PACKAGE "the package fonts-comic-neue")
pimbo_find_font(PIMBO_FONT_COMIC_BOLD FAMILY "Comic Neue" STYLE Bold
                PACKAGE "the package fonts-comic-neue")

# What the program embeds, one file a line, for the packager's record of the packages the
# binary carries parts of.
file(WRITE "${CMAKE_BINARY_DIR}/fonts.txt"
     "${PIMBO_FONT_SANS_REGULAR}\n${PIMBO_FONT_SANS_BOLD}\n"
     "${PIMBO_FONT_COMIC_REGULAR}\n${PIMBO_FONT_COMIC_BOLD}\n")
