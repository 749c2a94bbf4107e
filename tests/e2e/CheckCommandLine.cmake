# SPDX-License-Identifier: GPL-3.0-or-later
# The real program asked for its help, its version and an option it does not know, with no
# display at all: each must answer and exit at once, never try to open a window.
# cmake -DPIMBO=<program> -DVERSION=<version> -P CheckCommandLine.cmake
function(run_pimbo)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
            --unset=SDL_VIDEODRIVER ${PIMBO} ${ARGN}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE error TIMEOUT 20)
  set(status "${result}" PARENT_SCOPE)
  set(out "${output}" PARENT_SCOPE)
  set(err "${error}" PARENT_SCOPE)
endfunction()

# Fails when `text` lacks `part`.
function(expect_in what text part)
  string(FIND "${text}" "${part}" at)
  if(at EQUAL -1)
    message(SEND_ERROR "${what} lacks '${part}':\n${text}")
  endif()
endfunction()

foreach(option -h --help --version)
  run_pimbo(${option})
  if(NOT status STREQUAL "0" OR NOT err STREQUAL "")
    message(SEND_ERROR "${option} exits with '${status}', not 0, saying on error: ${err}")
  endif()
endforeach()

run_pimbo(-h)
set(short_help "${out}")
run_pimbo(--help)
if(NOT short_help STREQUAL out)
  message(SEND_ERROR "-h does not print what --help prints:\n${short_help}")
endif()
expect_in("--help" "${out}" "Usage: pimbo")
expect_in("--help" "${out}" "Alt+F4")
expect_in("--help" "${out}" "man 6 pimbo")

run_pimbo(--version)
string(FIND "${out}" "pimbo ${VERSION}\n" at)
if(NOT at EQUAL 0)
  message(SEND_ERROR "--version does not start with 'pimbo ${VERSION}':\n${out}")
endif()

run_pimbo(--no-such-option)
string(REGEX MATCHALL "\n" newlines "${err}")
list(LENGTH newlines lines)
if(NOT status STREQUAL "2" OR NOT out STREQUAL "" OR NOT lines EQUAL 1)
  message(SEND_ERROR "an unknown option exits with '${status}', not 2, with '${out}' on "
                     "output and not one line on error: ${err}")
endif()
expect_in("the refusal" "${err}" "'--no-such-option'")

# A help that cannot be written is an error, not a silent success.
if(EXISTS /dev/full)
  execute_process(COMMAND ${PIMBO} --help OUTPUT_FILE /dev/full RESULT_VARIABLE status
                  ERROR_VARIABLE err TIMEOUT 20)
  if(NOT status STREQUAL "1")
    message(SEND_ERROR "--help into a full disk exits with '${status}', not 1: ${err}")
  endif()
endif()
