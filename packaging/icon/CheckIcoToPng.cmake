# SPDX-License-Identifier: GPL-3.0-or-later
# Checks ico_to_png against an independent reader: ImageMagick must see the same pixels, alpha
# included, in the icon and in the PNG made from it; and broken input must fail cleanly.
# cmake -DTOOL=<ico_to_png> -DICON=<resources/pimbo.ico> -DOTHER=<any PNG> -DWORK=<dir> -P this
set(magick /usr/bin/convert)
if(NOT EXISTS ${magick})
  message(FATAL_ERROR "${magick} is missing: apt-get install imagemagick")
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(expect_same_pixels name ico size)
  set(png ${WORK}/${name}.png)
  execute_process(COMMAND ${TOOL} ${ico} ${size} ${png} RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(SEND_ERROR "${name}: ico_to_png failed: ${err}")
    return()
  endif()
  # Raw RGBA, because ImageMagick's own comparison overlooks a difference in alpha alone.
  # Written in the work folder: the icon itself may be a source file.
  execute_process(COMMAND ${magick} ${png} -depth 8 rgba:${WORK}/${name}-png.rgba
                  COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${magick} ${ico} -depth 8 rgba:${WORK}/${name}-ico.rgba
                  COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/${name}-png.rgba
                          ${WORK}/${name}-ico.rgba RESULT_VARIABLE differ)
  if(NOT differ EQUAL 0)
    message(SEND_ERROR "${name}: the PNG's pixels differ from the icon's")
  endif()
endfunction()

function(expect_failure name expected)
  set(png ${WORK}/${name}.png)
  execute_process(COMMAND ${TOOL} ${ARGN} ${png} RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(rc EQUAL 0 OR NOT err MATCHES "${expected}")
    message(SEND_ERROR "${name}: expected a failure saying '${expected}', got ${rc}: ${err}")
  endif()
  if(EXISTS ${png} OR EXISTS ${png}.partial)
    message(SEND_ERROR "${name}: a failed run left a file behind")
  endif()
endfunction()

# The program's own icon: 4 bits a pixel with see-through pixels in its mask.
expect_same_pixels(pimbo ${ICON} 32)
# Other depths, and bigger pictures.
foreach(case IN ITEMS "two;48;2" "sixteen;128;16" "many;64;200")
  list(GET case 0 name)
  list(GET case 1 size)
  list(GET case 2 colours)
  set(ico ${WORK}/${name}.ico)
  execute_process(COMMAND ${magick} -seed 1 -size ${size}x${size} plasma:fractal -colors ${colours}
                          -type Palette ${ico} COMMAND_ERROR_IS_FATAL ANY)
  expect_same_pixels(${name} ${ico} ${size})
endforeach()

execute_process(COMMAND head -c 300 ${ICON} OUTPUT_FILE ${WORK}/truncated.ico
                COMMAND_ERROR_IS_FATAL ANY)
expect_failure(truncated "ends too early" ${WORK}/truncated.ico 32)
expect_failure(absent_size "no 48 x 48 picture" ${ICON} 48)
expect_failure(not_an_icon "not an icon" ${OTHER} 32)
expect_failure(bad_size "size must be a number" ${ICON} 32px)
expect_failure(missing_file "cannot read" ${WORK}/nothing.ico 32)
