// SPDX-License-Identifier: GPL-3.0-or-later
#include "PimboSession.h"

#include <fstream>
#include <sstream>

bool PimboSession::CloseIntro() {
  const TRect middle{300, 260, 720, 500};
  auto gone = [&] { return ShowsScene(middle, {-100, -100}, *rabbit_); };
  // A key typed while a window manager is still handing the focus around at start-up can be
  // lost before it reaches any window; a person would simply press again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    x_.Tap("x");
    if (XSession::WaitUntil(gone, std::chrono::seconds(2))) return true;
  }
  return false;
}

std::string PimboSession::Log() const {
  std::ifstream in(x_.StderrPath());
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}
