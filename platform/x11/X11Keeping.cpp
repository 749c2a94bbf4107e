// SPDX-License-Identifier: GPL-3.0-or-later
// Keeping the child's window where it must be: on top, covering the screen, shown.
#include <algorithm>

#include "TX11Backend.h"
#include "X11Reply.h"

namespace {

// Against a program that raises itself, moves or hides the toy each time it is put back, the
// toy keeps putting itself back, but no faster than this, so that neither program spins.
constexpr std::size_t MaxRestoresPerSecond = 10;
constexpr std::uint32_t Second = 1000;
// Hiding another program's popups is tried no more often than this while the holds are refused.
constexpr std::uint32_t EndingInterval = 1000;

}  // namespace

bool TX11Backend::Guarding() const {
  auto it = windows_.find(keyboardHolder_);
  return it != windows_.end() && it->second.OutOfManagersReach && it->second.Shown;
}

bool TX11Backend::MayRestore() {
  const std::uint32_t now = Ticks();
  while (!restores_.empty() && now - restores_.front() >= Second) restores_.pop_front();
  if (restores_.size() >= MaxRestoresPerSecond) {
    restoreDue_ = restores_.front() + Second;
    return false;
  }
  restoreDue_.reset();
  restores_.push_back(now);
  return true;
}

void TX11Backend::KeepInPlace() {
  stackChanged_ = false;
  if (!Guarding()) {
    restoreDue_.reset();
    return;
  }
  auto tree =
      TakeReply(xcb_query_tree_reply(x_.Get(), xcb_query_tree(x_.Get(), x_.Root()), nullptr));
  const xcb_window_t* children = tree ? xcb_query_tree_children(tree.get()) : nullptr;
  const int count = tree ? xcb_query_tree_children_length(tree.get()) : 0;
  // The program's windows must be the topmost ones, in the order it gave.
  const bool onTop =
      int(applied_.size()) <= count &&
      std::equal(applied_.begin(), applied_.end(), children + count - applied_.size());
  auto misplaced = [&](const Window& window) {
    return window.Shown && window.OutOfManagersReach &&
           (!window.Mapped || window.Origin != TPoint{window.Intended.Left, window.Intended.Top} ||
            window.Size != TSize{window.Intended.Width(), window.Intended.Height()});
  };
  const bool inPlace = std::none_of(windows_.begin(), windows_.end(),
                                    [&](const auto& entry) { return misplaced(entry.second); });
  if (onTop && inPlace) {
    restoreDue_.reset();
    return;
  }
  if (!MayRestore()) return;
  for (const auto& [handle, window] : windows_) {
    if (!misplaced(window)) continue;
    const TRect& r = window.Intended;
    const std::uint32_t geometry[] = {std::uint32_t(r.Left), std::uint32_t(r.Top),
                                      std::uint32_t(r.Width()), std::uint32_t(r.Height())};
    xcb_configure_window(x_.Get(), handle,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         geometry);
    if (!window.Mapped) xcb_map_window(x_.Get(), handle);
  }
  Restack(true);
  xcb_flush(x_.Get());
}

void TX11Backend::EndWhatHoldsInput() {
  const std::uint32_t now = Ticks();
  if (lastEnded_ && now - *lastEnded_ < EndingInterval) return;
  lastEnded_ = now;
  auto tree =
      TakeReply(xcb_query_tree_reply(x_.Get(), xcb_query_tree(x_.Get(), x_.Root()), nullptr));
  if (!tree) return;
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  const int count = xcb_query_tree_children_length(tree.get());
  std::vector<xcb_get_window_attributes_cookie_t> asked;
  for (int i = 0; i < count; ++i) {
    asked.push_back(xcb_get_window_attributes(x_.Get(), children[i]));
  }
  std::vector<xcb_window_t> hidden;
  for (int i = 0; i < count; ++i) {
    auto attributes =
        TakeReply(xcb_get_window_attributes_reply(x_.Get(), asked[std::size_t(i)], nullptr));
    if (attributes && attributes->override_redirect &&
        attributes->map_state == XCB_MAP_STATE_VIEWABLE && !Find(children[i])) {
      xcb_unmap_window(x_.Get(), children[i]);
      hidden.push_back(children[i]);
    }
  }
  if (hidden.empty()) return;
  holds_.Ask(now, CursorShown());
  holds_.Settle(now);
  for (xcb_window_t window : hidden) xcb_map_window(x_.Get(), window);
  stackChanged_ = true;
}
