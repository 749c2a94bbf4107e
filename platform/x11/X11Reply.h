// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdlib>
#include <memory>

// xcb hands replies and events over in memory of malloc's that the caller frees.
struct X11Free {
  void operator()(void* p) const { std::free(p); }
};
template <typename T>
using X11Owned = std::unique_ptr<T, X11Free>;

template <typename T>
X11Owned<T> TakeReply(T* reply) {
  return X11Owned<T>(reply);
}
