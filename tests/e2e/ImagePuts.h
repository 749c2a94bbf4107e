// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <vector>

#include "XSession.h"

// Watches, through the server's RECORD extension, the images every client puts on the screen
// (core and shared-memory image puts): where each one lands and how big it is, so a test can
// tell how much a program drew, not only what the screen shows.
class ImagePuts {
 public:
  explicit ImagePuts(XSession& x);
  ~ImagePuts();
  ImagePuts(const ImagePuts&) = delete;
  ImagePuts& operator=(const ImagePuts&) = delete;

  // False when the server has no RECORD extension (then nothing is watched).
  bool Watching() const;
  // Reads what was recorded so far and hands it out; the list starts again empty.
  std::vector<TRect> Take();

 private:
  struct State;
  std::unique_ptr<State> state_;
};
