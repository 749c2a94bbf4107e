// SPDX-License-Identifier: GPL-3.0-or-later
#include "CompositorSession.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Creates the account and private runtime folder a test compositor runs under, then starts, drives
// and ends the programs of that session. Programs go through Spawn, which gives them the derived
// class's environment and the session's user. Run collects a short command's output, Launch and
// StartDaemon record pids for later cleanup, and StartInput sets up the pipe pair that Command
// uses for its one-line exchanges. Failures during setup are left in problem_, whose emptiness is
// what Ready() reports.
constexpr char UserName[] = "pimbo-wayland";

// The account the compositor runs as: the caller when it is not root, otherwise a system
// account of the test's own, made on first use.
bool FindUser(uid_t& uid, gid_t& gid, std::string& problem) {
  // Only root can switch accounts, so for any other caller the session keeps the caller's own ids
  // and Spawn skips its privilege drop.
  if (geteuid() != 0) {
    uid = geteuid();
    gid = getegid();
    return true;
  }
  if (!getpwnam(UserName)) {
    const std::string command = std::string("useradd --system --no-create-home --shell ") +
                                "/usr/sbin/nologin " + UserName + " >/dev/null 2>&1";
    // The second lookup covers a test process running in parallel that made the account after the
    // check above: useradd then fails, yet the account is there.
    if (std::system(command.c_str()) != 0 && !getpwnam(UserName)) {
      problem = "cannot create the user " + std::string(UserName);
      return false;
    }
  }
  const passwd* user = getpwnam(UserName);
  if (!user) {
    problem = "no user " + std::string(UserName);
    return false;
  }
  uid = user->pw_uid;
  gid = user->pw_gid;
  return true;
}

}  // namespace

// The condition is tested before the clock, so it runs at least once even with a zero timeout. The
// time it takes itself is not cut short: a slow condition can overrun the deadline.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

CompositorSession::CompositorSession() {
  if (!FindUser(uid_, gid_, problem_)) return;
  char folder[] = "/tmp/pimbo-wayland-XXXXXX";
  if (!mkdtemp(folder)) {
    problem_ = "cannot make a runtime folder";
    return;
  }
  // Recorded before the ownership change, so that the destructor removes the folder even when that
  // step fails.
  runtime_ = folder;
  // Compositors insist on a runtime folder that only their user can enter.
  if (chown(folder, uid_, gid_) != 0 || chmod(folder, 0700) != 0) {
    problem_ = "cannot hand the runtime folder to the session's user";
  }
}

// A derived destructor may already have stopped everything. Both calls are then harmless, because
// they empty their lists and reset the input client's fields. The folder goes last, since the
// programs keep their logs and sockets in it.
CompositorSession::~CompositorSession() {
  StopPrograms();
  StopDaemons();
  if (!runtime_.empty()) {
    std::error_code ignored;
    fs::remove_all(runtime_, ignored);
  }
}

void CompositorSession::StopPrograms() {
  for (pid_t pid : launched_) {
    // A pid that was already reaped may belong to an unrelated process by now. IsRunning is false
    // for anything that is not a live child, so such a pid gets no signal.
    if (IsRunning(pid)) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
  launched_.clear();
  if (inputIn_) fclose(inputIn_);
  if (inputOut_) fclose(inputOut_);
  // With the streams null, a later Command answers "no input client" instead of using a closed
  // stream.
  inputIn_ = inputOut_ = nullptr;
  Stop(input_);
  input_ = -1;
}

void CompositorSession::StopDaemons() {
  for (auto pid = daemons_.rbegin(); pid != daemons_.rend(); ++pid) Stop(*pid);
  daemons_.clear();
}

void CompositorSession::Stop(pid_t pid) {
  // To kill(), 0 means the caller's process group and -1 every process it may signal, so an unset
  // pid must not get past here.
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  if (!WaitUntil([&] { return waitpid(pid, nullptr, WNOHANG) == pid; }, 3s)) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
}

pid_t CompositorSession::Spawn(const std::vector<std::string>& argv, int in, int out, int err,
                               const std::vector<std::string>& extra) {
  std::vector<std::string> env = Environment();
  env.insert(env.end(), extra.begin(), extra.end());
  // These arrays only point into the strings of argv and env, which must stay unchanged until
  // execvpe has replaced the child.
  std::vector<char*> args, envp;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  const pid_t pid = fork();
  if (pid != 0) return pid;
  // The copies dup2 makes lose the close-on-exec flag, so the program keeps these three
  // descriptors while those opened with O_CLOEXEC close by themselves.
  dup2(in, STDIN_FILENO);
  dup2(out, STDOUT_FILENO);
  dup2(err, STDERR_FILENO);
  // The order matters: once setuid has given up root, the process may no longer change its groups.
  if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(gid_) != 0 || setuid(uid_) != 0)) {
    _exit(126);
  }
  if (chdir(runtime_.c_str()) != 0) _exit(126);
  execvpe(args[0], args.data(), envp.data());
  // _exit rather than exit, so that the child neither flushes its copy of the parent's stdio
  // buffers nor runs the parent's exit handlers.
  _exit(127);
}

std::string CompositorSession::Run(const std::vector<std::string>& argv) {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return {};
  const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
  const pid_t pid = Spawn(argv, null, out[1], null);
  close(null);
  // The read loop ends only when no writer is left, so the parent's own copy of the write end has
  // to go first.
  close(out[1]);
  std::string text;
  char buffer[65536];
  // Read to the end before waiting: a child with more output than the pipe holds would block in
  // its write and never exit.
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
  close(out[0]);
  waitpid(pid, nullptr, 0);
  return text;
}

bool CompositorSession::StartInput(std::vector<std::string> argv) {
  argv[0] = programs_.Of(argv[0]);
  if (argv[0].empty()) {
    problem_ = "cannot copy the input client where the session's user can run it";
    return false;
  }
  int toInput[2], fromInput[2];
  if (pipe2(toInput, O_CLOEXEC) != 0 || pipe2(fromInput, O_CLOEXEC) != 0) {
    problem_ = "no pipes for the input client";
    return false;
  }
  const int log = open((runtime_ + "/input.log").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  input_ = Spawn(argv, toInput[0], fromInput[1], log);
  close(log);
  close(toInput[0]);
  // Without this the parent would itself hold the pipe open, and the fgets below would wait
  // forever if the client died before its "ready".
  close(fromInput[1]);
  inputIn_ = fdopen(toInput[1], "w");
  inputOut_ = fdopen(fromInput[0], "r");
  char line[256] = {};
  if (!fgets(line, sizeof line, inputOut_) || std::strcmp(line, "ready\n") != 0) {
    problem_ = "the input client did not start: " + ReadFile(runtime_ + "/input.log");
    return false;
  }
  return true;
}

std::string CompositorSession::Command(const std::string& line) {
  if (!inputIn_) return "no input client";
  std::fprintf(inputIn_, "%s\n", line.c_str());
  // A stream on a pipe is fully buffered; unflushed, the command would stay here while fgets waits
  // for its answer.
  std::fflush(inputIn_);
  char answer[256] = {};
  if (!fgets(answer, sizeof answer, inputOut_)) return "the input client went away";
  std::string text = answer;
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

bool CompositorSession::Tap(const std::string& chord) { return Command("tap " + chord) == "ok"; }

bool CompositorSession::Key(const std::string& name, bool down) {
  return Command((down ? "down " : "up ") + name) == "ok";
}

bool CompositorSession::Click() { return Command("click") == "ok"; }

bool CompositorSession::Touch(const std::string& phase, int slot, int x, int y) {
  std::string line = "touch " + phase + " " + std::to_string(slot);
  // Lifting a finger sends no position: ("down", 0, 250, 400) becomes "touch down 0 250 400", but
  // ("up", 0, 0, 0) becomes "touch up 0".
  if (phase != "up") line += " " + std::to_string(x) + " " + std::to_string(y);
  return Command(line) == "ok";
}

pid_t CompositorSession::Launch(const std::vector<std::string>& argv) {
  const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
  const int log =
      open((runtime_ + "/program.log").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  std::vector<std::string> reachable = argv;
  // A bare name such as "gdbus" has no slash and is left for execvpe to find on the PATH.
  if (!argv.empty() && argv[0].find('/') != std::string::npos) reachable[0] = programs_.Of(argv[0]);
  // The back end under test, as the suite was asked to run it.
  std::vector<std::string> extra;
  if (const char* backend = std::getenv("PIMBO_BACKEND")) {
    extra.push_back(std::string("PIMBO_BACKEND=") + backend);
  }
  const pid_t pid = Spawn(reachable, null, null, log, extra);
  close(null);
  close(log);
  launched_.push_back(pid);
  return pid;
}

bool CompositorSession::WaitForExit(pid_t pid, std::chrono::milliseconds timeout, int* status) {
  return WaitUntil([&] { return waitpid(pid, status, WNOHANG) == pid; }, timeout);
}

bool CompositorSession::IsRunning(pid_t pid) {
  // waitpid gives 0 only for a child that is still alive. For one that has ended it also collects
  // the status, so a test that needs the exit status must get it from WaitForExit before asking
  // this.
  return pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0 && kill(pid, 0) == 0;
}

void CompositorSession::Kill(pid_t pid) {
  if (!IsRunning(pid)) return;
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

std::string CompositorSession::Log() const { return ReadFile(runtime_ + "/program.log"); }

std::string CompositorSession::InputLog() const { return ReadFile(runtime_ + "/input.log"); }

std::vector<pid_t> CompositorSession::Processes(const std::string& name) {
  std::vector<pid_t> found;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc", error)) {
    const std::string pid = entry.path().filename();
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    struct stat info {};
    // A process can end between the listing and this call; a failed stat just skips it.
    if (stat(entry.path().c_str(), &info) != 0 || info.st_uid != uid_) continue;
    std::string comm = ReadFile(entry.path() / "comm");
    if (!comm.empty() && comm.back() == '\n') comm.pop_back();
    // The kernel cuts comm to 15 characters, so a longer `name` matches nothing.
    if (!name.empty() && comm != name) continue;
    // Another session's program, still closing, was once taken for this one's: only what this
    // session started carries its runtime folder.
    const std::string environment = ReadFile(entry.path() / "environ");
    const std::string ours = "XDG_RUNTIME_DIR=" + runtime_;
    // Entries in environ end with a NUL. Including it in the search keeps a longer path that
    // merely begins with this folder from matching.
    if (environment.find(ours + '\0') != std::string::npos) found.push_back(pid_t(std::stoi(pid)));
  }
  return found;
}

void CompositorSession::StartDaemon(const std::vector<std::string>& argv, const std::string& log) {
  const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
  const int out = open((runtime_ + "/" + log).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  // This returns without waiting for the program to be usable; callers poll for its socket or bus
  // name. The position in daemons_ sets the order of ending, so start a program after those it
  // depends on.
  daemons_.push_back(Spawn(argv, null, out, out));
  close(null);
  close(out);
}

std::string CompositorSession::SessionBus() const { return "unix:path=" + runtime_ + "/bus"; }

bool CompositorSession::StartSessionBus() {
  // With --nofork the bus stays the direct child whose pid was recorded, which is what lets Stop
  // signal and reap it.
  StartDaemon({"dbus-daemon", "--session", "--nofork", "--address=" + SessionBus()},
              "session-bus.log");
  if (WaitUntil([&] { return fs::exists(runtime_ + "/bus"); })) return true;
  problem_ = "the session bus did not start: " + ReadFile(runtime_ + "/session-bus.log");
  return false;
}

bool CompositorSession::WaitForName(const std::string& name) {
  return WaitUntil(
      [&] {
        // Each poll runs gdbus anew. "(true,)" is how it prints a one-value reply, and the empty
        // text of a failed call simply counts as not yet.
        return Call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                    "org.freedesktop.DBus.NameHasOwner", {name})
            .starts_with("(true,)");
      },
      60s);
}

std::string CompositorSession::Call(const std::string& name, const std::string& path,
                                    const std::string& method,
                                    const std::vector<std::string>& arguments) {
  std::vector<std::string> argv = {"gdbus",         "call", "--session", "--dest", name,
                                   "--object-path", path,   "--method",  method};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return Run(argv);
}
