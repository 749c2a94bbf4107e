// SPDX-License-Identifier: GPL-3.0-or-later
// The native X11 back end held to the contract on an X server of the test's own, judged from
// the server's side: what it maps, stacks, focuses and shows.
#include <stdlib.h>

#include <algorithm>
#include <set>

#include "BackendContract.h"
#include "XSession.h"
#include "x11/TX11Backend.h"
// Last: its macros (None, Bool, Status) break the headers above.
#include <X11/Xlib.h>

namespace {

constexpr int ScreenWidth = 800;
constexpr int ScreenHeight = 600;

// One server for every test of the process, with a French keyboard; each test has a back end of
// its own.
XSession& Server() {
  static XSession session({.Width = ScreenWidth, .Height = ScreenHeight, .Layout = "fr"});
  return session;
}

class TX11Probe : public TBackendProbe {
 public:
  TX11Probe() : x_(Server()), backend_(Start(x_)) {}

  TBackend& Backend() override { return *backend_; }
  TSize Screen() const override { return {ScreenWidth, ScreenHeight}; }
  void Created(TWindowHandle window, const TWindowParams&) override { created_.insert(window); }
  bool IsShown(TWindowHandle window) override {
    XWindowAttributes attributes;
    return created_.count(window) && XGetWindowAttributes(x_.display(), window, &attributes) &&
           attributes.map_state == IsViewable;
  }
  std::vector<TWindowHandle> Stacking() override {
    std::vector<TWindowHandle> shown;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(x_.display(), DefaultRootWindow(x_.display()), &root, &parent, &children,
                   &count)) {
      for (unsigned i = 0; i < count; ++i) {
        if (IsShown(TWindowHandle(children[i]))) shown.push_back(TWindowHandle(children[i]));
      }
      if (children) XFree(children);
    }
    return shown;
  }
  TWindowHandle Focus() override {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(x_.display(), &focus, &revert);
    return created_.count(TWindowHandle(focus)) ? TWindowHandle(focus) : 0;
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
  static std::unique_ptr<TX11Backend> Start(XSession& x) {
    setenv("DISPLAY", x.DisplayName().c_str(), 1);
    return std::make_unique<TX11Backend>(TX11Backend::THolds::WhenAsked);
  }

  XSession& x_;
  std::set<TWindowHandle> created_;
  std::unique_ptr<TX11Backend> backend_;
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(NativeX11, BackendContract,
                         testing::Values(TBackendFactory{
                             "NativeX11", [] { return std::make_unique<TX11Probe>(); }}),
                         BackendName);
