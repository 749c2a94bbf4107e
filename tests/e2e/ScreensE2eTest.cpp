// SPDX-License-Identifier: GPL-3.0-or-later
// The screens parents have: high-density ones, and displays the toy cannot draw on.
#include "ImageFiles.h"
#include "PimboSession.h"
#include "unit/toy/SpriteLooks.h"

namespace {

using namespace std::chrono_literals;

// The toy on a screen whose desktop asks for `pixelsPerInch`, with its intro window closed and
// the pointer in the bottom-left quarter, far from where the intro window was.
class DenseSession {
 public:
  DenseSession(TSize screen, int pixelsPerInch)
      : pimbo_(
            XSession::Options{.Width = screen.cx,
                              .Height = screen.cy,
                              .Resources = "Xft.dpi:\t" + std::to_string(pixelsPerInch) + "\n"}) {
    if (!pimbo_.Ready()) return;
    pimbo_.X().MovePointer(screen.cx / 8, screen.cy * 3 / 4);
    // The intro window is in the middle of the screen; it has gone once the middle shows the
    // background again.
    const TRect middle{screen.cx / 2 - 100, screen.cy / 2 - 100, screen.cx / 2 + 100,
                       screen.cy / 2 + 100};
    for (int attempt = 0; attempt < 3 && !ready_; ++attempt) {
      pimbo_.X().Tap("x");
      ready_ = XSession::WaitUntil(
          [&] {
            return pimbo_.ShowsScene(middle, {-1000, -1000}, pimbo_.Rabbit());
          },
          2s);
    }
  }

  bool Ready() const { return ready_; }
  PimboSession& Pimbo() { return pimbo_; }

  // Presses `key` with the pointer at `pointer`, stamps the sprite there and moves it away;
  // empty when the sprite and then its stamp show as `sprite` centred on that point.
  std::string StampShowsAs(TPoint pointer, const std::string& key, const TBitmap& sprite) {
    const TPoint at{pointer.x - sprite.Width() / 2, pointer.y - sprite.Height() / 2};
    const TRect area{at.x - 8, at.y - 8, at.x + sprite.Width() + 8, at.y + sprite.Height() + 8};
    pimbo_.X().MovePointer(pointer.x, pointer.y);
    pimbo_.X().Tap(key);
    if (!XSession::WaitUntil([&] { return pimbo_.ShowsScene(area, at, sprite); })) {
      return "the sprite: " + pimbo_.Differences(area, at, sprite);
    }
    pimbo_.X().Click(1);
    const TPoint awayAt{at.x + 600, at.y};
    const TRect away{awayAt.x - 8, awayAt.y - 8, awayAt.x + sprite.Width() + 8,
                     awayAt.y + sprite.Height() + 8};
    pimbo_.X().MovePointer(pointer.x + 600, pointer.y);
    if (!XSession::WaitUntil([&] { return pimbo_.ShowsScene(away, awayAt, sprite); })) {
      return "the moved sprite: " + pimbo_.Differences(away, awayAt, sprite);
    }
    return pimbo_.ShowsScene(area, at, sprite)
               ? ""
               : "the stamp: " + pimbo_.Differences(area, at, sprite);
  }

 private:
  PimboSession pimbo_;
  bool ready_ = false;
};

// What the toy draws for F3 and for a black W, `scale` times as big as designed.
std::unique_ptr<TBitmap> Cat(int scale) { return TransparentResource(11003, scale); }
std::unique_ptr<TBitmap> BlackW(int scale) {
  auto w = ReferenceCharacter('W', clBlack, 64 * scale, 64 * scale);
  w->Transparent = true;
  w->TransparentMode = tmFixed;
  w->TransparentColor = clFuchsia;
  return w;
}

TEST(ScreensE2e, At192DpiOnA4kScreenPicturesAndLettersAreTwiceAsBigAndWhole) {
  DenseSession session({3840, 2160}, 192);
  ASSERT_TRUE(session.Ready()) << session.Pimbo().Log();
  EXPECT_EQ(session.StampShowsAs({600, 1800}, "F3", *Cat(2)), "");
  // The letter takes the cycle's first colour: the x that closed the intro window took none.
  EXPECT_EQ(session.StampShowsAs({600, 1400}, "w", *BlackW(2)), "");
}

TEST(ScreensE2e, At120DpiPicturesAndLettersAreThe96DpiOnes) {
  DenseSession session({1024, 768}, 120);
  ASSERT_TRUE(session.Ready()) << session.Pimbo().Log();
  EXPECT_EQ(session.StampShowsAs({150, 650}, "F3", *Cat(1)), "");
  EXPECT_EQ(session.StampShowsAs({150, 450}, "w", *BlackW(1)), "");
}

// A 2048 x 768 screen split in two monitors of different sizes; below the second one lies a
// corner that is on neither.
const XSession::Monitor LeftMonitor{"left", {0, 0, 1024, 768}, "screen"};
const XSession::Monitor RightMonitor{"right", {1024, 0, 2048, 600}};
constexpr TRect ParentsWindow{1200, 100, 1900, 480};

// Empty when the screen shows the intro window, exactly, with its top-left at `at`.
std::string IntroShownAt(XSession& x, TPoint at) {
  const auto expected = LoadBmp(ReferenceImagePath("intro-window"));
  if (!expected) return "no reference picture of the intro window";
  const TRect area{at.x, at.y, at.x + expected->Width(), at.y + expected->Height()};
  std::string differences;
  XSession::WaitUntil([&] {
    differences = ImageDifferences(*x.Grab(area), *expected);
    return differences.empty();
  });
  return differences;
}

// The toy over two monitors, a parent's window open on the second one before it started.
// `whileIntroUp` runs once the toy shows, before its intro window is closed.
class TwoMonitorSession {
 public:
  explicit TwoMonitorSession(bool windowManager,
                             const std::function<void(PimboSession&)>& whileIntroUp = {})
      : pimbo_(XSession::Options{.Width = 2048,
                                 .Height = 768,
                                 .WindowManager = windowManager,
                                 .Monitors = {LeftMonitor, RightMonitor}},
               {.BeforeStart = [](XSession& x) { x.OpenWindow(ParentsWindow, clRed); }}) {
    if (!pimbo_.Ready()) return;
    if (whileIntroUp) whileIntroUp(pimbo_);
    pimbo_.X().MovePointer(150, 650);
    ready_ = pimbo_.CloseIntro();
  }
  bool Ready() const { return ready_; }
  PimboSession& Pimbo() { return pimbo_; }

  // Both monitors show the toy, sprite included, and a click on the second one stamps there.
  void CoversBothAndStampsOnTheSecond() {
    const TBitmap& rabbit = pimbo_.Rabbit();
    EXPECT_TRUE(XSession::WaitUntil([&] {
      return pimbo_.ShowsScene({0, 0, 2048, 768}, {118, 618}, rabbit);
    })) << pimbo_.Differences({0, 0, 2048, 768}, {118, 618}, rabbit);
    pimbo_.X().MovePointer(1500, 300);
    ASSERT_TRUE(XSession::WaitUntil([&] {
      return pimbo_.ShowsScene({1400, 200, 1600, 400}, {1468, 268}, rabbit);
    })) << pimbo_.Differences({1400, 200, 1600, 400}, {1468, 268}, rabbit);
    pimbo_.X().Click(1);
    pimbo_.X().MovePointer(1800, 520);
    EXPECT_TRUE(XSession::WaitUntil([&] {
      return pimbo_.ShowsScene({1700, 420, 1900, 600}, {1768, 488}, rabbit);
    })) << "the sprite does not follow the pointer on the second monitor";
    // The stamp is there and the parent's window stayed behind the toy.
    EXPECT_EQ(pimbo_.Differences({1400, 200, 1600, 400}, {1468, 268}, rabbit), "");
    EXPECT_EQ(pimbo_.Differences(ParentsWindow, {1468, 268}, rabbit), "");
  }

 private:
  PimboSession pimbo_;
  bool ready_ = false;
};

// While it is up, the intro window stays centred on the primary monitor as the parent makes
// the other one primary and then the first one again (xrandr marks it with a leading '*').
void IntroFollowsThePrimaryMonitor(PimboSession& pimbo) {
  XSession& x = pimbo.X();
  EXPECT_EQ(IntroShownAt(x, {287, 250}), "") << "at start-up";
  auto makePrimary = [&](const XSession::Monitor& monitor) {
    return x.RemoveMonitor(monitor.Name) &&
           x.AddMonitor({"*" + monitor.Name, monitor.Bounds, monitor.Output});
  };
  ASSERT_TRUE(makePrimary(RightMonitor));
  EXPECT_EQ(IntroShownAt(x, {1311, 166}), "") << "with the second monitor primary";
  ASSERT_TRUE(makePrimary(LeftMonitor));
  EXPECT_EQ(IntroShownAt(x, {287, 250}), "") << "with the first monitor primary again";
}

TEST(ScreensE2e, TwoMonitorsWithoutAWindowManagerAreBothCoveredAndAGoneOneLeavesNothing) {
  TwoMonitorSession session(false, IntroFollowsThePrimaryMonitor);
  ASSERT_TRUE(session.Ready()) << session.Pimbo().Log();
  session.CoversBothAndStampsOnTheSecond();

  // The second monitor goes: where it was, neither its background nor the stamp stays.
  XSession& x = session.Pimbo().X();
  x.MovePointer(150, 650);
  ASSERT_TRUE(x.RemoveMonitor(RightMonitor.Name));
  const auto left = ExpectedBackgroundOnMonitors({2048, 768}, {LeftMonitor.Bounds});
  const TRect gone{1024, 0, 2048, 768};
  EXPECT_TRUE(XSession::WaitUntil([&] {
    return SceneDifferences(*x.Grab(gone), gone, *left, session.Pimbo().Rabbit(), {118, 618})
        .empty();
  })) << SceneDifferences(*x.Grab(gone), gone, *left, session.Pimbo().Rabbit(), {118, 618});
}

TEST(ScreensE2e, TwoMonitorsUnderOpenboxAreBothCovered) {
  TwoMonitorSession session(true);
  ASSERT_TRUE(session.Ready()) << session.Pimbo().Log();
  session.CoversBothAndStampsOnTheSecond();
}

// A window manager's full screen is one monitor: when another program asks for it, the toy
// goes back over both.
TEST(ScreensE2e, UnderOpenboxFullScreenAskedByAnotherProgramStillCoversBothMonitors) {
  if (NativeBackendChosen())
    GTEST_SKIP() << "no window manager takes the native back end's windows";
  TwoMonitorSession session(true);
  ASSERT_TRUE(session.Ready()) << session.Pimbo().Log();
  ASSERT_TRUE(session.Pimbo().X().Run({"wmctrl", "-r", "Le jeu de Pimbo", "-b", "add,fullscreen"}));
  session.CoversBothAndStampsOnTheSecond();
}

TEST(ScreensE2e, OnAPaletteDisplayItSaysWhyInOneLineAndExitsWithStatusOne) {
  PimboSession pimbo({.Depth = 8}, {.AwaitFirstFrame = false});
  EXPECT_TRUE(pimbo.RefusedInOneLine("bits per pixel", 20s));
}

}  // namespace
