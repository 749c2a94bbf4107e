// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>
#include <cstdlib>
#include <source_location>

// Checks a precondition that a caller can break. It stays on in every build, the sanitizer
// build included: past a broken precondition the raster code would read or write outside a
// bitmap, so the program stops at the call that broke it, naming where.
[[noreturn]] inline void VerifyFailed(std::source_location where) {
  std::fprintf(stderr, "%s:%u: %s: precondition failed\n", where.file_name(),
               unsigned(where.line()), where.function_name());
  std::abort();
}

inline void Verify(bool condition, std::source_location where = std::source_location::current()) {
  if (!condition) [[unlikely]]
    VerifyFailed(where);
}

// Whether `inner` lies within `outer`; an empty `inner` always does.
template <typename Rect>
constexpr bool LiesWithin(const Rect& inner, const Rect& outer) {
  return inner.IsEmpty() || inner.Intersected(outer) == inner;
}
