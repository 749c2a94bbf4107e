// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "backend/TBackend.h"
#include "graphics/TColor.h"

// The keys the contract presses, named as on a French (AZERTY) keyboard; each probe presses the
// key that bears the name.
enum class TContractKey { A, E, Shift, AltGr, Alt, Escape, F4, Space };

// What a back end did, seen from outside it: the window system's own view for a real back end,
// the model's state for the headless one. The contract suite asserts through this only, so the
// same test holds every back end to the same behaviour.
class TBackendProbe {
 public:
  virtual ~TBackendProbe() = default;
  virtual TBackend& Backend() = 0;
  // The screen the session was started with.
  virtual TSize Screen() const = 0;
  // Told of every window the suite creates, before it is shown.
  virtual void Created(TWindowHandle, const TWindowParams&) {}
  virtual bool IsShown(TWindowHandle window) = 0;
  // The suite's shown windows, from bottom to top.
  virtual std::vector<TWindowHandle> Stacking() = 0;
  // The window that has the keyboard; 0 when none of the suite's has it.
  virtual TWindowHandle Focus() = 0;
  virtual TColor ScreenPixel(TPoint at) = 0;
  // Moves the pointer as a person would, to `at` in screen coordinates.
  virtual void MovePointer(TPoint at) = 0;
  // Whether the pointer can be seen where it is now.
  virtual bool CursorShown() = 0;
  // Presses or releases `key` as a person would, for the window with the keyboard; false where
  // the probe cannot press keys.
  virtual bool PressKey(TContractKey, bool /*down*/) { return false; }
  // How long what the back end was asked to do may take to show; zero where it shows at once.
  virtual std::chrono::milliseconds Patience() const = 0;
};

// One back end the contract is run against: a factory per back end (headless, SDL on X11; a
// Wayland one would add its own).
struct TBackendFactory {
  std::string Name;
  std::function<std::unique_ptr<TBackendProbe>()> Make;
};

// GoogleTest names the back end a test ran against by this.
inline void PrintTo(const TBackendFactory& factory, std::ostream* out) { *out << factory.Name; }

inline std::string BackendName(const testing::TestParamInfo<TBackendFactory>& info) {
  return info.param.Name;
}

class BackendContract : public testing::TestWithParam<TBackendFactory> {
 protected:
  void SetUp() override;
  void TearDown() override { probe_.reset(); }

  TBackend& Backend() { return probe_->Backend(); }
  TBackendProbe& Probe() { return *probe_; }
  TWindowHandle Create(const std::string& caption, const TRect& bounds, bool maximized = false);
  // Reads every pending event into Events().
  void Drain();
  const std::vector<TBackendEvent>& Events() const { return events_; }
  // Reads events until `condition` holds or the probe's patience runs out.
  bool Eventually(const std::function<bool()>& condition);
  // Gives a change that must not happen the time it would take to happen.
  void Settle();
  void Fill(TBitmap& frame, TColor color);
  // Creates a window at `bounds` and shows it.
  TWindowHandle ShowAt(const std::string& caption, const TRect& bounds);
  // Presents `frame` (200 x 150, in the window at `bounds`) red, then blue in two areas at once:
  // the screen shows blue exactly there.
  void ExpectOnlyTheAreaPresented(TWindowHandle window, const TRect& bounds, TBitmap& frame);

 private:
  std::unique_ptr<TBackendProbe> probe_;
  std::vector<TBackendEvent> events_;
};
