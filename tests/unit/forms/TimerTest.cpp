// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "FormFixture.h"
#include "forms/TApplication.h"
#include "forms/TForm.h"
#include "forms/TTimer.h"
#include "headless/THeadlessBackend.h"

namespace {

constexpr std::uint32_t Start = 1'000'000;

// A form with one timer on the headless back end; each tick notes the real time it fired and
// the time its handler read.
class TimerTest : public TFormFixture<> {
 protected:
  TimerTest() : TFormFixture(TSize{1024, 768}, Start) {
    timer_ = form_->Create<TTimer>();
    timer_->OnTimer = [this](TObject*) {
      fired_.push_back(backend_->Ticks() - Start);
      read_.push_back(form_->timeGetTime() - Start);
    };
  }

  // Moves the clock to `elapsed` ms after the start and lets the loop run once.
  void At(std::uint32_t elapsed) {
    backend_->SetTicks(Start + elapsed);
    application_->ProcessMessages();
  }

  TTimer* timer_ = nullptr;
  std::vector<std::uint32_t> fired_;
  std::vector<std::uint32_t> read_;
};

TEST_F(TimerTest, LateTicksDoNotShiftTheSchedule) {
  // Each tick fires 1 to 3 ms late; the next is still due on the whole second.
  for (const std::uint32_t at : {1001u, 1999u, 2003u, 3002u, 4001u}) At(at);
  EXPECT_EQ(fired_, (std::vector<std::uint32_t>{1001, 2003, 3002, 4001}));
  EXPECT_EQ(timer_->NextDue(), Start + 5000);
  // Their handlers read the time each tick was due.
  EXPECT_EQ(read_, (std::vector<std::uint32_t>{1000, 2000, 3000, 4000}));
}

TEST_F(TimerTest, ATickMoreThanAnIntervalLateFiresOnceAndKeepsThePhase) {
  At(1000);
  At(4500);  // the loop was busy for three and a half seconds
  At(4999);
  At(5000);
  EXPECT_EQ(fired_, (std::vector<std::uint32_t>{1000, 4500, 5000}));
  EXPECT_EQ(read_, (std::vector<std::uint32_t>{1000, 4000, 5000}));
}

TEST_F(TimerTest, AHandlerNeverReadsATimeEarlierThanOneAlreadyRead) {
  At(999);
  // An event handled in the same turn, after the tick was due, read 1004.
  backend_->SetTicks(Start + 1004);
  EXPECT_EQ(form_->timeGetTime(), Start + 1004);
  application_->ProcessMessages();
  EXPECT_EQ(read_, (std::vector<std::uint32_t>{1004}));
  // Outside a tick the real clock is read.
  EXPECT_EQ(form_->timeGetTime(), Start + 1004);
  At(2001);
  EXPECT_EQ(read_.back(), 2000u);
}

}  // namespace
