// SPDX-License-Identifier: GPL-3.0-or-later
// The real program measured from outside, as a person sees it, beside the least a program can
// do (a bare Xlib window): start-up to the first complete frame, pointer move to changed pixel,
// and resident memory once settled. Each figure comes from pixels read back from an X server of
// the benchmark's own (Xvfb), at each screen size, with no window manager and under openbox.
//
//   pimbo_outside_bench [--quick] [--runs N] [--moves N] [--size WxH]... [--no-openbox]
//                       [--toy PATH]... [--backend FAMILY]... [--after-intro] [--rounds N]
// Each --toy is measured in turn after the same floor, in the same X session: builds given in
// turn (old new old new ...) share the load of the moment. Each --backend (PIMBO_BACKEND: sdl,
// native) measures every toy once more on that back end, in the same turn. With --rounds N the
// floor and the toys take N turns each in that X session, and a last line per program pools all its
// moves: single runs of one build were seen to differ by a third at a few load average points. With
// --after-intro the moves wait until the toy's intro window has closed by itself (15 s after the
// start).
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "BarePattern.h"
#include "BenchFigures.h"
#include "ImageFiles.h"
#include "XSession.h"
#include "support/ExpectedScene.h"
// Last: its macros (None, Bool, Status) break the headers above.
#include <X11/Xlib.h>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Whether every pixel of `area` on the screen is what `expected` says.
bool ScreenShows(XSession& x, const TRect& area, const std::function<TPixel(int, int)>& expected) {
  const auto shown = x.Grab(area);
  for (int y = 0; y < area.Height(); ++y) {
    const TPixel* row = shown->ScanLine(y);
    for (int i = 0; i < area.Width(); ++i) {
      if (row[i] != expected(area.Left + i, area.Top + y)) return false;
    }
  }
  return true;
}

// A program under measurement: how to start it and what its first complete frame looks like.
struct Subject {
  std::string Name;
  std::vector<std::string> Argv;
  // NAME=VALUE entries added to its environment.
  std::vector<std::string> Env;
  std::function<bool(XSession&)> FirstFrameShown;
  // Whether what the program shows at first has gone (the toy's intro window): null when
  // nothing goes.
  std::function<bool(XSession&)> IntroClosed;
};

struct Figures {
  std::vector<double> StartMs;
  // CPU time the program used until its frame was seen: what a busy machine does not inflate.
  std::vector<double> StartCpuMs;
  // From launch to the keyboard held (a grab's focus change seen on the root); empty for a
  // program that holds nothing.
  std::vector<double> HoldMs;
  std::vector<double> MoveMs;
  // CPU time the program used per move, from the first move until all have been seen (what a
  // move costs besides its wait: work done after the picture is out counts here too).
  double MoveCpuUs = -1;
  long RssKb = -1, AnonKb = -1, FileKb = -1, ShmemKb = -1;
  bool Failed = false;
};

// CPU time used so far by all threads of `pid`, from the scheduler's nanosecond counts.
double CpuMs(pid_t pid) {
  double ns = 0;
  std::error_code error;
  for (const auto& task :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    std::ifstream schedstat(task.path() / "schedstat");
    double onCpu = 0;
    if (schedstat >> onCpu) ns += onCpu;
  }
  return ns / 1e6;
}

void Stop(XSession& x, pid_t pid) {
  kill(pid, SIGTERM);
  int status = 0;
  if (!x.WaitForExit(pid, 5s, &status)) {
    kill(pid, SIGKILL);
    x.WaitForExit(pid, 5s, &status);
  }
}

// A keyboard grab moves the focus to its window for as long as it lasts, and says so to the
// window that had it (the root, with no window manager) with mode Grab: seen without taking the
// keyboard, which would make the program's own grab fail and wait for its retry.
void WatchForHolds(XSession& x) {
  Display* d = x.display();
  XSelectInput(d, DefaultRootWindow(d), FocusChangeMask);
  XSync(d, False);
  XEvent event;
  while (XPending(d)) XNextEvent(d, &event);
}

bool HoldSeen(XSession& x) {
  Display* d = x.display();
  XEvent event;
  while (XPending(d)) {
    XNextEvent(d, &event);
    if ((event.type == FocusIn || event.type == FocusOut) && event.xfocus.mode == NotifyGrab) {
      return true;
    }
  }
  return false;
}

// Pointer moves between two places away from the intro window; each one is timed from the
// moment the server has the move until a pixel under the new place differs.
void MeasureMoves(XSession& x, int width, int height, int moves, Figures& figures) {
  const TPoint places[2] = {{200, height - 200}, {width - 200, height - 200}};
  for (int i = 0; i < moves; ++i) {
    const TPoint to = places[(i + 1) % 2];
    const TRect probe{to.x - 8, to.y - 8, to.x + 8, to.y + 8};
    const auto before = x.Grab(probe);
    const auto start = Clock::now();
    x.MovePointer(to.x, to.y);
    bool changed = false;
    while (!changed && MsSince(start) < 2000) {
      changed = !ImageDifferences(*x.Grab(probe), *before).empty();
    }
    if (!changed) {
      figures.Failed = true;
      return;
    }
    figures.MoveMs.push_back(MsSince(start));
    // Lets the previous place be repainted before the next move.
    std::this_thread::sleep_for(30ms);
  }
}

// The moves after the intro window has closed: it is raised and looked after while it is up.
bool WaitForIntroToClose(XSession& x, const Subject& subject) {
  if (!subject.IntroClosed) return true;
  if (!XSession::WaitUntil([&] { return subject.IntroClosed(x); }, 30s)) return false;
  // What closing it set off settles first.
  std::this_thread::sleep_for(1s);
  return true;
}

Figures Measure(XSession& x, const Subject& subject, int width, int height, int runs, int moves,
                bool afterIntro) {
  Figures figures;
  const TPoint rest{200, height - 200};
  pid_t pid = -1;
  for (int run = 0; run < runs; ++run) {
    x.MovePointer(rest.x, rest.y);
    WatchForHolds(x);
    const auto start = Clock::now();
    pid = x.Launch(subject.Argv, subject.Env);
    bool shown = false;
    bool held = false;
    while (!shown && MsSince(start) < 20000) {
      if (!held && (held = HoldSeen(x))) figures.HoldMs.push_back(MsSince(start));
      shown = subject.FirstFrameShown(x);
      if (!shown) std::this_thread::sleep_for(held ? 1ms : 100us);
    }
    if (!held && HoldSeen(x)) figures.HoldMs.push_back(MsSince(start));
    if (!shown) {
      std::fprintf(stderr, "%s: no complete frame within 20 s\n", subject.Name.c_str());
      Stop(x, pid);
      figures.Failed = true;
      return figures;
    }
    figures.StartMs.push_back(MsSince(start));
    figures.StartCpuMs.push_back(CpuMs(pid));
    if (run + 1 == runs) break;
    Stop(x, pid);
    // The next start must not be judged on what this one left on the screen.
    XSession::WaitUntil([&] { return !subject.FirstFrameShown(x); }, 5s);
  }
  if (afterIntro && !WaitForIntroToClose(x, subject)) {
    std::fprintf(stderr, "%s: the intro window did not close within 30 s\n", subject.Name.c_str());
    figures.Failed = true;
  }
  const double cpuBefore = CpuMs(pid);
  MeasureMoves(x, width, height, moves, figures);
  // What the last move set off after its picture is counted too.
  std::this_thread::sleep_for(30ms);
  if (!figures.MoveMs.empty()) {
    figures.MoveCpuUs = (CpuMs(pid) - cpuBefore) * 1000 / double(figures.MoveMs.size());
  }
  std::this_thread::sleep_for(2s);
  figures.RssKb = StatusField(pid, "VmRSS");
  figures.AnonKb = StatusField(pid, "RssAnon");
  figures.FileKb = StatusField(pid, "RssFile");
  figures.ShmemKb = StatusField(pid, "RssShmem");
  Stop(x, pid);
  XSession::WaitUntil([&] { return !subject.FirstFrameShown(x); }, 5s);
  return figures;
}

// One line of the table; `floor` is the bare window's figures of the same turn, or of all turns.
void PrintFigures(TSize size, bool openbox, const std::string& name, const Figures& f,
                  const Figures& floor) {
  const double start = Median(f.StartMs), move = Median(f.MoveMs);
  const auto [low, high] = f.StartMs.empty()
                               ? std::pair{-1.0, -1.0}
                               : std::pair{*std::min_element(f.StartMs.begin(), f.StartMs.end()),
                                           *std::max_element(f.StartMs.begin(), f.StartMs.end())};
  const double floorStart = Median(floor.StartMs), floorMove = Median(floor.MoveMs);
  char ratio[64] = "";
  if (&f != &floor && floorStart > 0 && floorMove > 0) {
    std::snprintf(ratio, sizeof ratio, "  (x%.1f start, x%.2f move)", start / floorStart,
                  move / floorMove);
  }
  std::printf(
      "%4dx%-4d %-7s %-6s %12.1f %7.1f-%-8.1f %9.1f %8.1f %12.2f %11.0f %9.1f  %.1f/%.1f/%.1f%s\n",
      size.cx, size.cy, openbox ? "openbox" : "none", name.c_str(), start, low, high,
      Median(f.StartCpuMs), f.HoldMs.empty() ? -1.0 : Median(f.HoldMs), move, f.MoveCpuUs,
      Mib(f.RssKb), Mib(f.AnonKb), Mib(f.FileKb), Mib(f.ShmemKb), ratio);
  std::fflush(stdout);
}

// Adds a turn's figures to those of the turns before: every start and move, the CPU time per
// move over all moves, memory as last seen.
void Pool(Figures& all, const Figures& turn) {
  const double movesBefore = double(all.MoveMs.size()), movesNow = double(turn.MoveMs.size());
  if (turn.MoveCpuUs >= 0) {
    all.MoveCpuUs = all.MoveCpuUs < 0 ? turn.MoveCpuUs
                                      : (all.MoveCpuUs * movesBefore + turn.MoveCpuUs * movesNow) /
                                            (movesBefore + movesNow);
  }
  all.StartMs.insert(all.StartMs.end(), turn.StartMs.begin(), turn.StartMs.end());
  all.StartCpuMs.insert(all.StartCpuMs.end(), turn.StartCpuMs.begin(), turn.StartCpuMs.end());
  all.HoldMs.insert(all.HoldMs.end(), turn.HoldMs.begin(), turn.HoldMs.end());
  all.MoveMs.insert(all.MoveMs.end(), turn.MoveMs.begin(), turn.MoveMs.end());
  all.RssKb = turn.RssKb;
  all.AnonKb = turn.AnonKb;
  all.FileKb = turn.FileKb;
  all.ShmemKb = turn.ShmemKb;
  all.Failed = all.Failed || turn.Failed;
}

struct Options {
  std::vector<TSize> Sizes = {{1920, 1080}, {3840, 2160}};
  bool Openbox = true;
  int Runs = 5;
  int Moves = 30;
  bool AfterIntro = false;
  int Rounds = 1;
  std::vector<std::string> Toys;
  std::vector<std::string> Backends;
};

Options ParseOptions(int argc, char** argv) {
  Options options;
  bool sizesGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--quick") {
      options.Sizes = {{1024, 768}};
      options.Openbox = false;
      options.Runs = 2;
      options.Moves = 5;
    } else if (arg == "--after-intro") {
      options.AfterIntro = true;
    } else if (arg == "--no-openbox") {
      options.Openbox = false;
    } else if (arg == "--runs" && hasValue) {
      options.Runs = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--rounds" && hasValue) {
      options.Rounds = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--moves" && hasValue) {
      options.Moves = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--toy" && hasValue) {
      options.Toys.push_back(argv[++i]);
    } else if (arg == "--backend" && hasValue) {
      options.Backends.push_back(argv[++i]);
    } else if (arg == "--size" && hasValue) {
      TSize size{};
      if (std::sscanf(argv[++i], "%dx%d", &size.cx, &size.cy) != 2) continue;
      if (!sizesGiven) options.Sizes.clear();
      sizesGiven = true;
      options.Sizes.push_back(size);
    } else {
      ExitWithUsage(
          argv[0],
          "[--quick] [--runs N] [--moves N] [--size WxH]... [--no-openbox] [--toy PATH]... "
          "[--backend FAMILY]... [--after-intro] [--rounds N]");
    }
  }
  if (options.Toys.empty()) options.Toys.push_back(PIMBO_BINARY);
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = ParseOptions(argc, argv);
  const auto intro = LoadBmp(PIMBO_INTRO_REFERENCE);
  if (!intro) {
    std::fprintf(stderr, "cannot read %s\n", PIMBO_INTRO_REFERENCE);
    return 1;
  }
  bool failed = false;
  std::printf("%-9s %-7s %-6s %12s %16s %9s %8s %12s %11s %9s  %s\n", "screen", "wm", "program",
              "start ms med", "start ms min-max", "CPU ms", "held ms", "move ms med", "CPU us/move",
              "RSS MiB", "anon/file/shmem MiB");
  for (const TSize size : options.Sizes) {
    const auto background = ExpectedBackground(size.cx, size.cy);
    const TRect bottom{0, size.cy - 8, size.cx, size.cy};
    const int introLeft = (size.cx - intro->Width()) / 2,
              introTop = (size.cy - intro->Height()) / 2;
    const TRect middle{introLeft, introTop, introLeft + intro->Width(), introTop + intro->Height()};
    const Subject bare{"bare",
                       {PIMBO_BARE_WINDOW},
                       {},
                       [&](XSession& x) {
                         return ScreenShows(x, bottom, BarePatternPixel) &&
                                ScreenShows(x, middle, BarePatternPixel);
                       },
                       nullptr};
    // The toy's first complete frame: its background, and the intro window above it.
    const auto toyShown = [&](XSession& x) {
      return ScreenShows(x, bottom, [&](int px, int py) { return background->ScanLine(py)[px]; }) &&
             ScreenShows(x, middle, [&](int px, int py) {
               return intro->ScanLine(py - introTop)[px - introLeft];
             });
    };
    std::vector<Subject> subjects{bare};
    const std::vector<std::string> backends =
        options.Backends.empty() ? std::vector<std::string>{""} : options.Backends;
    for (std::size_t i = 0; i < options.Toys.size(); ++i) {
      const std::string& path = options.Toys[i];
      const std::string name =
          options.Toys.size() == 1 ? "pimbo" : std::filesystem::path(path).filename().string();
      for (const std::string& backend : backends) {
        subjects.push_back({backend.empty() ? name : name + "/" + backend,
                            {path},
                            backend.empty() ? std::vector<std::string>{}
                                            : std::vector<std::string>{"PIMBO_BACKEND=" + backend},
                            toyShown,
                            [&](XSession& x) {
                              return !ScreenShows(x, middle, [&](int px, int py) {
                                return intro->ScanLine(py - introTop)[px - introLeft];
                              });
                            }});
      }
    }
    for (const bool openbox : {false, true}) {
      if (openbox && !options.Openbox) continue;
      XSession x({.Width = size.cx, .Height = size.cy, .WindowManager = openbox});
      std::vector<Figures> pooled(subjects.size());
      for (int round = 0; round < options.Rounds; ++round) {
        std::vector<Figures> taken;
        for (const Subject& subject : subjects) {
          taken.push_back(Measure(x, subject, size.cx, size.cy, options.Runs, options.Moves,
                                  options.AfterIntro));
          failed = failed || taken.back().Failed;
          PrintFigures(size, openbox, subject.Name, taken.back(), taken.front());
          Pool(pooled[taken.size() - 1], taken.back());
        }
      }
      if (options.Rounds == 1) continue;
      for (std::size_t i = 0; i < subjects.size(); ++i) {
        PrintFigures(size, openbox, subjects[i].Name + " all", pooled[i], pooled.front());
      }
    }
  }
  std::printf(
      "(Xvfb 24-bit with a session bus of its own, as a desktop has; start: launch to the first "
      "frame read back complete; CPU: the program's CPU time until then, median; move: XTest "
      "move to a changed pixel under it%s; CPU us/move: the program's CPU time over the moves, "
      "per move; RSS: 2 s after the moves)\n",
      options.AfterIntro ? ", once the intro window has closed" : ", the intro window up");
  return failed ? 1 : 0;
}
