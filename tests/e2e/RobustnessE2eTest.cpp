// SPDX-License-Identifier: GPL-3.0-or-later
// What parents count on: the child cannot leave the toy with the desktop's shortcuts, and the
// program ends cleanly, with a clear word, when there is nothing to show on.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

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

// The toy refused to start: status 1 and one line on stderr that names `cause`.
void ExpectRefusedInOneLine(const Outcome& outcome, const std::string& cause) {
  ASSERT_TRUE(WIFEXITED(outcome.status));
  EXPECT_EQ(WEXITSTATUS(outcome.status), 1);
  EXPECT_NE(outcome.stderrText.find(cause), std::string::npos) << outcome.stderrText;
  EXPECT_EQ(std::count(outcome.stderrText.begin(), outcome.stderrText.end(), '\n'), 1)
      << outcome.stderrText;
}

TEST(RobustnessE2e, WithNoDisplayItSaysSoInOneLineAndExitsWithStatusOne) {
  for (const char* display : {static_cast<const char*>(nullptr), ":97"}) {
    SCOPED_TRACE(display ? display : "DISPLAY unset");
    ExpectRefusedInOneLine(RunWithout("DISPLAY", display), "display");
  }
}

TEST(RobustnessE2e, AVideoDriverThatShowsNothingIsRefusedInOneLine) {
  // A display is there: only the driver asked for would keep the toy from it.
  XSession x(XSession::Options{});
  setenv("DISPLAY", x.DisplayName().c_str(), 1);
  for (const char* driver : {"dummy", "offscreen", "x11,dummy"}) {
    SCOPED_TRACE(driver);
    ExpectRefusedInOneLine(RunWithout("SDL_VIDEODRIVER", driver), "SDL_VIDEODRIVER");
  }
  unsetenv("DISPLAY");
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

// Takes the toy's windows as a window manager does, through the test's own connection, and
// maps none: as a manager that ends, misses the request, or hangs between taking a window and
// mapping it.
class ManagerThatShowsNothing {
 public:
  explicit ManagerThatShowsNothing(Display* display) : display_(display) { Manage(true); }
  void Manage(bool manage) {
    XSelectInput(display_, DefaultRootWindow(display_),
                 manage ? SubstructureRedirectMask : NoEventMask);
    XSync(display_, False);
  }
  // Whether a program asked for a window to be shown (each request is looked at once).
  bool MapAsked() {
    return XSession::WaitUntil(
        [&] {
          bool asked = false;
          while (XPending(display_)) {
            XEvent event;
            XNextEvent(display_, &event);
            asked = asked || event.type == MapRequest;
          }
          return asked;
        },
        20s);
  }
  void ForgetRequests() {
    XSync(display_, False);
    while (XPending(display_)) {
      XEvent event;
      XNextEvent(display_, &event);
    }
  }

 private:
  Display* display_;
};

TEST(RobustnessE2e, AWindowManagerThatNeverMapsTheToyNeitherHoldsItUpNorKeepsItFromEnding) {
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

  ManagerThatShowsNothing manager(d);
  pid_t toy = x.Launch({PIMBO_BINARY});
  ASSERT_TRUE(manager.MapAsked()) << "the toy never asked for its window to be shown";
  kill(toy, SIGTERM);
  EXPECT_TRUE(x.WaitForExit(toy, 10s, &status)) << "waiting to be shown, the toy ignored SIGTERM";
  if (x.IsRunning(toy)) kill(toy, SIGKILL);
  // What the first run asked on its way out is not the second one's request.
  manager.ForgetRequests();

  toy = x.Launch({PIMBO_BINARY});
  ASSERT_TRUE(manager.MapAsked()) << "the toy never asked for its window to be shown";
  manager.Manage(false);
  EXPECT_TRUE(XSession::WaitUntil(mainWindowShown, 20s))
      << "the toy did not show itself once the window manager was gone";
  kill(toy, SIGKILL);
  x.WaitForExit(toy, 10s, &status);
}

TEST(RobustnessE2e, AWindowManagerThatStaysButNeverShowsTheToyEndsItInOneLine) {
  XSession x(XSession::Options{});
  ManagerThatShowsNothing manager(x.display());
  // Only what the toy writes: the session's other programs share the file.
  std::ifstream log(x.StderrPath());
  log.seekg(0, std::ios::end);
  const pid_t toy = x.Launch({PIMBO_BINARY});
  ASSERT_TRUE(manager.MapAsked()) << "the toy never asked for its window to be shown";
  Outcome outcome;
  const bool ended = x.WaitForExit(toy, 60s, &outcome.status);
  if (!ended) kill(toy, SIGKILL);
  ASSERT_TRUE(ended) << "the toy waited a minute to be shown, unseen";
  log.clear();
  outcome.stderrText.assign(std::istreambuf_iterator<char>(log), {});
  ExpectRefusedInOneLine(outcome, "window manager did not show");
}

}  // namespace
