// SPDX-License-Identifier: GPL-3.0-or-later
// The screens parents have: high-density ones, and displays the toy cannot draw on.
#include <sys/wait.h>

#include <fstream>
#include <sstream>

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

TEST(ScreensE2e, OnAPaletteDisplayItSaysWhyInOneLineAndExitsWithStatusOne) {
  XSession x({.Depth = 8});
  const pid_t pid = x.Launch({PIMBO_BINARY});
  int status = -1;
  ASSERT_TRUE(x.WaitForExit(pid, 20s, &status)) << "it runs on an 8-bit display";
  std::ifstream in(x.StderrPath());
  std::stringstream text;
  text << in.rdbuf();
  const std::string said = text.str();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(said.find("bits per pixel"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

}  // namespace
