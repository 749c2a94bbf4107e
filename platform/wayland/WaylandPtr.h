// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

// Owns one Wayland object and destroys it with the request its protocol names for that. The
// destroying function travels with the pointer: the protocols' own are inline, one per type.
template <typename T>
using TWaylandPtr = std::unique_ptr<T, void (*)(T*)>;
