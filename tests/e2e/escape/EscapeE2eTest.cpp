// SPDX-License-Identifier: GPL-3.0-or-later
// The toy's first promise to parents: a child mashing keys and the mouse stays in the toy
// until an adult presses Alt+F4, whatever the desktop around it. Each window manager a parent
// may use runs the same table of shortcuts, gestures and intruding programs against the real
// program; after each, only the X server is asked whether the child is still held in. The
// README's table of what the toy holds is the record of this suite, compared here.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

#include "../XSession.h"
#include "EscapeCases.h"
#include "ToyJudge.h"
// Xlib's macros last: they would break the headers above.
#include <X11/Xlib.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct WindowManager {
  std::string Name;
  std::vector<std::string> Command;
};

const std::vector<WindowManager>& WindowManagers() {
  static const std::vector<WindowManager> managers = {
      {"no window manager", {}},
      {"openbox", {"openbox", "--sm-disable"}},
      {"fluxbox", {"fluxbox"}},
      {"icewm", {"icewm"}},
      // Reads its settings through a settings daemon on the session bus.
      {"xfwm4", {"dbus-run-session", "--", "xfwm4", "--compositor=off"}},
      {"marco", {"marco", "--no-composite"}},
      {"i3", {"i3"}},
  };
  return managers;
}

int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

void PrintTo(const WindowManager& manager, std::ostream* out) { *out << manager.Name; }

bool WindowManagerReady(Display* d) {
  XWindowAttributes root{};
  XGetWindowAttributes(d, DefaultRootWindow(d), &root);
  Atom type = None;
  int format = 0;
  unsigned long items = 0, left = 0;
  unsigned char* data = nullptr;
  XGetWindowProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False), 0,
                     1, False, AnyPropertyType, &type, &format, &items, &left, &data);
  if (data) XFree(data);
  return (root.all_event_masks & SubstructureRedirectMask) && items == 1;
}

// A scratch home, so that window managers write their first-run settings there.
class ScratchHome {
 public:
  ScratchHome() {
    char path[] = "/tmp/pimbo-escape-XXXXXX";
    path_ = mkdtemp(path);
  }
  ~ScratchHome() {
    if (!path_.empty()) std::system(("rm -rf '" + path_ + "'").c_str());
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

struct Outcome {
  std::string Wrong;
  std::chrono::milliseconds Settled{0};
  // What the judge found wrong on the way, and when: where a slow recovery spent its time.
  std::string Path;
};

class ToyRun {
 public:
  ToyRun(XSession& x) : x_(x) {
    x_.MovePointer(RestingPointer.x, RestingPointer.y);
    // Settings a parent's session may carry (or a child may find) must not loosen the holds.
    pid_ = x_.Launch({PIMBO_BINARY},
                     {"SDL_VIDEO_MINIMIZE_ON_FOCUS_LOSS=1", "SDL_ALLOW_ALT_TAB_WHILE_GRABBED=1",
                      "SDL_QUIT_ON_LAST_WINDOW_CLOSE=1", "SDL_VIDEODRIVER=x11"});
    judge_.emplace(x_.display(), pid_);
  }
  ~ToyRun() {
    if (x_.IsRunning(pid_)) {
      kill(pid_, SIGKILL);
      int status = 0;
      x_.WaitForExit(pid_, 5s, &status);
    }
  }
  pid_t Pid() const { return pid_; }
  ToyJudge& Judge() { return *judge_; }

  // Polls until the toy holds the child in again; what is still wrong after `timeout`.
  Outcome Settle(std::chrono::milliseconds timeout) {
    // Between cases the toy's windows stay the same: looked for before the clock starts.
    Judge().FindToyWindows();
    const auto start = Clock::now();
    Outcome outcome;
    std::string last = "(not judged)";
    while (true) {
      outcome.Wrong = x_.IsRunning(pid_) ? Judge().WhatIsWrong() : "the toy ended";
      outcome.Settled = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
      if (outcome.Wrong != last) {
        outcome.Path += " " + std::to_string(outcome.Settled.count()) +
                        " ms: " + (outcome.Wrong.empty() ? "held" : outcome.Wrong) + ";";
        last = outcome.Wrong;
      }
      if (outcome.Wrong.empty() || Clock::now() - start > timeout) return outcome;
      std::this_thread::sleep_for(5ms);
    }
  }

  // Polls until the toy has started: its intro window shown above the main one, and the child
  // held in. Judged while the intro window is up: it closes by itself after a while, and a
  // fault that lasts only as long as it is up must not pass for a slow start.
  Outcome Start(std::chrono::milliseconds timeout) {
    if (!XSession::WaitUntil(
            [&] {
              Judge().FindToyWindows();
              return Judge().WindowsFound() >= 2;
            },
            timeout)) {
      return {"the intro window did not show", timeout, ""};
    }
    Outcome outcome = Settle(timeout);
    if (outcome.Wrong.empty() && Judge().WindowsFound() < 2) {
      outcome.Wrong = "held only once the intro window had gone:" + outcome.Path;
    }
    return outcome;
  }

  // A letter typed now changes what the screen shows (it closes the intro window, or shows
  // the letter under the pointer).
  bool LetterChangesPixels() {
    // Around the resting pointer, where the letter shows, and the middle, where the intro
    // window is.
    const TRect area{RestingPointer.x - 100, 250, RestingPointer.x + 600, RestingPointer.y + 100};
    const int width = area.Width(), height = area.Height();
    auto before = x_.Grab(area);
    const std::string letter(1, char('a' + letters_++ % 26));
    x_.Tap(letter);
    return XSession::WaitUntil(
        [&] {
          auto after = x_.Grab(area);
          for (int y = 0; y < height; ++y) {
            if (std::memcmp(before->ScanLine(y), after->ScanLine(y), std::size_t(width) * 4))
              return true;
          }
          return false;
        },
        3s);
  }

 private:
  XSession& x_;
  pid_t pid_ = -1;
  std::optional<ToyJudge> judge_;
  int letters_ = 0;
};

// The README's table: first cell the group, then one cell per window manager.
std::map<std::string, std::map<std::string, std::string>> ReadmeTable() {
  std::ifstream readme(PIMBO_SOURCE_DIR "/README.md");
  std::string line;
  bool inTable = false;
  std::vector<std::string> header;
  std::map<std::string, std::map<std::string, std::string>> table;
  auto cells = [](const std::string& row) {
    std::vector<std::string> out;
    std::stringstream in(row.substr(1));
    std::string cell;
    while (std::getline(in, cell, '|')) {
      const auto first = cell.find_first_not_of(' ');
      const auto last = cell.find_last_not_of(' ');
      out.push_back(first == std::string::npos ? "" : cell.substr(first, last - first + 1));
    }
    return out;
  };
  while (std::getline(readme, line)) {
    if (line.find("<!-- escape table -->") != std::string::npos) {
      inTable = true;
      continue;
    }
    if (!inTable) continue;
    if (line.empty() || line[0] != '|') {
      if (!header.empty()) break;
      continue;
    }
    const auto row = cells(line);
    if (header.empty()) {
      header = row;
      continue;
    }
    if (row.empty() || row[0].starts_with("-")) continue;
    for (std::size_t i = 1; i < row.size() && i < header.size(); ++i) {
      table[row[0]][header[i]] = row[i];
    }
  }
  return table;
}

class EscapeE2e : public ::testing::TestWithParam<WindowManager> {};

TEST_P(EscapeE2e, NoShortcutGestureOrOtherProgramLetsTheChildOut) {
  XSetErrorHandler(IgnoreXErrors);
  const WindowManager& manager = GetParam();
  ScratchHome home;
  XSession x(XSession::Options{});
  const std::vector<std::string> environment = {"HOME=" + home.Path(),
                                                "XDG_CONFIG_HOME=" + home.Path() + "/.config",
                                                "GSETTINGS_BACKEND=memory", "NO_AT_BRIDGE=1"};
  if (!manager.Command.empty()) {
    x.Launch(manager.Command, environment);
    ASSERT_TRUE(XSession::WaitUntil([&] { return WindowManagerReady(x.display()); }, 20s))
        << manager.Name << " did not start";
  }
  // A parent's own window, open before the toy starts.
  const unsigned long other = x.OpenWindow({600, 500, 1000, 740}, clRed);

  std::map<std::string, std::vector<std::string>> escapes;
  std::vector<std::string> groups;
  std::chrono::milliseconds slowest{0};
  std::string slowestCase;
  auto toy = std::make_unique<ToyRun>(x);
  auto start = [&] { return toy->Start(20s).Wrong; };
  ASSERT_EQ(start(), "") << "the toy did not start holding the child in";
  const auto began = Clock::now();

  bool introUp = true;
  std::vector<unsigned long> opened;
  // PIMBO_ESCAPE_ONLY=<part of a case's name>[|<another part>...] plays only the matching
  // cases, to look into a few.
  const char* only = std::getenv("PIMBO_ESCAPE_ONLY");
  auto chosen = [&](const std::string& name) {
    std::stringstream parts(only ? only : "");
    std::string part;
    while (std::getline(parts, part, '|')) {
      if (name.find(part) != std::string::npos) return true;
    }
    return !only;
  };
  for (const EscapeCase& c : EscapeCases()) {
    if (!chosen(c.Name)) continue;
    if (std::find(groups.begin(), groups.end(), c.Group) == groups.end()) groups.push_back(c.Group);
    if (introUp && !c.DuringIntro) {
      // The first letter closes the intro window.
      EXPECT_TRUE(toy->LetterChangesPixels())
          << "a letter did not close the intro window "
          << std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - began).count()
          << " ms after start";
      introUp = false;
    }
    EscapeContext context{x, toy->Judge().MainWindow(), other, opened};
    const long desktop = toy->Judge().CurrentDesktop();
    c.Play(context);
    // Long enough for a window manager to act on what it was asked, before judging.
    std::this_thread::sleep_for(100ms);
    Outcome outcome = toy->Settle(3s);
    if (outcome.Wrong.empty() && !c.ByAnotherProgram && toy->Judge().CurrentDesktop() != desktop) {
      outcome.Wrong = "the desktop in view changed";
    }
    if (outcome.Wrong.empty() && !c.DuringIntro && !toy->LetterChangesPixels()) {
      outcome.Wrong = "a typed letter changed nothing";
    }
    if (outcome.Settled > slowest) {
      slowest = outcome.Settled;
      slowestCase = c.Name;
    }
    if (outcome.Settled >= 100ms) {
      std::cout << manager.Name << ": " << c.Name << ":" << outcome.Path << std::endl;
    }
    if (outcome.Wrong.empty()) continue;
    std::cout << manager.Name << ": " << c.Name << ": " << outcome.Wrong << std::endl;
    if (outcome.Wrong == "the toy ended") {
      std::ifstream log(x.StderrPath());
      std::cout << log.rdbuf() << std::endl;
    }
    escapes[c.Group].push_back(c.Name + ": " + outcome.Wrong);
    // Start afresh so that one way out does not count against the cases after it.
    toy.reset();
    for (unsigned long w : opened) XDestroyWindow(x.display(), w);
    opened.clear();
    x.Sync();
    toy = std::make_unique<ToyRun>(x);
    ASSERT_EQ(start(), "") << "the toy did not start again";
    introUp = true;
  }

  std::cout << manager.Name << ": slowest recovery " << slowest.count() << " ms (after "
            << slowestCase << ")\n";
  if (only) {
    // A few cases alone say nothing of the README's rows, but a way out is still a failure.
    for (const auto& [group, found] : escapes) {
      for (const std::string& e : found) ADD_FAILURE() << group << ": " << e;
    }
    return;
  }
  const auto readme = ReadmeTable();
  for (const std::string& group : groups) {
    const std::string measured = escapes.count(group) ? "**escapes**" : "held";
    std::string detail;
    for (const std::string& e : escapes[group]) detail += "\n  " + e;
    ASSERT_TRUE(readme.count(group)) << "the README's table has no row \"" << group << "\"";
    const auto& row = readme.at(group);
    ASSERT_TRUE(row.count(manager.Name)) << "the README's table has no column " << manager.Name;
    // Both ways: a way out the README denies, and one it owns up to that no longer shows.
    EXPECT_EQ(measured, row.at(manager.Name))
        << "README row \"" << group << "\", column " << manager.Name << detail;
  }
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, EscapeE2e, ::testing::ValuesIn(WindowManagers()),
                         [](const auto& instance) {
                           std::string name;
                           for (char c : instance.param.Name) name += std::isalnum(c) ? c : '_';
                           return name;
                         });

}  // namespace
