// SPDX-License-Identifier: GPL-3.0-or-later
#include <vector>

#include "IntroFixture.h"

namespace {

constexpr std::uint32_t StartTicks = 5'000'000;

class IdleTimerTest : public IntroFixture {
 protected:
  // The picture resource the sprite shows, or 0 when it shows none of the eight.
  int PictureShown() {
    for (int id = 11001; id <= 11008; ++id) {
      TBitmap picture;
      picture.LoadFromResourceID(id);
      if (SamePixels(*MainWindow->SpriteBitmap, picture)) return id;
    }
    return 0;
  }

  struct Change {
    std::uint32_t at;  // ms after start-up
    int picture;
  };

  // Lets `ms` pass and notes each time the sprite changed, with what it then showed.
  std::vector<Change> WatchFor(std::uint32_t ms) {
    std::vector<Change> changes;
    std::uint16_t key = MainWindow->CurrentKey;
    for (std::uint32_t end = Elapsed() + ms; Elapsed() < end;) {
      RunFor(std::min(Step, end - Elapsed()));
      if (MainWindow->CurrentKey == key) continue;
      key = MainWindow->CurrentKey;
      changes.push_back({Elapsed(), PictureShown()});
    }
    return changes;
  }

  // Whether the intro window is gone for good, its window with it.
  bool IntroFreed(TWindowHandle window) {
    return !AboutWindow && MainWindow->AboutShownTime == 0 && !backend_->FindWindow(window) &&
           ActiveForm() == MainWindow;
  }
};

TEST_F(IdleTimerTest, TheIntroWindowIsFreedAtTheFirstTickPastFifteenSecondsEvenIfClosed) {
  for (const bool closedEarlier : {false, true}) {
    SCOPED_TRACE(closedEarlier ? "closed earlier" : "left alone");
    StartAt(StartTicks);
    const TWindowHandle intro = AboutWindow->Handle();
    if (closedEarlier) Type('A', 'a');
    ASSERT_EQ(IntroVisible(), !closedEarlier);
    // The tick at exactly 15000 ms is not past it.
    RunUntil(15999);
    EXPECT_NE(AboutWindow, nullptr);
    RunFor(1);
    EXPECT_TRUE(IntroFreed(intro));
    // Later ticks and the end of the program leave it alone.
    RunFor(3000);
    TearDown();
  }
}

TEST_F(IdleTimerTest, AnIdleScreenTurnsThroughThePicturesAboutEverySixSeconds) {
  StartAt(StartTicks);
  const std::vector<int> pictures = {11001, 11002, 11003, 11004, 11005, 11006, 11007,
                                     11008, 11005, 11006, 11007, 11008, 11005};
  std::vector<Change> expected;
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    expected.push_back({std::uint32_t(6000 * (i + 1)), pictures[i]});
  }
  const auto changes = WatchFor(6000 * std::uint32_t(pictures.size()) + 500);
  ASSERT_EQ(changes.size(), expected.size());
  for (std::size_t i = 0; i < changes.size(); ++i) {
    EXPECT_EQ(changes[i].at, expected[i].at) << "change " << i;
    EXPECT_EQ(changes[i].picture, expected[i].picture) << "change " << i;
  }
  EXPECT_FALSE(application_->Terminated());
}

TEST_F(IdleTimerTest, TicksThatFireLateStillChangeThePictureEverySixSeconds) {
  // Each tick handled 1 ms late, then a jittery 0 to 3 ms: the idle wait is measured between
  // the ticks' own due times, so lateness neither adds up nor shortens a wait to five ticks.
  for (const bool jitter : {false, true}) {
    SCOPED_TRACE(jitter ? "jitter" : "1 ms late");
    StartAt(StartTicks);
    std::vector<std::uint32_t> changes;
    std::uint16_t key = MainWindow->CurrentKey;
    for (std::uint32_t second = 1; second <= 30; ++second) {
      const std::uint32_t late = jitter ? (second * 7) % 4 : 1;
      backend_->SetTicks(StartTicks + second * 1000 + late);
      Pump();
      if (MainWindow->CurrentKey != key) changes.push_back(second);
      key = MainWindow->CurrentKey;
    }
    EXPECT_EQ(changes, (std::vector<std::uint32_t>{6, 12, 18, 24, 30}));
    TearDown();
  }
}

TEST_F(IdleTimerTest, AfterF2TheNextIdlePictureIsTheCat) {
  StartAt(StartTicks);
  Type('A', 'a');  // closes the intro window, which had the keyboard
  RunFor(2500);
  Type(TKeyCode(VK_F1 + 1), 0);
  const auto changes = WatchFor(9000);
  // Past 2500 + 5000 ms without activity: the tick at 8000.
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].at, 8000u);
  EXPECT_EQ(changes[0].picture, 11003);
}

TEST_F(IdleTimerTest, PointerMovesRestartTheWaitClicksDoNot) {
  const struct {
    const char* name;
    bool move;
    std::uint32_t firstChange;  // 0: none within the 20 s watched
  } cases[] = {{"moves", true, 0}, {"clicks", false, 6000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartAt(StartTicks);
    std::uint32_t firstChange = 0;
    for (int second = 1; second <= 20 && !firstChange; ++second) {
      if (c.move) {
        MoveMouse(300 + second, 600);
      } else {
        Click(300, 600);
      }
      const auto changes = WatchFor(1000);
      if (!changes.empty()) firstChange = changes[0].at;
    }
    EXPECT_EQ(firstChange, c.firstChange);
    if (c.move) {
      EXPECT_EQ(MainWindow->CurrentKey, 111);
    }
    TearDown();
  }
}

TEST_F(IdleTimerTest, AnIdleF4NeverEndsTheProgramEvenWithAStaleAlt) {
  StartAt(StartTicks);
  // Alt's key-up went to another window; the next idle step presents F4.
  MainWindow->AltPressed = true;
  MainWindow->CurrentKey = VK_F4 - 1;
  const auto changes = WatchFor(6000);
  EXPECT_FALSE(application_->Terminated());
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].picture, 11004);
}

TEST_F(IdleTimerTest, TimingHoldsAcrossTheClocksWrapAround) {
  // Start-up just before the 32-bit wrap, with the intro's lifetime or the first idle wait
  // spanning it, and right on it, where the start tick itself is 0.
  for (const std::uint32_t start : {0xFFFFFFFFu - 3000u, 0xFFFFFFFFu - 10000u, 0u}) {
    SCOPED_TRACE(start);
    StartAt(start);
    const TWindowHandle intro = AboutWindow->Handle();
    const auto changes = WatchFor(15999);
    ASSERT_GE(changes.size(), 1u);
    EXPECT_EQ(changes[0].at, 6000u);
    EXPECT_EQ(changes[0].picture, 11001);
    EXPECT_NE(AboutWindow, nullptr);
    RunFor(1);
    EXPECT_TRUE(IntroFreed(intro));
    TearDown();
  }
}

}  // namespace
