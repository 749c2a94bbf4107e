// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "ProgramCopies.h"

// What every Wayland compositor of the tests' own shares: an unprivileged user to run it as
// (compositors refuse root, or should not have it), a runtime folder only that user can enter,
// the programs started in the session's environment, and one input client that lives as long
// as the session and answers a command a line.
class CompositorSession {
 public:
  virtual ~CompositorSession();
  CompositorSession(const CompositorSession&) = delete;
  CompositorSession& operator=(const CompositorSession&) = delete;

  // Whether the compositor and everything the tests need of it are up; Problem() tells what is
  // missing otherwise.
  bool Ready() const { return problem_.empty(); }
  const std::string& Problem() const { return problem_; }

  // Starts `argv` as the session's user, in the session's environment; its standard error goes
  // to Log(). A program given by its path runs from a copy that user can reach.
  pid_t Launch(const std::vector<std::string>& argv);
  bool WaitForExit(pid_t pid, std::chrono::milliseconds timeout, int* status);
  bool IsRunning(pid_t pid);
  // Ends a program Launch started that would not end by itself.
  void Kill(pid_t pid);
  std::string Log() const;
  // What the input client wrote on its standard error.
  std::string InputLog() const;

  // The keyboard: `chord` is XKB key names joined by '+', e.g. "Super_L+Shift_L+q".
  bool Tap(const std::string& chord);
  bool Key(const std::string& name, bool down);
  bool Click();
  // A finger, where the input client offers touch: `phase` is "down", "motion" or "up".
  bool Touch(const std::string& phase, int slot, int x, int y);

  // A method call on the session bus, as gdbus prints its answer; empty when it failed.
  std::string Call(const std::string& name, const std::string& path, const std::string& method,
                   const std::vector<std::string>& arguments = {});

 protected:
  CompositorSession();

  // The variables every program of the session gets.
  virtual std::vector<std::string> Environment() const = 0;
  // Starts `argv` as the session's user with `extra` added to its environment.
  pid_t Spawn(const std::vector<std::string>& argv, int in, int out, int err,
              const std::vector<std::string>& extra = {});
  // Runs `argv` to its end and returns its standard output.
  std::string Run(const std::vector<std::string>& argv);
  // Starts the input client `argv` (its program by path) and waits for its "ready".
  bool StartInput(std::vector<std::string> argv);
  // Sends the input client one command and returns its answer.
  std::string Command(const std::string& line);
  // The processes of this session (whose runtime folder they carry), those named `name` when
  // one is given: the session's user is shared by every session on the machine.
  std::vector<pid_t> Processes(const std::string& name = {});
  // Starts a program the session needs for its whole length, its output in the file `log` of
  // the runtime folder; StopDaemons ends them, the last started first.
  void StartDaemon(const std::vector<std::string>& argv, const std::string& log);
  void StopDaemons();
  // A session bus of the session's own: its address, and its start.
  std::string SessionBus() const;
  bool StartSessionBus();
  // Waits until `name` has an owner on the session bus.
  bool WaitForName(const std::string& name);
  // Ends the programs launched and the input client: a compositor's session ends them first.
  void StopPrograms();
  // Ends `pid`, politely first.
  static void Stop(pid_t pid);

  std::string problem_;
  ProgramCopies programs_;
  std::string runtime_;
  uid_t uid_ = 0;
  gid_t gid_ = 0;

 private:
  pid_t input_ = -1;
  FILE* inputIn_ = nullptr;
  FILE* inputOut_ = nullptr;
  std::vector<pid_t> launched_;
  std::vector<pid_t> daemons_;
};

// Polls `condition` until it holds or `timeout` passes.
bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(5));

// The whole content of the file at `path`, empty when it cannot be read.
std::string ReadFile(const std::string& path);
