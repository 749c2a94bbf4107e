// SPDX-License-Identifier: GPL-3.0-or-later
// The toy reads no files and writes none, and leaves nothing running once it has quit: with
// and without a session bus, after Alt+F4 no process started on its behalf remains and its
// home folder is as it was.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "PimboSession.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Every entry under `folder` with its kind, size and time of change.
std::map<std::string, std::string> Listing(const fs::path& folder) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const auto status = entry.symlink_status();
    std::ostringstream what;
    what << static_cast<int>(status.type());
    if (fs::is_regular_file(status)) {
      what << " " << entry.file_size() << " bytes, changed "
           << entry.last_write_time().time_since_epoch().count();
    }
    entries[fs::relative(entry.path(), folder).string()] = what.str();
  }
  return entries;
}

std::string Describe(const std::map<std::string, std::string>& entries) {
  std::string text;
  for (const auto& [path, what] : entries) text += "  " + path + " (" + what + ")\n";
  return text.empty() ? "  nothing\n" : text;
}

// The processes whose environment holds `mark`: every process the toy started inherits it,
// however it went on to detach itself.
std::vector<pid_t> ProcessesMarked(const std::string& mark) {
  std::vector<pid_t> found;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream in(entry.path() / "environ", std::ios::binary);
    const std::string environ{std::istreambuf_iterator<char>(in), {}};
    if (environ.find(std::string(1, '\0') + mark + '\0') != std::string::npos ||
        environ.starts_with(mark + '\0')) {
      found.push_back(std::stoi(name));
    }
  }
  return found;
}

std::string Describe(const std::vector<pid_t>& processes) {
  std::string text;
  for (pid_t pid : processes) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    std::string command{std::istreambuf_iterator<char>(in), {}};
    std::replace(command.begin(), command.end(), '\0', ' ');
    text += "  " + std::to_string(pid) + ": " + command + "\n";
  }
  return text;
}

// A home folder of the test's own, with the runtime folder inside it so that nothing written
// there is missed either.
class ScratchHome {
 public:
  ScratchHome() {
    char name[] = "/tmp/pimbo-home-XXXXXX";
    if (!mkdtemp(name)) throw std::runtime_error("mkdtemp failed");
    path_ = name;
    fs::create_directory(path_ / "run");
    fs::permissions(path_ / "run", fs::perms::owner_all, fs::perm_options::replace);
  }
  ~ScratchHome() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  ScratchHome(const ScratchHome&) = delete;
  ScratchHome& operator=(const ScratchHome&) = delete;
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

struct TraceCase {
  const char* Name;
  bool SessionBus;
};

class LeavesNoTrace : public testing::TestWithParam<TraceCase> {};

TEST_P(LeavesNoTrace, AfterAltF4NothingOfItsOwnRunsAndItsHomeIsAsItWas) {
  ScratchHome home;
  const std::string mark = "PIMBO_TRACE_MARK=" + std::to_string(getpid()) + "-" + GetParam().Name;
  XSession::Options options;
  options.SessionBus = GetParam().SessionBus;
  options.Environment = {"HOME=" + home.Path().string(),
                         "XDG_RUNTIME_DIR=" + (home.Path() / "run").string(), mark};
  const auto before = Listing(home.Path());
  // The X server stays up to the end, as a desktop's does: a bus launched for the toy would
  // stay as long as it.
  PimboSession toy(options);
  ASSERT_TRUE(toy.Ready()) << toy.Log();
  ASSERT_TRUE(toy.CloseIntro()) << toy.Log();
  toy.X().Key("Alt_L", true);
  toy.X().Tap("F4");
  toy.X().Key("Alt_L", false);
  int status = -1;
  ASSERT_TRUE(toy.X().WaitForExit(toy.Pid(), 5s, &status)) << toy.Log();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << toy.Log();
  // What the toy started may take a moment to go after it.
  std::vector<pid_t> left;
  for (int look = 0; look < 20; ++look) {
    left = ProcessesMarked(mark);
    if (left.empty()) break;
    std::this_thread::sleep_for(100ms);
  }
  EXPECT_TRUE(left.empty()) << "still running after the toy quit:\n" << Describe(left);
  for (pid_t pid : left) kill(pid, SIGKILL);
  const auto after = Listing(home.Path());
  EXPECT_EQ(after, before) << "the home folder held before:\n"
                           << Describe(before) << "and after:\n"
                           << Describe(after);
}

INSTANTIATE_TEST_SUITE_P(Sessions, LeavesNoTrace,
                         testing::Values(TraceCase{"WithoutASessionBus", false},
                                         TraceCase{"WithASessionBus", true}),
                         [](const testing::TestParamInfo<TraceCase>& tested) {
                           return std::string(tested.param.Name);
                         });

}  // namespace
