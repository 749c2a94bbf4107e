// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// An access token that only T can make. A member taking TBadge<T> is public for the compiler
// but callable from T alone: the application object, its forms and its timers reach each
// other's bookkeeping this way, while the toy and the tests cannot.
template <typename T>
class TBadge {
  friend T;
  TBadge() = default;

 public:
  TBadge(const TBadge&) = delete;
  TBadge& operator=(const TBadge&) = delete;
};
