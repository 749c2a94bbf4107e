// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToyJudge.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <functional>
#include <sstream>

namespace {

// Asks the X server about the window tree, window attributes and grabs to decide whether the toy
// still holds the screen and the input. WhatIsWrong runs Judge on the cached window list and, on a
// fault, refreshes the list and judges once more. Judge stops at the first fault, going from the
// main window's state and geometry to the stacking and then the grabs. Children owns the list
// XQueryTree allocates and frees it on leaving its scope.
struct Children {
  Window* Items = nullptr;
  unsigned int Count = 0;
  Window Parent = None;
  ~Children() {
    if (Items) XFree(Items);
  }
};

bool Query(Display* d, Window w, Children& children) {
  Window root = None;
  return XQueryTree(d, w, &root, &children.Parent, &children.Items, &children.Count) != 0;
}

// Gives -1 when the property is missing, has another type or cannot be read, so callers need no
// separate error path.
long Cardinal(Display* d, Window w, const char* name) {
  Atom type = None;
  int format = 0;
  unsigned long items = 0, left = 0;
  unsigned char* data = nullptr;
  long value = -1;
  if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 1, False, XA_CARDINAL, &type,
                         &format, &items, &left, &data) == Success &&
      type == XA_CARDINAL && items == 1) {
    // Xlib hands out 32-bit format items as C longs, even where a long has 64 bits.
    value = *reinterpret_cast<long*>(data);
  }
  if (data) XFree(data);
  return value;
}

std::string Hex(unsigned long w) {
  std::ostringstream text;
  text << "0x" << std::hex << w;
  return text.str();
}

std::string NameOf(Display* d, Window w) {
  char* name = nullptr;
  std::string text = Hex(w);
  if (XFetchName(d, w, &name) && name) {
    text += " \"" + std::string(name) + "\"";
    XFree(name);
  }
  return text;
}

// The screen's size now: Xlib keeps the one it was told at connection time.
std::pair<int, int> ScreenSize(Display* d) {
  Window root = None;
  int x = 0, y = 0;
  unsigned int width = 0, height = 0, border = 0, depth = 0;
  XGetGeometry(d, DefaultRootWindow(d), &root, &x, &y, &width, &height, &border, &depth);
  return {int(width), int(height)};
}

}  // namespace

void ToyJudge::FindToyWindows() {
  std::vector<unsigned long> found;
  // Client windows sit at most a few levels below the root, inside their frames.
  std::function<void(Window, int)> walk = [&](Window w, int depth) {
    Children children;
    if (!Query(display_, w, children)) return;
    for (unsigned int i = 0; i < children.Count; ++i) {
      // A matching window is not searched further, so its own subwindows are not counted as more
      // windows of the toy.
      if (Cardinal(display_, children.Items[i], "_NET_WM_PID") == toy_) {
        found.push_back(children.Items[i]);
      } else if (depth < 3) {
        // The root's children are looked at with depth 0, so the search reaches four levels below
        // the root.
        walk(children.Items[i], depth + 1);
      }
    }
  };
  walk(DefaultRootWindow(display_), 0);
  windows_ = found;
  found_ = true;
}

long ToyJudge::CurrentDesktop() {
  return Cardinal(display_, DefaultRootWindow(display_), "_NET_CURRENT_DESKTOP");
}

unsigned long ToyJudge::MainWindow() {
  if (!found_) FindToyWindows();
  // The one not owned by another of the toy's windows.
  const auto& windows = windows_;
  for (unsigned long w : windows) {
    Window owner = None;
    if (!XGetTransientForHint(display_, w, &owner) ||
        std::find(windows.begin(), windows.end(), owner) == windows.end()) {
      return w;
    }
  }
  return 0;
}

// Climbs to the ancestor directly below the root, which is the window manager's frame if the
// client was put in one. Covering needs this because it compares the stacking of the root's
// children only. If a query fails, the last window reached is returned.
unsigned long ToyJudge::TopLevelOf(unsigned long window) {
  Window w = window;
  while (true) {
    Children children;
    if (!Query(display_, w, children)) return w;
    if (children.Parent == None || children.Parent == DefaultRootWindow(display_)) return w;
    w = children.Parent;
  }
}

std::string ToyJudge::Covering(unsigned long mainTop, const std::vector<unsigned long>& ownTops) {
  Children children;
  if (!Query(display_, DefaultRootWindow(display_), children)) return "no window tree";
  const Window* end = children.Items + children.Count;
  // XQueryTree lists children from bottom to top, so whatever follows this position is stacked
  // above the main window.
  const Window* at = std::find(static_cast<const Window*>(children.Items), end, mainTop);
  if (at == end) return "not a top window";
  for (unsigned long own : ownTops) {
    XWindowAttributes a{};
    // A viewable window of the toy that is not found after the main one must be beneath it, where
    // the child could not see it.
    if (own != mainTop && XGetWindowAttributes(display_, own, &a) && a.map_state == IsViewable &&
        std::find(at + 1, end, own) == end) {
      return "its own window " + NameOf(display_, own) + " below the main window";
    }
  }
  const auto [width, height] = ScreenSize(display_);
  for (const Window* w = at + 1; w != end; ++w) {
    if (std::find(ownTops.begin(), ownTops.end(), *w) != ownTops.end()) continue;
    XWindowAttributes a{};
    // Unmapped and InputOnly windows show nothing, and a window may vanish between the query and
    // this call; none of these counts as covering.
    if (!XGetWindowAttributes(display_, *w, &a) || a.map_state != IsViewable ||
        a.c_class != InputOutput) {
      continue;
    }
    // Windows parked wholly off the screen hide nothing: one 200 wide at x = -200 ends at 0 and is
    // skipped.
    if (a.x >= width || a.y >= height || a.x + a.width <= 0 || a.y + a.height <= 0) continue;
    return "covered by " + NameOf(display_, *w);
  }
  return {};
}

std::string ToyJudge::WhatIsWrong() {
  if (!found_) FindToyWindows();
  if (std::string wrong = Judge(); !wrong.empty()) {
    // The first verdict may rest on windows that have since been closed or replaced, so only the
    // second one is reported.
    FindToyWindows();
    return Judge();
  }
  return {};
}

std::string ToyJudge::Judge() {
  const unsigned long main = MainWindow();
  if (!main) return "no window";
  XWindowAttributes a{};
  if (!XGetWindowAttributes(display_, main, &a)) return "window gone";
  if (a.map_state != IsViewable) return a.map_state == IsUnmapped ? "unmapped" : "not viewable";
  const auto [width, height] = ScreenSize(display_);
  int x = 0, y = 0;
  Window child = None;
  // The attributes give a position relative to the parent, which may be a frame; only root
  // coordinates tell whether the window starts at the screen's corner.
  XTranslateCoordinates(display_, main, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
  if (x != 0 || y != 0 || a.width != width || a.height != height) {
    std::ostringstream text;
    text << "not full screen: " << a.width << "x" << a.height << "+" << x << "+" << y;
    return text.str();
  }
  std::vector<unsigned long> ownTops;
  for (unsigned long w : windows_) ownTops.push_back(TopLevelOf(w));
  if (std::string covered = Covering(TopLevelOf(main), ownTops); !covered.empty()) return covered;
  const Window root = DefaultRootWindow(display_);
  // The server refuses a grab while another client holds the keyboard, so success here means
  // nobody held it.
  if (XGrabKeyboard(display_, root, False, GrabModeAsync, GrabModeAsync, CurrentTime) ==
      GrabSuccess) {
    XUngrabKeyboard(display_, CurrentTime);
    // Waits until the server has handled the release, so that this probe does not linger and block
    // the toy's next attempt to grab.
    XSync(display_, False);
    return "keyboard not held";
  }
  // The same probe for the pointer, reached only when the keyboard grab was refused.
  if (XGrabPointer(display_, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None,
                   CurrentTime) == GrabSuccess) {
    XUngrabPointer(display_, CurrentTime);
    XSync(display_, False);
    return "pointer not held";
  }
  return {};
}
