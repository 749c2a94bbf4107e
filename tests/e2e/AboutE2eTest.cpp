// SPDX-License-Identifier: GPL-3.0-or-later
// Xlib after the test headers: its macros would break them.
#include <thread>

#include "ImageFiles.h"
#include "PimboSession.h"
// clang-format off
#include <X11/Xlib.h>
// clang-format on

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr TSize IntroSize{449, 268};
// Where the rabbit waits at start-up, the pointer being put where it does not move it.
constexpr TRect StartCorner{0, 0, 120, 120};
constexpr TPoint StartSprite{32, 32};

TRect Centred(TSize size, const XSession::Options& screen) {
  const int left = (screen.Width - size.cx) / 2, top = (screen.Height - size.cy) / 2;
  return {left, top, left + size.cx, top + size.cy};
}

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The toy on a screen of its own, with the intro window where it should appear.
class Intro {
 public:
  explicit Intro(XSession::Options options)
      : options_(options), pimbo_(options), rect_(Centred(IntroSize, options)) {}

  PimboSession& Pimbo() { return pimbo_; }
  XSession& X() { return pimbo_.X(); }
  const TRect& Rect() const { return rect_; }

  // The screen shows the intro window exactly as the reference has it.
  ::testing::AssertionResult Shown() {
    const auto expected = LoadBmp(ReferenceImagePath("intro-window"));
    std::unique_ptr<TBitmap> actual;
    const bool same = XSession::WaitUntil([&] {
      actual = X().Grab(rect_);
      return expected && ImageDifferences(*actual, *expected).empty();
    });
    if (same) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << (expected ? ImageDifferences(*actual, *expected)
                        : "no reference " + ReferenceImagePath("intro-window"))
           << "\n"
           << WriteForInspection(*actual, expected.get(), "intro-window");
  }

  // Where the intro window was, the main window's scene shows through.
  bool Gone() { return pimbo_.ShowsScene(rect_, {-1000, -1000}, pimbo_.Rabbit()); }

  // The sprite at the start-up place shows `picture`.
  bool CornerShows(const TBitmap& picture) {
    return pimbo_.ShowsScene(StartCorner, StartSprite, picture);
  }

 private:
  XSession::Options options_;
  PimboSession pimbo_;
  TRect rect_;
};

class AboutE2e : public ::testing::TestWithParam<bool> {
 protected:
  XSession::Options Screen() const { return {.WindowManager = GetParam()}; }
};

TEST_P(AboutE2e, CentredAboveTheMainWindowWithItsTexts) {
  Intro intro(Screen());
  ASSERT_TRUE(intro.Pimbo().Ready()) << intro.Pimbo().Log();
  EXPECT_TRUE(intro.Shown());
  // The full-screen main window lies all around it.
  const TRect& r = intro.Rect();
  const TRect left{r.Left - 40, r.Top - 40, r.Left, r.Bottom + 40};
  const TRect above{r.Left, r.Top - 40, r.Right + 40, r.Top};
  for (const TRect& around : {left, above}) {
    EXPECT_EQ(intro.Pimbo().Differences(around, StartSprite, intro.Pimbo().Rabbit()), "");
  }
}

TEST_P(AboutE2e, WhileShownItTakesTheKeysAndALetterClosesIt) {
  Intro intro(Screen());
  ASSERT_TRUE(intro.Pimbo().Ready()) << intro.Pimbo().Log();
  ASSERT_TRUE(intro.Shown());
  const auto cat = TransparentResource(11003);

  intro.X().Tap("F3");
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(intro.CornerShows(intro.Pimbo().Rabbit())) << "F3 reached the main window";

  intro.X().Tap("q");
  EXPECT_TRUE(XSession::WaitUntil([&] { return intro.Gone(); }));
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(intro.CornerShows(intro.Pimbo().Rabbit())) << "the letter reached the main window";

  // The keyboard is the main window's now.
  intro.X().Tap("F3");
  EXPECT_TRUE(XSession::WaitUntil([&] { return intro.CornerShows(*cat); }))
      << intro.Pimbo().Differences(StartCorner, StartSprite, *cat);
}

TEST_P(AboutE2e, AltF4HidesItAndTheToyGoesOn) {
  Intro intro(Screen());
  ASSERT_TRUE(intro.Pimbo().Ready()) << intro.Pimbo().Log();
  ASSERT_TRUE(intro.Shown());
  intro.X().Key("Alt_L", true);
  intro.X().Tap("F4");
  intro.X().Key("Alt_L", false);
  EXPECT_TRUE(XSession::WaitUntil([&] { return intro.Gone(); }));
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(intro.X().IsRunning(intro.Pimbo().Pid())) << intro.Pimbo().Log();

  const auto cat = TransparentResource(11003);
  intro.X().Tap("F3");
  EXPECT_TRUE(XSession::WaitUntil([&] { return intro.CornerShows(*cat); }));
}

INSTANTIATE_TEST_SUITE_P(Desktop, AboutE2e, ::testing::Values(false, true),
                         [](const auto& instance) {
                           return instance.param ? "Openbox" : "NoWindowManager";
                         });

// Left alone, the toy sleeps between its timer's ticks: a few pictures and the intro going
// cost milliseconds, where anything that keeps answering its own events costs a core.
void ExpectMostlyAsleep(const PimboSession& pimbo, double cpuBefore, double seconds) {
  const double busy = pimbo.CpuSeconds() - cpuBefore;
  EXPECT_LT(busy, 0.1 * seconds) << busy << " s of processor time in " << seconds << " s";
}

// Leaves the toy alone from start-up: the first idle picture, the intro window going, the idle
// wait after one pointer move, and the toy still answering after `watch`.
void LeaveAlone(XSession::Options options, std::chrono::seconds watch) {
  // The start-up tick every wait is counted from lies between the launch and the first frame;
  // how far from either depends on the machine's load, so each bound is taken from the side
  // that holds whatever the load: the earliest from the launch, the latest from the first frame.
  const auto launched = Clock::now();
  Intro intro(options);
  ASSERT_TRUE(intro.Pimbo().Ready()) << intro.Pimbo().Log();
  const auto start = Clock::now();
  const double cpuAtStart = intro.Pimbo().CpuSeconds();
  ASSERT_TRUE(intro.Shown());

  const auto cow = TransparentResource(11001);
  ASSERT_TRUE(XSession::WaitUntil([&] { return intro.CornerShows(*cow); }, 10s));
  EXPECT_GT(SecondsSince(launched), 5.0);
  EXPECT_LT(SecondsSince(start), 7.0);

  // The pointer resting on the intro window, as it does where the server put it in the middle
  // of the screen: holding it in another of the program's windows than the one under it made
  // the program and SDL take and drop their holds without end.
  const auto restingOnIntro = Clock::now();
  const double cpuOnIntro = intro.Pimbo().CpuSeconds();
  const TRect& r = intro.Rect();
  intro.X().MovePointer((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  std::this_thread::sleep_for(3s);
  ExpectMostlyAsleep(intro.Pimbo(), cpuOnIntro, SecondsSince(restingOnIntro));
  // Back where the sprite is, so that it stays out of the intro window's place.
  intro.X().MovePointer(StartSprite.x + 32, StartSprite.y + 32);

  ASSERT_TRUE(XSession::WaitUntil([&] { return intro.Gone(); }, 20s));
  EXPECT_GT(SecondsSince(launched), 15.0);
  EXPECT_LT(SecondsSince(start), 16.8);
  ExpectMostlyAsleep(intro.Pimbo(), cpuAtStart, SecondsSince(start));
  const auto introGone = Clock::now();
  const double cpuSinceIntroGone = intro.Pimbo().CpuSeconds();

  // After a pointer move, the next picture comes about six seconds later.
  const TPoint pointer{150, 650};
  const TRect sprite{pointer.x - 32, pointer.y - 32, pointer.x + 32, pointer.y + 32};
  intro.X().MovePointer(pointer.x, pointer.y);
  const auto moved = Clock::now();
  std::this_thread::sleep_for(300ms);
  const auto before = intro.X().Grab(sprite);
  ASSERT_TRUE(XSession::WaitUntil(
      [&] { return !ImageDifferences(*intro.X().Grab(sprite), *before).empty(); }, 10s));
  const double idle = SecondsSince(moved);
  EXPECT_GT(idle, 5.0);
  EXPECT_LT(idle, 7.0);

  std::this_thread::sleep_until(start + watch);
  ASSERT_TRUE(intro.X().IsRunning(intro.Pimbo().Pid())) << intro.Pimbo().Log();
  ExpectMostlyAsleep(intro.Pimbo(), cpuSinceIntroGone, SecondsSince(introGone));
  const auto cat = TransparentResource(11003);
  intro.X().Tap("F3");
  const TRect around{sprite.Left - 20, sprite.Top - 20, sprite.Right + 20, sprite.Bottom + 20};
  EXPECT_TRUE(XSession::WaitUntil([&] {
    return intro.Pimbo().ShowsScene(around, {sprite.Left, sprite.Top}, *cat);
  }));
  EXPECT_EQ(intro.Pimbo().Log(), "");
}

TEST(AboutE2eSlow, LeftAloneForAMinuteWithoutAWindowManager) { LeaveAlone({}, 60s); }

TEST(AboutE2eSlow, LeftAloneUnderOpenboxUntilThePicturesTurn) {
  LeaveAlone({.WindowManager = true}, 24s);
}

TEST(AboutE2eDpi, ScaledToTheDesktopsLogicalResolution) {
  // What xrdb sets for a desktop at 120 dots per inch.
  PimboSession pimbo({.Resources = "Xft.dpi:\t120\n"});
  XSession& x = pimbo.X();
  // 449 x 268 at 120 / 96: its two-pixel raised bevel is where the scaled window's edge is.
  const TRect r = Centred({561, 335}, {});
  const struct {
    int x, y;
    TColor color;
  } edges[] = {{r.Left, r.Top, clBtnHighlight},          {r.Left + 1, r.Top + 1, clBtnHighlight},
               {r.Right - 1, r.Bottom - 1, clBtnShadow}, {r.Right - 2, r.Bottom - 2, clBtnShadow},
               {r.Right - 1, r.Top, clBtnShadow},        {r.Left, r.Bottom - 1, clBtnShadow}};
  const bool scaled = XSession::WaitUntil([&] {
    for (const auto& e : edges) {
      if (x.Pixel(e.x, e.y) != e.color) return false;
    }
    return true;
  });
  EXPECT_TRUE(scaled) << WriteForInspection(*x.Grab({0, 0, 1024, 768}), nullptr, "screen-120dpi");
}

}  // namespace
