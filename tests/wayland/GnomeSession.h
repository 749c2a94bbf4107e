// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CompositorSession.h"
#include "graphics/TBitmap.h"
#include "graphics/Types.h"

// GNOME Shell of the test's own, as a parent's desktop runs it but with no screen: headless,
// Wayland only, on one virtual monitor, with a private system bus, a session bus, a session
// manager that starts only the screen-saver proxy, PipeWire (which the remote-desktop input
// needs) and the permission store where the shell keeps what the parent allowed. Input comes
// from one remote-desktop session, pixels from the shell's screenshot interface; a small shell
// extension of the test's own writes each notification and modal dialog into the shell's log.
class GnomeSession : public CompositorSession {
 public:
  static constexpr int Width = 1024;
  static constexpr int Height = 768;

  GnomeSession();
  ~GnomeSession() override;

  bool MovePointer(int x, int y);

  // Whether the overview is shown; Overview(false) hides it.
  bool OverviewShown();
  void Overview(bool shown);
  // Whether the session manager says something inhibits what `flags` name (8: going idle).
  bool Inhibited(int flags);
  // What the permission store holds for the toy's shortcuts ("GRANTED", "DENIED", or empty
  // when nothing was stored); Forget() deletes it, as on a machine where it never ran.
  std::string ShortcutsPermission();
  void ForgetShortcutsPermission();

  // The shell's log since it started.
  std::string ShellLog() const;
  // The screen's pixels in `area`.
  std::unique_ptr<TBitmap> Grab(const TRect& area);

 protected:
  std::vector<std::string> Environment() const override;

 private:
  bool WriteFiles();
};
