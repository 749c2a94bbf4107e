// SPDX-License-Identifier: GPL-3.0-or-later
// The real program buried in input, measured from outside: key taps and pointer moves sent
// through XTest all at once, as a child leaning on the keyboard while shaking the mouse. Two
// ways to fall behind:
//  - live: the program runs while the flood comes;
//  - backlog: the program is stopped while the whole flood is sent, then let go, so that all
//    of it waits for it at once (a program busy elsewhere, or a slow machine).
// For each: the time from the last event sent (or the program let go) until the screen shows
// the picture the keys lead to where the pointer stopped (every event handled), the time until
// the program is idle again, the processor time it spent, and its resident memory before, at
// its peak and after. The program reads only a bounded piece of a backlog at a time, so its
// memory must not grow with the backlog: --max-growth fails the run when a backlog's peak
// exceeds the memory before it by more than that many MiB (--quick checks 4 MiB on a backlog
// of 20,002 key events, half of what such a backlog takes when it is read whole).
//
//   pimbo_flood_bench [--quick] [--runs N] [--taps N] [--moves N] [--size WxH]
//                     [--max-growth MiB]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "BenchFigures.h"
#include "FloodInput.h"
#include "PimboSession.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr TPoint Start{150, 600};
constexpr TPoint End{700, 300};

// From here on the peak resident memory counts from the memory resident now.
void ResetPeak(pid_t pid) { std::ofstream("/proc/" + std::to_string(pid) + "/clear_refs") << "5"; }

struct Run {
  double SendMs = -1, ShownMs = -1, IdleMs = -1, CpuS = -1;
  long BeforeKb = -1, PeakKb = -1, AfterKb = -1;
};

struct Options {
  TSize Size{1024, 768};
  int Runs = 3;
  int Taps = 10'001;
  int Moves = 50'000;
  // No check when 0.
  double MaxGrowthMib = 0;
};

// One flood on a fresh program; nothing when the program did not end where the keys lead.
std::optional<Run> Flood(const Options& options, bool backlog) {
  PimboSession pimbo({.Width = options.Size.cx, .Height = options.Size.cy}, {.Pointer = Start});
  if (!pimbo.Ready() || !pimbo.CloseIntro()) return {};
  XSession& x = pimbo.X();
  auto shows = [&](TPoint at, int picture) {
    return pimbo.ShowsScene({at.x - 40, at.y - 40, at.x + 40, at.y + 40}, {at.x - 32, at.y - 32},
                            *TransparentResource(11000 + picture));
  };
  x.Tap("F1");
  if (!XSession::WaitUntil([&] { return shows(Start, 1); }, 5s)) return {};
  // Settled after the first picture: the memory it took is no part of the flood's.
  std::this_thread::sleep_for(500ms);
  Run run;
  run.BeforeKb = StatusField(pimbo.Pid(), "VmRSS");
  ResetPeak(pimbo.Pid());
  const double cpuBefore = pimbo.CpuSeconds();

  // Stopped for sure before the flood starts: still running, it would read part of it as it
  // comes.
  if (backlog && !pimbo.Stop()) return {};
  const auto sending = Clock::now();
  SendFlood(x.display(), options.Taps, options.Moves, End);
  run.SendMs = MsSince(sending);
  if (backlog) pimbo.Resume();
  const auto sent = Clock::now();
  const int last = (1 + (options.Taps + 1) / 2) % 8;
  // Idle: no processor time for a quarter of a second (the clock ticks every 10 ms).
  double cpu = pimbo.CpuSeconds();
  auto quietSince = sent;
  auto busy = [&] {
    const double now = pimbo.CpuSeconds();
    if (now != cpu) {
      cpu = now;
      quietSince = Clock::now();
    }
  };
  if (!XSession::WaitUntil(
          [&] {
            busy();
            return shows(End, last);
          },
          60s)) {
    return {};
  }
  run.ShownMs = MsSince(sent);
  while (MsSince(quietSince) < 250 && MsSince(sent) < 60'000) {
    std::this_thread::sleep_for(10ms);
    busy();
  }
  run.IdleMs = std::chrono::duration<double, std::milli>(quietSince - sent).count();
  run.CpuS = cpu - cpuBefore;
  run.PeakKb = StatusField(pimbo.Pid(), "VmHWM");
  run.AfterKb = StatusField(pimbo.Pid(), "VmRSS");
  if (!x.IsRunning(pimbo.Pid())) return {};
  return run;
}

Options ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--quick") {
      options.Runs = 1;
      options.Taps = 10'001;
      options.Moves = 5000;
      options.MaxGrowthMib = 4;
    } else if (arg == "--runs" && hasValue) {
      options.Runs = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--taps" && hasValue) {
      options.Taps = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--moves" && hasValue) {
      options.Moves = std::max(0, std::atoi(argv[++i]));
    } else if (arg == "--max-growth" && hasValue) {
      options.MaxGrowthMib = std::atof(argv[++i]);
    } else if (arg == "--size" && hasValue &&
               std::sscanf(argv[++i], "%dx%d", &options.Size.cx, &options.Size.cy) == 2) {
    } else {
      ExitWithUsage(argv[0],
                    "[--quick] [--runs N] [--taps N] [--moves N] [--size WxH] [--max-growth MiB]");
    }
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = ParseOptions(argc, argv);
  std::printf("%d key events and %d pointer moves at %dx%d, %d run(s) each, medians (min-max)\n",
              2 * options.Taps, options.Moves, options.Size.cx, options.Size.cy, options.Runs);
  std::printf("%-8s %9s %22s %22s %20s  %s\n", "flood", "sent ms", "last move shown ms",
              "idle again ms", "CPU s", "RSS MiB before/peak/after (worst)");
  bool failed = false;
  for (const bool backlog : {false, true}) {
    std::vector<double> send, shown, idle, cpu;
    Run worst;
    for (int i = 0; i < options.Runs; ++i) {
      const auto run = Flood(options, backlog);
      if (!run) {
        std::fprintf(stderr, "%s flood: the toy did not end on the picture the keys lead to\n",
                     backlog ? "backlog" : "live");
        failed = true;
        continue;
      }
      send.push_back(run->SendMs);
      shown.push_back(run->ShownMs);
      idle.push_back(run->IdleMs);
      cpu.push_back(run->CpuS);
      if (run->PeakKb - run->BeforeKb > worst.PeakKb - worst.BeforeKb) worst = *run;
    }
    auto figure = [](const std::vector<double>& v, const char* format) {
      static char text[4][64];
      static int next = 0;
      char* out = text[next++ % 4];
      if (v.empty()) return static_cast<const char*>("-");
      char f[32];
      std::snprintf(f, sizeof f, "%s (%s-%s)", format, format, format);
      std::snprintf(out, 64, f, Median(v), *std::min_element(v.begin(), v.end()),
                    *std::max_element(v.begin(), v.end()));
      return static_cast<const char*>(out);
    };
    std::printf("%-8s %9.0f %22s %22s %20s  %.1f/%.1f/%.1f\n", backlog ? "backlog" : "live",
                Median(send), figure(shown, "%.0f"), figure(idle, "%.0f"), figure(cpu, "%.2f"),
                Mib(worst.BeforeKb), Mib(worst.PeakKb), Mib(worst.AfterKb));
    std::fflush(stdout);
    const double growth = Mib(worst.PeakKb) - Mib(worst.BeforeKb);
    if (backlog && options.MaxGrowthMib > 0 && !send.empty() && growth > options.MaxGrowthMib) {
      std::fprintf(
          stderr,
          "backlog flood: the peak grew %.1f MiB over the memory before it (at most %.1f)\n",
          growth, options.MaxGrowthMib);
      failed = true;
    }
  }
  std::printf(
      "(Xvfb 24-bit, no window manager; shown: from the last event sent (live) or the program "
      "let go (backlog) to the screen showing the picture the keys lead to where the pointer "
      "stopped; idle: the same to the last processor tick before 250 ms without one)\n");
  return failed ? 1 : 0;
}
