// SPDX-License-Identifier: GPL-3.0-or-later
// The real program on Xvfb under minutes of random real input. At the end it must answer a
// pointer move as quickly as at the start, hold no more memory than after the first stretch of
// the run, and still be running. CI runs one minute; the full run is ten:
//   PIMBO_SOAK_SECONDS=600 ctest -L soak --output-on-failure
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "PimboSession.h"
#include "SoakInput.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr XSession::Options Screen{.Width = 1024, .Height = 768};
constexpr std::uint64_t Seed = 0x50A4;
constexpr Milliseconds Responsive{50};
constexpr long AllowedGrowthKb = 2048;

// The intro window goes at 15 s; the run must outlast it so that the last keys reach the toy.
std::chrono::seconds SoakDuration() {
  const char* value = std::getenv("PIMBO_SOAK_SECONDS");
  const long seconds = value && *value ? std::strtol(value, nullptr, 10) : 60;
  return std::chrono::seconds(std::max(seconds, 20L));
}

// Where memory should have settled: after the first minute, or the first third of a shorter run.
std::chrono::seconds SettledAfter(std::chrono::seconds run) { return std::min(run / 3, 60s); }

// In the bottom-left of the screen, clear of the intro window, more than a sprite apart.
std::vector<TPoint> Targets() {
  return {{120, 640}, {220, 580}, {320, 660}, {420, 600}, {520, 680}};
}

TRect SpriteArea(TPoint pointer) {
  return {pointer.x - 32, pointer.y - 32, pointer.x + 32, pointer.y + 32};
}

// From the XTest move to the rabbit fully drawn around the pointer, read back from the server.
Milliseconds MoveLatency(PimboSession& pimbo, TPoint to) {
  const TRect area = SpriteArea(to);
  const auto start = Clock::now();
  pimbo.X().MovePointer(to.x, to.y);
  while (!pimbo.ShowsScene(area, {area.Left, area.Top}, pimbo.Rabbit())) {
    if (Clock::now() - start > 2s) break;
  }
  return Clock::now() - start;
}

// The median of several moves, so that one hiccup of a shared machine does not decide.
Milliseconds MedianLatency(PimboSession& pimbo, std::string& samples) {
  std::vector<Milliseconds> latencies;
  for (TPoint to : Targets()) latencies.push_back(MoveLatency(pimbo, to));
  for (Milliseconds l : latencies) samples += std::to_string(int(l.count() + 0.5)) + " ms ";
  std::sort(latencies.begin(), latencies.end());
  return latencies[latencies.size() / 2];
}

// Pixels of the screen, away from the sprite at `pointer`, that differ from the bare
// background: the stamps the run's clicks left since its last Escape.
int StampedPixels(PimboSession& pimbo, TPoint pointer) {
  pimbo.X().MovePointer(pointer.x, pointer.y);
  std::this_thread::sleep_for(100ms);
  const auto shown = pimbo.X().Grab({0, 0, Screen.Width, Screen.Height});
  const TRect sprite = SpriteArea(pointer);
  int stamped = 0;
  for (int y = 0; y < Screen.Height; ++y) {
    for (int x = 0; x < Screen.Width; ++x) {
      if (sprite.Contains(x, y)) continue;
      const TColor expected = pimbo.Background().Canvas()->Pixel(x, y);
      if (shown->Canvas()->Pixel(x, y) != expected) ++stamped;
    }
  }
  return stamped;
}

// Escape wipes the stamps of the run and F6 shows the rabbit again, as at the start.
::testing::AssertionResult ShowRabbitOnCleanBackground(PimboSession& pimbo) {
  pimbo.X().Tap("Escape");
  pimbo.X().Tap("F6");
  const TPoint at = Targets().back();
  pimbo.X().MovePointer(at.x, at.y);
  const TRect area = SpriteArea(at);
  if (XSession::WaitUntil([&] {
        return pimbo.ShowsScene(area, {area.Left, area.Top}, pimbo.Rabbit());
      })) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << pimbo.Differences(area, {area.Left, area.Top}, pimbo.Rabbit());
}

TEST(Soak, MinutesOfRandomRealInputLeaveTheToyResponsiveWithFlatMemory) {
  const std::chrono::seconds run = SoakDuration();
  PimboSession pimbo(Screen);
  ASSERT_TRUE(pimbo.Ready()) << pimbo.Log();
  std::string startSamples, endSamples;
  const Milliseconds atStart = MedianLatency(pimbo, startSamples);

  TSoakInput input(pimbo.X(), Seed, {Screen.Width, Screen.Height});
  const auto begin = Clock::now();
  long settledKb = -1;
  TSplitMix64 pace(Seed);
  while (Clock::now() - begin < run && pimbo.X().IsRunning(pimbo.Pid())) {
    input.Step();
    if (settledKb < 0 && Clock::now() - begin >= SettledAfter(run)) {
      settledKb = pimbo.ResidentKb();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(pace.Between(5, 30)));
  }
  input.ReleaseAll();
  ASSERT_TRUE(pimbo.X().IsRunning(pimbo.Pid())) << "the toy ended during the run\n" << pimbo.Log();
  const long endKb = pimbo.ResidentKb();
  const int stamped = StampedPixels(pimbo, {Screen.Width - 40, 40});
  // Stamps where a click followed the last Escape, none where the run ended on one: either way
  // proof that the run's input reached the toy.
  if (input.LeftStamps()) {
    EXPECT_GT(stamped, 0) << "no click of the run reached the toy";
  } else {
    EXPECT_EQ(stamped, 0) << "the run's last Escape did not reach the toy";
  }

  ASSERT_TRUE(ShowRabbitOnCleanBackground(pimbo)) << pimbo.Log();
  const Milliseconds atEnd = MedianLatency(pimbo, endSamples);
  std::printf(
      "soak: %lld s, %llu input actions; pointer move shown in %.1f ms at the start (%s), "
      "%.1f ms at the end (%s); resident %ld kB after %lld s, %ld kB at the end; %d pixels "
      "stamped\n",
      static_cast<long long>(run.count()), static_cast<unsigned long long>(input.Actions()),
      atStart.count(), startSamples.c_str(), atEnd.count(), endSamples.c_str(), settledKb,
      static_cast<long long>(SettledAfter(run).count()), endKb, stamped);

  EXPECT_LT(atStart, Responsive);
  EXPECT_LT(atEnd, Responsive);
  EXPECT_LE(std::abs(endKb - settledKb), AllowedGrowthKb);
  EXPECT_TRUE(pimbo.X().IsRunning(pimbo.Pid())) << pimbo.Log();
}

}  // namespace
