// SPDX-License-Identifier: GPL-3.0-or-later
#include "X11Guard.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstring>

#include "X11GrabKeeper.h"
#include "X11Monitors.h"
#include "X11Placement.h"

namespace {

constexpr long NetWmStateRemove = 0;
constexpr long NetWmStateAdd = 1;
// Requests from a pager or a tool acting for the user: managers honour them where they may
// refuse a program's own.
constexpr long SourceIsUser = 2;
constexpr unsigned long AllDesktops = 0xFFFFFFFFul;
// Against a window that rises again each time it is covered, the toy keeps restoring itself
// but no faster than this, so that neither program spins.
constexpr std::size_t MaxRaisesPerSecond = 10;
// A manager may drop a raise without a word: nothing is restacked, so no event comes back to
// act on. After a raise the stacking is looked at again shortly, for up to this many raises in
// a row that did not put it right; after that only the next event brings the guard back, so a
// manager that refuses every raise costs nothing while the toy is idle.
constexpr std::size_t RaisesLookedAfter = 4;
constexpr std::uint32_t RetryMs = 20;

Display* Xlib(void* display) { return static_cast<Display*>(display); }

struct WindowList {
  Window* Items = nullptr;
  unsigned int Count = 0;
  ~WindowList() {
    if (Items) XFree(Items);
  }
};

// A property's values, for the formats of 32 bits (delivered as longs by Xlib).
std::vector<unsigned long> Property(Display* display, Window window, Atom property, Atom type) {
  Atom actualType = None;
  int format = 0;
  unsigned long items = 0, left = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> values;
  if (XGetWindowProperty(display, window, property, 0, 64, False, type, &actualType, &format,
                         &items, &left, &data) == Success &&
      actualType == type && format == 32) {
    // Xlib widens each 32-bit value to a signed long: "every desktop" comes as all ones.
    const auto* longs = reinterpret_cast<const unsigned long*>(data);
    for (unsigned long i = 0; i < items; ++i) values.push_back(longs[i] & 0xFFFFFFFFul);
  }
  if (data) XFree(data);
  return values;
}

bool Contains(const std::vector<unsigned long>& values, unsigned long value) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

Window XWindowOf(SDL_Window* window, Display** display = nullptr) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
    return None;
  }
  if (display) *display = info.info.x11.display;
  return info.info.x11.window;
}

std::uint32_t Now() { return SDL_GetTicks(); }

// SDL's number for the button the X server numbers `button`; 0 for the wheel's, whose
// releases SDL ignores.
int SdlButtonOf(unsigned button) {
  if (button >= Button1 && button <= Button3) return int(button);
  // The side buttons come after the wheel's four.
  if (button >= 8) return int(button) - (8 - SDL_BUTTON_X1);
  return 0;
}

int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// Other programs' windows come and go between asking about them and acting on them: an error
// about one that just went must not end the toy, as Xlib's own handler would.
class XErrorsIgnored {
 public:
  explicit XErrorsIgnored(Display* display) : display_(display) {
    XSync(display_, False);
    previous_ = XSetErrorHandler(IgnoreXError);
  }
  ~XErrorsIgnored() {
    XSync(display_, False);
    XSetErrorHandler(previous_);
  }
  XErrorsIgnored(const XErrorsIgnored&) = delete;
  XErrorsIgnored& operator=(const XErrorsIgnored&) = delete;

 private:
  Display* display_;
  int (*previous_)(Display*, XErrorEvent*) = nullptr;
};

}  // namespace

struct X11Guard::Atoms {
  explicit Atoms(Display* d)
      : StateAtom(XInternAtom(d, "_NET_WM_STATE", False)),
        StickyAtom(XInternAtom(d, "_NET_WM_STATE_STICKY", False)),
        FullScreenAtom(XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", False)),
        AboveAtom(XInternAtom(d, "_NET_WM_STATE_ABOVE", False)),
        HiddenAtom(XInternAtom(d, "_NET_WM_STATE_HIDDEN", False)),
        DesktopAtom(XInternAtom(d, "_NET_WM_DESKTOP", False)),
        CurrentDesktopAtom(XInternAtom(d, "_NET_CURRENT_DESKTOP", False)),
        ActiveWindowAtom(XInternAtom(d, "_NET_ACTIVE_WINDOW", False)),
        WmStateAtom(XInternAtom(d, "WM_STATE", False)) {}
  Atom StateAtom, StickyAtom, FullScreenAtom, AboveAtom, HiddenAtom, DesktopAtom,
      CurrentDesktopAtom, ActiveWindowAtom, WmStateAtom;
};

std::unique_ptr<X11Guard> X11Guard::For(SDL_Window* window) {
  Display* display = nullptr;
  const Window xwindow = XWindowOf(window, &display);
  if (xwindow == None) return nullptr;
  return std::unique_ptr<X11Guard>(new X11Guard(window, display, xwindow));
}

X11Guard::X11Guard(SDL_Window* window, void* display, unsigned long xwindow)
    : window_(window),
      display_(display),
      xwindow_(xwindow),
      root_(DefaultRootWindow(Xlib(display))),
      atoms_(std::make_unique<Atoms>(Xlib(display))),
      keeper_(std::make_unique<X11GrabKeeper>(Xlib(display))) {
  // Windows appearing, restacking and desktop switches are all told on the root window. SDL
  // may listen there too: add to its mask, do not replace it.
  XWindowAttributes root{};
  XGetWindowAttributes(Xlib(display_), root_, &root);
  XSelectInput(Xlib(display_), root_,
               root.your_event_mask | SubstructureNotifyMask | PropertyChangeMask);
  XFlush(Xlib(display_));
}

X11Guard::~X11Guard() = default;

void X11Guard::Notice(const SDL_SysWMmsg& message) {
  if (message.subsystem != SDL_SYSWM_X11) return;
  const XEvent& event = message.msg.x11.event;
  switch (event.type) {
    case FocusIn:
    case FocusOut:
      // The grabs' own focus events would only start another round; SDL updates its grabs on
      // every other focus change, a window manager's own while the keyboard is held included.
      if (event.xfocus.mode != NotifyGrab) holdsLost_ = true;
      break;
    case ButtonRelease:
      // SDL lets go of the pointer when the last button comes up.
      holdsLost_ = true;
      if (event.xbutton.window == root_) HandOnRelease(event);
      break;
    case EnterNotify:
      // SDL lets go of the pointer whenever it enters one of the program's windows. The
      // guard's own grabs cause no crossing (see PointerGrabWindow); another program's does.
      if (event.xcrossing.mode != NotifyGrab) holdsLost_ = true;
      break;
    case ConfigureNotify:
      // A manager answers a raise of a window it frames, the program's other windows' included,
      // with a configuration it sends itself, which tells where the window is, not that any
      // window moved in the stack: that the server tells on the root, of the frames. Taken for a
      // restack, the once-a-second raise of the intro set off a whole look at the stacking
      // and both holds taken again.
      if (event.xconfigure.send_event && event.xconfigure.window != xwindow_) break;
      [[fallthrough]];
    case MapNotify:
    case UnmapNotify:
    case ReparentNotify:
    case CirculateNotify:
      stackChanged_ = true;
      holdsLost_ = true;
      if (event.xany.window == xwindow_) placeChanged_ = true;
      break;
    case PropertyNotify: {
      const Atom atom = event.xproperty.atom;
      if (event.xproperty.window == root_ && atom == atoms_->CurrentDesktopAtom) {
        placeChanged_ = stackChanged_ = holdsLost_ = true;
      } else if (event.xproperty.window == xwindow_ &&
                 (atom == atoms_->StateAtom || atom == atoms_->DesktopAtom ||
                  atom == atoms_->WmStateAtom)) {
        placeChanged_ = true;
        // SDL reads a change of the full-screen or hidden state as the window being shown
        // anew and updates its grabs, letting go of the pointer, which it does not hold itself.
        if (atom == atoms_->StateAtom) holdsLost_ = true;
      }
      break;
    }
    default:
      break;
  }
}

void X11Guard::HandOnRelease(const XEvent& event) {
  // The hold is moved into the root (over another program's window) only once no button is
  // down, but that is asked a moment before: a quick click on one of the program's windows
  // can fall in between, its press told to that window and its release to the root, where SDL
  // does not look. SDL would count the button as held from then on and follow no more moves.
  // The release goes on to the window SDL saw pressed, as if the hold had not moved.
  const int button = SdlButtonOf(event.xbutton.button);
  if (!button || !(SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON(button))) return;
  SDL_Window* focus = SDL_GetMouseFocus();
  const Window pressed = focus ? XWindowOf(focus) : None;
  XEvent handed = event;
  handed.xbutton.window = pressed ? pressed : xwindow_;
  handed.xbutton.subwindow = None;
  Window child = None;
  XTranslateCoordinates(Xlib(display_), root_, handed.xbutton.window, event.xbutton.x_root,
                        event.xbutton.y_root, &handed.xbutton.x, &handed.xbutton.y, &child);
  // Read next, before anything else the server sent.
  XPutBackEvent(Xlib(display_), &handed);
}

void X11Guard::Enforce(const std::vector<SDL_Window*>& ownWindows) {
  const std::uint32_t now = Now();
  if (retryAt_ && std::int32_t(now - retryAt_) >= 0) {
    retryAt_ = 0;
    holdsLost_ = placeChanged_ = stackChanged_ = true;
  }
  if (!holdsLost_ && !placeChanged_ && !stackChanged_) return;
  const XErrorsIgnored ignored(Xlib(display_));
  bool settled = true;
  if (placeChanged_) {
    placeChanged_ = false;
    settled = Restore() && settled;
  }
  if (stackChanged_) {
    stackChanged_ = false;
    settled = KeepOnTop(ownWindows) && settled;
  }
  if (holdsLost_) {
    holdsLost_ = false;
    settled = TakeHolds(ownWindows) && settled;
  }
  if (!settled && !retryAt_) retryAt_ = now + RetryMs;
}

std::uint32_t X11Guard::RetryDelayMs() const {
  if (!retryAt_) return 0;
  const std::int32_t left = std::int32_t(retryAt_ - Now());
  return left > 0 ? std::uint32_t(left) : 1;
}

bool X11Guard::TakeHolds(const std::vector<SDL_Window*>& ownWindows) {
  Display* d = Xlib(display_);
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(d, xwindow_, &attributes) || attributes.map_state != IsViewable) {
    return false;
  }
  // Events meant for the program's other windows still go to them (the intro window's keys
  // and clicks); everything else comes here instead of to the window manager's bindings.
  const int keyboard = XGrabKeyboard(d, xwindow_, True, GrabModeAsync, GrabModeAsync, CurrentTime);
  // While a button is down the pointer stays held where the press put it (SDL holds it in the
  // pressed window): moved now, the release would be told to another window, and SDL would
  // count the button as held from then on, deaf to the pointer's moves.
  Window rootReturn = None, child = None;
  int rootX = 0, rootY = 0, x = 0, y = 0;
  unsigned int buttons = 0;
  XQueryPointer(d, root_, &rootReturn, &child, &rootX, &rootY, &x, &y, &buttons);
  constexpr unsigned ButtonsDown =
      Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask;
  if (buttons & ButtonsDown) return false;
  const int pointer = XGrabPointer(d, PointerGrabWindow(ownWindows), True,
                                   ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                                   GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
  return keyboard == GrabSuccess && pointer == GrabSuccess;
}

unsigned long X11Guard::PointerGrabWindow(const std::vector<SDL_Window*>& ownWindows) {
  // A grab taken in another window than the one under the pointer makes the server report the
  // pointer crossing into it, and SDL answers every crossing by letting go of the pointer and
  // the keyboard: the guard would take them again, and so on without end. So the pointer is
  // held in the program's own window under it, where there is one.
  Display* d = Xlib(display_);
  Window rootReturn = None, top = None;
  int rootX = 0, rootY = 0, x = 0, y = 0;
  unsigned int buttons = 0;
  XQueryPointer(d, root_, &rootReturn, &top, &rootX, &rootY, &x, &y, &buttons);
  const bool overOwn = std::any_of(ownWindows.begin(), ownWindows.end(), [&](SDL_Window* w) {
    const Window own = XWindowOf(w);
    return own && (SDL_GetWindowFlags(w) & SDL_WINDOW_SHOWN) && TopLevelOf(own) == top;
  });
  // Over another program's window that stays above the toy (a manager's edge or corner window,
  // not drawn, which a full-screen window cannot cover), a hold in the program's windows would
  // make that crossing and be dropped at once, leaving the next click to that program. Held in
  // the root, the pointer crosses into none of them.
  if (!overOwn) return root_;
  Window under = root_;
  for (int depth = 0; depth < 8; ++depth) {
    Window child = None;
    if (!XQueryPointer(d, under, &rootReturn, &child, &rootX, &rootY, &x, &y, &buttons) ||
        child == None) {
      break;
    }
    under = child;
  }
  for (SDL_Window* window : ownWindows) {
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) && XWindowOf(window) == under) return under;
  }
  // On a frame a window manager drew around one of the program's windows: the root is the one
  // window whose hold makes no crossing into the program's.
  return root_;
}

bool X11Guard::Restore() {
  Display* d = Xlib(display_);
  const bool managed = X11WindowManagerRunning(d);
  bool settled = true;

  const auto desktop = Property(d, xwindow_, atoms_->DesktopAtom, XA_CARDINAL);
  const auto current = Property(d, root_, atoms_->CurrentDesktopAtom, XA_CARDINAL);
  const auto state = Property(d, xwindow_, atoms_->StateAtom, XA_ATOM);
  const bool everywhere =
      desktop.empty() || desktop[0] == AllDesktops || Contains(state, atoms_->StickyAtom);
  if (managed && !everywhere) {
    // Each request changes the window's properties, which brings the guard here again: asked
    // once per desktop the manager puts it on, or two answers that undo each other (a tiling
    // manager keeps a full-screen window on one desktop) would never end.
    if (desktop[0] != everywhereAskedOn_) {
      everywhereAskedOn_ = desktop[0];
      SendToWindowManager(atoms_->DesktopAtom, long(AllDesktops), SourceIsUser);
      SendToWindowManager(atoms_->StateAtom, NetWmStateAdd, long(atoms_->StickyAtom), 0,
                          SourceIsUser);
    } else if (!current.empty() && current[0] != desktop[0]) {
      // Where the manager cannot show a window everywhere, it comes back to the one in use.
      SendToWindowManager(atoms_->DesktopAtom, long(current[0]), SourceIsUser);
    }
    if (!current.empty() && current[0] != desktop[0]) settled = false;
  }

  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(d, xwindow_, &attributes)) return false;
  if (attributes.map_state != IsViewable || Contains(state, atoms_->HiddenAtom)) {
    // Minimised, hidden, or left on another desktop: mapping an iconic window asks the manager
    // to show it again, activating it brings it (or the desktop switch) back.
    if (managed) {
      SendToWindowManager(atoms_->StateAtom, NetWmStateRemove, long(atoms_->HiddenAtom), 0,
                          SourceIsUser);
    }
    XMapRaised(d, xwindow_);
    if (managed) SendToWindowManager(atoms_->ActiveWindowAtom, SourceIsUser, CurrentTime);
    return false;
  }

  const int width = WidthOfScreen(attributes.screen);
  const int height = HeightOfScreen(attributes.screen);
  int x = 0, y = 0;
  Window child = None;
  XTranslateCoordinates(d, xwindow_, root_, 0, 0, &x, &y, &child);
  if (x != 0 || y != 0 || attributes.width != width || attributes.height != height) {
    if (managed && X11Monitors(window_).size() > 1) {
      // A manager's full screen is one monitor: asked for here, it would undo the span the
      // window was first given, and the two would take turns.
      SpanAllMonitors(window_);
    } else if (managed) {
      // Some managers keep the state while a drag shrinks the window: ask anew.
      if (Contains(state, atoms_->FullScreenAtom)) {
        SendToWindowManager(atoms_->StateAtom, NetWmStateRemove, long(atoms_->FullScreenAtom), 0,
                            SourceIsUser);
      }
      SendToWindowManager(atoms_->StateAtom, NetWmStateAdd, long(atoms_->FullScreenAtom), 0,
                          SourceIsUser);
    }
    XMoveResizeWindow(d, xwindow_, 0, 0, unsigned(width), unsigned(height));
    settled = false;
  }
  return settled;
}

bool X11Guard::KeepOnTop(const std::vector<SDL_Window*>& ownWindows) {
  Display* d = Xlib(display_);
  const Window top = TopLevelOf(xwindow_);
  struct Own {
    Window Client, Top;
  };
  std::vector<Own> own;
  for (SDL_Window* window : ownWindows) {
    if (window == window_ || !(SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN)) continue;
    if (const Window x = XWindowOf(window)) own.push_back({x, TopLevelOf(x)});
  }
  Window rootReturn = None, parent = None;
  WindowList children;
  if (!XQueryTree(d, root_, &rootReturn, &parent, &children.Items, &children.Count)) return true;
  Window* end = children.Items + children.Count;
  Window* at = std::find(children.Items, end, top);
  if (at == end) return true;

  // The program's other windows (the intro window) belong above the guarded one.
  bool ownBelow = false;
  for (const Own& o : own) ownBelow = ownBelow || std::find(at + 1, end, o.Top) == end;
  const int width = DisplayWidth(d, DefaultScreen(d));
  const int height = DisplayHeight(d, DefaultScreen(d));
  std::vector<Window> intrudersAbove;
  bool coveredByManaged = false;
  for (Window* w = at + 1; w != end; ++w) {
    if (std::any_of(own.begin(), own.end(), [&](const Own& o) { return o.Top == *w; })) continue;
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d, *w, &a) || a.map_state != IsViewable || a.c_class != InputOutput)
      continue;
    if (a.x >= width || a.y >= height || a.x + a.width <= 0 || a.y + a.height <= 0) continue;
    if (a.override_redirect) {
      intrudersAbove.push_back(*w);
    } else {
      coveredByManaged = true;
    }
  }
  if (intrudersAbove.empty() && !coveredByManaged && !ownBelow) {
    raisesInARow_ = 0;
    return true;
  }

  const std::uint32_t now = Now();
  std::erase_if(recentRaises_, [&](std::uint32_t t) { return now - t >= 1000; });
  if (recentRaises_.size() >= MaxRaisesPerSecond) {
    const std::uint32_t next = recentRaises_.front() + 1000;
    if (!retryAt_ || std::int32_t(next - retryAt_) < 0) retryAt_ = next;
    return true;
  }
  recentRaises_.push_back(now);

  const bool managed = X11WindowManagerRunning(d);
  // A popup that bypasses the window manager is not restacked by it either: it goes below.
  for (Window w : intrudersAbove) XLowerWindow(d, w);
  if (coveredByManaged) {
    XRaiseWindow(d, top);
    if (managed) {
      // Some managers keep the windows that asked to stay above others in a layer higher than
      // full-screen ones: asking anew to stay above puts the toy at the top of that layer.
      SendToWindowManager(atoms_->StateAtom, NetWmStateRemove, long(atoms_->AboveAtom), 0,
                          SourceIsUser);
      SendToWindowManager(atoms_->StateAtom, NetWmStateAdd, long(atoms_->AboveAtom), 0,
                          SourceIsUser);
      SendToWindowManager(atoms_->ActiveWindowAtom, SourceIsUser, CurrentTime);
    }
  }
  for (const Own& o : own) {
    XRaiseWindow(d, o.Top);
    XRaiseWindow(d, o.Client);
    // Managers that lift a focused full-screen window above all others keep its dialogs above
    // it only while one of them has the focus.
    if (managed) SendToWindowManager(o.Client, atoms_->ActiveWindowAtom, SourceIsUser, CurrentTime);
  }
  return ++raisesInARow_ > RaisesLookedAfter;
}

unsigned long X11Guard::TopLevelOf(unsigned long xwindow) {
  Display* d = Xlib(display_);
  Window w = xwindow;
  while (true) {
    Window rootReturn = None, parent = None;
    WindowList children;
    if (!XQueryTree(d, w, &rootReturn, &parent, &children.Items, &children.Count)) return w;
    if (parent == None || parent == rootReturn) return w;
    w = parent;
  }
}

void X11Guard::SendToWindowManager(unsigned long atom, long a0, long a1, long a2, long a3) {
  SendToWindowManager(xwindow_, atom, a0, a1, a2, a3);
}

void X11Guard::SendToWindowManager(unsigned long xwindow, unsigned long atom, long a0, long a1,
                                   long a2, long a3) {
  Display* d = Xlib(display_);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = xwindow;
  event.xclient.message_type = atom;
  event.xclient.format = 32;
  event.xclient.data.l[0] = a0;
  event.xclient.data.l[1] = a1;
  event.xclient.data.l[2] = a2;
  event.xclient.data.l[3] = a3;
  XSendEvent(d, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

void X11PrepareFullScreenOnEveryDesktop(SDL_Window* window) {
  Display* d = nullptr;
  const Window xwindow = XWindowOf(window, &d);
  if (xwindow == None) return;
  // Read when the manager first takes the window: a tiling manager lays it out full screen
  // from the start instead of floating it at its design size.
  std::vector<Atom> state;
  for (const unsigned long atom :
       Property(d, xwindow, XInternAtom(d, "_NET_WM_STATE", False), XA_ATOM)) {
    state.push_back(atom);
  }
  for (const char* name :
       {"_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_ABOVE", "_NET_WM_STATE_STICKY"}) {
    const Atom atom = XInternAtom(d, name, False);
    if (std::find(state.begin(), state.end(), atom) == state.end()) state.push_back(atom);
  }
  XChangeProperty(d, xwindow, XInternAtom(d, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(state.data()), int(state.size()));
  const long everywhere = long(AllDesktops);
  XChangeProperty(d, xwindow, XInternAtom(d, "_NET_WM_DESKTOP", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&everywhere), 1);
  XFlush(d);
}
