// SPDX-License-Identifier: GPL-3.0-or-later
// Storms of random input against the toy: whatever a child does, its state stays sound and only
// a real Alt+F4 ends it. A failure names its seed and events; it is replayed with
//   PIMBO_MONKEY_SEED=<seed> PIMBO_MONKEY_EVENTS=<last event + 1> monkey_tests
// PIMBO_MONKEY_EVENTS alone shortens every storm (the sanitizer build runs fewer).
#include <gtest/gtest.h>
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "MonkeyToy.h"
#include "support/EventMix.h"

namespace {

constexpr std::uint64_t FixedSeeds[] = {0x5EED0001, 0x9E3779B97F4A7C15, 20240611};
constexpr std::uint64_t DefaultEvents = 1'000'000;

std::uint64_t FromEnvironment(const char* name, std::uint64_t fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::strtoull(value, nullptr, 0) : fallback;
}

std::vector<std::uint64_t> SeedsToRun() {
  if (std::getenv("PIMBO_MONKEY_SEED")) return {FromEnvironment("PIMBO_MONKEY_SEED", 0)};
  return {std::begin(FixedSeeds), std::end(FixedSeeds)};
}

std::string Hex(std::uint64_t value) {
  std::ostringstream out;
  out << "0x" << std::hex << value;
  return out.str();
}

struct TStormStats {
  std::uint64_t Events = 0;
  std::uint64_t Starts = 0;
  std::uint64_t Quits = 0;
};

// Screens from a small laptop's to a large desktop's; the resizes go further.
TSize PickScreen(TSplitMix64& random) {
  static constexpr TSize Screens[] = {{1024, 768}, {800, 600},   {640, 480},
                                      {1366, 768}, {1280, 1024}, {1920, 1080}};
  return Screens[random.Below(std::size(Screens))];
}

// A clock that has run for a while, one about to wrap around during the intro window's
// lifetime, and one that reads 0 at start-up, the value that otherwise means "intro freed".
std::uint32_t PickStartTicks(TSplitMix64& random) {
  switch (random.Below(4)) {
    case 0:
      return 0u - random.Between(1, 30000);
    case 1:
      return 0;
    default:
      return std::uint32_t(random.Next());
  }
}

// Every resize and start-up allocates window-sized bitmaps, and fresh pages are slow to fault
// in on a virtual machine: keeping freed pages for the next bitmaps keeps a storm's time in the
// toy rather than in the kernel. (The sanitizer build has its own allocator and ignores this.)
void KeepFreedPages() {
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
}

// One storm: a seed's events in turns of 1 to 8, the toy started again after each Alt+F4 and
// now and then besides, which brings the intro window back, and with it a second window that
// takes the keyboard, hides and is freed.
class TStorm {
 public:
  explicit TStorm(std::uint64_t seed) : seed_(seed), mix_(seed) {}

  // Returns the report of what broke first, or an empty string.
  std::string Run(std::uint64_t events, TStormStats& stats) {
    std::string broke;
    while (broke.empty() && index_ < events) {
      if (!toy_ || toy_->Ended() || index_ >= nextStart_) broke = StartToy(stats);
      if (broke.empty()) broke = Turn(events);
      if (toy_ && toy_->Ended()) ++stats.Quits;
    }
    // A replay stopped at any event sees the whole screen checked there.
    if (broke.empty() && toy_ && !toy_->Ended()) broke = Checked(toy_->Turn(0, true));
    stats.Events = index_;
    return broke;
  }

 private:
  std::string StartToy(TStormStats& stats) {
    toy_.reset();
    toy_ = std::make_unique<TMonkeyToy>(PickScreen(random_), PickStartTicks(random_));
    mix_.Restart();
    nextStart_ = index_ + random_.Between(2000, 40000);
    ++stats.Starts;
    turn_.clear();
    firstOfTurn_ = index_;
    const std::string broke = toy_->Turn(0, false);
    return broke.empty() ? broke : Checked("at start-up: " + broke);
  }

  std::string Turn(std::uint64_t events) {
    const std::size_t length = random_.Between(1, 8);
    firstOfTurn_ = index_;
    turn_.clear();
    std::size_t queued = 0;
    while (turn_.size() < length && index_ < events) {
      turn_.push_back(mix_.Next(toy_->Target()));
      ++index_;
      if (turn_.back().Action == TMonkeyStep::Queued) ++queued;
      if (turn_.back().EndsTurn) break;
    }
    // The whole screen is compared now and then: often enough to catch a stale picture left
    // by any kind of event, seldom enough to keep a million events quick.
    const bool checkScreen = ++turns_ % 1000 == 0;
    const std::string broke = Checked(toy_->Turn(queued, checkScreen));
    if (checkScreen && broke.empty()) screenSoundAfter_ = index_;
    return broke;
  }

  std::string Checked(const std::string& broke) {
    if (broke.empty()) return broke;
    std::ostringstream out;
    const std::uint64_t last = turn_.empty() ? firstOfTurn_ : firstOfTurn_ + turn_.size() - 1;
    out << "seed " << Hex(seed_) << ", after event " << last << ": " << broke << "\n";
    if (broke.starts_with("the screen")) {
      out << "(the whole screen is compared every 1000 turns; it was last sound after event "
          << screenSoundAfter_ << ")\n";
    }
    for (std::size_t i = 0; i < turn_.size(); ++i) {
      out << "  event " << firstOfTurn_ + i << ": " << Describe(turn_[i]) << "\n";
    }
    out << "replay: PIMBO_MONKEY_SEED=" << Hex(seed_) << " PIMBO_MONKEY_EVENTS=" << last + 1;
    return out.str();
  }

  std::uint64_t seed_;
  TEventMix mix_;
  TSplitMix64& random_ = mix_.Random();
  std::unique_ptr<TMonkeyToy> toy_;
  std::uint64_t index_ = 0, nextStart_ = 0, turns_ = 0, firstOfTurn_ = 0, screenSoundAfter_ = 0;
  std::vector<TMonkeyStep> turn_;
};

TEST(Monkey, StormsOfRandomInputKeepTheToySoundAndOnlyARealAltF4EndsIt) {
  KeepFreedPages();
  const std::uint64_t events = FromEnvironment("PIMBO_MONKEY_EVENTS", DefaultEvents);
  for (std::uint64_t seed : SeedsToRun()) {
    TStormStats stats;
    const auto begin = std::chrono::steady_clock::now();
    const std::string broke = TStorm(seed).Run(events, stats);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
    EXPECT_TRUE(broke.empty()) << broke;
    std::printf("seed %s: %llu events in %.1f s (%.0f events/s), %llu starts, %llu Alt+F4\n",
                Hex(seed).c_str(), static_cast<unsigned long long>(stats.Events), took.count(),
                double(stats.Events) / took.count(), static_cast<unsigned long long>(stats.Starts),
                static_cast<unsigned long long>(stats.Quits));
  }
}

}  // namespace
