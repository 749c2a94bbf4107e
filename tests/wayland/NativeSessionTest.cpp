// SPDX-License-Identifier: GPL-3.0-or-later
// The native Wayland back end's hold on a sway session: the parent told, below the welcome window
// and on standard error, where sway never lets a program keep its shortcuts; and the toy as the
// session's lock screen.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <string>
#include <thread>
#include <vector>

#include "SwaySession.h"
#include "graphics/TCanvas.h"

namespace {

using namespace std::chrono_literals;

// The toy on the native back end, whatever back end the suite runs the others on.
class NativeToy {
 public:
  explicit NativeToy(SwaySession& sway, const std::vector<std::string>& options = {})
      : sway_(sway) {
    const char* before = std::getenv("PIMBO_BACKEND");
    if (before) before_ = before;
    setenv("PIMBO_BACKEND", "native", 1);
    sway.MovePointer(64, 64);
    std::vector<std::string> argv = {PIMBO_BINARY};
    argv.insert(argv.end(), options.begin(), options.end());
    pid_ = sway.Launch(argv);
    if (before) {
      setenv("PIMBO_BACKEND", before_.c_str(), 1);
    } else {
      unsetenv("PIMBO_BACKEND");
    }
  }
  // Alt+F4 twice, for the welcome window and then the toy: true when it ends with status 0.
  bool Quits() {
    int status = -1;
    for (int attempt = 0; attempt < 2; ++attempt) {
      sway_.Key("Alt_L", true);
      sway_.Tap("F4");
      sway_.Key("Alt_L", false);
      if (sway_.WaitForExit(pid_, 2s, &status)) break;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  // Whether the toy ends by itself with `status`.
  bool Ends(int expected) {
    int status = -1;
    return sway_.WaitForExit(pid_, 5s, &status) && WIFEXITED(status) &&
           WEXITSTATUS(status) == expected;
  }
  void Signal(int signal) { kill(pid_, signal); }
  void Kill() {
    kill(pid_, SIGKILL);
    int status = 0;
    sway_.WaitForExit(pid_, 5s, &status);
  }

 private:
  SwaySession& sway_;
  std::string before_;
  pid_t pid_ = -1;
};

// The welcome window, centred on the 1024 x 768 output.
constexpr TRect Welcome{(SwaySession::Width - 449) / 2, (SwaySession::Height - 268) / 2,
                        (SwaySession::Width + 449) / 2, (SwaySession::Height + 268) / 2};

bool SilverBelowTheWelcomeWindow(SwaySession& sway) {
  const auto shown =
      sway.Grab({Welcome.Left + 10, Welcome.Bottom + 10, Welcome.Left + 11, Welcome.Bottom + 11});
  return shown->Canvas()->Pixel(0, 0) == clSilver;
}

TEST(WaylandNativeShortcuts, TheParentIsToldWhenTheCompositorNeverGrantsThem) {
  // A seat command at run time would unplug the suite's own virtual devices.
  SwaySession sway("us", 1, "seat * shortcuts_inhibitor disable");
  ASSERT_TRUE(sway.Ready()) << sway.Problem();
  NativeToy toy(sway);
  EXPECT_TRUE(WaitUntil(
      [&] { return sway.Log().find("shortcuts are not blocked") != std::string::npos; }, 10s))
      << sway.Log();
  EXPECT_TRUE(WaitUntil([&] { return SilverBelowTheWelcomeWindow(sway); }))
      << "no notice below the welcome window";
  EXPECT_TRUE(toy.Quits()) << sway.Log();
}

TEST(WaylandNativeSession, EndsWellWhenTheSessionAsksItTo) {
  SwaySession sway;
  ASSERT_TRUE(sway.Ready()) << sway.Problem();
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
    NativeToy toy(sway);
    ASSERT_TRUE(WaitUntil(
        [&] {
          return sway.Sway({"-t", "get_tree"}).find("pimbo") != std::string::npos;
        },
        10s));
    toy.Signal(signal);
    EXPECT_TRUE(toy.Ends(0)) << "signal " << signal << ": " << sway.Log();
  }
}

TEST(WaylandNativeLock, LocksTheSessionUntilAltF4AndStaysLockedWhenKilled) {
  SwaySession sway;
  ASSERT_TRUE(sway.Ready()) << sway.Problem();
  const auto corner = [&] {
    return sway.Grab({4, SwaySession::Height - 4, 5, SwaySession::Height - 3})
        ->Canvas()
        ->Pixel(0, 0);
  };
  const TColor desktop = corner();
  {
    NativeToy toy(sway, {"--lock"});
    WaitUntil([&] { return corner() != desktop || !sway.Log().empty(); }, 10s);
    if (sway.Log().find("offers no session lock") != std::string::npos) {
      // sway before 1.8 has no session-lock protocol: the toy says so and ends, leaving the
      // session as it was.
      EXPECT_TRUE(toy.Ends(1)) << sway.Log();
      EXPECT_EQ(corner(), desktop);
      GTEST_SKIP() << "this sway cannot lock the session: " << sway.Log();
    }
    ASSERT_NE(corner(), desktop) << sway.Log();
    // Locked: none of sway's own bindings act, and the toy is all there is.
    sway.Tap("Super_L+Return");
    std::this_thread::sleep_for(1s);
    EXPECT_FALSE(sway.Left("leaked-terminal")) << "a binding acted on the locked session";
    EXPECT_NE(corner(), desktop);
    EXPECT_TRUE(toy.Quits()) << sway.Log();
    EXPECT_TRUE(WaitUntil([&] { return corner() == desktop; })) << "Alt+F4 left the session locked";
  }
  NativeToy killed(sway, {"--lock"});
  ASSERT_TRUE(WaitUntil([&] { return corner() != desktop; }, 10s)) << sway.Log();
  killed.Kill();
  std::this_thread::sleep_for(1s);
  EXPECT_NE(corner(), desktop) << "killed, the toy must leave the session locked";
}

}  // namespace
