// SPDX-License-Identifier: GPL-3.0-or-later
#include "BackendContract.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <thread>
#include <vector>

#include "graphics/TBitmap.h"
#include "graphics/TCanvas.h"

// Runs the same behavioural tests against each back end the suite is instantiated with: a test
// acts through Backend() and judges the outcome mainly through Probe(). SetUp makes a fresh probe
// per test, so no window or event carries over from one test to the next. A change that must come
// is awaited with Eventually, which reads events before each look at its condition. A change that
// must not come is given its time by Settle and then checked once. Events gather in one list for
// the whole test, so checks on Events() also see what earlier steps caused.
void BackendContract::SetUp() { probe_ = GetParam().Make(); }

// Captions within one test must differ: a probe may know a window by its caption alone, and would
// take two of the same name for one.
TWindowHandle BackendContract::Create(const std::string& caption, const TRect& bounds,
                                      bool maximized) {
  const TWindowParams params{.Caption = caption, .Bounds = bounds, .Maximized = maximized};
  const TWindowHandle window = Backend().CreateWindow(params);
  // Told before anything asks about the window; a probe that looks windows up by what it is told
  // here could not find this one otherwise.
  probe_->Created(window, params);
  return window;
}

// Appends and never clears, so an index into Events() stays good for the whole test, while an
// iterator or reference may dangle after the next call.
void BackendContract::Drain() {
  TBackendEvent event;
  while (Backend().PollEvent(event)) events_.push_back(event);
}

// Checks the condition at least once, even with a patience of zero, where it neither sleeps nor
// checks again. With five seconds it looks about every 20 ms.
bool BackendContract::Eventually(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + probe_->Patience();
  while (true) {
    Drain();
    if (condition()) return true;
    // Tested after the condition, so a sleep that runs past the deadline is still followed by one
    // last look.
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void BackendContract::Settle() {
  Drain();
  // A twentieth of the patience: 5 s gives 250 ms, zero gives no wait at all.
  std::this_thread::sleep_for(probe_->Patience() / 20);
  Drain();
}

void BackendContract::Fill(TBitmap& frame, TColor color) {
  frame.Canvas()->Brush.Color = color;
  frame.Canvas()->FillRect({0, 0, frame.Width(), frame.Height()});
}

namespace {

// Handles are compared by place in a bottom-to-top list: in {lower, upper}, upper is at 1 and
// lower at 0, so upper is above. A window missing from the list makes the answer false, so waiting
// on this also waits until both are shown.
bool Above(const std::vector<TWindowHandle>& stacking, TWindowHandle upper, TWindowHandle lower) {
  const auto u = std::find(stacking.begin(), stacking.end(), upper);
  const auto l = std::find(stacking.begin(), stacking.end(), lower);
  return u != stacking.end() && l != stacking.end() && u > l;
}

}  // namespace

TEST_P(BackendContract, WindowsAreCreatedHiddenAtTheirPlaceAndShownAndHiddenOnRequest) {
  const TWindowHandle window = Create("place", {100, 60, 420, 260});
  Settle();
  EXPECT_FALSE(Probe().IsShown(window));
  // The bounds give the client area, without any frame: 420 - 100 by 260 - 60 is 320 x 200, and it
  // holds before the window is shown.
  EXPECT_EQ(Backend().ClientSize(window), (TSize{320, 200}));

  Backend().ShowWindow(window, true);
  EXPECT_TRUE(Eventually([&] { return Probe().IsShown(window); }));
  EXPECT_EQ(Backend().ClientSize(window), (TSize{320, 200}));
  EXPECT_EQ(Backend().ClientOrigin(window), (TPoint{100, 60}));

  Backend().ShowWindow(window, false);
  EXPECT_TRUE(Eventually([&] { return !Probe().IsShown(window); }));

  Backend().DestroyWindow(window);
  EXPECT_EQ(Backend().ClientSize(window), (TSize{})) << "a window that is gone has no size";
}

TEST_P(BackendContract, RaisingPutsAWindowAboveTheOthers) {
  const TWindowHandle lower = Create("lower", {0, 0, 200, 200});
  const TWindowHandle upper = Create("upper", {100, 100, 300, 300});
  Backend().ShowWindow(lower, true);
  Backend().ShowWindow(upper, true);
  // Stacking() lists shown windows only, so two entries mean both are up and the raises below act
  // on shown windows.
  ASSERT_TRUE(Eventually([&] { return Probe().Stacking().size() == 2; }));

  // Whatever order the windows came up in, the second raise has to reverse the first, so a
  // RaiseWindow that does nothing cannot pass both checks.
  Backend().RaiseWindow(lower);
  EXPECT_TRUE(Eventually([&] { return Above(Probe().Stacking(), lower, upper); }));
  Backend().RaiseWindow(upper);
  EXPECT_TRUE(Eventually([&] { return Above(Probe().Stacking(), upper, lower); }));
}

TEST_P(BackendContract, RaisesEndAsTheLastOnesAskedAndAreDoneBeforeTheProgramSleeps) {
  const TWindowHandle lower = Create("lower", {0, 0, 200, 200});
  const TWindowHandle upper = Create("upper", {100, 100, 300, 300});
  Backend().ShowWindow(lower, true);
  Backend().ShowWindow(upper, true);
  // The test must start with `upper` on top; otherwise the order expected at the end could be
  // there without any raise.
  ASSERT_TRUE(Eventually([&] { return Above(Probe().Stacking(), upper, lower); }));

  // The last request wins. A back end that lost it would end with `upper` on top, as the middle
  // raise asks.
  Backend().RaiseWindow(lower);
  Backend().RaiseWindow(upper);
  Backend().RaiseWindow(lower);
  // No event is read: a raise left for later would leave the window below while the program
  // waits for input.
  const auto deadline = std::chrono::steady_clock::now() + Probe().Patience();
  bool raised = false;
  // Eventually will not do here, since it drains the events. The order is looked at before the
  // clock, so a patience of zero still gets one check.
  while (!(raised = Above(Probe().Stacking(), lower, upper)) &&
         std::chrono::steady_clock::now() < deadline) {
    Backend().WaitEvent(20);
  }
  EXPECT_TRUE(raised);
}

TEST_P(BackendContract, ShowingAWindowPutsItAboveTheShownOnes) {
  // Created last, "later" starts above "first"; shown last, "first" must end above it.
  const TWindowHandle first = Create("first", {0, 0, 200, 200});
  const TWindowHandle later = Create("later", {100, 100, 300, 300});
  Backend().ShowWindow(later, true);
  // The second window is shown only once the first is seen, so that which one was shown last is
  // beyond doubt.
  ASSERT_TRUE(Eventually([&] { return Probe().IsShown(later); }));
  Backend().ShowWindow(first, true);
  EXPECT_TRUE(Eventually([&] { return Above(Probe().Stacking(), first, later); }));
}

TEST_P(BackendContract, TheKeyboardGoesOnlyToAShownWindowAndLeavesItWhenItIsHidden) {
  const TWindowHandle shown = Create("shown", {0, 0, 200, 200});
  const TWindowHandle hidden = Create("hidden", {300, 0, 500, 200});
  Backend().ShowWindow(shown, true);
  ASSERT_TRUE(Eventually([&] { return Probe().IsShown(shown); }));
  Backend().SetInputFocus(shown);
  ASSERT_TRUE(Eventually([&] { return Probe().Focus() == shown; }));

  Backend().SetInputFocus(hidden);
  // The focus is expected to stay, so there is nothing to wait for; an immediate check could pass
  // before a wrong change had shown.
  Settle();
  EXPECT_EQ(Probe().Focus(), shown) << "a hidden window cannot take the keyboard";

  Backend().ShowWindow(hidden, true);
  ASSERT_TRUE(Eventually([&] { return Probe().IsShown(hidden); }));
  Backend().SetInputFocus(hidden);
  EXPECT_TRUE(Eventually([&] { return Probe().Focus() == hidden; }));

  Backend().ShowWindow(hidden, false);
  // Only leaving the hidden window is required; where the keyboard goes next is left open.
  EXPECT_TRUE(Eventually([&] { return Probe().Focus() != hidden; }));

  // Puts the keyboard on the window about to be destroyed, so that there is a focus to lose. The
  // other window is hidden by now, so 0 is the only right answer afterwards.
  Backend().SetInputFocus(shown);
  ASSERT_TRUE(Eventually([&] { return Probe().Focus() == shown; }));
  Backend().DestroyWindow(shown);
  EXPECT_TRUE(Eventually([&] { return Probe().Focus() == 0; }))
      << "nor stays with one that is gone";
}

TEST_P(BackendContract, AMaximisedWindowCoversTheWholeScreenOnceShown) {
  const TSize screen = Probe().Screen();
  EXPECT_EQ(Backend().ScreenSize(), screen);
  const std::vector<TMonitorInfo> monitors = Backend().Monitors();
  EXPECT_EQ(std::count_if(monitors.begin(), monitors.end(),
                          [](const TMonitorInfo& m) { return m.Primary; }),
            1);
  for (const TMonitorInfo& monitor : monitors) {
    // A rectangle equals its intersection with the screen only if it lies wholly inside: on an 800
    // x 600 screen, a monitor reaching to x = 900 would be cut to 800 and differ.
    EXPECT_EQ(monitor.Bounds.Intersected({0, 0, screen.cx, screen.cy}), monitor.Bounds);
  }

  const TWindowHandle window = Create("covering", {0, 0, 640, 480}, true);
  Backend().ShowWindow(window, true);
  // Visibility, size and place may arrive one after another, so all three are asked for in one
  // condition.
  EXPECT_TRUE(Eventually([&] {
    return Probe().IsShown(window) && Backend().ClientSize(window) == screen &&
           Backend().ClientOrigin(window) == TPoint{0, 0};
  }));
}

// EXPECT and not ASSERT, because GoogleTest's ASSERT macros need a function returning void. The
// handle is therefore returned even when the window never showed.
TWindowHandle BackendContract::ShowAt(const std::string& caption, const TRect& bounds) {
  const TWindowHandle window = Create(caption, bounds);
  Backend().ShowWindow(window, true);
  EXPECT_TRUE(Eventually([&] { return Probe().IsShown(window); }));
  return window;
}

// The ASSERT inside ends this helper only; the calling test goes on after it.
void BackendContract::ExpectOnlyTheAreaPresented(TWindowHandle window, const TRect& bounds,
                                                 TBitmap& frame) {
  // Takes window coordinates: with the window at {50, 40}, (10, 20) is read at (60, 60) on the
  // screen.
  auto screenAt = [&](int x, int y) {
    return Probe().ScreenPixel({bounds.Left + x, bounds.Top + y});
  };
  // A red ground first, confirmed at the first and last pixel of the 200 x 150 frame, so that
  // later any blue must come from the second Present.
  Fill(frame, clRed);
  const TRect whole{0, 0, frame.Width(), frame.Height()};
  Backend().Present(window, frame, {&whole, 1});
  ASSERT_TRUE(Eventually([&] { return screenAt(0, 0) == clRed && screenAt(199, 149) == clRed; }));

  // Drawn everywhere, presented in two areas at once.
  Fill(frame, clBlue);
  // Right and bottom are exclusive: the first area covers x 10 to 59 and y 20 to 49, so (59, 49)
  // must turn blue and (60, 20) must not.
  const TRect areas[] = {{10, 20, 60, 50}, {150, 100, 200, 150}};
  Backend().Present(window, frame, areas);
  EXPECT_TRUE(Eventually([&] {
    return screenAt(10, 20) == clBlue && screenAt(59, 49) == clBlue &&
           screenAt(150, 100) == clBlue && screenAt(199, 149) == clBlue;
  }));
  // Most points lie one pixel off an edge of an area. (100, 80) lies between the two: presenting
  // their common bounding box, {10, 20, 200, 150}, would turn it blue.
  const struct {
    int x, y;
  } outside[] = {{9, 20}, {60, 20},  {10, 19},   {10, 50},  {59, 50},
                 {0, 0},  {100, 80}, {149, 100}, {150, 99}, {199, 0}};
  for (const auto& at : outside) {
    EXPECT_EQ(screenAt(at.x, at.y), clRed) << at.x << "," << at.y;
  }
}

TEST_P(BackendContract, PresentingPutsExactlyTheAreaOnTheScreen) {
  // 200 x 150, the size whose pixel positions are written into ExpectOnlyTheAreaPresented.
  const TRect bounds{50, 40, 250, 190};
  const TWindowHandle window = ShowAt("present", bounds);
  TBitmap frame;
  frame.SetSize(bounds.Width(), bounds.Height());
  ExpectOnlyTheAreaPresented(window, bounds, frame);

  // An area beyond the window is cut to it.
  Fill(frame, clLime);
  const TRect beyond{-20, -20, 400, 400};
  Backend().Present(window, frame, {&beyond, 1});
  EXPECT_TRUE(Eventually([&] {
    return Probe().ScreenPixel({bounds.Left, bounds.Top}) == clLime &&
           Probe().ScreenPixel({bounds.Right - 1, bounds.Bottom - 1}) == clLime;
  }));
  // The last pixel inside is (249, 189); (250, 190) is the first one diagonally past the corner.
  EXPECT_NE(Probe().ScreenPixel({bounds.Right, bounds.Bottom}), clLime);
}

TEST_P(BackendContract, DrawnInTheWindowsOwnPixelsOnlyThePresentedAreaReachesTheScreen) {
  const TRect bounds{50, 40, 250, 190};
  const TWindowHandle window = ShowAt("own pixels", bounds);
  const TWindowPixels own = Backend().WindowPixels(window);
  if (!own.Pixels) GTEST_SKIP() << "this back end lends the program no pixels of the window's";
  EXPECT_EQ((TSize{own.Width, own.Height}), Backend().ClientSize(window));
  TBitmap frame;
  // The frame now draws straight into the window's own memory, so the helper's blue fill changes
  // every pixel there before Present is called. The red points it checks then show that drawing
  // alone puts nothing on the screen.
  frame.DrawInto(own.Pixels, own.Width, own.Height);
  ExpectOnlyTheAreaPresented(window, bounds, frame);
}

TEST_P(BackendContract, PointerMovesReachTheTopWindowUnderThePointerInItsOwnCoordinates) {
  const TWindowHandle lower = Create("lower", {100, 100, 300, 300});
  const TWindowHandle upper = Create("upper", {200, 150, 400, 350});
  Backend().ShowWindow(lower, true);
  Backend().ShowWindow(upper, true);
  Backend().RaiseWindow(upper);
  ASSERT_TRUE(Eventually([&] { return Above(Probe().Stacking(), upper, lower); }));

  // Client coordinates are the screen point less the window's corner: (250, 200) less (200, 150)
  // is (50, 50) in `upper`, where `lower` would have reported (150, 100). (399, 349) is the last
  // pixel of `upper`.
  const struct {
    TPoint screen;
    TWindowHandle window;
    TPoint client;
  } cases[] = {
      {{150, 120}, lower, {50, 20}},
      {{250, 200}, upper, {50, 50}},  // where both lie
      {{399, 349}, upper, {199, 199}},
      {{120, 290}, lower, {20, 190}},
  };
  for (const auto& c : cases) {
    Probe().MovePointer(c.screen);
    EXPECT_TRUE(Eventually([&] {
      // Searches all events since the test began. This works because no two cases share window and
      // coordinates; a repeated pair would be met by the earlier case's event.
      return std::any_of(Events().begin(), Events().end(), [&](const TBackendEvent& e) {
        return e.Kind == TBackendEventKind::MouseMove && e.Window == c.window &&
               e.X == c.client.x && e.Y == c.client.y;
      });
    })) << "pointer at "
        << c.screen.x << "," << c.screen.y;
  }
}

TEST_P(BackendContract, TheHiddenCursorStaysHiddenOverTheProgramsWindowsUntilShownAgain) {
  const TWindowHandle window = Create("cursor", {100, 100, 300, 300});
  Backend().ShowWindow(window, true);
  ASSERT_TRUE(Eventually([&] { return Probe().IsShown(window); }));
  Probe().MovePointer({200, 200});
  EXPECT_TRUE(Eventually([&] { return Probe().CursorShown(); })) << "shown from the start";

  Backend().SetCursorVisible(false);
  EXPECT_TRUE(Eventually([&] { return !Probe().CursorShown(); }));
  // Still inside the window, which spans 100 to 300 both ways, so the move gives the back end an
  // occasion to show the cursor again.
  Probe().MovePointer({150, 250});
  Settle();
  EXPECT_FALSE(Probe().CursorShown()) << "moving over the window shows it no more";

  Backend().SetCursorVisible(true);
  EXPECT_TRUE(Eventually([&] { return Probe().CursorShown(); }));
}

TEST_P(BackendContract, WaitingWithNothingToReadLetsTheClockRunToTheTimeout) {
  // A window system may have something to say unasked; a wait it cuts short proves nothing.
  for (int attempt = 0; attempt < 10; ++attempt) {
    // Events already pending could end the wait at once, so they are read first.
    Drain();
    const std::uint32_t start = Backend().Ticks();
    Backend().WaitEvent(50);
    TBackendEvent event;
    if (Backend().PollEvent(event)) continue;
    // Unsigned subtraction stays right when the counter wraps. A clock that went back by 10 would
    // give 4294967286, which the bound below catches.
    const std::uint32_t waited = Backend().Ticks() - start;
    EXPECT_LT(waited, 60'000u) << "the clock never runs backwards";
    // A wait may also end early for the back end's own work (taking a hold back) with nothing
    // for the program; one millisecond for two clocks that count from different instants.
    if (waited < 49u) continue;
    // One wait that ran its full time is enough.
    return;
  }
  ADD_FAILURE() << "no wait ran to its timeout: each was cut short";
}

TEST_P(BackendContract, KeysReachTheWindowWithTheKeyboardAsKeyDownTheCharacterTypedAndKeyUp) {
  const TWindowHandle window = ShowAt("keys", {0, 0, 200, 200});
  Backend().SetInputFocus(window);
  ASSERT_TRUE(Eventually([&] { return Probe().Focus() == window; }));
  using enum TContractKey;
  // Held keys go down before Key. Code is the key itself, 'A' with or without Shift, while Typed
  // is the text expected from it; Alt+F4 must type nothing.
  const struct {
    const char* What;
    std::vector<TContractKey> Held;
    TContractKey Key;
    TKeyCode Code;
    TShiftState Shift;
    std::string Typed;
  } cases[] = {
      {"a", {}, A, 'A', 0, "a"},
      {"Shift+a", {Shift}, A, 'A', ssShift, "A"},
      // AltGr is no Alt: the euro sign is typed, and the toy would not take the key for Alt+E.
      {"AltGr+e", {AltGr}, E, 'E', 0, "\x80"},
      {"Escape", {}, Escape, VK_ESCAPE, 0, "\x1b"},
      {"Alt+F4", {Alt}, F4, VK_F4, ssAlt, ""},
      {"space", {}, Space, VK_SPACE, 0, " "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    for (TContractKey held : c.Held) {
      if (!Probe().PressKey(held, true)) GTEST_SKIP() << "this probe presses no keys";
    }
    // An index and not an iterator, as the list grows while the case runs. Events of the held keys
    // may still land after it, so `seen` also matches the key code.
    const std::size_t from = Events().size();
    auto seen = [&](TBackendEventKind kind) {
      return std::find_if(Events().begin() + from, Events().end(), [&](const TBackendEvent& e) {
        return e.Kind == kind && e.Key == c.Code;
      });
    };
    if (!Probe().PressKey(c.Key, true)) GTEST_SKIP() << "this probe presses no keys";
    ASSERT_TRUE(Eventually([&] { return seen(TBackendEventKind::KeyDown) != Events().end(); }));
    EXPECT_TRUE(Backend().IsKeyDown(c.Code)) << "held";
    Probe().PressKey(c.Key, false);
    // Held keys are let go after the main key, the last pressed first, so the modifiers stay down
    // for the whole stroke.
    for (auto it = c.Held.rbegin(); it != c.Held.rend(); ++it) Probe().PressKey(*it, false);
    ASSERT_TRUE(Eventually([&] { return seen(TBackendEventKind::KeyUp) != Events().end(); }));
    EXPECT_FALSE(Backend().IsKeyDown(c.Code)) << "let go";
    // Collects characters that arrive late. Nothing is drained after this within the case, which
    // keeps the reference `down` valid.
    Settle();

    const TBackendEvent& down = *seen(TBackendEventKind::KeyDown);
    EXPECT_EQ(down.Window, window);
    EXPECT_FALSE(down.Repeat);
    // Only Shift, Alt and Ctrl are compared; any other bits are ignored. For AltGr+e all three
    // must be clear.
    EXPECT_EQ(down.Shift & (ssShift | ssAlt | ssCtrl), c.Shift);
    const auto downAt = seen(TBackendEventKind::KeyDown) - Events().begin();
    std::string typed;
    // `at` and `downAt` both count from the start of Events(), so they can be compared directly.
    for (auto at = std::ptrdiff_t(from); at < std::ssize(Events()); ++at) {
      const TBackendEvent& e = Events()[at];
      if (e.Kind != TBackendEventKind::Char) continue;
      EXPECT_EQ(e.Window, window);
      EXPECT_GT(at, downAt) << "typed after its key-down";
      typed += e.Char;
    }
    EXPECT_EQ(typed, c.Typed);
    EXPECT_EQ(seen(TBackendEventKind::KeyUp)->Window, window);
  }
}
