// SPDX-License-Identifier: GPL-3.0-or-later
// The once-a-second tick: it retires the intro window fifteen seconds after start-up and
// turns to the next picture when nothing has changed the sprite for a while.
#include "About/About.h"
#include "Main.h"

namespace {

constexpr std::uint32_t IntroLifetime = 15000;
constexpr std::uint32_t IdleThreshold = 5000;

}  // namespace

void TMainWindow::HandleTimer(TObject*) {
  // Elapsed times are unsigned differences of wrapping ticks, right across the 2^32 wrap-around.
  // A window still present counts as pending even when the start tick itself happened to be 0,
  // the value that otherwise means "already freed".
  if ((AboutShownTime != 0 || AboutWindow) && timeGetTime() - AboutShownTime > IntroLifetime) {
    if (AboutWindow) {
      AboutWindow->Hide();
      AboutWindow->Free();
    }
    AboutWindow = nullptr;
    AboutShownTime = 0;
  }
  if (timeGetTime() - LastActivityTime > IdleThreshold) {
    ++CurrentKey;
    // No shift state: an idle step is a bare function key and can never be Alt+F4.
    TKeyCode key = CurrentKey;
    HandleKeyDown(this, key, 0);
    LastActivityTime = timeGetTime();
  }
}
