// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DesktopSession.h"
#include "EscapeCases.h"
#include "ToyRun.h"

// The escape cases played one after another against one desktop, with as few starts of the
// toy as the cases allow: it is started afresh only when a case ended it, found a way out, or
// needs the intro window back.
class EscapeRun {
 public:
  explicit EscapeRun(const Desktop& desktop);
  ~EscapeRun();
  EscapeRun(const EscapeRun&) = delete;
  EscapeRun& operator=(const EscapeRun&) = delete;

  const Desktop& Which() const { return session_->Which(); }
  // Empty once the desktop is up.
  const std::string& Failure() const { return session_->Failure(); }
  Outcome Play(const EscapeCase& c);
  // The ways out found, by group, and how many cases of each group were played.
  const std::map<std::string, std::vector<std::string>>& Escapes() const { return escapes_; }
  const std::map<std::string, int>& Played() const { return played_; }
  // Ends the desktop; the programs it left running, by name.
  std::string Stop();

 private:
  std::string StartToy();
  void DropToy();
  std::string Prepare(const EscapeCase& c);
  Outcome PlayAtLaunch(const EscapeCase& c, EscapeContext& context);
  Outcome PlayOnRunningToy(const EscapeCase& c, EscapeContext& context);
  // What else is wrong after a case the judge found held; `runningBefore`: the programs of
  // the name the case tries to start, running before it.
  std::string AfterCase(const EscapeCase& c, long desktopBefore,
                        const std::vector<pid_t>& runningBefore);
  EscapeContext Context(unsigned long toy);

  std::unique_ptr<DesktopSession> session_;
  unsigned long other_ = 0;
  std::unique_ptr<ToyRun> toy_;
  bool introUp_ = false;
  std::chrono::steady_clock::time_point toyStarted_;
  std::vector<unsigned long> opened_;
  std::map<std::string, std::vector<std::string>> escapes_;
  std::map<std::string, int> played_;
  std::chrono::milliseconds slowest_{0};
  std::string slowestCase_;
};
