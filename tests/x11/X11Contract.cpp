// SPDX-License-Identifier: GPL-3.0-or-later
// The native X11 back end held to the contract on an X server of the test's own. Its window
// handles are the server's window ids.
#include <stdlib.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "x11/TX11Backend.h"
// Last: Xlib's macros.
#include "XServerProbe.h"

namespace {

class TX11Probe : public TXServerProbe {
 public:
  TX11Probe() : backend_(Start(X())) {}

  TBackend& Backend() override { return *backend_; }
  void Created(TWindowHandle window, const TWindowParams&) override { created_.insert(window); }

 protected:
  TWindowHandle HandleOf(Window w) override {
    return created_.count(TWindowHandle(w)) ? TWindowHandle(w) : 0;
  }
  // Another connection's questions may reach the server before the back end's requests that
  // made a window: a window is asked about only once the server lists it.
  Window XWindowOf(TWindowHandle window) override {
    const std::vector<Window> listed = TopLevels();
    return created_.count(window) && std::find(listed.begin(), listed.end(), window) != listed.end()
               ? window
               : 0;
  }

 private:
  static std::unique_ptr<TX11Backend> Start(XSession& x) {
    setenv("DISPLAY", x.DisplayName().c_str(), 1);
    return std::make_unique<TX11Backend>(TX11Backend::THolds::WhenAsked);
  }

  std::set<TWindowHandle> created_;
  std::unique_ptr<TX11Backend> backend_;
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(NativeX11, BackendContract,
                         testing::Values(TBackendFactory{
                             "NativeX11", [] { return std::make_unique<TX11Probe>(); }}),
                         BackendName);
