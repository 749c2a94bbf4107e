// SPDX-License-Identifier: GPL-3.0-or-later
#include <csignal>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <thread>

// Xlib after the test headers: its macros would break them.
#include "ImagePuts.h"
#include "PimboSession.h"
#include "unit/toy/SpriteLooks.h"
// clang-format off
#include <X11/Xlib.h>
// clang-format on

namespace {

using namespace std::chrono_literals;

// What the toy put on screen from now until it has been quiet a while, its area in pixels, and
// a list of it for the failure message.
struct Puts {
  std::vector<TRect> All;
  std::int64_t Area = 0;
  std::string Listed;
};
Puts PutsUntilQuiet(ImagePuts& puts) {
  Puts result;
  for (int quiet = 0; quiet < 5;) {
    std::vector<TRect> more = puts.Take();
    quiet = more.empty() ? quiet + 1 : 0;
    result.All.insert(result.All.end(), more.begin(), more.end());
    std::this_thread::sleep_for(100ms);
  }
  std::ostringstream list;
  for (const TRect& r : result.All) {
    result.Area += std::int64_t(r.Width()) * r.Height();
    list << " (" << r.Left << "," << r.Top << ")-(" << r.Right << "," << r.Bottom << ")";
  }
  result.Listed = list.str();
  return result;
}

TEST(SceneE2e, FullScreenBackgroundWithTheRabbitFollowingThePointer) {
  PimboSession pimbo;
  ASSERT_TRUE(pimbo.Ready()) << pimbo.Log();
  EXPECT_EQ(pimbo.Differences({0, 0, 120, 120}, {32, 32}, pimbo.Rabbit()), "");

  // Away from the intro window in the middle of the screen.
  pimbo.X().MovePointer(150, 600);
  const TRect around{20, 520, 260, 700};
  EXPECT_TRUE(XSession::WaitUntil([&] {
    return pimbo.ShowsScene(around, {118, 568}, pimbo.Rabbit());
  })) << pimbo.Differences(around, {118, 568}, pimbo.Rabbit());
  // Where the rabbit started is background again.
  EXPECT_EQ(pimbo.Differences({0, 0, 120, 120}, {-1000, -1000}, pimbo.Rabbit()), "");
}

TEST(SceneE2e, AClickStampsTheRabbitWhichShowsOnceTheSpriteLeaves) {
  PimboSession pimbo;
  ASSERT_TRUE(pimbo.Ready()) << pimbo.Log();
  pimbo.X().MovePointer(150, 650);
  pimbo.X().Click(1);
  pimbo.X().MovePointer(400, 650);
  const TRect stamp{100, 600, 200, 700};
  EXPECT_TRUE(XSession::WaitUntil([&] {
    return pimbo.ShowsScene(stamp, {118, 618}, pimbo.Rabbit());
  })) << pimbo.Differences(stamp, {118, 618}, pimbo.Rabbit());
}

// Moves with keys between them, queued while the toy is busy, are not merged into one move:
// the paint that follows puts on screen where the sprite was shown and where it is now, not
// the whole stretch of screen the pointer went across.
TEST(SceneE2e, AQueuedBurstOfMovesAndKeysPutsOnScreenOnlyWhereTheSpriteWasAndIs) {
  constexpr TPoint Start{150, 600}, End{700, 300};
  PimboSession pimbo({}, {.Pointer = Start});
  ASSERT_TRUE(pimbo.Ready()) << pimbo.Log();
  ASSERT_TRUE(pimbo.CloseIntro()) << pimbo.Log();
  XSession& x = pimbo.X();
  const auto picture = TransparentResource(11001);
  auto shows = [&](TPoint p) {
    return XSession::WaitUntil(
        [&] {
          return pimbo.ShowsScene({p.x - 40, p.y - 40, p.x + 40, p.y + 40}, {p.x - 32, p.y - 32},
                                  *picture);
        },
        10s);
  };
  x.Tap("F1");
  ASSERT_TRUE(shows(Start));
  ImagePuts puts(x);
  ASSERT_TRUE(puts.Watching()) << "the X server records no requests";
  puts.Take();

  ASSERT_EQ(kill(pimbo.Pid(), SIGSTOP), 0);
  constexpr int Steps = 40;
  for (int i = 1; i <= Steps; ++i) {
    x.MovePointer(Start.x + (End.x - Start.x) * i / Steps, Start.y + (End.y - Start.y) * i / Steps);
    x.Tap("F1");
  }
  x.Sync();
  ASSERT_EQ(kill(pimbo.Pid(), SIGCONT), 0);
  ASSERT_TRUE(shows(End)) << pimbo.Differences({End.x - 40, End.y - 40, End.x + 40, End.y + 40},
                                               {End.x - 32, End.y - 32}, *picture);
  const Puts burst = PutsUntilQuiet(puts);
  // The box around the path is 614 x 364 pixels; where the sprite was and is, each about 64
  // pixels square (a few paints if the toy took the burst in several turns).
  EXPECT_LT(burst.Area, 8 * 64 * 64) << "image puts:" << burst.Listed;
  std::cout << "burst of " << Steps << " moves and keys: " << burst.All.size() << " image puts, "
            << burst.Area << " pixels:" << burst.Listed << "\n";
}

// A move across the screen repaints the box from the old place to the new one; only the pixels
// that changed in it, where the rabbit was and where it is, reach the X server.
TEST(SceneE2e, AMoveAcrossTheScreenPutsOnScreenOnlyWhereTheSpriteWasAndIs) {
  constexpr TPoint Start{150, 600}, End{900, 600};
  PimboSession pimbo({}, {.Pointer = Start});
  ASSERT_TRUE(pimbo.Ready()) << pimbo.Log();
  XSession& x = pimbo.X();
  ImagePuts puts(x);
  ASSERT_TRUE(puts.Watching()) << "the X server records no requests";
  PutsUntilQuiet(puts);
  x.MovePointer(End.x, End.y);
  const TRect around{End.x - 40, End.y - 40, End.x + 40, End.y + 40};
  ASSERT_TRUE(XSession::WaitUntil([&] {
    return pimbo.ShowsScene(around, {End.x - 32, End.y - 32}, pimbo.Rabbit());
  })) << pimbo.Differences(around, {End.x - 32, End.y - 32}, pimbo.Rabbit());
  EXPECT_EQ(pimbo.Differences({Start.x - 40, Start.y - 40, Start.x + 40, Start.y + 40},
                              {-1000, -1000}, pimbo.Rabbit()),
            "")
      << "where the rabbit was is background again";
  // The box is 814 x 64 pixels.
  const Puts move = PutsUntilQuiet(puts);
  EXPECT_LE(move.Area, 2 * 64 * 64) << "image puts:" << move.Listed;
}

TEST(SceneE2e, ThePointerIsHiddenWhileTheToyRuns) {
  PimboSession pimbo;
  ASSERT_TRUE(pimbo.Ready()) << pimbo.Log();
  pimbo.X().MovePointer(500, 650);
  EXPECT_TRUE(XSession::WaitUntil([&] { return !pimbo.X().CursorVisible(); }));
}

TEST(SceneE2e, AltF4EndsTheProgramWithStatusZero) {
  PimboSession pimbo;
  ASSERT_TRUE(pimbo.Ready()) << pimbo.Log();
  // The first Alt+F4 may go to the intro window, which only hides; the next one ends the toy.
  int status = -1;
  bool ended = false;
  for (int attempt = 0; attempt < 3 && !ended; ++attempt) {
    pimbo.X().Key("Alt_L", true);
    pimbo.X().Tap("F4");
    pimbo.X().Key("Alt_L", false);
    ended = pimbo.X().WaitForExit(pimbo.Pid(), 2s, &status);
  }
  ASSERT_TRUE(ended) << pimbo.Log();
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
