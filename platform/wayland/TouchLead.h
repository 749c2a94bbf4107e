// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>

#include "WaylandInputSink.h"

// The touch screen as the pointer: a finger down moves the pointer there and presses the left
// button, its moves move the pointer, lifting it lets go. With several fingers the last one
// put down leads; the one it took over from lets go first, and the others are ignored.
class TTouchLead {
 public:
  explicit TTouchLead(TWaylandInputSink& sink) : sink_(sink) {}

  void Down(std::int32_t finger, double x, double y);
  void Moved(std::int32_t finger, double x, double y);
  void Up(std::int32_t finger);
  // The compositor took the touch for a gesture of its own.
  void Cancelled();
  // Whether a finger holds the left button.
  bool Pressing() const { return leader_.has_value(); }

 private:
  TWaylandInputSink& sink_;
  std::optional<std::int32_t> leader_;
};
