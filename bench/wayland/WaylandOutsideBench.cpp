// SPDX-License-Identifier: GPL-3.0-or-later
// The real program on sway measured from outside, beside the least a program can do (a bare
// libwayland window): start-up to the first complete frame, and pointer move to changed pixel,
// each seen in pixels read back from the compositor with grim. A grab takes some milliseconds
// itself, so the figures are upper bounds: what counts is the difference between the programs,
// read the same way.
//
//   pimbo_wayland_bench [--runs N] [--moves N]
// The toy runs on the back end PIMBO_BACKEND names (native unless set), the SDL one as well
// when it is "sdl".
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "../outside/BarePattern.h"
#include "graphics/TCanvas.h"
#include "support/ExpectedScene.h"
#include "wayland/SwaySession.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
  if (values.empty()) return -1;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Polls `shown` until it holds, at most 10 s; the milliseconds it took, or -1.
double TimeUntil(const std::function<bool()>& shown, Clock::time_point start) {
  while (MsSince(start) < 10'000) {
    if (shown()) return MsSince(start);
  }
  return -1;
}

struct Subject {
  std::string Name;
  std::vector<std::string> Argv;
  std::string Backend;
  // Whether the screen shows the first complete frame (checked on the bottom rows).
  std::function<bool(SwaySession&)> FirstFrame;
  // Whether the picture under the pointer shows at `pointer`.
  std::function<bool(SwaySession&, TPoint pointer)> Follows;
};

constexpr TRect Bottom{0, SwaySession::Height - 4, SwaySession::Width, SwaySession::Height};

bool BareFrame(SwaySession& sway) {
  const auto shown = sway.Grab(Bottom);
  for (int x = 0; x < Bottom.Width(); x += 37) {
    if (shown->Canvas()->Pixel(x, 0) != PixelToColor(BarePatternPixel(x, Bottom.Top))) {
      return false;
    }
  }
  return true;
}

void Measure(const Subject& subject, int runs, int moves) {
  std::vector<double> starts, moveMs;
  for (int run = 0; run < runs; ++run) {
    SwaySession sway;
    if (!sway.Ready()) {
      std::printf("%s: no sway: %s\n", subject.Name.c_str(), sway.Problem().c_str());
      return;
    }
    // Away from where the pictures are looked for.
    sway.MovePointer(SwaySession::Width - 40, 40);
    if (subject.Backend.empty()) {
      unsetenv("PIMBO_BACKEND");
    } else {
      setenv("PIMBO_BACKEND", subject.Backend.c_str(), 1);
    }
    const auto launched = Clock::now();
    sway.Launch(subject.Argv);
    const double start = TimeUntil([&] { return subject.FirstFrame(sway); }, launched);
    if (start < 0) {
      std::printf("%s: no first frame: %s\n", subject.Name.c_str(), sway.Log().c_str());
      return;
    }
    starts.push_back(start);
    for (int move = 0; move < moves; ++move) {
      const TPoint to{100 + 120 * (move % 2), 650};
      const auto moved = Clock::now();
      sway.MovePointer(to.x, to.y);
      const double ms = TimeUntil([&] { return subject.Follows(sway, to); }, moved);
      if (ms >= 0) moveMs.push_back(ms);
    }
  }
  std::printf("%-14s start to first frame %7.1f ms   move to changed pixel %6.1f ms (%zu moves)\n",
              subject.Name.c_str(), Median(starts), Median(moveMs), moveMs.size());
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 3, moves = 20;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--runs")) runs = std::atoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--moves")) moves = std::atoi(argv[i + 1]);
  }
  const auto background = ExpectedBackground(SwaySession::Width, SwaySession::Height);
  const auto rabbit = TransparentResource(11000);
  const auto toyFrame = [&](SwaySession& sway) {
    return SceneDifferences(*sway.Grab(Bottom), Bottom, *background, *rabbit, {-100, -100}).empty();
  };
  const auto toyFollows = [&](SwaySession& sway, TPoint at) {
    const TRect area{at.x - 40, at.y - 40, at.x + 40, at.y + 40};
    return SceneDifferences(*sway.Grab(area), area, *background, *rabbit, {at.x - 32, at.y - 32})
        .empty();
  };
  const auto bareFollows = [](SwaySession& sway, TPoint at) {
    return sway.Grab({at.x, at.y, at.x + 1, at.y + 1})->Canvas()->Pixel(0, 0) ==
           PixelToColor(BareSquarePixel);
  };
  const std::vector<Subject> subjects = {
      {"bare", {PIMBO_BARE_WAYLAND_WINDOW}, "", BareFrame, bareFollows},
      {"toy (native)", {PIMBO_BINARY}, "native", toyFrame, toyFollows},
      {"toy (SDL)", {PIMBO_BINARY}, "sdl", toyFrame, toyFollows},
  };
  {
    // How long one look takes: the figures below cannot be finer than that.
    SwaySession sway;
    std::vector<double> grabs;
    for (int i = 0; i < 20 && sway.Ready(); ++i) {
      const auto start = Clock::now();
      sway.Grab({0, 0, 80, 80});
      grabs.push_back(MsSince(start));
    }
    std::printf("one grab of 80 x 80 pixels with grim: %.1f ms\n", Median(grabs));
  }
  for (const Subject& subject : subjects) Measure(subject, runs, moves);
  return 0;
}
