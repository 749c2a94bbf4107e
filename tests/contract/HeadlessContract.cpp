// SPDX-License-Identifier: GPL-3.0-or-later
// The headless back end held to the contract the SDL one is held to on a real X server.
#include <algorithm>

#include "BackendContract.h"
#include "graphics/TCanvas.h"
#include "headless/THeadlessBackend.h"

namespace {

// Answers the contract's questions from the state of a headless back end it owns. Nothing needs
// waiting for: Patience() is zero, so Eventually looks once. Stacking() keeps the back end's order
// but drops windows that are not visible, and ScreenPixel() builds on it, reading the topmost
// window that contains the point.
class THeadlessProbe : public TBackendProbe {
 public:
  TBackend& Backend() override { return backend_; }
  TSize Screen() const override { return {800, 600}; }
  bool IsShown(TWindowHandle window) override {
    const THeadlessBackend::Window* w = backend_.FindWindow(window);
    return w && w->Visible;
  }
  std::vector<TWindowHandle> Stacking() override {
    std::vector<TWindowHandle> shown;
    for (TWindowHandle window : backend_.StackingOrder()) {
      if (IsShown(window)) shown.push_back(window);
    }
    return shown;
  }
  TWindowHandle Focus() override { return backend_.InputFocus(); }
  TColor ScreenPixel(TPoint at) override {
    const std::vector<TWindowHandle> stacking = Stacking();
    for (auto it = stacking.rbegin(); it != stacking.rend(); ++it) {
      const THeadlessBackend::Window& w = *backend_.FindWindow(*it);
      // With a window at (50, 40), screen point (60, 60) is its pixel (10, 20). A point outside
      // falls through to the next window down, and to black below the last.
      const TPoint client{at.x - w.Origin.x, at.y - w.Origin.y};
      if (client.x >= 0 && client.y >= 0 && client.x < w.Size.cx && client.y < w.Size.cy) {
        return w.Pixels.Canvas()->Pixel(client.x, client.y);
      }
    }
    return clBlack;
  }
  void MovePointer(TPoint at) override { backend_.MovePointer(at); }
  bool CursorShown() override { return backend_.CursorVisible(); }
  bool PressKey(TContractKey key, bool down) override {
    // Indexed by the enum's value, so the order must follow TContractKey.
    constexpr TKeyCode codes[] = {'A',     'E',       VK_SHIFT, THeadlessBackend::AltGrKey,
                                  VK_MENU, VK_ESCAPE, VK_F4,    VK_SPACE};
    backend_.PressKey(codes[int(key)], down);
    return true;
  }
  std::chrono::milliseconds Patience() const override { return {}; }

 private:
  // Must agree with Screen(), which repeats the size.
  THeadlessBackend backend_{{800, 600}};
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Headless, BackendContract,
                         testing::Values(TBackendFactory{
                             "Headless", [] { return std::make_unique<THeadlessProbe>(); }}),
                         BackendName);
