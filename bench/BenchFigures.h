// SPDX-License-Identifier: GPL-3.0-or-later
// What the benchmarks that watch the real program from outside read and sum up.
#pragma once

#include <sys/types.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

inline double MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

inline double Median(std::vector<double> values) {
  if (values.empty()) return -1;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// A field of /proc/<pid>/status in KiB (VmRSS, VmHWM, RssAnon ...); -1 when it cannot be read.
inline long StatusField(pid_t pid, const std::string& field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0)
      return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
  }
  return -1;
}

// KiB as MiB; -1 (cannot be read) stays -1.
inline double Mib(long kb) { return kb < 0 ? -1 : kb / 1024.0; }

// The answer to options a benchmark does not know: what it takes, and status 2.
[[noreturn]] inline void ExitWithUsage(const char* program, const char* options) {
  std::fprintf(stderr, "usage: %s %s\n", program, options);
  std::exit(2);
}
