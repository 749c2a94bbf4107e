// SPDX-License-Identifier: GPL-3.0-or-later
#include "X11Session.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "SdlKeyMap.h"
#include "X11FullScreen.h"
#include "X11GrabKeeper.h"
#include "X11Monitors.h"
#include "X11MotionHints.h"
#include "X11Placement.h"
#include "X11Resources.h"
#include "X11Visual.h"
#include "backend/InputTypes.h"
// Xlib's macros last: they would break the headers above.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace {

// Xlib does not let this handler return, and the connection is gone: nothing can be cleaned
// up through it, so the process ends at once, writing only with async-signal-safe calls.
int DisplayLost(Display*) {
  constexpr char message[] = "pimbo: the display went away; ending\n";
  [[maybe_unused]] const auto written = write(STDERR_FILENO, message, sizeof message - 1);
  _exit(0);
}

using XErrorHandler = int (*)(Display*, XErrorEvent*);

XErrorHandler& HandlerBeforeOurs() {
  static XErrorHandler previous = nullptr;
  return previous;
}

// Other programs' windows come and go while the toy, SDL or the window manager's messages still
// name them (seen: a desktop switcher's popup gone before a request about it arrived). Such an
// error says nothing about the toy's own windows, and Xlib's default answer ends the program.
// Likewise the focus, asked for one of the toy's windows whose frame a window manager has not
// mapped yet (seen with fluxbox at start), is refused: the focus is asked for again as the
// window is seen, and refusing it is no reason to end.
int OutliveOtherWindows(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow) return 0;
  if (error->error_code == BadMatch && error->request_code == X_SetInputFocus) return 0;
  const XErrorHandler previous = HandlerBeforeOurs();
  return previous ? previous(display, error) : 0;
}

// Set before SDL starts: SDL wraps the handler it finds and puts it back as it ends, when its
// second connection, closing, may only then learn that a wake-up it sent went to a window the
// first connection had just destroyed. Set after SDL, the handler would be gone by then and
// Xlib's default would end a toy quitting normally with a failure.
void OutliveGoneWindows() {
  const XErrorHandler previous = XSetErrorHandler(OutliveOtherWindows);
  if (previous != OutliveOtherWindows) HandlerBeforeOurs() = previous;
}

}  // namespace

void EndQuietlyWhenTheDisplayGoes() {
  // A request still being written when the server goes away (a picture put is megabytes) would
  // end the program by SIGPIPE, before Xlib sees the broken connection and calls the handler.
  std::signal(SIGPIPE, SIG_IGN);
  XSetIOErrorHandler(DisplayLost);
}

TX11Session::TX11Session() : own_(nullptr, XCloseDisplay) {
  // The choice is the program's: a driver named in the environment is not taken.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
  // The window surface must stay a plain memory buffer: through OpenGL the window is
  // re-created at start and every partial update costs several times more.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
  const char* display = std::getenv("DISPLAY");
  if (!display) throw ENoDisplay("no display to show the toy on (DISPLAY is not set)");
  OutliveGoneWindows();
  // Only video and timers: with nothing else initialised, waiting for events truly sleeps.
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
    throw ENoDisplay(std::string("cannot open the display ") + display + " (" + SDL_GetError() +
                     ")");
  }
  own_.reset(XOpenDisplay(nullptr));
  if (const std::string unsuitable = X11DisplayUnsuitable(own_.get()); !unsuitable.empty()) {
    own_.reset();
    SDL_Quit();
    throw ENoDisplay(unsuitable);
  }
  EndQuietlyWhenTheDisplayGoes();
  // The guard's holds rest on the keeper: without it the desktop's own shortcuts get through
  // for a moment after each of SDL's releases. Nothing to stop for, but not to pass in silence.
  if (!X11GrabKeeper::StandsInForSdl()) {
    std::fputs(
        "pimbo: warning: this SDL takes Xlib's functions itself, so its releases of the keyboard "
        "and the pointer cannot be held back; the desktop's shortcuts may get through at times\n",
        stderr);
  }
  // The X server's key events tell Alt from AltGr, which SDL's own key events do not.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

// However fast the pointer is driven, the toy reads one move per look at it (see
// X11MotionHints.h): a flood of moves cannot bury the keys typed among them.
void TX11Session::WindowCreated(SDL_Window* window) { X11AskMotionHints(window); }

int TX11Session::LogicalPixelsPerInch() { return X11LogicalPixelsPerInch(own_.get()); }

void TX11Session::CoverScreen(SDL_Window* window, int width, int height) {
  // Spanning the monitors is asked of a manager that has taken the window, and the holds that
  // follow need it seen.
  X11AwaitViewable(window);
  CoverScreenWithoutWindowManager(window, width, height);
  SpanAllMonitors(window);
  if (!monitorsWatched_) randrEventBase_ = WatchX11Monitors(window);
  monitorsWatched_ = true;
}

std::vector<TMonitorInfo> TX11Session::Monitors(SDL_Window* window) {
  return X11Monitors(window, own_.get());
}

TSize TX11Session::ScreenSize(SDL_Window* window) { return X11ScreenSize(window, own_.get()); }

bool TX11Session::TakeMonitorsChanged() { return std::exchange(monitorsChanged_, false); }

bool TX11Session::TakePointerEntered() { return std::exchange(pointerEntered_, false); }

// A transient window: the window manager keeps it above its owner whatever the order of showing.
bool TX11Session::KeepAbove(SDL_Window* window, TSize, SDL_Window* owner, bool) {
  SDL_SetWindowModalFor(window, owner);
  return false;
}

// SDL reports AltGr as right Alt on X11, so only the X server's own key event tells whether
// Alt itself was held: Alt is Mod1 there, AltGr shifts to level 3 without it.
void TX11Session::Observe(const SDL_SysWMmsg& message) {
  if (message.subsystem != SDL_SYSWM_X11) return;
  if (IsX11MonitorChange(message, randrEventBase_)) monitorsChanged_ = true;
  const XEvent& x = message.msg.x11.event;
  // SDL takes the crossing's place as the pointer's last one before it reports the move to
  // it, and drops that move as no move at all: a pointer that left the window (over a window
  // manager's edge window) and came back in one jump would leave the toy where it went out.
  if (x.type == EnterNotify && x.xcrossing.detail != NotifyInferior) pointerEntered_ = true;
  if (x.type != KeyPress && x.type != KeyRelease) return;
  xKeyAltHeld_ = (x.xkey.state & Mod1Mask) != 0;
}

bool TX11Session::AltHeld(Uint16 sdlModifiers) const {
  return xKeyAltHeld_.value_or((ShiftStateOf(sdlModifiers) & ssAlt) != 0);
}
