// SPDX-License-Identifier: GPL-3.0-or-later
// The SDL back end held to the contract on an X server of the test's own, judged from the
// server's side: what it maps, stacks, focuses and shows.
#include <stdlib.h>

#include <map>

#include "BackendContract.h"
#include "XSession.h"
#include "sdl/TSdlBackend.h"
#include "x11/SdlOnX11.h"
// Last: its macros (None, Bool, Status) break the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

constexpr int ScreenWidth = 800;
constexpr int ScreenHeight = 600;

// One server for every test of the process, with a French keyboard; each test has a back end of
// its own.
XSession& Server() {
  static XSession session({.Width = ScreenWidth, .Height = ScreenHeight, .Layout = "fr"});
  return session;
}

class TSdlProbe : public TBackendProbe {
 public:
  TSdlProbe() : x_(Server()), backend_(OpenSdlBackendOn(x_)) {}

  TBackend& Backend() override { return *backend_; }
  TSize Screen() const override { return {ScreenWidth, ScreenHeight}; }
  void Created(TWindowHandle window, const TWindowParams& params) override {
    captions_[window] = params.Caption;
  }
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

 private:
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
  std::string NameOf(Window w) {
    char* name = nullptr;
    std::string result;
    if (XFetchName(x_.display(), w, &name) && name) {
      result = name;
      XFree(name);
    }
    return result;
  }
  TWindowHandle HandleOf(Window w) {
    const std::string name = NameOf(w);
    for (const auto& [window, caption] : captions_) {
      if (caption == name) return window;
    }
    return 0;
  }
  Window XWindowOf(TWindowHandle window) {
    for (Window w : TopLevels()) {
      if (HandleOf(w) == window) return w;
    }
    return 0;
  }

  XSession& x_;
  std::map<TWindowHandle, std::string> captions_;
  std::unique_ptr<TSdlBackend> backend_;
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(SdlOnX11, BackendContract,
                         testing::Values(TBackendFactory{
                             "SdlOnX11", [] { return std::make_unique<TSdlProbe>(); }}),
                         BackendName);
