// SPDX-License-Identifier: GPL-3.0-or-later
// The native Wayland back end held to the contract, in this process, on a sway of the test's
// own: what the screen shows is read back with grim, what the compositor was told of the
// windows laid on the full-screen one from the back end, as no compositor tells of those.
#include <stdlib.h>

#include <regex>

#include "BackendContract.h"
#include "SwaySession.h"
#include "graphics/TCanvas.h"
#include "wayland/TWaylandBackend.h"

namespace {

// One compositor for every test of the process, with a French keyboard; each test has a back
// end of its own.
SwaySession& Compositor() {
  static SwaySession session("fr");
  return session;
}

class TWaylandProbe : public TBackendProbe {
 public:
  TWaylandProbe() : sway_(Compositor()), backend_(Start(sway_)) {}

  TBackend& Backend() override { return *backend_; }
  TSize Screen() const override { return {SwaySession::Width, SwaySession::Height}; }
  bool IsShown(TWindowHandle window) override {
    return backend_->IsShown(window) && FullScreenShown();
  }
  std::vector<TWindowHandle> Stacking() override {
    return FullScreenShown() ? backend_->ShownStacking() : std::vector<TWindowHandle>{};
  }
  TWindowHandle Focus() override { return backend_->FocusedWindow(); }
  TColor ScreenPixel(TPoint at) override {
    return sway_.Grab({at.x, at.y, at.x + 1, at.y + 1})->Canvas()->Pixel(0, 0);
  }
  void MovePointer(TPoint at) override {
    pointer_ = at;
    sway_.MovePointer(at.x, at.y);
  }
  // The suite's windows show black where nothing was presented, as does the full-screen
  // window under them: anything else beside the pointer's point is the pointer's picture.
  bool CursorShown() override {
    const auto shown = sway_.Grab({pointer_.x, pointer_.y, pointer_.x + 8, pointer_.y + 12}, true);
    for (int y = 0; y < shown->Height(); ++y) {
      for (int x = 0; x < shown->Width(); ++x) {
        if (shown->Canvas()->Pixel(x, y) != clBlack) return true;
      }
    }
    return false;
  }
  bool PressKey(TContractKey key, bool down) override {
    const char* const keysyms[] = {"a",     "e",      "Shift_L", "ISO_Level3_Shift",
                                   "Alt_L", "Escape", "F4",      "space"};
    return sway_.Key(keysyms[int(key)], down);
  }
  std::chrono::milliseconds Patience() const override { return std::chrono::seconds(5); }

 private:
  static std::unique_ptr<TWaylandBackend> Start(SwaySession& sway) {
    if (!sway.Ready()) throw std::runtime_error(sway.Problem());
    setenv("WAYLAND_DISPLAY", sway.WaylandSocket().c_str(), 1);
    return std::make_unique<TWaylandBackend>();
  }
  // Whether sway shows the back end's one window, full screen.
  bool FullScreenShown() {
    static const std::regex fullScreen(
        R"re("fullscreen_mode":\s*1,[^}]*"app_id":\s*"pimbo",\s*"visible":\s*true)re");
    return std::regex_search(sway_.Sway({"-t", "get_tree", "--raw"}), fullScreen);
  }

  SwaySession& sway_;
  std::unique_ptr<TWaylandBackend> backend_;
  TPoint pointer_;
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(WaylandOnSway, BackendContract,
                         testing::Values(TBackendFactory{
                             "WaylandOnSway", [] { return std::make_unique<TWaylandProbe>(); }}),
                         BackendName);
