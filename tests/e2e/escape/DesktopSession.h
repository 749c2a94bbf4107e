// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../XSession.h"
#include "Desktop.h"

// A desktop running on an X server of its own, with a scratch home, the session bus of the
// X session and, for a desktop shell, a system bus of its own: started until it is really up
// (its window manager answering, its compositor, its bus names, its panel, its overview closed)
// and stopped with every program it started, those that left their parent included.
class DesktopSession {
 public:
  // `beforeStart` readies the fresh X server (its screen size, say) before the desktop starts.
  DesktopSession(const Desktop& desktop, XSession::Options options,
                 const std::function<void(XSession&)>& beforeStart);
  ~DesktopSession();
  DesktopSession(const DesktopSession&) = delete;
  DesktopSession& operator=(const DesktopSession&) = delete;

  XSession& X() { return *x_; }
  const Desktop& Which() const { return desktop_; }
  // Empty once the desktop is up; otherwise what did not come up.
  const std::string& Failure() const { return failure_; }
  // The environment the desktop's own programs get (a shell's clean one), to run other
  // programs of the session in: a notification sent from it reaches the desktop.
  std::vector<std::string> SessionCommand(const std::vector<std::string>& argv) const;
  // Ends the desktop and everything it started; the programs still alive after that, by name.
  std::string Stop();
  // Runs `argv` to its end in the desktop's session; what it printed.
  std::string Output(const std::vector<std::string>& argv);
  // Closes what a way out left open on the desktop (a menu, the overview, a window the desktop
  // opened since it came up, but those of `keep`), with no toy running.
  void Calm(const std::vector<unsigned long>& keep);
  // Whether the desktop shows its overview (only a desktop that opens in one has it).
  bool OverviewOpen();
  // The programs running below this test process now, by name.
  static std::vector<std::string> Descendants();
  static std::vector<pid_t> DescendantsNamed(const std::string& name);

 private:
  std::string Start();
  std::string WaitUntilUp();
  bool NameOwned(const std::string& name);
  std::string BusQuery(const std::string& arguments);
  std::string OverviewState();
  bool PanelShown();
  std::vector<unsigned long> ManagedWindows();
  void StartSystemBus();

  Desktop desktop_;
  std::string home_;
  pid_t systemBus_ = -1;
  std::string systemBusAddress_;
  std::unique_ptr<XSession> x_;
  std::vector<std::string> environment_;
  // The windows the desktop showed once it was up.
  std::vector<unsigned long> upWindows_;
  std::string failure_;
};
