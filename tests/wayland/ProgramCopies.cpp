// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramCopies.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

ProgramCopies::ProgramCopies() {
  char folder[] = "/tmp/pimbo-programs-XXXXXX";
  if (mkdtemp(folder) && chmod(folder, 0755) == 0) folder_ = folder;
}

ProgramCopies::~ProgramCopies() {
  if (folder_.empty()) return;
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

std::string ProgramCopies::Of(const std::string& path) {
  if (folder_.empty()) return {};
  if (const auto known = copies_.find(path); known != copies_.end()) return known->second;
  // Named after the original, so that the process keeps its name for whoever looks for it.
  const std::string copy = folder_ + "/" + fs::path(path).filename().string();
  std::error_code error;
  fs::copy_file(path, copy, fs::copy_options::overwrite_existing, error);
  if (error || chmod(copy.c_str(), 0755) != 0) return {};
  copies_.emplace(path, copy);
  return copy;
}
