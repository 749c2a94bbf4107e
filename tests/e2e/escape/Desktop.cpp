// SPDX-License-Identifier: GPL-3.0-or-later
#include "Desktop.h"

// Hands out one fixed table of desktops, from a bare X server to whole shells, as plain data with
// no logic of its own. DesktopSession reads an entry to learn which commands to start and in what
// order, whether they get a clean environment, and which signs to wait for before the desktop
// counts as up. A field an entry leaves out keeps the default in Desktop, so the first entry
// starts nothing and waits for nothing.
const std::vector<Desktop>& Desktops() {
  // Built on the first call. Designated initializers must follow the order in which Desktop
  // declares its fields, or the table does not compile.
  static const std::vector<Desktop> desktops = {
      {.Name = "no window manager", .Id = "no_window_manager"},
      {.Name = "openbox", .Id = "openbox", .Commands = {{"openbox", "--sm-disable"}}},
      {.Name = "fluxbox", .Id = "fluxbox", .Commands = {{"fluxbox"}}},
      {.Name = "icewm", .Id = "icewm", .Commands = {{"icewm"}}},
      // Reads its settings through a settings daemon on the session bus.
      {.Name = "xfwm4",
       .Id = "xfwm4",
       .Commands = {{"dbus-run-session", "--", "xfwm4", "--compositor=off"}}},
      {.Name = "marco", .Id = "marco", .Commands = {{"marco", "--no-composite"}}},
      {.Name = "i3", .Id = "i3", .Commands = {{"i3"}}},
      {.Name = "mutter",
       .Id = "mutter",
       .Commands = {{"mutter", "--x11", "--replace"}},
       .Shell = true,
       .Compositing = true},
      {.Name = "GNOME Shell",
       .Id = "gnome_shell",
       .Commands = {{"gnome-shell", "--x11", "--replace"}},
       .Shell = true,
       .Environment = {"XDG_CURRENT_DESKTOP=GNOME", "XDG_SESSION_TYPE=x11"},
       .BusNames = {"org.gnome.Shell"},
       .Compositing = true,
       .OpensInOverview = true,
       .ShowsNotifications = true},
      // kwin starts its shortcut daemon through the bus; plasmashell draws the panel.
      {.Name = "KDE Plasma",
       .Id = "kde_plasma",
       .Commands = {{"kwin_x11", "--replace"}, {"plasmashell"}},
       .Shell = true,
       .Environment = {"XDG_CURRENT_DESKTOP=KDE", "KDE_FULL_SESSION=true", "KDE_SESSION_VERSION=5",
                       "QT_QPA_PLATFORM=xcb"},
       .BusNames = {"org.kde.KWin", "org.kde.kglobalaccel", "org.kde.plasmashell"},
       .Compositing = true,
       .PanelWindow = true,
       .ShowsNotifications = true},
      {.Name = "Cinnamon",
       .Id = "cinnamon",
       .Commands = {{"cinnamon", "--replace"}},
       .Shell = true,
       .Environment = {"XDG_CURRENT_DESKTOP=X-Cinnamon", "XDG_SESSION_TYPE=x11"},
       .BusNames = {"org.Cinnamon"},
       .Compositing = true,
       .ShowsNotifications = true},
  };
  // The table lives until the program ends, so callers may keep references to its entries.
  return desktops;
}
