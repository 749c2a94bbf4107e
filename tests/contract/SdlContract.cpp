// SPDX-License-Identifier: GPL-3.0-or-later
// The SDL back end held to the contract on an X server of the test's own. SDL names no X
// window, so the probe knows the back end's windows by their captions.
#include <map>
#include <string>

#include "sdl/TSdlBackend.h"
#include "x11/SdlOnX11.h"
// Last: Xlib's macros.
#include "XServerProbe.h"
// Needs Xlib.h, which the probe brings.
#include <X11/Xutil.h>

namespace {

class TSdlProbe : public TXServerProbe {
 public:
  TSdlProbe() : backend_(OpenSdlBackendOn(X())) {}

  TBackend& Backend() override { return *backend_; }
  void Created(TWindowHandle window, const TWindowParams& params) override {
    captions_[window] = params.Caption;
  }

 protected:
  TWindowHandle HandleOf(Window w) override {
    const std::string name = NameOf(w);
    for (const auto& [window, caption] : captions_) {
      if (caption == name) return window;
    }
    return 0;
  }
  Window XWindowOf(TWindowHandle window) override {
    for (Window w : TopLevels()) {
      if (HandleOf(w) == window) return w;
    }
    return 0;
  }

 private:
  std::string NameOf(Window w) {
    char* name = nullptr;
    std::string result;
    if (XFetchName(X().display(), w, &name) && name) {
      result = name;
      XFree(name);
    }
    return result;
  }

  std::map<TWindowHandle, std::string> captions_;
  std::unique_ptr<TSdlBackend> backend_;
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(SdlOnX11, BackendContract,
                         testing::Values(TBackendFactory{
                             "SdlOnX11", [] { return std::make_unique<TSdlProbe>(); }}),
                         BackendName);
