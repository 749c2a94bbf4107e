// SPDX-License-Identifier: GPL-3.0-or-later
#include "TouchLead.h"

// With finger 1 leading, Down(2) sends release, move, press, so the release comes before the
// pointer jumps; a later Up(1) no longer matches leader_ and sends nothing.
void TTouchLead::Down(std::int32_t finger, double x, double y) {
  if (leader_) Up(*leader_);
  leader_ = finger;
  sink_.PointerMoved(x, y);
  sink_.PointerButton(mbLeft, true);
}

void TTouchLead::Moved(std::int32_t finger, double x, double y) {
  if (leader_ == finger) sink_.PointerMoved(x, y);
}

void TTouchLead::Up(std::int32_t finger) {
  if (leader_ != finger) return;
  leader_.reset();
  sink_.PointerButton(mbLeft, false);
}

void TTouchLead::Cancelled() {
  if (leader_) Up(*leader_);
}
