// SPDX-License-Identifier: GPL-3.0-or-later
// What parents count on: the child cannot leave the toy with the desktop's shortcuts, and the
// program ends cleanly, with a clear word, when there is nothing to show on.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "PimboSession.h"
// Xlib's macros last: they would break the headers above.
#include <X11/Xlib.h>

namespace {

using namespace std::chrono_literals;

// Runs the program with the given environment; its exit status and standard error.
struct Outcome {
  int status = -1;
  std::string stderrText;
};
Outcome RunWithout(const char* variable, const char* value) {
  char path[] = "/tmp/pimbo-stderr-XXXXXX";
  const int fd = mkstemp(path);
  const pid_t pid = fork();
  if (pid == 0) {
    if (value) {
      setenv(variable, value, 1);
    } else {
      unsetenv(variable);
    }
    dup2(fd, STDERR_FILENO);
    execl(PIMBO_BINARY, PIMBO_BINARY, nullptr);
    _exit(127);
  }
  Outcome outcome;
  waitpid(pid, &outcome.status, 0);
  char buffer[4096];
  const ssize_t n = pread(fd, buffer, sizeof buffer, 0);
  if (n > 0) outcome.stderrText.assign(buffer, std::size_t(n));
  close(fd);
  unlink(path);
  return outcome;
}

TEST(RobustnessE2e, WithNoDisplayItSaysSoInOneLineAndExitsWithStatusOne) {
  for (const char* display : {static_cast<const char*>(nullptr), ":97"}) {
    SCOPED_TRACE(display ? display : "DISPLAY unset");
    const Outcome outcome = RunWithout("DISPLAY", display);
    EXPECT_TRUE(RefusedInOneLine(outcome.status, outcome.stderrText, "display"));
  }
}

TEST(RobustnessE2e, AVideoDriverThatShowsNothingIsRefusedInOneLine) {
  if (NativeBackendChosen()) GTEST_SKIP() << "the native back ends read no SDL_VIDEODRIVER";
  // A display is there: only the driver asked for would keep the toy from it.
  XSession x(XSession::Options{});
  for (const std::string driver : {"dummy", "offscreen", "x11,dummy"}) {
    SCOPED_TRACE(driver);
    PimboSession pimbo(x, {.Environment = {"SDL_VIDEODRIVER=" + driver}, .AwaitFirstFrame = false});
    EXPECT_TRUE(pimbo.RefusedInOneLine("SDL_VIDEODRIVER", 20s));
  }
}

TEST(RobustnessE2e, TheDisplayGoingAwayEndsTheProgramWithStatusZero) {
  PimboSession pimbo;
  ASSERT_TRUE(pimbo.Ready()) << pimbo.Log();
  pimbo.X().StopServer();
  int status = -1;
  ASSERT_TRUE(pimbo.X().WaitForExit(pimbo.Pid(), 5s, &status));
  EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(RobustnessE2e, DesktopShortcutsReachTheToyInsteadOfTakingTheChildAway) {
  // Another program's window is open under a window manager, as on a parent's desktop.
  PimboSession pimbo(XSession::Options{.WindowManager = true});
  ASSERT_TRUE(pimbo.Ready()) << pimbo.Log();
  pimbo.X().MovePointer(150, 600);
  ASSERT_TRUE(pimbo.CloseIntro()) << pimbo.Log();
  // Opened after the toy, so that a window manager would switch to it if it could.
  pimbo.X().OpenWindow({600, 500, 1000, 740}, clRed);

  // Each of these would hand the keyboard to the other window, or the desktop, if it could.
  for (const char* shortcut : {"Tab", "Escape", "space"}) {
    pimbo.X().Key("Alt_L", true);
    pimbo.X().Tap(shortcut);
    pimbo.X().Key("Alt_L", false);
  }
  pimbo.X().Key("Control_L", true);
  pimbo.X().Key("Alt_L", true);
  pimbo.X().Tap("Right");
  pimbo.X().Key("Alt_L", false);
  pimbo.X().Key("Control_L", false);
  pimbo.X().Tap("Super_L");

  // The toy is still in front: where the other window lies, the toy's background shows.
  const TRect other{620, 520, 980, 720};
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(pimbo.Differences(other, {118, 568}, pimbo.Rabbit()), "")
      << "another window is in front";
  // And it still has the keyboard: F3 shows the cat.
  pimbo.X().Tap("F3");
  auto cat = TransparentResource(11003);
  const TRect around{60, 510, 260, 700};
  EXPECT_TRUE(XSession::WaitUntil([&] {
    return pimbo.ShowsScene(around, {118, 568}, *cat);
  })) << pimbo.Differences(around, {118, 568}, *cat);
  EXPECT_TRUE(pimbo.X().IsRunning(pimbo.Pid()));
}

// A window manager of the test's own: its connection takes the root window's redirection, so
// that what other programs ask for their windows comes to it as requests, which it answers
// only as told. It shows windows or not, and carries out moves and restacks, save one it may
// be told to drop without a word.
class FakeWindowManager {
 public:
  FakeWindowManager(Display* display, bool shows) : display_(display), shows_(shows) {
    // A window may go before its request is answered, as with any window manager.
    previous_ = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    Manage(true);
  }
  ~FakeWindowManager() {
    XSync(display_, False);
    XSetErrorHandler(previous_);
  }
  FakeWindowManager(const FakeWindowManager&) = delete;
  FakeWindowManager& operator=(const FakeWindowManager&) = delete;
  void Manage(bool manage) {
    XSelectInput(display_, DefaultRootWindow(display_),
                 manage ? SubstructureRedirectMask : NoEventMask);
    XSync(display_, False);
  }
  // Answers what was asked since; whether a window was asked to be shown.
  bool Answer() {
    bool mapAsked = false;
    while (XPending(display_)) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type == MapRequest) {
        mapAsked = true;
        if (shows_) XMapWindow(display_, event.xmaprequest.window);
      } else if (event.type == ConfigureRequest) {
        Configure(event.xconfigurerequest);
      }
    }
    XSync(display_, False);
    return mapAsked;
  }
  bool MapAsked() {
    return XSession::WaitUntil([&] { return Answer(); }, 20s);
  }
  // Drops the next restack asked for `window`.
  void DropNextRestackOf(unsigned long window) { dropNextRestackOf_ = window; }
  int RestacksDropped() const { return restacksDropped_; }

 private:
  void Configure(const XConfigureRequestEvent& request) {
    XWindowChanges changes{};
    changes.x = request.x;
    changes.y = request.y;
    changes.width = request.width;
    changes.height = request.height;
    changes.border_width = request.border_width;
    changes.sibling = request.above;
    changes.stack_mode = request.detail;
    if ((request.value_mask & CWStackMode) && request.window == dropNextRestackOf_) {
      // Not even a word back: nothing changes, so the server tells no one.
      dropNextRestackOf_ = 0;
      ++restacksDropped_;
      return;
    }
    XConfigureWindow(display_, request.window, unsigned(request.value_mask), &changes);
  }

  Display* display_;
  int (*previous_)(Display*, XErrorEvent*) = nullptr;
  bool shows_;
  unsigned long dropNextRestackOf_ = 0;
  int restacksDropped_ = 0;
};

TEST(RobustnessE2e, AWindowManagerThatNeverMapsTheToyNeitherHoldsItUpNorKeepsItFromEnding) {
  if (NativeBackendChosen())
    GTEST_SKIP() << "no window manager takes the native back end's windows";
  XSession x(XSession::Options{});
  Display* d = x.display();
  const Window root = DefaultRootWindow(d);
  auto mainWindowShown = [&] {
    Window rootReturn = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    bool shown = false;
    if (!XQueryTree(d, root, &rootReturn, &parent, &children, &count)) return false;
    for (unsigned i = 0; i < count; ++i) {
      XWindowAttributes a{};
      shown = shown || (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable &&
                        a.width == DisplayWidth(d, DefaultScreen(d)));
    }
    if (children) XFree(children);
    return shown;
  };
  int status = -1;

  FakeWindowManager manager(d, false);
  PimboSession pimbo(x, {.AwaitFirstFrame = false});
  ASSERT_TRUE(manager.MapAsked()) << "the toy never asked for its window to be shown";
  kill(pimbo.Pid(), SIGTERM);
  EXPECT_TRUE(pimbo.WaitForExit(10s, &status)) << "waiting to be shown, the toy ignored SIGTERM";
  if (x.IsRunning(pimbo.Pid())) kill(pimbo.Pid(), SIGKILL);
  // What the first run asked on its way out is not the second one's request.
  manager.Answer();

  pimbo.Start({.AwaitFirstFrame = false});
  ASSERT_TRUE(manager.MapAsked()) << "the toy never asked for its window to be shown";
  manager.Manage(false);
  EXPECT_TRUE(XSession::WaitUntil(mainWindowShown, 20s))
      << "the toy did not show itself once the window manager was gone";
  kill(pimbo.Pid(), SIGKILL);
  pimbo.WaitForExit(10s, &status);
}

TEST(RobustnessE2e, AWindowManagerThatStaysButNeverShowsTheToyEndsItInOneLine) {
  if (NativeBackendChosen())
    GTEST_SKIP() << "no window manager takes the native back end's windows";
  XSession x(XSession::Options{});
  FakeWindowManager manager(x.display(), false);
  PimboSession pimbo(x, {.AwaitFirstFrame = false});
  ASSERT_TRUE(manager.MapAsked()) << "the toy never asked for its window to be shown";
  EXPECT_TRUE(pimbo.RefusedInOneLine("window manager did not show", 60s));
}

TEST(RobustnessE2e, ARaiseTheWindowManagerDropsDoesNotLeaveTheToyCovered) {
  XSession x(XSession::Options{});
  Display* d = x.display();
  const Window root = DefaultRootWindow(d);
  FakeWindowManager manager(d, true);
  // The shown windows, bottom to top.
  auto shown = [&] {
    std::vector<Window> windows;
    Window rootReturn = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, root, &rootReturn, &parent, &children, &count)) return windows;
    for (unsigned i = 0; i < count; ++i) {
      XWindowAttributes a{};
      if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable) {
        windows.push_back(children[i]);
      }
    }
    if (children) XFree(children);
    return windows;
  };
  auto answeringUntil = [&](const std::function<bool()>& condition) {
    return XSession::WaitUntil([&] { return manager.Answer(), condition(); }, 20s);
  };
  PimboSession pimbo(x, {.Pointer = {150, 600}, .AwaitFirstFrame = false});
  ASSERT_TRUE(answeringUntil([&] { return shown().size() == 2; })) << "the toy did not show";
  Window toyWindow = 0;
  for (const Window w : shown()) {
    XWindowAttributes a{};
    if (XGetWindowAttributes(d, w, &a) && a.width == DisplayWidth(d, DefaultScreen(d))) {
      toyWindow = w;
    }
  }
  // Once the toy holds the keyboard (this test's own hold is refused), the first letter closes
  // the intro window.
  ASSERT_TRUE(answeringUntil([&] {
    if (XGrabKeyboard(d, root, False, GrabModeAsync, GrabModeAsync, CurrentTime) != GrabSuccess) {
      return true;
    }
    XUngrabKeyboard(d, CurrentTime);
    return false;
  })) << "the toy did not hold the keyboard";
  x.Tap("a");
  ASSERT_TRUE(answeringUntil([&] { return shown().size() == 1; })) << "the intro stayed";
  const unsigned long other = x.OpenWindow({200, 150, 800, 550}, clRed);
  auto toyOnTop = [&] {
    const auto windows = shown();
    return !windows.empty() && windows.back() == toyWindow;
  };
  ASSERT_TRUE(answeringUntil(toyOnTop)) << "the toy did not come back above a window opened later";

  manager.DropNextRestackOf(toyWindow);
  XRaiseWindow(d, other);
  XSync(d, False);
  EXPECT_TRUE(answeringUntil(toyOnTop)) << "the toy stayed below once its raise was dropped";
  // The native back end's windows are the manager's to restack no more than to map.
  EXPECT_EQ(manager.RestacksDropped(), NativeBackendChosen() ? 0 : 1);
}

// A window manager moves the toy's window while the pointer stays where it is (a full-screen
// window taken out of that state, then put back): the pointer is somewhere else in the window
// although it never moved, and the sprite must go on showing where it is.
TEST(RobustnessE2e, TheSpriteStaysUnderAStillPointerWhenTheWindowIsMovedBack) {
  if (NativeBackendChosen())
    GTEST_SKIP() << "no window manager takes the native back end's windows";
  PimboSession pimbo({}, {.Pointer = {150, 600}});
  ASSERT_TRUE(pimbo.Ready()) << pimbo.Log();
  ASSERT_TRUE(pimbo.CloseIntro());
  XSession& x = pimbo.X();
  Display* d = x.display();
  Window toyWindow = 0;
  {
    Window rootReturn = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    ASSERT_TRUE(XQueryTree(d, DefaultRootWindow(d), &rootReturn, &parent, &children, &count));
    for (unsigned i = 0; i < count; ++i) {
      XWindowAttributes a{};
      if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable &&
          a.width == DisplayWidth(d, DefaultScreen(d))) {
        toyWindow = children[i];
      }
    }
    if (children) XFree(children);
  }
  ASSERT_NE(toyWindow, 0u);
  // From here the toy's requests to go back wait until the manager answers them.
  FakeWindowManager manager(d, true);
  constexpr int drop = 40;
  XMoveWindow(d, toyWindow, 0, drop);
  XSync(d, False);
  // The pointer moves while the window is down: the sprite follows it there, in the window's
  // own coordinates (the window's pixels show `drop` rows lower).
  x.MovePointer(160, 610);
  const TRect inWindow{60, 480, 300, 700};
  const TPoint spriteInWindow{128, 578 - drop};
  auto windowShows = [&] {
    auto shown =
        x.Grab({inWindow.Left, inWindow.Top + drop, inWindow.Right, inWindow.Bottom + drop});
    return SceneDifferences(*shown, inWindow, pimbo.Background(), pimbo.Rabbit(), spriteInWindow);
  };
  ASSERT_TRUE(XSession::WaitUntil([&] { return windowShows().empty(); })) << windowShows();
  // Put back where the toy asks to be, under a pointer that stays still.
  EXPECT_TRUE(XSession::WaitUntil([&] {
    manager.Answer();
    return pimbo.ShowsScene(inWindow, {128, 578}, pimbo.Rabbit());
  })) << pimbo.Differences(inWindow, {128, 578}, pimbo.Rabbit());
}

}  // namespace
