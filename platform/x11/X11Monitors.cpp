// SPDX-License-Identifier: GPL-3.0-or-later
#include "X11Monitors.h"

#include <xcb/randr.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "X11Reply.h"

namespace {

// Anything outside this is a typing error in someone's settings, not a screen.
constexpr double MinPixelsPerInch = 24;
constexpr double MaxPixelsPerInch = 960;

}  // namespace

std::vector<TMonitorInfo> QueryMonitors(const X11Connection& x, TSize screen) {
  std::vector<TMonitorInfo> monitors;
  if (x.RandrEventBase() >= 0) {
    auto reply = TakeReply(xcb_randr_get_monitors_reply(
        x.Get(), xcb_randr_get_monitors(x.Get(), x.Root(), 1), nullptr));
    if (reply) {
      for (auto it = xcb_randr_get_monitors_monitors_iterator(reply.get()); it.rem;
           xcb_randr_monitor_info_next(&it)) {
        const xcb_randr_monitor_info_t& m = *it.data;
        monitors.push_back({{m.x, m.y, m.x + m.width, m.y + m.height}, m.primary != 0});
      }
    }
  }
  if (monitors.empty()) return {{{0, 0, screen.cx, screen.cy}, true}};
  if (std::none_of(monitors.begin(), monitors.end(),
                   [](const TMonitorInfo& m) { return m.Primary; })) {
    monitors.front().Primary = true;
  }
  // Only one may be primary, whatever a confused server says.
  bool primarySeen = false;
  for (TMonitorInfo& monitor : monitors) {
    monitor.Primary = monitor.Primary && !std::exchange(primarySeen, true);
  }
  return monitors;
}

TSize QueryScreenSize(const X11Connection& x) {
  auto reply =
      TakeReply(xcb_get_geometry_reply(x.Get(), xcb_get_geometry(x.Get(), x.Root()), nullptr));
  if (!reply) return {x.Screen().width_in_pixels, x.Screen().height_in_pixels};
  return {reply->width, reply->height};
}

int QueryPixelsPerInch(const X11Connection& x) {
  constexpr std::uint32_t MaxWords = 1 << 16;
  auto reply = TakeReply(
      xcb_get_property_reply(x.Get(),
                             xcb_get_property(x.Get(), 0, x.Root(), x.Atoms().ResourceManager,
                                              XCB_ATOM_STRING, 0, MaxWords),
                             nullptr));
  if (!reply || reply->format != 8) return 0;
  const auto* text = static_cast<const char*>(xcb_get_property_value(reply.get()));
  return PixelsPerInchInResources({text, std::size_t(xcb_get_property_value_length(reply.get()))});
}

int PixelsPerInchInResources(std::string_view resources) {
  int found = 0;
  while (!resources.empty()) {
    const std::size_t end = std::min(resources.find('\n'), resources.size());
    std::string_view line = resources.substr(0, end);
    resources.remove_prefix(std::min(end + 1, resources.size()));
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    std::string_view name = line.substr(0, colon);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
    if (name != "Xft.dpi" && name != "Xft.Dpi") continue;
    const std::string value(line.substr(colon + 1));
    char* stop = nullptr;
    const double dpi = std::strtod(value.c_str(), &stop);
    if (stop == value.c_str() || !(dpi >= MinPixelsPerInch && dpi <= MaxPixelsPerInch)) return 0;
    found = int(std::lround(dpi));
  }
  return found;
}
