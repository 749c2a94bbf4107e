# SPDX-License-Identifier: GPL-3.0-or-later
# Embeds files into a target as read-only data through the assembler's .incbin, so that the
# program reads nothing from disk at run time and the build needs no code generator.
#
# pimbo_embed_files(<target> <symbol-prefix> <name>=<path> ...) defines, for each entry,
#   extern const unsigned char <prefix>_<name>[]; extern const unsigned char <prefix>_<name>_end[];
function(pimbo_embed_files target prefix)
  set(asm "${CMAKE_CURRENT_BINARY_DIR}/${target}_embedded.S")
  set(content "    .section .rodata\n")
  set(depends "")
  foreach(entry IN LISTS ARGN)
    string(REGEX MATCH "^([A-Za-z0-9_]+)=(.+)$" _ "${entry}")
    set(name "${CMAKE_MATCH_1}")
    set(path "${CMAKE_MATCH_2}")
    if(NOT EXISTS "${path}")
      message(FATAL_ERROR "Cannot embed ${path}: no such file")
    endif()
    string(APPEND content
      "    .global ${prefix}_${name}\n    .global ${prefix}_${name}_end\n"
      "    .balign 16\n${prefix}_${name}:\n    .incbin \"${path}\"\n${prefix}_${name}_end:\n"
      "    .byte 0\n")
    list(APPEND depends "${path}")
  endforeach()
  string(APPEND content "    .section .note.GNU-stack,\"\",@progbits\n")
  file(GENERATE OUTPUT "${asm}" CONTENT "${content}")
  target_sources(${target} PRIVATE "${asm}")
  set_source_files_properties("${asm}" PROPERTIES OBJECT_DEPENDS "${depends}" LANGUAGE ASM)
endfunction()
