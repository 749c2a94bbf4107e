// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CompositorSession.h"
#include "graphics/TBitmap.h"
#include "graphics/Types.h"

// KDE's compositor of the test's own: kwin_wayland on a virtual output, in a session bus of
// its own (it reaches its global shortcuts through it), run from a copy without the file
// capability the installed program carries, which an unprivileged start is refused here.
// Input comes from one fake-input client for the whole test, pixels from KWin's screenshot
// interface.
class KwinSession : public CompositorSession {
 public:
  static constexpr int Width = 1024;
  static constexpr int Height = 768;

  KwinSession();
  ~KwinSession() override;

  bool MovePointer(int x, int y);
  // KWin's log since it started.
  std::string CompositorLog() const;
  // How many times KWin asked the desktop shell to open its launcher (Meta pressed alone).
  int LauncherCalls() const;
  // The screen's pixels in `area`.
  std::unique_ptr<TBitmap> Grab(const TRect& area);

 protected:
  std::vector<std::string> Environment() const override;
};
