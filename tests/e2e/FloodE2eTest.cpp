// SPDX-License-Identifier: GPL-3.0-or-later
// A child leaning on the keyboard while shaking the mouse: tens of thousands of keys and moves
// at once, as the toy runs, or all waiting for it when it goes on after a pause (a busy or slow
// machine). Every key still counts, in order, the sprite ends where the pointer stopped, and the
// toy gives back the memory the flood took.
#include <sys/wait.h>

#include <iostream>

#include "FloodInput.h"
#include "PimboSession.h"
#include "unit/toy/SpriteLooks.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int Taps = 10'001;  // 5001 Rights, 5000 spaces
constexpr int Moves = 50'000;
constexpr TPoint Start{150, 600};
constexpr TPoint End{700, 300};

TRect SpriteArea(TPoint pointer) {
  return {pointer.x - 40, pointer.y - 40, pointer.x + 40, pointer.y + 40};
}

struct Flood {
  const char* Name;
  // The toy is stopped while the flood is sent, then let go: all of it waits at once.
  bool Backlog;
};

class FloodE2e : public testing::TestWithParam<Flood> {};

TEST_P(FloodE2e, EveryKeyCountsAndTheLastMoveShows) {
  const Flood flood = GetParam();
  PimboSession pimbo({.Width = 1024, .Height = 768}, {.Pointer = Start});
  ASSERT_TRUE(pimbo.Ready()) << pimbo.Log();
  ASSERT_TRUE(pimbo.CloseIntro()) << pimbo.Log();
  XSession& x = pimbo.X();
  auto shows = [&](TPoint pointer, const TBitmap& sprite, std::chrono::milliseconds timeout) {
    return XSession::WaitUntil(
        [&] {
          return pimbo.ShowsScene(SpriteArea(pointer), {pointer.x - 32, pointer.y - 32}, sprite);
        },
        timeout);
  };
  x.Tap("F1");
  ASSERT_TRUE(shows(Start, *TransparentResource(11001), 5s));
  const long before = pimbo.ResidentKb();

  if (flood.Backlog) {
    ASSERT_TRUE(pimbo.Stop());
  }
  const auto sent = Clock::now();
  SendFlood(x.display(), Taps, Moves, End);
  const double sending = std::chrono::duration<double>(Clock::now() - sent).count();
  if (flood.Backlog) {
    ASSERT_TRUE(pimbo.Resume());
  }
  // 5001 steps from picture 1 end on picture 2, where the pointer stopped. Under load the
  // machine may lag; the figure is recorded, the targets live in the flood benchmark.
  const bool shown = shows(End, *TransparentResource(11002), 30s);
  const double lag = std::chrono::duration<double>(Clock::now() - sent).count() - sending;
  EXPECT_TRUE(shown) << pimbo.Differences(SpriteArea(End), {End.x - 32, End.y - 32},
                                          *TransparentResource(11002));
  // The memory the backlog took is given back once it has been read (settles within a moment):
  // a flood this size costs the toy no more than a few MiB.
  constexpr long KeptKb = 5 * 1024;
  XSession::WaitUntil([&] { return pimbo.ResidentKb() - before < KeptKb; }, 3s);
  const long after = pimbo.ResidentKb();
  std::cout << flood.Name << " flood of " << 2 * Taps << " key events and " << Moves
            << " moves: sent in " << sending << " s, last move shown " << lag << " s after; RSS "
            << before / 1024 << " -> " << after / 1024 << " MiB\n";
  EXPECT_LT(after - before, KeptKb) << "KiB kept after the flood";

  // 5000 spaces from 'A' reach 'I'; one more types 'J' (in whichever colour comes next).
  x.Tap("space");
  EXPECT_TRUE(XSession::WaitUntil(
      [&] {
        const auto grabbed = x.Grab(SpriteArea(End));
        for (const TColor color :
             {clBlack, clWhite, clYellow, clGreen, clBlue, clRed, clLime, clAqua, clMaroon}) {
          if (SceneDifferences(*grabbed, SpriteArea(End), pimbo.Background(),
                               *ReferenceCharacter('J', color, 64), {End.x - 32, End.y - 32})
                  .empty()) {
            return true;
          }
        }
        return false;
      },
      5s))
      << "a space was lost: the letter is not J";
  x.Tap("Right");
  EXPECT_TRUE(shows(End, *TransparentResource(11003), 5s)) << "a Right was lost";
  ASSERT_TRUE(x.IsRunning(pimbo.Pid())) << pimbo.Log();

  // Alt+F4 at the very end of another flood still ends the toy: nothing at the tail of a
  // backlog is left unread.
  if (flood.Backlog) {
    ASSERT_TRUE(pimbo.Stop());
  }
  SendFlood(x.display(), Taps, Moves, Start);
  x.Key("Alt_L", true);
  x.Tap("F4");
  x.Key("Alt_L", false);
  if (flood.Backlog) {
    ASSERT_TRUE(pimbo.Resume());
  }
  int status = -1;
  EXPECT_TRUE(x.WaitForExit(pimbo.Pid(), 30s, &status) && WIFEXITED(status) &&
              WEXITSTATUS(status) == 0)
      << "status " << status << "\n"
      << pimbo.Log();
}

INSTANTIATE_TEST_SUITE_P(Floods, FloodE2e,
                         testing::Values(Flood{"Live", false}, Flood{"Backlog", true}),
                         [](const auto& instance) { return std::string(instance.param.Name); });

}  // namespace
