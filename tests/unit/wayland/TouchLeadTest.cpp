// SPDX-License-Identifier: GPL-3.0-or-later
// The touch screen as the pointer: what the toy is told as fingers come, move and go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "wayland/TouchLead.h"

namespace {

// Writes down what the toy would be told, one word each.
class RecordingSink : public TWaylandInputSink {
 public:
  std::vector<std::string> Told;

  void PointerEntered(std::uint32_t, double, double) override { Told.push_back("enter"); }
  void PointerLeft() override { Told.push_back("leave"); }
  void PointerMoved(double x, double y) override {
    Told.push_back("move " + std::to_string(int(x)) + "," + std::to_string(int(y)));
  }
  void PointerButton(TMouseButton, bool down) override { Told.push_back(down ? "down" : "up"); }
  void KeyboardFocus(bool) override {}
  void KeyEvent(const TBackendEvent&) override {}
};

TEST(TouchLead, ATapStampsAndADragMovesThePicture) {
  RecordingSink sink;
  TTouchLead touch(sink);
  touch.Down(7, 10, 20);
  EXPECT_TRUE(touch.Pressing());
  touch.Moved(7, 30, 40);
  touch.Up(7);
  EXPECT_FALSE(touch.Pressing());
  EXPECT_EQ(sink.Told, (std::vector<std::string>{"move 10,20", "down", "move 30,40", "up"}));
}

TEST(TouchLead, TheLastFingerDownLeadsAndTheOthersAreIgnored) {
  RecordingSink sink;
  TTouchLead touch(sink);
  touch.Down(1, 10, 10);
  touch.Down(2, 50, 50);  // the first one lets go, the second presses
  touch.Moved(1, 11, 11);
  touch.Moved(2, 60, 60);
  touch.Up(1);
  EXPECT_TRUE(touch.Pressing()) << "the leading finger is still down";
  touch.Up(2);
  EXPECT_EQ(sink.Told, (std::vector<std::string>{"move 10,10", "down", "up", "move 50,50", "down",
                                                 "move 60,60", "up"}));
}

TEST(TouchLead, AGestureTheCompositorTakesLetsGoOfTheButton) {
  RecordingSink sink;
  TTouchLead touch(sink);
  touch.Cancelled();
  EXPECT_TRUE(sink.Told.empty()) << "nothing held, nothing to let go";
  touch.Down(3, 5, 5);
  touch.Cancelled();
  touch.Moved(3, 9, 9);
  touch.Up(3);
  EXPECT_EQ(sink.Told, (std::vector<std::string>{"move 5,5", "down", "up"}));
}

}  // namespace
