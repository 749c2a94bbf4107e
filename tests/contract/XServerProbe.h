// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <vector>

#include "BackendContract.h"
#include "XSession.h"
// Last: its macros (None, Bool, Status) break the headers above; include this header last too.
#include <X11/Xlib.h>

// A back end on an X server held to the contract, judged from the server's side: what it maps,
// stacks, focuses and shows. One server for every test of the process, with a French keyboard;
// each test has a back end of its own. An instance tells which of the server's windows are its
// back end's.
class TXServerProbe : public TBackendProbe {
 public:
  TXServerProbe() : x_(Server()) {}

  TSize Screen() const override { return {ScreenWidth, ScreenHeight}; }
  bool IsShown(TWindowHandle window) override {
    const Window w = XWindowOf(window);
    XWindowAttributes attributes;
    return w && XGetWindowAttributes(x_.display(), w, &attributes) &&
           attributes.map_state == IsViewable;
  }
  std::vector<TWindowHandle> Stacking() override {
    std::vector<TWindowHandle> shown;
    for (Window w : TopLevels()) {
      const TWindowHandle window = HandleOf(w);
      if (window && IsShown(window)) shown.push_back(window);
    }
    return shown;
  }
  TWindowHandle Focus() override {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(x_.display(), &focus, &revert);
    return focus > PointerRoot ? HandleOf(focus) : 0;
  }
  TColor ScreenPixel(TPoint at) override { return x_.Pixel(at.x, at.y); }
  void MovePointer(TPoint at) override { x_.MovePointer(at.x, at.y); }
  bool CursorShown() override { return x_.CursorVisible(); }
  bool PressKey(TContractKey key, bool down) override {
    if (!x_.LayoutSet()) return false;
    const char* const keysyms[] = {"a",     "e",      "Shift_L", "ISO_Level3_Shift",
                                   "Alt_L", "Escape", "F4",      "space"};
    x_.Key(keysyms[int(key)], down);
    return true;
  }
  std::chrono::milliseconds Patience() const override { return std::chrono::seconds(5); }

 protected:
  XSession& X() { return x_; }
  // The back end's window that is the server's window `w`; 0 for any other.
  virtual TWindowHandle HandleOf(Window w) = 0;
  // The server's window of the back end's `window`; 0 where there is none.
  virtual Window XWindowOf(TWindowHandle window) = 0;
  // The root's children, from bottom to top.
  std::vector<Window> TopLevels() {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    std::vector<Window> windows;
    if (XQueryTree(x_.display(), DefaultRootWindow(x_.display()), &root, &parent, &children,
                   &count)) {
      windows.assign(children, children + count);
      if (children) XFree(children);
    }
    return windows;
  }

 private:
  static constexpr int ScreenWidth = 800;
  static constexpr int ScreenHeight = 600;
  static XSession& Server() {
    static XSession session({.Width = ScreenWidth, .Height = ScreenHeight, .Layout = "fr"});
    return session;
  }

  XSession& x_;
};
