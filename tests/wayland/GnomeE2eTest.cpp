// SPDX-License-Identifier: GPL-3.0-or-later
// The real program natively on GNOME Shell (headless, Wayland, one virtual monitor), started as
// a parent would start it, many times in one start of the shell: the shortcuts permission
// answered each way a parent or a child answers it, the desktop's shortcuts, the welcome
// window's place, what the shell says meanwhile, the screen kept awake, touch, and quitting.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <functional>
#include <regex>

#include "DesktopCases.h"
#include "GnomeSession.h"
#include "ToyOnDesktop.h"
#include "ToyScreen.h"
#include "e2e/ImageFiles.h"
#include "support/ExpectedScene.h"

namespace {

using namespace std::chrono_literals;

constexpr int Width = GnomeSession::Width;
constexpr int Height = GnomeSession::Height;
constexpr TPoint Pointer = ToyOnDesktop<GnomeSession>::Pointer;
// GNOME's session manager's flag for "going idle".
constexpr int IdleFlag = 8;

// The toy in the shell, and what the shell said since it started.
class ToyOnGnome : public ToyOnDesktop<GnomeSession> {
 public:
  explicit ToyOnGnome(GnomeSession& gnome)
      : ToyOnDesktop(gnome, false), logStart_(gnome.ShellLog().size()) {
    Launch();
  }

  std::string ShellSaid() { return Desktop().ShellLog().substr(logStart_); }
  // How many modal dialogs (the shortcuts permission's, or another) the shell opened since the
  // toy started.
  int Dialogs() {
    static const std::regex opened("pimbo-watch: modal dialog opened");
    const std::string said = ShellSaid();
    return int(std::distance(std::sregex_iterator(said.begin(), said.end(), opened),
                             std::sregex_iterator()));
  }

 private:
  size_t logStart_;
};

// The toy started with nothing stored: the shell asks the parent, and `answer` answers.
void StartAndAnswer(ToyOnGnome& toy, const std::function<void()>& answer) {
  ASSERT_TRUE(WaitUntil([&] { return toy.Dialogs() > 0; }, 20s))
      << "the shell did not ask for the shortcuts\n"
      << toy.ShellSaid() << toy.ToySaid();
  answer();
}

// What a shortcut reaching the shell does, undone when it did.
struct TShortcut {
  const char* Chord;
  const char* What;
};

constexpr TShortcut DesktopShortcuts[] = {
    {"Super_L", "the overview"},
    {"Super_L+a", "the applications"},
    {"Super_L+v", "the notification list"},
    {"Super_L+s", "the quick settings"},
    {"Alt_L+F1", "the overview"},
    {"Alt_L+F2", "the command prompt"},
    {"Alt_L+Tab", "the application switcher"},
    {"Super_L+Tab", "the application switcher"},
    {"Alt_L+Escape", "window cycling"},
    {"Super_L+Page_Down", "the next workspace"},
    {"Control_L+Alt_L+Down", "the next workspace"},
    {"Super_L+h", "hiding the window"},
    {"Super_L+Down", "restoring the window's size"},
    {"Alt_L+space", "the window menu"},
    {"Alt_L+F7", "moving the window"},
    {"Alt_L+F8", "resizing the window"},
    {"Print", "the screenshot tool"},
    {"Super_L+l", "locking the screen"},
    {"Control_L+Alt_L+Delete", "the log-out dialog"},
};

// Tries every desktop shortcut, puts back what each did, and returns those that got through.
std::string LeakedShortcuts(ToyOnGnome& toy) {
  GnomeSession& gnome = toy.Desktop();
  std::string leaked;
  for (const TShortcut& shortcut : DesktopShortcuts) {
    const int dialogs = toy.Dialogs();
    gnome.Tap(shortcut.Chord);
    // Wait for what the shell would do, if it does anything.
    const bool through = WaitUntil(
        [&] { return gnome.OverviewShown() || toy.Dialogs() != dialogs || !toy.Undisturbed(); },
        1500ms);
    if (!through) continue;
    leaked += std::string(" ") + shortcut.Chord + " (" + shortcut.What + ")";
    gnome.Tap("Escape");
    gnome.Overview(false);
    WaitUntil([&] { return toy.Undisturbed(); });
  }
  return leaked;
}

// No notification and no warning about the toy's windows in the shell's log.
void ExpectQuietShell(ToyOnGnome& toy) {
  const std::string said = toy.ShellSaid();
  EXPECT_EQ(said.find("pimbo-watch: notification"), std::string::npos) << said;
  EXPECT_EQ(said.find("Invalid window geometry"), std::string::npos) << said;
}

// The first start: the shell asks, the parent allows. Then everything a child meets.
void AllowedOnFirstStart(GnomeSession& gnome) {
  gnome.ForgetShortcutsPermission();
  ToyOnGnome toy(gnome);
  StartAndAnswer(toy, [&] { gnome.Tap("Return"); });
  EXPECT_TRUE(WaitUntil([&] { return gnome.ShortcutsPermission() == "GRANTED"; }))
      << gnome.ShortcutsPermission();
  ASSERT_TRUE(toy.Drawn()) << toy.ToySaid();
  auto intro = LoadBmp(PIMBO_INTRO_REFERENCE);
  ASSERT_TRUE(intro);
  const TPoint centred{(Width - intro->Width()) / 2, (Height - intro->Height()) / 2};
  EXPECT_TRUE(WaitUntil([&] {
    return ShowsNear(*gnome.Grab({0, 0, Width, Height}), *intro, centred);
  })) << WriteForInspection(*gnome.Grab({0, 0, Width, Height}), intro.get(), "gnome-intro");
  EXPECT_TRUE(WaitUntil([&] { return gnome.Inhibited(IdleFlag); }))
      << "the session manager does not know the toy keeps the screen awake";
  ASSERT_TRUE(toy.CloseIntro());
  gnome.MovePointer(700, 400);
  EXPECT_TRUE(toy.ShowsWithin({600, 300, 800, 500}, {668, 368}, toy.Rabbit()));
  gnome.MovePointer(Pointer.x, Pointer.y);

  EXPECT_EQ(LeakedShortcuts(toy), "") << "these reached the shell";
  // GNOME's "restore shortcuts" gives them back to the shell for a moment; the toy asks again.
  gnome.Tap("Super_L+Escape");
  WaitUntil([] { return false; }, 500ms);
  gnome.Tap("Super_L");
  EXPECT_FALSE(WaitUntil([&] { return gnome.OverviewShown(); }, 1500ms))
      << "Super opened the overview after Super+Escape";
  gnome.Overview(false);
  EXPECT_TRUE(toy.Drawn(5s));
  ExpectQuietShell(toy);
  EXPECT_TRUE(toy.QuitsOnAltF4()) << toy.ToySaid();
  EXPECT_TRUE(WaitUntil([&] { return !gnome.Inhibited(IdleFlag); }))
      << "the screen is still kept awake after the toy ended";
}

// The first start: the shell asks, and `answer` refuses; the parent must learn of it.
void RefusedOnFirstStart(GnomeSession& gnome, const std::function<void()>& answer) {
  gnome.ForgetShortcutsPermission();
  ToyOnGnome toy(gnome);
  StartAndAnswer(toy, answer);
  EXPECT_TRUE(WaitUntil([&] { return gnome.ShortcutsPermission() == "DENIED"; }))
      << gnome.ShortcutsPermission();
  ASSERT_TRUE(toy.Drawn()) << toy.ToySaid();
  // The parent is told that the desktop's shortcuts reach the child, and how to allow them.
  EXPECT_TRUE(WaitUntil([&] { return toy.ToySaid().find("shortcuts") != std::string::npos; }))
      << toy.ToySaid();
  ExpectQuietShell(toy);
  ASSERT_TRUE(toy.CloseIntro());
  // What refusing means: the shell keeps its shortcuts (and this suite sees them get through).
  gnome.Tap("Super_L");
  EXPECT_TRUE(WaitUntil([&] { return gnome.OverviewShown(); }, 1500ms))
      << "Super did not reach the shell though the shortcuts were refused";
  gnome.Overview(false);
  EXPECT_TRUE(toy.Drawn(5s));
  EXPECT_TRUE(toy.QuitsOnAltF4()) << toy.ToySaid();
}

// Where GNOME lands at login: the toy started with the overview shown gets the keyboard.
void StartedOverTheOverview(GnomeSession& gnome) {
  ASSERT_EQ(gnome.ShortcutsPermission(), "GRANTED") << "the first case allowed the shortcuts";
  gnome.Overview(true);
  ASSERT_TRUE(WaitUntil([&] { return gnome.OverviewShown(); }));
  ToyOnGnome toy(gnome);
  EXPECT_TRUE(toy.Drawn()) << toy.ToySaid();
  EXPECT_FALSE(gnome.OverviewShown());
  EXPECT_TRUE(toy.CloseIntro()) << "the toy did not get the keyboard";
  EXPECT_EQ(toy.Dialogs(), 0) << "asked again though allowed";
}

// One start of the shell, the cases one after another, each from its own start of the toy.
TEST(GnomeShell, ToyHoldsTheDesktopNatively) {
  GnomeSession gnome;
  ASSERT_TRUE(gnome.Ready()) << gnome.Problem();
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"first start, Allow", [&] { AllowedOnFirstStart(gnome); }},
      {"first start, Deny",
       [&] {
         RefusedOnFirstStart(gnome, [&] {
           gnome.Tap("Tab");
           gnome.Tap("Return");
         });
       }},
      {"first start, Escape", [&] { RefusedOnFirstStart(gnome, [&] { gnome.Tap("Escape"); }); }},
      {"allowed before",
       [&] {
         gnome.ForgetShortcutsPermission();
         {
           ToyOnGnome first(gnome);
           StartAndAnswer(first, [&] { gnome.Tap("Return"); });
         }
         StartedOverTheOverview(gnome);
       }},
      {"touch", [&] { TouchDragAndTap<GnomeSession>(gnome); }},
      {"Alt+F4 twice", [&] { AltF4TwiceWithTheWelcomeWindowUp<GnomeSession>(gnome); }},
  };
  for (const auto& [name, play] : cases) {
    SCOPED_TRACE(name);
    play();
    // What a case left shown, a failing one above all, does not spoil the next.
    for (int dialog = 0; dialog < 3; ++dialog) gnome.Tap("Escape");
    gnome.Overview(false);
  }
}

}  // namespace
