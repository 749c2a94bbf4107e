// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <chrono>

#include "ToyOnDesktop.h"

// Cases every desktop's suite plays the same way, each from its own start of the toy.

// A finger drags the picture as the pointer does, and a tap stamps it where the finger was.
template <class Session>
void TouchDragAndTap(Session& session) {
  using Toy = ToyOnDesktop<Session>;
  Toy toy(session);
  ASSERT_TRUE(toy.Drawn()) << toy.ToySaid();
  ASSERT_TRUE(toy.CloseIntro());
  // Putting the finger down stamps, as a click does: away from the places looked at.
  session.Touch("down", 0, 250, 400);
  for (int x = 300; x <= 700; x += 50) session.Touch("motion", 0, x, 400);
  session.Touch("up", 0, 0, 0);
  EXPECT_TRUE(toy.ShowsWithin({600, 300, 800, 500}, {668, 368}, toy.Rabbit()))
      << toy.Differences({600, 300, 800, 500}, {668, 368}, toy.Rabbit());
  session.Touch("down", 0, 400, 200);
  session.Touch("up", 0, 0, 0);
  session.MovePointer(Toy::Pointer.x, Toy::Pointer.y);
  EXPECT_TRUE(toy.ShowsWithin({300, 100, 500, 300}, {368, 168}, toy.Rabbit()))
      << "the tap stamped no picture: "
      << toy.Differences({300, 100, 500, 300}, {368, 168}, toy.Rabbit());
}

// The first Alt+F4 closes only the welcome window, the second ends the toy, with status 0.
template <class Session>
void AltF4TwiceWithTheWelcomeWindowUp(Session& session) {
  ToyOnDesktop<Session> toy(session);
  ASSERT_TRUE(toy.Drawn()) << toy.ToySaid();
  toy.AltF4();
  EXPECT_EQ(toy.Ended(std::chrono::milliseconds(1500)), -1) << "the first Alt+F4 ended the toy";
  toy.AltF4();
  EXPECT_EQ(toy.Ended(std::chrono::seconds(5)), 0) << toy.ToySaid();
}
