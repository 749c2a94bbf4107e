// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// A desktop a parent may run the toy on: a window manager alone, or a whole desktop shell
// with the helpers it needs.
struct Desktop {
  // As the README's table names it.
  std::string Name;
  // The test suite's name: letters, digits and underscores.
  std::string Id;
  // The programs that make the desktop, started in order; none: a bare X server.
  std::vector<std::vector<std::string>> Commands = {};
  // A desktop shell reads its whole session from its environment and the message buses: it
  // starts with nothing of the test's environment, a system bus of its own and these
  // variables. A plain window manager keeps the test's environment.
  bool Shell = false;
  std::vector<std::string> Environment = {};
  // Names the shell owns on the session bus once it is up.
  std::vector<std::string> BusNames = {};
  // Whether it composites the screen itself: then it draws popups and notifications, and
  // only a screenshot tells what the child sees.
  bool Compositing = false;
  // It shows a panel as a window of its own, which must be up before the desktop counts as up.
  bool PanelWindow = false;
  // It opens in an overview that keeps the keyboard until Escape closes it.
  bool OpensInOverview = false;
  // It shows the notifications other programs send.
  bool ShowsNotifications = false;
};

const std::vector<Desktop>& Desktops();
