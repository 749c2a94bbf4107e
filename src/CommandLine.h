// SPDX-License-Identifier: GPL-3.0-or-later
// What the command line asks of the program. The toy itself has no settings: the options are
// the habits every Linux program follows (--help, --version) and the few a parent may need to
// get it started at all. Parsing is pure, so that it is tested without a display.
#pragma once

#include <set>
#include <span>
#include <string>
#include <string_view>

struct TOption {
  std::string_view Name;         // as typed, "--help"
  std::string_view Description;  // its line in --help
  std::string_view Short = {};   // the one-letter spelling, "-h", where there is one
};

// Every option the program takes, in the order --help lists them. A new option is a new row
// here; the program then asks TCommandLine::Has for it.
inline constexpr TOption CommandLineOptions[] = {
    {"--help", "show this help and exit", "-h"},
    {"--version", "show the version and the licence and exit"},
    {"--wayland", "run on the Wayland desktop (the default where one answers)"},
    {"--x11", "run on the X server (DISPLAY), even on a Wayland desktop"},
    {"--lock", "lock the Wayland session, the toy its lock screen until Alt+F4"},
};

struct TCommandLine {
  // False when the program should only print Output and exit with ExitStatus: for --help,
  // --version, or a command line it does not understand.
  bool Start = true;
  std::string Output;  // what to print: on standard output when ExitStatus is 0, else on error
  int ExitStatus = 0;
  std::set<std::string_view> Given;  // the options given, as the table spells them

  // Whether `option` (a name from CommandLineOptions) was given.
  bool Has(std::string_view option) const;
};

// `arguments` is argv without the program's name.
TCommandLine ParseCommandLine(std::span<const char* const> arguments);

std::string HelpText();
std::string VersionText();
