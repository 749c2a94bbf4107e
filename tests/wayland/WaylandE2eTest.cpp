// SPDX-License-Identifier: GPL-3.0-or-later
// The real program on a real Wayland compositor (sway, headless): natively through SDL's
// Wayland driver, and forced to X11 through the compositor's XWayland, as a parent could
// start it. Keys and pointer come from virtual devices that stay for the whole test, pixels from
// grim.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <iostream>
#include <iterator>
#include <regex>
#include <string_view>

#include "SwaySession.h"
#include "ToyScreen.h"
#include "e2e/ImageFiles.h"
#include "support/ExpectedScene.h"
#include "support/FirstKeys.h"
#include "unit/toy/SpriteLooks.h"

namespace {

using namespace std::chrono_literals;

enum class Driver { Native, XWayland };

const char* NameOf(Driver driver) { return driver == Driver::Native ? "Native" : "XWayland"; }
std::string DriverName(const testing::TestParamInfo<Driver>& info) { return NameOf(info.param); }
void PrintTo(Driver driver, std::ostream* out) { *out << NameOf(driver); }

constexpr TPoint Pointer{150, 600};
constexpr TRect Around{60, 510, 260, 700};
constexpr TRect Middle{300, 260, 720, 500};
constexpr TRect Bottom{0, SwaySession::Height - 8, SwaySession::Width, SwaySession::Height};

// The toy started in its own sway session as a parent would start it, and waited for until its
// first frame covers the screen.
class ToyOnSway {
 public:
  // `scale` is the output's: the toy's pictures are that many times as big.
  ToyOnSway(Driver driver, const std::string& layout = "us", int scale = 1)
      : sway_(layout, scale), scale_(scale) {
    background_ = ExpectedBackground(SwaySession::Width, SwaySession::Height, scale);
    rabbit_ = TransparentResource(11000, scale);
    if (!sway_.Ready()) return;
    // A window that appears under the pointer gets a move at once; with the pointer where the
    // rabbit starts, it stays put either way.
    sway_.MovePointer(64, 64);
    std::vector<std::string> argv = {PIMBO_BINARY};
    if (driver == Driver::XWayland) argv.push_back("--x11");
    pid_ = sway_.Launch(argv);
    ready_ = WaitUntil([&] { return Differences(Bottom, {32, 32}, *rabbit_).empty(); }, 20s);
  }

  SwaySession& Sway() { return sway_; }
  bool Ready() const { return ready_; }
  std::string Problem() { return sway_.Problem() + Differences(Bottom, {32, 32}, *rabbit_); }
  bool Running() { return sway_.IsRunning(pid_); }
  const TBitmap& Background() const { return *background_; }
  const TBitmap& Rabbit() const { return *rabbit_; }
  // Where the sprite's top-left is with the pointer at `pointer`.
  TPoint SpriteAt(TPoint pointer = Pointer) const {
    return {pointer.x - 32 * scale_, pointer.y - 32 * scale_};
  }

  std::string Differences(const TRect& area, TPoint at, const TBitmap& sprite,
                          const TBitmap* background = nullptr) {
    auto shown = sway_.Grab(area);
    return SceneDifferences(*shown, area, background ? *background : *background_, sprite, at);
  }
  bool ShowsWithin(const TRect& area, TPoint at, const TBitmap& sprite,
                   std::chrono::milliseconds timeout = 5s) {
    return WaitUntil([&] { return Differences(area, at, sprite).empty(); }, timeout);
  }
  // Empty when the sprite, where the pointer keeps it, shows `sprite` over the background.
  std::string SpriteShows(const TBitmap& sprite) {
    ShowsWithin(Around, SpriteAt(), sprite);
    return Differences(Around, SpriteAt(), sprite);
  }
  // Types a letter, which closes the intro window, then keeps the sprite at Pointer.
  bool CloseIntro() {
    for (int attempt = 0; attempt < 3; ++attempt) {
      sway_.Tap("x");
      if (ShowsWithin(Middle, {-100, -100}, *rabbit_, 3s)) break;
    }
    sway_.MovePointer(Pointer.x, Pointer.y);
    return ShowsWithin(Around, SpriteAt(), *rabbit_) && ShowsWithin(Middle, {-100, -100}, *rabbit_);
  }
  // Alt+F4 as a person types it; true when the toy then ends with status 0.
  bool QuitsOnAltF4() {
    sway_.Key("Alt_L", true);
    sway_.Tap("F4");
    sway_.Key("Alt_L", false);
    int status = -1;
    return sway_.WaitForExit(pid_, 5s, &status) && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  // Whether the toy's window is still the full-screen window of the focused workspace.
  bool FullScreenInFront() {
    static const std::regex fullScreen(R"re("fullscreen_mode":\s*1)re");
    return sway_.FocusedWorkspace() == "1" &&
           std::regex_search(sway_.Sway({"-t", "get_tree", "--raw"}), fullScreen) &&
           Differences(Bottom, {-100, -100}, *rabbit_).empty();
  }

 private:
  SwaySession sway_;
  std::unique_ptr<TBitmap> background_;
  std::unique_ptr<TBitmap> rabbit_;
  int scale_ = 1;
  pid_t pid_ = -1;
  bool ready_ = false;
};

class WaylandE2e : public testing::TestWithParam<Driver> {};

TEST_P(WaylandE2e, StartsFullScreenWithTheIntroAndPlaysAsOnX11) {
  ToyOnSway toy(GetParam());
  ASSERT_TRUE(toy.Ready()) << toy.Problem() << toy.Sway().Log();
  SwaySession& sway = toy.Sway();

  // The intro window above the full-screen main window, in the middle: the compositor places
  // it, so it is looked for near the centre.
  auto expected = LoadBmp(PIMBO_INTRO_REFERENCE);
  ASSERT_TRUE(expected);
  const TPoint centred{(SwaySession::Width - 449) / 2, (SwaySession::Height - 268) / 2};
  EXPECT_TRUE(WaitUntil([&] {
    return ShowsNear(*sway.Grab({0, 0, SwaySession::Width, SwaySession::Height}), *expected,
                     centred);
  })) << WriteForInspection(*sway.Grab({0, 0, SwaySession::Width, SwaySession::Height}),
                            expected.get(), "wayland-intro");
  // Each window appeared once, the intro already as the main window's child: never for a moment
  // as a window of its own that the compositor then closed.
  static const std::regex appeared(R"re("change":\s*"new")re"),
      closed(R"re("change":\s*"close")re");
  const std::string windows = sway.WindowEvents();
  const auto count = [&](const std::regex& change) {
    return std::distance(std::sregex_iterator(windows.begin(), windows.end(), change),
                         std::sregex_iterator());
  };
  // The native back end lays the intro on its one full-screen window instead.
  const char* backend = std::getenv("PIMBO_BACKEND");
  const bool oneWindow =
      GetParam() == Driver::Native && backend && std::string_view(backend) == "native";
  EXPECT_EQ(count(appeared), oneWindow ? 1 : 2) << windows;
  EXPECT_EQ(count(closed), 0) << windows;
  // The screen stays awake while the toy runs: natively the compositor says the toy keeps it
  // so; an X11 program cannot ask a Wayland compositor.
  static const std::regex inhibits(R"re("inhibit_idle":\s*true)re");
  const bool awake = std::regex_search(sway.Sway({"-t", "get_tree", "--raw"}), inhibits);
  if (GetParam() == Driver::Native) {
    EXPECT_TRUE(awake) << "sway does not report the toy keeping the screen awake";
  } else {
    std::cout << "idle inhibited through XWayland: " << (awake ? "yes" : "no") << "\n";
  }

  ASSERT_TRUE(toy.CloseIntro());
  // The sprite follows the pointer.
  sway.MovePointer(700, 400);
  EXPECT_TRUE(toy.ShowsWithin({600, 300, 800, 500}, {668, 368}, toy.Rabbit()));
  sway.MovePointer(Pointer.x, Pointer.y);
  EXPECT_EQ(toy.SpriteShows(toy.Rabbit()), "");

  auto letterB = TypeTheFirstKeys([&](const std::string& key) { sway.Tap(key); },
                                  [&](const TBitmap& sprite) { return toy.SpriteShows(sprite); });

  // A stamp, then Escape: the stamp goes, the sprite stays.
  sway.Click();
  sway.MovePointer(400, 600);
  const TRect both{60, 510, 500, 700};
  TBitmap stamped;
  stamped.SetSize(SwaySession::Width, SwaySession::Height);
  stamped.Canvas()->Draw(0, 0, toy.Background());
  letterB->Transparent = true;
  letterB->TransparentMode = tmFixed;
  stamped.Canvas()->Draw(toy.SpriteAt().x, toy.SpriteAt().y, *letterB);
  EXPECT_TRUE(WaitUntil([&] {
    return toy.Differences(both, {368, 568}, *letterB, &stamped).empty();
  })) << toy.Differences(both, {368, 568}, *letterB, &stamped);
  sway.Tap("Escape");
  EXPECT_TRUE(toy.ShowsWithin(both, {368, 568}, *letterB))
      << toy.Differences(both, {368, 568}, *letterB);
  sway.MovePointer(Pointer.x, Pointer.y);

  sway.Tap("F4");
  EXPECT_EQ(toy.SpriteShows(*TransparentResource(11004)), "") << "F4 alone shows the dog";
  // Alt's key-down steps to the rooster; Alt+a types nothing.
  sway.Key("Alt_L", true);
  sway.Tap("a");
  sway.Key("Alt_L", false);
  EXPECT_EQ(toy.SpriteShows(*TransparentResource(11005)), "");
  EXPECT_TRUE(toy.Running());
  EXPECT_TRUE(toy.QuitsOnAltF4()) << toy.Sway().Log();
}

TEST_P(WaylandE2e, FrenchLayoutWithAltGr) {
  ToyOnSway toy(GetParam(), "fr");
  ASSERT_TRUE(toy.Ready()) << toy.Problem() << toy.Sway().Log();
  ASSERT_TRUE(toy.CloseIntro());
  SwaySession& sway = toy.Sway();
  // The digit keys give digit codes whatever they type: 'é' is ignored, the disc stays.
  sway.Tap("eacute");
  EXPECT_EQ(toy.SpriteShows(*ShapeSprite(TShapeKind::Disc, clBlack)), "");
  // Letters follow the layout.
  sway.Tap("a");
  EXPECT_EQ(toy.SpriteShows(*ReferenceCharacter('A', clWhite, 64)), "");
  // AltGr is not Alt: it still types, here '@' on the key of digit 0.
  sway.Tap("ISO_Level3_Shift+agrave");
  EXPECT_EQ(toy.SpriteShows(*ReferenceCharacter('@', clYellow, 64)), "");
  // Nor does AltGr with F4 quit: F4 shows the dog.
  sway.Tap("ISO_Level3_Shift+F4");
  EXPECT_EQ(toy.SpriteShows(*TransparentResource(11004)), "");
  EXPECT_TRUE(toy.Running());
  EXPECT_TRUE(toy.QuitsOnAltF4()) << toy.Sway().Log();
}

// sway's own default bindings, least harmful first: each is undone when it got through, so
// that the next one meets the same state.
TEST_P(WaylandE2e, CompositorShortcutsStayAwayFromTheChild) {
  ToyOnSway toy(GetParam());
  ASSERT_TRUE(toy.Ready()) << toy.Problem() << toy.Sway().Log();
  ASSERT_TRUE(toy.CloseIntro());
  SwaySession& sway = toy.Sway();
  std::vector<std::string> leaked;
  auto check = [&](const std::string& chord, const std::function<bool()>& through,
                   const std::function<void()>& undo) {
    ASSERT_TRUE(sway.Tap(chord)) << chord;
    // Wait for what the compositor would do, if it does anything.
    if (WaitUntil(through, 1500ms)) {
      leaked.push_back(chord);
      undo();
    }
  };
  auto nothing = [] {};
  check(
      "Super_L+Return", [&] { return sway.Left("leaked-terminal"); }, nothing);
  check(
      "Super_L+d", [&] { return sway.Left("leaked-launcher"); }, nothing);
  for (const char* digit : {"2", "5", "9"}) {
    check(
        std::string("Super_L+") + digit, [&] { return sway.FocusedWorkspace() != "1"; },
        [&] {
          sway.Sway({"workspace", "1"});
        });
  }
  check(
      "Super_L+f", [&] { return !toy.FullScreenInFront(); },
      [&] {
        sway.Sway({"fullscreen", "enable"});
      });
  check(
      "Super_L+Shift_L+e", [&] { return sway.Running("swaynag"); }, [&] { sway.Stop("swaynag"); });
  // Focus leaves the toy and comes back (the compositor's own doing): the toy asks for the
  // shortcuts again.
  sway.Sway({"workspace", "3"});
  sway.Sway({"workspace", "1"});
  if (GetParam() == Driver::XWayland) {
    // After the full-screen toggle above got through, the compositor may still have been
    // showing the window tiled, a few pixels off, where the X server no longer had it: the
    // pointer's place in the window was then told in the one, taken in the other, and the X
    // server keeps the pointer off by as much until it next moves. The toy follows the X
    // server's pointer, as it must; a child's hand on the mouse puts both right, as does this.
    EXPECT_TRUE(WaitUntil([&] {
      sway.MovePointer(Pointer.x + 8, Pointer.y + 8);
      sway.MovePointer(Pointer.x, Pointer.y);
      return sway.XPointer() == std::optional<TPoint>(Pointer);
    })) << "the X server keeps the pointer elsewhere than the compositor";
  }
  // The toy asks again once it has seen the focus come back; a key it has answered since shows
  // that it has, and a child's next key after such a switch comes no sooner than that.
  sway.Tap("F2");
  EXPECT_EQ(toy.SpriteShows(*TransparentResource(11002)), "");
  check(
      "Super_L+4", [&] { return sway.FocusedWorkspace() != "1"; },
      [&] {
        sway.Sway({"workspace", "1"});
      });
  check(
      "Super_L+Shift_L+q", [&] { return !toy.Running(); }, nothing);

  std::string list;
  for (const auto& chord : leaked) list += " " + chord;
  RecordProperty("leaked", list);
  if (GetParam() == Driver::XWayland) {
    // What a parent meets when the toy runs through XWayland: the compositor does not honour
    // an X11 program's keyboard hold. Shown, not failed: it cannot be held there.
    std::cout << "shortcuts that reached sway through XWayland:" << (list.empty() ? " none" : list)
              << "\n";
    return;
  }
  EXPECT_EQ(list, "") << "these reached the compositor";
  EXPECT_TRUE(toy.FullScreenInFront());
  // The toy kept every key meanwhile, and still quits on Alt+F4.
  sway.Tap("F3");
  EXPECT_EQ(toy.SpriteShows(*TransparentResource(11003)), "");
  EXPECT_TRUE(toy.QuitsOnAltF4()) << toy.Sway().Log();
}

INSTANTIATE_TEST_SUITE_P(Sway, WaylandE2e, testing::Values(Driver::Native, Driver::XWayland),
                         DriverName);

// On an output of scale 2 the toy draws at the output's own pixels, twice the standard
// resolution: a stamped picture is the standard one at twice its size, pixel for pixel, and the
// frame covers the whole output.
TEST(WaylandHighDensity, DrawsAtTheOutputsPixelsTwiceAsBig) {
  constexpr int scale = 2;
  ToyOnSway toy(Driver::Native, "us", scale);
  ASSERT_TRUE(toy.Ready()) << toy.Problem() << toy.Sway().Log();
  ASSERT_TRUE(toy.CloseIntro());
  SwaySession& sway = toy.Sway();
  sway.Tap("F3");
  auto cat = TransparentResource(11003, scale);
  EXPECT_EQ(toy.SpriteShows(*cat), "");
  sway.Click();
  constexpr TPoint away{700, 300};
  sway.MovePointer(away.x, away.y);
  TBitmap stamped;
  stamped.SetSize(SwaySession::Width, SwaySession::Height);
  stamped.Canvas()->Draw(0, 0, toy.Background());
  stamped.Canvas()->Draw(toy.SpriteAt().x, toy.SpriteAt().y, *cat);
  const TRect output{0, 0, SwaySession::Width, SwaySession::Height};
  EXPECT_TRUE(WaitUntil([&] {
    return toy.Differences(output, toy.SpriteAt(away), *cat, &stamped).empty();
  })) << toy.Differences(output, toy.SpriteAt(away), *cat, &stamped);
  EXPECT_TRUE(toy.QuitsOnAltF4()) << sway.Log();
}

}  // namespace
