// SPDX-License-Identifier: GPL-3.0-or-later
// The native Wayland back end on a sway that never lets a program keep its shortcuts: the parent
// is told, below the welcome window and on standard error.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <string>

#include "SwaySession.h"
#include "graphics/TCanvas.h"

namespace {

using namespace std::chrono_literals;

// The toy on the native back end, whatever back end the suite runs the others on.
class NativeToy {
 public:
  explicit NativeToy(SwaySession& sway) : sway_(sway) {
    const char* before = std::getenv("PIMBO_BACKEND");
    if (before) before_ = before;
    setenv("PIMBO_BACKEND", "native", 1);
    sway.MovePointer(64, 64);
    pid_ = sway.Launch({PIMBO_BINARY});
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

}  // namespace
