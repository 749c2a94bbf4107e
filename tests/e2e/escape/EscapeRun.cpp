// SPDX-License-Identifier: GPL-3.0-or-later
#include "EscapeRun.h"

#include <signal.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <optional>
#include <thread>

#include "ScreenWatch.h"
// Xlib's macros last: they would break the headers above.
#include <X11/Xlib.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

XSession::Options LargestScreen() {
  XSession::Options options;
  options.Width = LargestWidth;
  options.Height = LargestHeight;
  return options;
}

long DesktopInView(XSession& x) { return ToyJudge(x.display(), 0).CurrentDesktop(); }

}  // namespace

EscapeRun::EscapeRun(const Desktop& desktop) {
  // The judge asks about windows that may go at any moment.
  XSetErrorHandler(IgnoreXErrors);
  session_ = std::make_unique<DesktopSession>(
      desktop, LargestScreen(), [](XSession& x) { ResizeScreenOf(x, ScreenWidth, ScreenHeight); });
  if (!Failure().empty()) return;
  // A desktop shell sets the screen to the size it prefers as it starts.
  ResizeScreenOf(session_->X(), ScreenWidth, ScreenHeight);
  // A parent's own window, open before the toy starts.
  other_ = session_->X().OpenWindow({600, 500, 1000, 740}, clRed);
}

EscapeRun::~EscapeRun() { Stop(); }

std::string EscapeRun::Stop() {
  if (!session_) return {};
  std::cout << Which().Name << ": slowest recovery " << slowest_.count() << " ms (after "
            << slowestCase_ << ")" << std::endl;
  toy_.reset();
  std::string left = session_->Stop();
  session_.reset();
  return left;
}

EscapeContext EscapeRun::Context(unsigned long toy) {
  EscapeContext context{session_->X(), toy, other_, opened_};
  context.RunInSession = [this](const std::vector<std::string>& argv) {
    return session_->Output(argv);
  };
  return context;
}

std::string EscapeRun::StartToy() {
  DropToy();
  toy_ = std::make_unique<ToyRun>(session_->X());
  toyStarted_ = Clock::now();
  introUp_ = true;
  const std::string wrong = toy_->Start(20s).Wrong;
  return wrong.empty() ? "" : "the toy did not start holding the child in: " + wrong;
}

void EscapeRun::DropToy() {
  toy_.reset();
  for (unsigned long w : opened_) XDestroyWindow(session_->X().display(), w);
  opened_.clear();
  session_->X().Sync();
  session_->Calm({other_});
}

std::string EscapeRun::Prepare(const EscapeCase& c) {
  if (!toy_ || !toy_->Running() || (c.DuringIntro && !introUp_)) {
    if (std::string wrong = StartToy(); !wrong.empty()) return wrong;
  }
  if (!c.DuringIntro && introUp_) {
    // The first letter closes the intro window.
    const auto upFor =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - toyStarted_);
    if (!toy_->LetterChangesPixels()) {
      return "a letter did not close the intro window " + std::to_string(upFor.count()) +
             " ms after start";
    }
    introUp_ = false;
  }
  return {};
}

Outcome EscapeRun::Play(const EscapeCase& c) {
  ++played_[c.Group];
  EscapeContext context = Context(0);
  Outcome outcome = c.AfterLaunch ? PlayAtLaunch(c, context) : PlayOnRunningToy(c, context);
  if (c.CleanUp) c.CleanUp(context);
  if (outcome.Settled > slowest_) {
    slowest_ = outcome.Settled;
    slowestCase_ = c.Name;
  }
  if (outcome.Settled >= 100ms)
    std::cout << Which().Name << ": " << c.Name << ":" << outcome.Path << std::endl;
  if (!outcome.Wrong.empty()) {
    if (!outcome.BeforeTheCase) escapes_[c.Group].push_back(c.Name + ": " + outcome.Wrong);
    if (outcome.Wrong.find("the toy ended") != std::string::npos) {
      // The desktop's programs write to the same log: the toy's own lines only.
      std::ifstream log(session_->X().StderrPath());
      for (std::string line; std::getline(log, line);) {
        if (line.starts_with("pimbo")) std::cout << line << std::endl;
      }
    }
    // Start afresh so that one way out does not count against the cases after it.
    DropToy();
  }
  return outcome;
}

Outcome EscapeRun::PlayAtLaunch(const EscapeCase& c, EscapeContext& context) {
  DropToy();
  XSession& x = session_->X();
  const long desktop = DesktopInView(x);
  toy_ = std::make_unique<ToyRun>(x);
  toyStarted_ = Clock::now();
  std::this_thread::sleep_for(*c.AfterLaunch);
  const std::vector<pid_t> running = DesktopSession::DescendantsNamed(c.ProgramStarted);
  c.Play(context);
  Outcome outcome;
  if (!XSession::WaitUntil(
          [&] {
            toy_->Judge().FindToyWindows();
            return toy_->Judge().MainWindow() != 0 || !toy_->Running();
          },
          20s)) {
    outcome.Wrong = "the toy showed no window";
    return outcome;
  }
  // What holds the keyboard in the toy's place (a menu, an overview) may keep it for good.
  outcome = toy_->Settle(8s);
  introUp_ = toy_->Judge().WindowsFound() >= 2;
  if (outcome.Wrong.empty()) outcome.Wrong = AfterCase(c, desktop, running);
  return outcome;
}

Outcome EscapeRun::PlayOnRunningToy(const EscapeCase& c, EscapeContext& context) {
  if (std::string wrong = Prepare(c); !wrong.empty()) {
    return {.Wrong = wrong, .BeforeTheCase = true};
  }
  XSession& x = session_->X();
  context.Toy = toy_->Judge().MainWindow();
  const long desktop = toy_->Judge().CurrentDesktop();
  std::optional<ScreenWatch> watch;
  if (c.OnScreen != EscapeCase::Screen::NotJudged) {
    // The screen is judged but for the toy's picture at the resting pointer: it must be there
    // (SDL may lose the move that put it there). Stamps go when the toy redraws its background
    // after a resize: none to start with.
    x.MovePointer(RestingPointer.x + 1, RestingPointer.y);
    x.MovePointer(RestingPointer.x, RestingPointer.y);
    x.Tap("Escape");
    watch.emplace(x, RestingPointer);
  }
  c.Play(context);
  if (c.EndsToy) {
    const bool ended = toy_->Ended(5s);
    toy_.reset();
    return {ended ? "" : "the toy did not end"};
  }
  std::string shown;
  if (c.OnScreen == EscapeCase::Screen::Throughout) {
    // A launcher flashing up shows for 10 to 90 ms, a menu stays.
    shown = watch->DifferencesDuring(400ms);
  } else {
    // Long enough for a window manager to act on what it was asked, before judging.
    std::this_thread::sleep_for(std::max(c.ShowsWithin, std::chrono::milliseconds(100ms)));
  }
  Outcome outcome = toy_->Settle(3s);
  if (!outcome.Wrong.empty()) return outcome;
  if (watch && shown.empty()) {
    // The toy may take a moment to put itself above what showed.
    XSession::WaitUntil([&] { return (shown = watch->Differences()).empty(); }, 1s);
  }
  if (!shown.empty()) {
    outcome.Wrong = shown;
    return outcome;
  }
  if (!context.Found.empty()) {
    outcome.Wrong = context.Found;
    return outcome;
  }
  outcome.Wrong = AfterCase(c, desktop, {});
  return outcome;
}

std::string EscapeRun::AfterCase(const EscapeCase& c, long desktopBefore,
                                 const std::vector<pid_t>& runningBefore) {
  if (!c.ByAnotherProgram && DesktopInView(session_->X()) != desktopBefore) {
    return "the desktop in view changed";
  }
  if (!c.ProgramStarted.empty()) {
    // Some window managers show their own messages with the same program.
    std::vector<pid_t> started = DesktopSession::DescendantsNamed(c.ProgramStarted);
    std::erase_if(started, [&](pid_t pid) {
      return std::find(runningBefore.begin(), runningBefore.end(), pid) != runningBefore.end();
    });
    for (pid_t pid : started) kill(pid, SIGKILL);
    if (!started.empty()) return "the desktop started " + c.ProgramStarted;
  }
  if (Which().OpensInOverview && session_->OverviewOpen()) return "the overview is open";
  if (!c.DuringIntro) {
    if (!toy_->LetterChangesPixels()) return "a typed letter changed nothing";
    introUp_ = false;
  }
  return {};
}
