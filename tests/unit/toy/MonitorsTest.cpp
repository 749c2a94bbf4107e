// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToyFixture.h"

namespace {

// Two monitors side by side, the second one smaller: the screen is 2048 x 768 and the corner
// below the second monitor lies on neither.
const TMonitorInfo Left{{0, 0, 1024, 768}, true};
const TMonitorInfo Right{{1024, 0, 2048, 600}, false};

class MonitorsTest : public ToyFixture {
 protected:
  void StartOn(std::vector<TMonitorInfo> monitors) {
    StartWith({.Monitors = std::move(monitors), .Intro = TToyOptions::TIntro::Closed});
  }

  // Where the intro window's top-left lies when it is centred on `monitor`.
  TPoint IntroCentredOn(const TRect& monitor) {
    const TSize size = backend_->ClientSize(AboutWindow->Handle());
    return {monitor.Left + (monitor.Width() - size.cx) / 2,
            monitor.Top + (monitor.Height() - size.cy) / 2};
  }

  // What the screen shows in `area`, compared with `expected` (a screen-sized picture).
  std::string Shows(const TBitmap& expected, const TRect& area, TPoint spriteAt) {
    return ScreenDifferences(expected, area, spriteAt);
  }
};

TEST_F(MonitorsTest, EachMonitorShowsTheBackgroundAsAScreenOfItsOwnSize) {
  StartOn({Left, Right});
  EXPECT_EQ(MainWindow->Width(), 2048);
  EXPECT_EQ(MainWindow->Height(), 768);
  const auto expected = ExpectedBackgroundOnMonitors({2048, 768}, {Left.Bounds, Right.Bounds});
  EXPECT_EQ(expected->Canvas()->Pixel(1500, 700), clBlack) << "the corner on no monitor";
  MoveMouse(2000, 700);
  Pump();
  MainWindow->Invalidate();
  Pump();
  EXPECT_EQ(Shows(*expected, {0, 0, 2048, 768}, {1968, 668}), "");
}

TEST_F(MonitorsTest, TheIntroWindowIsCentredOnThePrimaryMonitor) {
  for (const auto& monitors : {std::vector{Left, Right}, std::vector{Right, Left}}) {
    auto primary = monitors.front();
    primary.Primary = true;
    auto other = monitors.back();
    other.Primary = false;
    StartOn({other, primary});
    EXPECT_EQ(backend_->ClientOrigin(AboutWindow->Handle()), IntroCentredOn(primary.Bounds));
    TearDown();
  }
}

TEST_F(MonitorsTest, TheIntroWindowFollowsThePrimaryMonitorWhileItIsUp) {
  StartWith({.Monitors = {Left, Right}});
  // One after the other, as a parent plugs, unplugs and rearranges screens.
  const struct {
    const char* change;
    std::vector<TMonitorInfo> monitors;
    TRect primary;
  } changes[] = {
      {"the other one is made primary", {{Left.Bounds, false}, {Right.Bounds, true}}, Right.Bounds},
      {"the primary one grows",
       {{Left.Bounds, false}, {{1024, 0, 2944, 1080}, true}},
       {1024, 0, 2944, 1080}},
      {"the primary one goes", {{Left.Bounds, true}}, Left.Bounds},
      {"a new one comes as primary",
       {{Left.Bounds, false}, {{1024, 100, 1824, 700}, true}},
       {1024, 100, 1824, 700}},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.change);
    backend_->SetMonitors(c.monitors);
    Pump();
    ASSERT_NE(AboutWindow, nullptr);
    EXPECT_EQ(backend_->ClientOrigin(AboutWindow->Handle()), IntroCentredOn(c.primary));
    EXPECT_TRUE(backend_->FindWindow(AboutWindow->Handle())->Visible);
    EXPECT_EQ(backend_->StackingOrder().back(), AboutWindow->Handle()) << "above the toy";
  }
}

TEST_F(MonitorsTest, AClickOnTheSecondMonitorStampsThereAndEscapeWipesIt) {
  StartOn({Left, Right});
  auto expected = ExpectedBackgroundOnMonitors({2048, 768}, {Left.Bounds, Right.Bounds});
  MoveMouse(1500, 300);
  Click(1500, 300);
  MoveMouse(200, 700);
  Pump();
  expected->Canvas()->Draw(1468, 268, *MainWindow->SpriteBitmap);
  EXPECT_EQ(Shows(*expected, {1400, 200, 1600, 400}, {168, 668}), "");

  Push({.Kind = TBackendEventKind::KeyDown, .Key = VK_ESCAPE});
  Pump();
  const auto wiped = ExpectedBackgroundOnMonitors({2048, 768}, {Left.Bounds, Right.Bounds});
  EXPECT_EQ(Shows(*wiped, {1400, 200, 1600, 400}, {168, 668}), "");
}

TEST_F(MonitorsTest, MonitorsChangingWhileItRunsAreCoveredAgain) {
  StartOn({Left, Right});
  Click(1500, 300);
  Pump();

  // The second monitor goes; the screen keeps its size: where it was is plain black, stamp gone.
  backend_->SetMonitors({Left}, {2048, 768});
  Pump();
  auto expected = ExpectedBackgroundOnMonitors({2048, 768}, {Left.Bounds});
  EXPECT_EQ(Shows(*expected, {1024, 0, 2048, 768}, {-1000, -1000}), "");

  // A larger one comes back beside it: the window grows to the new screen and covers both.
  const TMonitorInfo bigger{{1024, 0, 2944, 1080}, false};
  backend_->SetMonitors({Left, bigger});
  Pump();
  EXPECT_EQ(MainWindow->Width(), 2944);
  EXPECT_EQ(MainWindow->Height(), 1080);
  expected = ExpectedBackgroundOnMonitors({2944, 1080}, {Left.Bounds, bigger.Bounds});
  EXPECT_EQ(Shows(*expected, {0, 700, 2944, 1080}, {-1000, -1000}), "");
}

}  // namespace
