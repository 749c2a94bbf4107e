// SPDX-License-Identifier: GPL-3.0-or-later
#include "MonkeyToy.h"

#include <sstream>

#include "About/About.h"
#include "Main/Main.h"

namespace {

// CheckState accepts this CurrentKey only until one of F1 to F8 has been seen there.
constexpr std::uint16_t StartKey = 111;
constexpr std::uint32_t TimerInterval = 1000;
constexpr std::uint32_t IntroLifetime = 15000;
constexpr std::uint32_t IdleThreshold = 5000;
constexpr TSize Background{800, 600};

std::string Size(int width, int height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

}  // namespace

TMonkeyToy::TMonkeyToy(TSize screen, std::uint32_t ticks)
    : toy_({.Screen = screen, .StartTicks = ticks, .Shown = false}),
      backend_(&toy_.Backend()),
      application_(&toy_.Application()),
      lastTicks_(ticks) {
  // The form is created unshown, so the handlers are wrapped before it appears and before any turn
  // delivers input.
  WatchKeys();
  toy_.ShowMainForm();
}

TMonkeyToy::~TMonkeyToy() = default;

TMonkeyTarget TMonkeyToy::Target() {
  return {.Backend = *backend_,
          .Main = MainWindow->Handle(),
          .Intro = AboutWindow ? AboutWindow->Handle() : 0};
}

// A real Alt+F4: Alt's key-down reached the main window with no Alt key-up since, then F4's
// key-down came to it with Alt in its shift state. Watching what reaches the handlers, rather
// than the toy's own AltPressed, keeps the watch independent of the code it judges.
void TMonkeyToy::WatchKeys() {
  // The handler already in place is copied into the wrapper and called last. The watch therefore
  // notes the key before the toy can act on it, change it through the reference, or end.
  auto keyDown = MainWindow->OnKeyDown;
  MainWindow->OnKeyDown = [this, keyDown](TObject* sender, TKeyCode& key, TShiftState shift) {
    if (key == VK_MENU) watch_.AltDownSeen = true;
    watch_.RealAltF4 = key == VK_F4 && (shift & ssAlt) && watch_.AltDownSeen;
    keyDown(sender, key, shift);
  };
  auto keyUp = MainWindow->OnKeyUp;
  MainWindow->OnKeyUp = [this, keyUp](TObject* sender, TKeyCode& key, TShiftState shift) {
    if (key == VK_MENU) watch_.AltDownSeen = false;
    keyUp(sender, key, shift);
  };
}

std::string TMonkeyToy::Turn(std::size_t queued, bool checkScreen) {
  // Only RealAltF4 starts afresh each turn. AltDownSeen carries over, so Alt pressed in one turn
  // and F4 in a later one still count as a real Alt+F4. The checks run in order and stop at the
  // first fault; once the toy has ended, only CheckEnding applies.
  watch_.RealAltF4 = false;
  application_->ProcessMessages();
  std::string broke = CheckEnding(queued);
  if (broke.empty() && !Ended()) broke = CheckState();
  if (broke.empty() && !Ended()) broke = CheckClock();
  if (broke.empty() && !Ended() && checkScreen) broke = CheckScreen();
  return broke;
}

std::string TMonkeyToy::CheckEnding(std::size_t queued) {
  if (watch_.RealAltF4 && !Ended()) {
    return "a real Alt+F4 reached the main window and the toy went on";
  }
  if (Ended() && !watch_.RealAltF4) {
    // With 5 events queued and 2 still pending, 3 were handled. The min keeps the unsigned
    // subtraction from wrapping when more events are pending than this turn queued: 5 queued and 7
    // pending give 0.
    const std::size_t handled = queued - std::min(queued, backend_->PendingEvents());
    return "the toy ended without a real Alt+F4, after " + std::to_string(handled) + " of the " +
           std::to_string(queued) + " events of the turn";
  }
  // The later checks dereference MainWindow without testing it, so this one has to come before
  // them.
  if (!Ended() &&
      (!MainWindow || application_->MainForm() != MainWindow || !MainWindow->Visible())) {
    return "the main window is gone or hidden";
  }
  return {};
}

std::string TMonkeyToy::CheckState() {
  if (!backend_->Errors().empty()) return "an error was shown: " + backend_->Errors().front();
  const TForm* active = application_->ActiveForm();
  if (!active) return "the keyboard goes to no window";
  if (active != MainWindow && !(active == AboutWindow && active->Visible())) {
    return "the keyboard goes to a hidden or unknown window";
  }
  const TMainWindow& w = *MainWindow;
  // selected_ is never cleared here: after the first of F1 to F8, a CurrentKey that falls back to
  // StartKey is a fault.
  if (w.CurrentKey >= VK_F1 && w.CurrentKey <= VK_F8) selected_ = true;
  if (!(w.CurrentKey == StartKey && !selected_) &&
      !(w.CurrentKey >= VK_F1 && w.CurrentKey <= VK_F8)) {
    return "CurrentKey is " + std::to_string(w.CurrentKey);
  }
  if (w.ColorIndex < 0 || w.ColorIndex > 15) return "ColorIndex is " + std::to_string(w.ColorIndex);
  if (w.NextLetter < 'A' || w.NextLetter > 'Z')
    return "NextLetter is " + std::to_string(w.NextLetter);
  if (w.SpriteBitmap->Width() != 64 || w.SpriteBitmap->Height() != 64) {
    return "the sprite is " + Size(w.SpriteBitmap->Width(), w.SpriteBitmap->Height());
  }
  const TSize window = backend_->ClientSize(w.Handle());
  if (w.Width() != window.cx || w.Height() != window.cy) {
    return "the form is " + Size(w.Width(), w.Height()) + ", its window " +
           Size(window.cx, window.cy);
  }
  if (w.ScreenBitmap->Width() != window.cx || w.ScreenBitmap->Height() != window.cy) {
    return "ScreenBitmap is " + Size(w.ScreenBitmap->Width(), w.ScreenBitmap->Height()) +
           " on a window of " + Size(window.cx, window.cy);
  }
  if (w.ReloadBackground) return "the background is still to be rebuilt after the paint";
  const TSize layer{w.BackgroundBitmap->Width(), w.BackgroundBitmap->Height()};
  // Unstretched, the picture keeps its own size and covers any window no larger than itself.
  const bool fits = layer == window || (layer == Background && window.cx <= Background.cx &&
                                        window.cy <= Background.cy);
  // On a 640 x 480 window both a 640 x 480 and an 800 x 600 layer pass; on 1024 x 500 only an
  // exact match does, since 1024 exceeds 800. CheckScreen indexes the background by window
  // coordinates and needs it to be at least this large.
  if (!fits) {
    return "BackgroundBitmap is " + Size(layer.cx, layer.cy) + " on a window of " +
           Size(window.cx, window.cy);
  }
  return {};
}

std::string TMonkeyToy::CheckClock() {
  const std::uint32_t now = backend_->Ticks();
  // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFF00 to 0x100 is 512
  // ms. Summing these steps gives the age of the toy without comparing raw tick values.
  elapsed_ += std::uint32_t(now - lastTicks_);
  lastTicks_ = now;
  const TMainWindow& w = *MainWindow;
  // After a turn every due timer has fired, so the next tick is less than an interval away.
  const auto untilTick = std::int32_t(w.Timer->NextDue() - now);
  // The difference is read as signed, so an overdue tick shows as zero or negative even across a
  // wrap. Accepted values are 1 to 1000 ms.
  if (!w.Timer->Enabled() || untilTick <= 0 || std::uint32_t(untilTick) > TimerInterval) {
    return "the main timer is stuck: next tick in " + std::to_string(untilTick) + " ms";
  }
  // One timer interval of grace is added to the lifetime: at 16000 ms the intro may still be
  // there, at 16001 it may not. Both the window and its recorded time must be cleared.
  if (elapsed_ > IntroLifetime + TimerInterval && (AboutWindow || w.AboutShownTime != 0)) {
    return "the intro window is still there " + std::to_string(elapsed_) + " ms after start-up";
  }
  // The same grace applies here: 5999 ms since the last activity passes and 6000 fails.
  if (now - w.LastActivityTime >= IdleThreshold + TimerInterval) {
    return "no idle picture for " + std::to_string(now - w.LastActivityTime) + " ms";
  }
  return {};
}

// Rebuilds each pixel from the background with the sprite on top, and reports the first one where
// the window's own pixels differ. It relies on CheckState having just passed in the same turn.
std::string TMonkeyToy::CheckScreen() {
  const TBitmap& shown = backend_->FindWindow(MainWindow->Handle())->Pixels;
  const TBitmap& background = *MainWindow->BackgroundBitmap;
  const TBitmap& sprite = *MainWindow->SpriteBitmap;
  const TPoint at = MainWindow->SpritePos;
  constexpr TPixel Rgb = 0xFFFFFF, Transparent = 0xFF00FF;
  for (int y = 0; y < shown.Height(); ++y) {
    const TPixel* screenRow = shown.ScanLine(y);
    const TPixel* backgroundRow = background.ScanLine(y);
    const bool spriteRow = y >= at.y && y - at.y < sprite.Height();
    for (int x = 0; x < shown.Width(); ++x) {
      TPixel expected = backgroundRow[x];
      // The sprite may hang over an edge, so only its part inside the window is compared: with
      // at.x = -10, screen column 0 takes sprite column 10. A sprite pixel of the Transparent
      // colour leaves the background as the expected one.
      if (spriteRow && x >= at.x && x - at.x < sprite.Width()) {
        const TPixel s = sprite.ScanLine(y - at.y)[x - at.x];
        if ((s & Rgb) != Transparent) expected = s;
      }
      // The mask drops the top byte, so pixels that differ only there count as equal.
      if (((screenRow[x] ^ expected) & Rgb) != 0) {
        std::ostringstream out;
        out << "the screen shows " << std::hex << (screenRow[x] & Rgb) << " at (" << std::dec << x
            << ", " << y << "), where background and sprite make " << std::hex << (expected & Rgb);
        return out.str();
      }
    }
  }
  return {};
}
