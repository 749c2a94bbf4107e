// SPDX-License-Identifier: GPL-3.0-or-later
// The toy as a child feels it in time: its first frame already right, the pictures turning at
// a steady pace when left alone, and no flood of input able to hide where the pointer is.
#include <thread>

#include "ImageFiles.h"
#include "PimboSession.h"
// clang-format off
#include <X11/Xlib.h>
// clang-format on

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

TRect SpriteArea(TPoint pointer) {
  return {pointer.x - 32, pointer.y - 32, pointer.x + 32, pointer.y + 32};
}

bool AllBlack(const TBitmap& shown) {
  for (int y = 0; y < shown.Height(); ++y) {
    for (int x = 0; x < shown.Width(); ++x) {
      if (shown.Canvas()->Pixel(x, y) != clBlack) return false;
    }
  }
  return true;
}

class FirstFrameE2e : public ::testing::TestWithParam<bool> {};

TEST_P(FirstFrameE2e, ShowsTheRabbitCentredOnThePointer) {
  const XSession::Options options{.Width = 1920, .Height = 1080, .WindowManager = GetParam()};
  const TPoint pointer{900, 700};
  PimboSession pimbo(options, {.Pointer = pointer, .AwaitFirstFrame = false});
  XSession& x = pimbo.X();
  // The lower half of the rabbit, below the intro window, and the corner where it would wait
  // for a first move: the first grab that is not black must already show the final scene.
  const TRect area{pointer.x - 80, pointer.y - 20, pointer.x + 80, pointer.y + 60};
  std::unique_ptr<TBitmap> first;
  ASSERT_TRUE(XSession::WaitUntil(
      [&] {
        first = x.Grab(area);
        return !AllBlack(*first);
      },
      10s));
  EXPECT_EQ(SceneDifferences(*first, area, pimbo.Background(), pimbo.Rabbit(),
                             {pointer.x - 32, pointer.y - 32}),
            "");
  const TRect corner{0, 0, 120, 120};
  EXPECT_EQ(
      SceneDifferences(*x.Grab(corner), corner, pimbo.Background(), pimbo.Rabbit(), {-100, -100}),
      "");
}

INSTANTIATE_TEST_SUITE_P(Desktop, FirstFrameE2e, ::testing::Values(false, true),
                         [](const auto& instance) {
                           return instance.param ? "Openbox" : "NoWindowManager";
                         });

// Two idle steps, six seconds apart however late the system wakes the toy.
TEST(TimingE2e, IdlePicturesSixSecondsApart) {
  PimboSession pimbo({.Width = 1024, .Height = 768});
  ASSERT_TRUE(pimbo.Ready()) << pimbo.Log();
  // The rabbit waits in the corner; each idle step changes what the corner shows.
  const TRect corner = SpriteArea({64, 64});
  auto changeAfter = [&](const TBitmap& before) {
    return XSession::WaitUntil(
        [&] { return !ImageDifferences(*pimbo.X().Grab(corner), before).empty(); }, 10s);
  };
  const auto rabbit = pimbo.X().Grab(corner);
  ASSERT_TRUE(changeAfter(*rabbit));
  const auto firstStep = Clock::now();
  const auto cow = pimbo.X().Grab(corner);
  ASSERT_TRUE(changeAfter(*cow));
  const double between = SecondsSince(firstStep);
  EXPECT_GT(between, 5.5);
  EXPECT_LT(between, 6.5);

  EXPECT_TRUE(pimbo.X().IsRunning(pimbo.Pid())) << pimbo.Log();
}

}  // namespace
