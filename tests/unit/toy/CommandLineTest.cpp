// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "CommandLine.h"

namespace {

// Runs the parser on the arguments alone, without the program's name in front. The tests then read
// the outcome from the result: whether the toy starts, the exit status, the text to print and
// which options were given. HelpText and VersionText serve as the expected answers in one test and
// have their own wording checked in the last two.
TCommandLine Parse(std::vector<const char*> arguments) { return ParseCommandLine(arguments); }

TEST(CommandLineTest, NoArgumentsStartsTheToy) {
  const TCommandLine line = Parse({});
  EXPECT_TRUE(line.Start);
  EXPECT_EQ(line.ExitStatus, 0);
  EXPECT_EQ(line.Output, "");
  // Walks the option table itself, so an option added there is covered too.
  for (const TOption& option : CommandLineOptions) EXPECT_FALSE(line.Has(option.Name));
}

// Options before the answer are accepted, as `--x11 -h` shows. The failure messages print
// arguments[0], so each case needs at least one argument.
TEST(CommandLineTest, HelpAndVersionAnswerWithoutStarting) {
  struct Case {
    std::vector<const char*> arguments;
    std::string expected;
  };
  const Case cases[] = {
      {{"--help"}, HelpText()},
      {{"-h"}, HelpText()},
      {{"--x11", "-h"}, HelpText()},
      {{"--version"}, VersionText()},
      // The first of the two answers; what follows it is not read.
      {{"--version", "--help"}, VersionText()},
      {{"--help", "--no-such-option"}, HelpText()},
  };
  for (const Case& c : cases) {
    const TCommandLine line = Parse(c.arguments);
    EXPECT_FALSE(line.Start) << c.arguments[0];
    EXPECT_EQ(line.ExitStatus, 0) << c.arguments[0];
    EXPECT_EQ(line.Output, c.expected) << c.arguments[0];
  }
}

// A leading dash makes an argument an unknown option, except for "-" alone or anything after "--",
// which are unexpected arguments. The message quotes the argument whole, so "-hv" is not reduced
// to "-h", and only the first mistake is reported.
TEST(CommandLineTest, WhatItDoesNotUnderstandIsOneLineAndStatusTwo) {
  struct Case {
    std::vector<const char*> arguments;
    std::string expected;
  };
  const Case cases[] = {
      {{"--bogus"}, "pimbo: unknown option '--bogus' (try 'pimbo --help')\n"},
      {{"-v"}, "pimbo: unknown option '-v' (try 'pimbo --help')\n"},
      // Short options are not bundled and take no value.
      {{"-hv"}, "pimbo: unknown option '-hv' (try 'pimbo --help')\n"},
      // An option does not take a value, and the names are matched whole.
      {{"--help=yes"}, "pimbo: unknown option '--help=yes' (try 'pimbo --help')\n"},
      {{"--hel"}, "pimbo: unknown option '--hel' (try 'pimbo --help')\n"},
      {{"picture.bmp"}, "pimbo: unexpected argument 'picture.bmp' (try 'pimbo --help')\n"},
      {{"-"}, "pimbo: unexpected argument '-' (try 'pimbo --help')\n"},
      // After "--" nothing is an option.
      {{"--", "--help"}, "pimbo: unexpected argument '--help' (try 'pimbo --help')\n"},
      // A mistake before --help is reported, as GNU programs do.
      {{"--bogus", "--help"}, "pimbo: unknown option '--bogus' (try 'pimbo --help')\n"},
  };
  for (const Case& c : cases) {
    const TCommandLine line = Parse(c.arguments);
    EXPECT_FALSE(line.Start) << c.expected;
    EXPECT_EQ(line.ExitStatus, 2) << c.expected;
    EXPECT_EQ(line.Output, c.expected);
  }
}

// The "--" itself is consumed and not reported as an unexpected argument.
TEST(CommandLineTest, AnEmptyEndOfOptionsStillStarts) { EXPECT_TRUE(Parse({"--"}).Start); }

TEST(CommandLineTest, HelpSaysWhatTheToyIsHowToQuitAndListsEveryOption) {
  const std::string help = HelpText();
  EXPECT_TRUE(help.starts_with("Usage: pimbo [OPTION]...\n"));
  EXPECT_NE(help.find("toy for very young children"), std::string::npos);
  EXPECT_NE(help.find("Alt+F4 quits"), std::string::npos);
  EXPECT_NE(help.find("man 6 pimbo"), std::string::npos);
  for (const TOption& option : CommandLineOptions) {
    // The space before and the two after make this match the option's own entry in the list, not a
    // mention in a sentence or the start of a longer name.
    EXPECT_NE(help.find(std::string(" ").append(option.Name).append("  ")), std::string::npos)
        << option.Name;
    EXPECT_NE(help.find(option.Description), std::string::npos) << option.Name;
  }
  EXPECT_NE(help.find("  -h, --help  "), std::string::npos) << help;
  // It fits a terminal of 80 columns.
  for (std::size_t start = 0, end; start < help.size(); start = end + 1) {
    // `end` is the newline, which is not counted: the usage line runs from 0 to 24, so the next
    // starts at 25. The last line must end in a newline too, since that is what carries `start` to
    // the end of the text and stops the loop.
    end = help.find('\n', start);
    EXPECT_LE(end - start, 80u) << help.substr(start, end - start);
  }
}

TEST(CommandLineTest, VersionGivesTheVersionAndTheLicence) {
  const std::string version = VersionText();
  EXPECT_TRUE(version.starts_with("pimbo " PIMBO_TEST_VERSION "\n")) << version;
  EXPECT_NE(version.find("GPL version 3 or later"), std::string::npos);
  EXPECT_NE(version.find("SIL Open Font\nLicense 1.1 <https://"), std::string::npos) << version;
  // Run from the build tree or copied elsewhere, no installed file is there to point to.
  EXPECT_EQ(version.find("/copyright"), std::string::npos) << version;
}

}  // namespace
