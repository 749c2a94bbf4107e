// SPDX-License-Identifier: GPL-3.0-or-later
// Xlib after the test headers: its macros would break them.
#include "PimboSession.h"
// clang-format off
#include <X11/Xlib.h>
// clang-format on

namespace {

using namespace std::chrono_literals;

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
