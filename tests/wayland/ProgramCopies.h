// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <string>

// Copies of the test's programs in a folder of their own that every user may enter and run
// from: the compositor's unprivileged user cannot reach a build tree inside a checkout that
// others cannot enter (a clone in a 0700 folder, a home made 0750). The folder goes with the
// object.
class ProgramCopies {
 public:
  ProgramCopies();
  ~ProgramCopies();
  ProgramCopies(const ProgramCopies&) = delete;
  ProgramCopies& operator=(const ProgramCopies&) = delete;

  // The path of a copy of the program at `path`, made on first use; empty when it cannot be
  // made.
  std::string Of(const std::string& path);

 private:
  std::string folder_;
  std::map<std::string, std::string> copies_;
};
