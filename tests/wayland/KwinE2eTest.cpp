// SPDX-License-Identifier: GPL-3.0-or-later
// The real program natively on KDE's kwin_wayland (one virtual output), started as a parent
// would start it, several times in one start of the compositor: full screen and drawing, the
// welcome window's place, the desktop's shortcuts, touch, and quitting.
#include <gtest/gtest.h>

#include <functional>

#include "DesktopCases.h"
#include "KwinSession.h"
#include "ToyOnDesktop.h"
#include "ToyScreen.h"
#include "e2e/ImageFiles.h"

namespace {

using namespace std::chrono_literals;

using ToyOnKwin = ToyOnDesktop<KwinSession>;
constexpr int Width = KwinSession::Width;
constexpr int Height = KwinSession::Height;
constexpr TPoint Pointer = ToyOnKwin::Pointer;

// What a shortcut reaching KWin does.
struct TShortcut {
  const char* Chord;
  const char* What;
};

constexpr TShortcut DesktopShortcuts[] = {
    {"Super_L", "the application launcher"},
    {"Super_L+w", "the overview"},
    {"Super_L+d", "the desktop"},
    {"Super_L+g", "the desktop grid"},
    {"Control_L+F7", "the windows of the application"},
    {"Control_L+F9", "the windows of the desktop"},
    {"Control_L+F10", "every window"},
    {"Control_L+F8", "the desktop grid"},
    {"Alt_L+Tab", "the window switcher"},
    {"Super_L+Tab", "the activity switcher"},
    {"Control_L+F2", "the second desktop"},
    {"Control_L+Alt_L+Right", "the next desktop"},
    {"Super_L+Page_Down", "restoring the window's size"},
    {"Super_L+Down", "tiling the window"},
    {"Alt_L+F3", "the window menu"},
    {"Alt_L+F7", "moving the window"},
    {"Alt_L+F8", "resizing the window"},
    {"Control_L+Alt_L+Escape", "killing a window"},
    {"Super_L+l", "locking the screen"},
    {"Control_L+Alt_L+Delete", "the log-out dialog"},
};

// Tries every desktop shortcut, puts back what each did, and returns those that got through:
// the screen disturbed, the toy ended, or the launcher asked for.
std::string LeakedShortcuts(ToyOnKwin& toy) {
  KwinSession& kwin = toy.Desktop();
  std::string leaked;
  for (const TShortcut& shortcut : DesktopShortcuts) {
    const int launcher = kwin.LauncherCalls();
    kwin.Tap(shortcut.Chord);
    const bool through = WaitUntil(
        [&] { return kwin.LauncherCalls() != launcher || !toy.Running() || !toy.Undisturbed(); },
        1500ms);
    if (!through) continue;
    leaked += std::string(" ") + shortcut.Chord + " (" + shortcut.What + ")";
    kwin.Tap("Escape");
    WaitUntil([&] { return toy.Undisturbed(); });
  }
  return leaked;
}

void PlaysFullScreenAndHoldsTheShortcuts(KwinSession& kwin) {
  ToyOnKwin toy(kwin);
  ASSERT_TRUE(toy.Drawn()) << toy.ToySaid() << kwin.CompositorLog();
  auto intro = LoadBmp(PIMBO_INTRO_REFERENCE);
  ASSERT_TRUE(intro);
  const TPoint centred{(Width - intro->Width()) / 2, (Height - intro->Height()) / 2};
  EXPECT_TRUE(WaitUntil([&] {
    return ShowsNear(*kwin.Grab({0, 0, Width, Height}), *intro, centred);
  })) << WriteForInspection(*kwin.Grab({0, 0, Width, Height}), intro.get(), "kwin-intro");
  ASSERT_TRUE(toy.CloseIntro());
  kwin.MovePointer(700, 400);
  EXPECT_TRUE(toy.ShowsWithin({600, 300, 800, 500}, {668, 368}, toy.Rabbit()));
  kwin.MovePointer(Pointer.x, Pointer.y);
  EXPECT_EQ(LeakedShortcuts(toy), "") << "these reached KWin";
  EXPECT_TRUE(toy.QuitsOnAltF4()) << toy.ToySaid();
}

// One start of KWin, the cases one after another, each from its own start of the toy.
TEST(Kwin, ToyHoldsTheDesktopNatively) {
  KwinSession kwin;
  ASSERT_TRUE(kwin.Ready()) << kwin.Problem();
  // Without the toy, Meta reaches KWin, and the suite sees it.
  kwin.Tap("Super_L");
  ASSERT_TRUE(WaitUntil([&] { return kwin.LauncherCalls() == 1; })) << kwin.InputLog();
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"full screen, shortcuts", [&] { PlaysFullScreenAndHoldsTheShortcuts(kwin); }},
      {"touch", [&] { TouchDragAndTap<KwinSession>(kwin); }},
      {"Alt+F4 twice", [&] { AltF4TwiceWithTheWelcomeWindowUp<KwinSession>(kwin); }},
  };
  for (const auto& [name, play] : cases) {
    SCOPED_TRACE(name);
    play();
    kwin.Tap("Escape");
  }
}

}  // namespace
