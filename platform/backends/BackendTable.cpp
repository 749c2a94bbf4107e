// SPDX-License-Identifier: GPL-3.0-or-later
#include "BackendTable.h"

#include <cstdio>
#include <cstdlib>
#include <span>
#include <string_view>

#include "sdl/TSdlBackend.h"
#include "wayland/WaylandBackend.h"
#include "x11/X11Backend.h"

namespace {

struct TBackendEntry {
  // Which implementation: several rows may share one, one row per display server it serves.
  std::string_view Family;
  // Automatic: the row serves every display server and makes the choice itself.
  TDisplayServer Server;
  // Throws ENoDisplay where the display server is not there or does not answer.
  std::unique_ptr<TBackend> (*Open)(TDisplayServer);
  // Shows an error before any window exists; null where standard error is all there is.
  void (*ShowStartupError)(const std::string&);
};

std::unique_ptr<TBackend> OpenSdl(TDisplayServer server) {
  return std::make_unique<TSdlBackend>(server);
}

// In the order they are tried: a Wayland desktop that also offers an X server for older
// programs does not honour a keyboard hold asked through that X server, so Wayland comes first.
constexpr TBackendEntry kBackends[] = {
    {"sdl", TDisplayServer::Automatic, &OpenSdl, &TSdlBackend::ShowStartupError},
    {"native", TDisplayServer::Wayland, &OpenWaylandBackend, nullptr},
    {"native", TDisplayServer::X11, &OpenX11Backend, nullptr},
};
constexpr std::string_view kDefaultFamily = "sdl";

std::string_view ChosenFamily() {
  const char* named = std::getenv("PIMBO_BACKEND");
  return named && *named ? std::string_view(named) : kDefaultFamily;
}

bool Serves(const TBackendEntry& entry, TDisplayServer server) {
  return entry.Server == TDisplayServer::Automatic || server == TDisplayServer::Automatic ||
         entry.Server == server;
}

std::string FamilyNames() {
  std::string names;
  for (const TBackendEntry& entry : kBackends) {
    if (names.find(entry.Family) != std::string::npos) continue;
    if (!names.empty()) names += ", ";
    names += entry.Family;
  }
  return names;
}

}  // namespace

std::unique_ptr<TBackend> OpenBackend(TDisplayServer server) {
  const std::string_view family = ChosenFamily();
  bool known = false;
  std::string refusals;
  for (const TBackendEntry& entry : kBackends) {
    if (entry.Family != family) continue;
    known = true;
    if (!Serves(entry, server)) continue;
    try {
      return entry.Open(server);
    } catch (const ENoDisplay& e) {
      if (!refusals.empty()) refusals += "; ";
      refusals += e.what();
    }
  }
  if (!known) {
    throw Exception("PIMBO_BACKEND=" + std::string(family) + " names no back end (" +
                    FamilyNames() + ")");
  }
  throw ENoDisplay(refusals.empty() ? "no display to show the toy on" : refusals);
}

std::unique_ptr<TBackend> OpenLockScreenBackend() { return OpenWaylandLockScreen(); }

void ShowStartupError(const std::string& message) {
  const std::string_view family = ChosenFamily();
  for (const TBackendEntry& entry : kBackends) {
    if (entry.Family == family && entry.ShowStartupError) {
      entry.ShowStartupError(message);
      return;
    }
  }
  std::fprintf(stderr, "pimbo: %s\n", message.c_str());
}
