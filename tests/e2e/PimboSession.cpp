// SPDX-License-Identifier: GPL-3.0-or-later
#include "PimboSession.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

void PimboSession::Start(const PimboStartOptions& start) {
  const XSession::Options& options = x_.Settings();
  if (start.BeforeStart) start.BeforeStart(x_);
  std::vector<TRect> monitors;
  for (const auto& monitor : options.Monitors) monitors.push_back(monitor.Bounds);
  background_ = monitors.empty()
                    ? ExpectedBackground(options.Width, options.Height)
                    : ExpectedBackgroundOnMonitors({options.Width, options.Height}, monitors);
  rabbit_ = TransparentResource(11000);
  // A window that appears under the pointer gets a move at once; with the pointer where the
  // rabbit starts, it stays put either way.
  const TPoint pointer = start.Pointer;
  x_.MovePointer(pointer.x, pointer.y);
  logStart_ = LogSize();
  pid_ = x_.Launch({PIMBO_BINARY}, start.Environment);
  ready_ = false;
  if (!start.AwaitFirstFrame) return;
  const TRect bottom{0, options.Height - 8, options.Width, options.Height};
  ready_ = XSession::WaitUntil(
      [&] {
        return ShowsScene(bottom, {pointer.x - 32, pointer.y - 32}, *rabbit_);
      },
      std::chrono::seconds(10));
}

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

long PimboSession::LogSize() const {
  std::ifstream in(x_.StderrPath(), std::ios::ate);
  return in ? long(in.tellg()) : 0;
}

std::string PimboSession::Log() const {
  std::ifstream in(x_.StderrPath());
  in.seekg(logStart_);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

::testing::AssertionResult PimboSession::RefusedInOneLine(const std::string& cause,
                                                          std::chrono::milliseconds timeout) {
  int status = -1;
  if (!WaitForExit(timeout, &status)) {
    kill(pid_, SIGKILL);
    return ::testing::AssertionFailure() << "still running after " << timeout.count() << " ms";
  }
  return ::RefusedInOneLine(status, Log(), cause);
}

::testing::AssertionResult RefusedInOneLine(int status, const std::string& said,
                                            const std::string& cause) {
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 1) {
    return ::testing::AssertionFailure() << "ended with status " << status << ": " << said;
  }
  if (said.find(cause) == std::string::npos || std::count(said.begin(), said.end(), '\n') != 1) {
    return ::testing::AssertionFailure() << "not one line naming \"" << cause << "\": " << said;
  }
  return ::testing::AssertionSuccess();
}

namespace {

// The fields of /proc/<pid>/stat from the third (the state) on; empty once the process is gone.
// The command name may hold spaces: the fields are counted from the parenthesis after it.
std::istringstream StatFields(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const auto close = text.rfind(')');
  return std::istringstream(close == std::string::npos ? std::string() : text.substr(close + 2));
}

}  // namespace

double PimboSession::CpuSeconds() const {
  std::istringstream fields = StatFields(pid_);
  std::string field;
  long ticks = 0;
  int i = 3;
  for (; i <= 15 && fields >> field; ++i) {
    if (i >= 14) ticks += std::strtol(field.c_str(), nullptr, 10);
  }
  if (i == 3) return -1;
  return double(ticks) / double(sysconf(_SC_CLK_TCK));
}

bool PimboSession::Stop() {
  if (kill(pid_, SIGSTOP) != 0) return false;
  // The signal takes effect a moment after it is sent.
  return XSession::WaitUntil(
      [&] {
        std::string state;
        return StatFields(pid_) >> state && state == "T";
      },
      std::chrono::seconds(5));
}

bool PimboSession::Resume() { return kill(pid_, SIGCONT) == 0; }

long PimboSession::ResidentKb() const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}
