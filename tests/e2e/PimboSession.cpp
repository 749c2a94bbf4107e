// SPDX-License-Identifier: GPL-3.0-or-later
#include "PimboSession.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

bool PimboSession::CloseIntro() {
  const TRect middle{300, 260, 720, 500};
  auto gone = [&] { return ShowsScene(middle, {-100, -100}, *rabbit_); };
  // A key typed while a window manager is still handing the focus around at start-up can be
  // lost before it reaches any window; a person would simply press again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    x_.Tap("x");
    if (XSession::WaitUntil(gone, std::chrono::seconds(2))) return true;
  }
  return false;
}

std::string PimboSession::Log() const {
  std::ifstream in(x_.StderrPath());
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

double PimboSession::CpuSeconds() const {
  std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The command name may hold spaces: the fields are counted from the parenthesis after it.
  const auto close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  long ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i >= 14) ticks += std::strtol(field.c_str(), nullptr, 10);
  }
  return double(ticks) / double(sysconf(_SC_CLK_TCK));
}

long PimboSession::ResidentKb() const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}
