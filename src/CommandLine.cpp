// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include <algorithm>
#include <cassert>

#if !defined(PIMBO_VERSION)
#error "the build defines PIMBO_VERSION"
#endif

namespace {

// Exit status for a command line the program does not understand, as GNU programs use it.
constexpr int UsageError = 2;

const TOption* FindOption(std::string_view name) {
  const auto* found = std::ranges::find_if(CommandLineOptions, [name](const TOption& option) {
    return option.Name == name || (!option.Short.empty() && option.Short == name);
  });
  return found == std::end(CommandLineOptions) ? nullptr : found;
}

TCommandLine Answer(std::string output, int status) {
  return {.Start = false, .Output = std::move(output), .ExitStatus = status, .Given = {}};
}

// One line on standard error that points at --help: whoever mistyped an option most likely
// does not know which there are.
TCommandLine Refuse(std::string_view what, std::string_view argument) {
  return Answer(
      "pimbo: " + std::string(what) + " '" + std::string(argument) + "' (try 'pimbo --help')\n",
      UsageError);
}

}  // namespace

bool TCommandLine::Has(std::string_view option) const {
  assert(FindOption(option) != nullptr && "asked for an option the table does not list");
  return Given.contains(option);
}

TCommandLine ParseCommandLine(std::span<const char* const> arguments) {
  TCommandLine line;
  bool optionsEnded = false;
  for (const std::string_view argument : arguments) {
    if (!optionsEnded && argument == "--") {
      optionsEnded = true;
      continue;
    }
    if (optionsEnded || !argument.starts_with('-') || argument == "-") {
      return Refuse("unexpected argument", argument);
    }
    const TOption* option = FindOption(argument);
    if (option == nullptr) return Refuse("unknown option", argument);
    // Like GNU programs, the first of --help and --version answers at once: what follows is
    // not looked at.
    if (option->Name == "--help") return Answer(HelpText(), 0);
    if (option->Name == "--version") return Answer(VersionText(), 0);
    line.Given.insert(option->Name);
  }
  return line;
}

std::string HelpText() {
  std::string text =
      "Usage: pimbo [OPTION]...\n"
      "Le jeu de Pimbo: a full-screen toy for very young children. A picture follows\n"
      "the mouse, keys turn it into animals, vehicles, coloured shapes and big letters,\n"
      "a click stamps it onto the background and Escape wipes the stamps.\n"
      "\n"
      "Alt+F4 quits (press it twice while the welcome window is up).\n"
      "\n";
  std::size_t width = 0;
  for (const TOption& option : CommandLineOptions) width = std::max(width, option.Name.size());
  for (const TOption& option : CommandLineOptions) {
    // The long names line up whether or not a short one stands before them.
    const std::string shortName = option.Short.empty() ? "    " : std::string(option.Short) + ", ";
    text += "  " + shortName + std::string(option.Name) +
            std::string(width - option.Name.size() + 2, ' ') + std::string(option.Description) +
            "\n";
  }
  text += "\nThe manual: man 6 pimbo\n";
  return text;
}

std::string VersionText() {
  return "pimbo " PIMBO_VERSION
         "\n"
         "Copyright (C) 2026 the Pimbo developers\n"
         "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n"
         "The embedded fonts, Liberation Sans and Comic Neue, are under the SIL Open Font\n"
         "License 1.1 <https://openfontlicense.org>.\n";
}
