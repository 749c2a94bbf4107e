// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopSession.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

// Xlib's macros last: they would break the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

using namespace std::chrono_literals;

// A system bus that only has to be there: the shells ask it for logins, power and accounts,
// and carry on without answers, but not without a bus.
constexpr const char* SystemBusConfig = R"(<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

// True once a client holds SubstructureRedirect on the root window, which X grants to one client
// at a time, and the root names a check window. A bare server has neither.
bool WindowManagerReady(Display* d) {
  XWindowAttributes root{};
  XGetWindowAttributes(d, DefaultRootWindow(d), &root);
  Atom type = None;
  int format = 0;
  unsigned long items = 0, left = 0;
  unsigned char* data = nullptr;
  // Asks for a single 32-bit unit; a missing property still succeeds, but with no items and no
  // data.
  XGetWindowProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False), 0,
                     1, False, AnyPropertyType, &type, &format, &items, &left, &data);
  if (data) XFree(data);
  // all_event_masks joins the masks of all clients; your_event_mask would show just this
  // connection's own.
  return (root.all_event_masks & SubstructureRedirectMask) && items == 1;
}

// A compositing manager announces itself by owning this selection; the S0 ending stands for screen
// 0.
bool Compositing(Display* d) {
  return XGetSelectionOwner(d, XInternAtom(d, "_NET_WM_CM_S0", False)) != None;
}

struct ProcessEntry {
  pid_t Parent = 0;
  std::string Name;
  bool Zombie = false;
};

// A snapshot of /proc by pid. A process that ends during the scan leaves an empty text without
// parentheses and is skipped.
std::map<pid_t, ProcessEntry> Processes() {
  std::map<pid_t, ProcessEntry> processes;
  DIR* proc = opendir("/proc");
  if (!proc) return processes;
  while (const dirent* entry = readdir(proc)) {
    // Names that are not numbers, such as "self", become 0 here and are passed over.
    const pid_t pid = std::atoi(entry->d_name);
    if (pid <= 0) continue;
    std::ifstream stat("/proc/" + std::string(entry->d_name) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // "pid (name) state ppid ...": the name may hold spaces and parentheses.
    const auto open = text.find('('), close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    ProcessEntry process;
    process.Name = text.substr(open + 1, close - open - 1);
    // Reading on from the last parenthesis keeps odd names from shifting the fields: "42 (a) b) S
    // 7" gives the name "a) b", state S and parent 7.
    std::istringstream rest(text.substr(close + 1));
    std::string state;
    rest >> state >> process.Parent;
    process.Zombie = state == "Z";
    processes[pid] = process;
  }
  closedir(proc);
  return processes;
}

// Climbs from each process through its parents until it meets this process, or runs out at pid 1
// or 0. Grandchildren count as well as children.
std::vector<pid_t> DescendantPids() {
  const auto processes = Processes();
  std::vector<pid_t> found;
  for (const auto& [pid, process] : processes) {
    for (pid_t up = process.Parent; up > 1;) {
      if (up == getpid()) {
        // A zombie has already ended and can't be killed, only reaped, so it is not reported.
        if (!process.Zombie) found.push_back(pid);
        break;
      }
      const auto parent = processes.find(up);
      // A parent missing from the snapshot ends the climb.
      up = parent == processes.end() ? 0 : parent->second.Parent;
    }
  }
  return found;
}

// Runs `command` through the shell and returns its standard output without trailing newlines and
// spaces, so callers can compare replies exactly. The exit status is dropped: a command that fails
// silently looks like one that printed nothing.
std::string ShellOutput(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {};
  std::string out;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
  pclose(pipe);
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

// Collects ended children without blocking. It takes the exit status of any child, so it must not
// run while something else still waits for one; Stop() calls it after the X session is gone.
void ReapOrphans() {
  while (waitpid(-1, nullptr, WNOHANG) > 0) {
  }
}

}  // namespace

// The order matters: orphans must come back here before anything starts, and `beforeStart` sees a
// running X server with none of the desktop's programs on it yet. Start()'s reason for failing is
// kept in failure_, empty when the desktop is up.
DesktopSession::DesktopSession(const Desktop& desktop, XSession::Options options,
                               const std::function<void(XSession&)>& beforeStart)
    : desktop_(desktop) {
  // Programs that leave their parent (bus-activated services, daemons forking away) come back
  // to this process, so that none outlives the desktop.
  prctl(PR_SET_CHILD_SUBREAPER, 1);
  char path[] = "/tmp/pimbo-escape-XXXXXX";
  // mkdtemp fills in the X's in place, hence the writable array. On failure home_ stays empty, and
  // Start() reports it.
  if (mkdtemp(path)) home_ = path;
  x_ = std::make_unique<XSession>(options);
  beforeStart(*x_);
  failure_ = Start();
}

// After an explicit Stop() the session, bus and home are already cleared, so this second call does
// not end them again.
DesktopSession::~DesktopSession() { Stop(); }

// For a shell, {"plasmashell"} becomes env -i PATH=... DISPLAY=... plasmashell, so nothing of the
// test's environment leaks in. Start() must have filled environment_ first.
std::vector<std::string> DesktopSession::SessionCommand(
    const std::vector<std::string>& argv) const {
  if (!desktop_.Shell) return argv;
  std::vector<std::string> command = {"env", "-i"};
  command.insert(command.end(), environment_.begin(), environment_.end());
  command.insert(command.end(), argv.begin(), argv.end());
  return command;
}

// Leaves systemBusAddress_ empty when the daemon can't be started, which is what Start() checks.
void DesktopSession::StartSystemBus() {
  const std::string config = home_ + "/system-bus.conf";
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // daemon reads it.
  std::ofstream(config) << SystemBusConfig;
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return;
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipeFds[0]);
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, STDERR_FILENO);
    // The write end stays open across exec, and the daemon is told its number: descriptor 6 gives
    // "--print-address=6".
    const std::string printAddress = "--print-address=" + std::to_string(pipeFds[1]);
    execlp("dbus-daemon", "dbus-daemon", ("--config-file=" + config).c_str(), "--nofork",
           "--nopidfile", printAddress.c_str(), static_cast<char*>(nullptr));
    // Reached only when exec fails; _exit keeps the child from running the test's exit handlers or
    // flushing its buffers twice.
    _exit(127);
  }
  // With this copy open, the read below would never see the end of the pipe if the daemon died
  // without printing an address.
  close(pipeFds[1]);
  if (pid < 0) {
    close(pipeFds[0]);
    return;
  }
  systemBus_ = pid;
  char c;
  while (read(pipeFds[0], &c, 1) == 1 && c != '\n') systemBusAddress_.push_back(c);
  close(pipeFds[0]);
}

// Returns an empty string when the desktop is up, otherwise the reason it is not.
std::string DesktopSession::Start() {
  if (home_.empty()) return "no scratch home";
  Display* d = x_->display();
  // Added to the test's environment for a plain window manager; the memory backend keeps it off
  // the user's stored settings.
  std::vector<std::string> plain = {"HOME=" + home_, "XDG_CONFIG_HOME=" + home_ + "/.config",
                                    "GSETTINGS_BACKEND=memory", "NO_AT_BRIDGE=1"};
  if (desktop_.Shell) {
    StartSystemBus();
    if (systemBusAddress_.empty()) return "no system bus";
    const std::string runtime = home_ + "/run";
    // The runtime directory has to be open to its owner alone.
    mkdir(runtime.c_str(), 0700);
    environment_ = {"PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin",
                    "DISPLAY=" + x_->DisplayName(),
                    "HOME=" + home_,
                    "XDG_RUNTIME_DIR=" + runtime,
                    "XDG_CONFIG_HOME=" + home_ + "/.config",
                    "LIBGL_ALWAYS_SOFTWARE=1",
                    "NO_AT_BRIDGE=1",
                    "LANG=C.UTF-8",
                    "DBUS_SESSION_BUS_ADDRESS=" + x_->BusAddress(),
                    "DBUS_SYSTEM_BUS_ADDRESS=" + systemBusAddress_};
    // These come last because env lets a later assignment of the same name win, so a desktop can
    // override the defaults above.
    environment_.insert(environment_.end(), desktop_.Environment.begin(),
                        desktop_.Environment.end());
    // What the bus starts on the desktop's behalf (shortcut and activity daemons) must see
    // the same session.
    if (!x_->Run(SessionCommand({"dbus-update-activation-environment", "--all"}))) {
      return "the session bus took no environment";
    }
  }
  for (const auto& command : desktop_.Commands) {
    x_->Launch(desktop_.Shell ? SessionCommand(command) : command,
               desktop_.Shell ? std::vector<std::string>{} : plain);
    // This wait tells something for the first command only. For KDE, kwin_x11 already satisfies it
    // when plasmashell starts, so the panel is awaited in WaitUntilUp().
    if (!XSession::WaitUntil([&] { return WindowManagerReady(d); }, 60s)) {
      return command[0] + " did not start";
    }
  }
  return WaitUntilUp();
}

// Checks the signs the desktop's entry asks for, each with its own time limit, and returns the
// first one that fails to appear.
std::string DesktopSession::WaitUntilUp() {
  Display* d = x_->display();
  if (desktop_.Compositing && !XSession::WaitUntil([&] { return Compositing(d); }, 30s)) {
    return "no compositor";
  }
  for (const std::string& name : desktop_.BusNames) {
    if (!XSession::WaitUntil([&] { return NameOwned(name); }, 60s)) return name + " not on the bus";
  }
  if (desktop_.PanelWindow && !XSession::WaitUntil([&] { return PanelShown(); }, 60s)) {
    return "no panel shown";
  }
  if (desktop_.OpensInOverview) {
    // Kept outside the lambda so the failure message can show the last reply.
    std::string state;
    if (!XSession::WaitUntil([&] { return (state = OverviewState()) == "(<true>,)"; }, 30s)) {
      return "the overview did not open (" + state + ")";
    }
    // It opens animated, and takes Escape once it is shown.
    if (!XSession::WaitUntil(
            [&] {
              // An Escape sent during the animation may be lost, so each try presses once, watches
              // for a second, then presses again.
              x_->Tap("Escape");
              return XSession::WaitUntil([&] { return OverviewState() == "(<false>,)"; }, 1s);
            },
            20s)) {
      return "the overview stayed open after Escape";
    }
  }
  // Taken once everything is up, panel included, so that Calm() leaves the desktop's own windows
  // alone.
  upWindows_ = ManagedWindows();
  if (desktop_.Shell) {
    // A shell's first banners (GNOME's, as root) go once the user has moved the mouse.
    for (int i = 0; i < 30; ++i) {
      // Swings x between 100 and 500 while y goes from 100 to 390, over about a second.
      x_->MovePointer(100 + (i % 2) * 400, 100 + i * 10);
      std::this_thread::sleep_for(30ms);
    }
  }
  return {};
}

// Runs a command inside the session and returns what it prints. Each word is put in single quotes
// for the shell, so no word may hold one itself.
std::string DesktopSession::Output(const std::vector<std::string>& argv) {
  std::string command =
      "DISPLAY='" + x_->DisplayName() + "' DBUS_SESSION_BUS_ADDRESS='" + x_->BusAddress() + "'";
  for (const std::string& word : SessionCommand(argv)) command += " '" + word + "'";
  return ShellOutput(command + " 2>/dev/null");
}

// Brings the desktop back to how it was when it came up, apart from the windows in `keep`.
void DesktopSession::Calm(const std::vector<unsigned long>& keep) {
  for (int i = 0; i < 2; ++i) x_->Tap("Escape");
  // What a way out opened (a run dialog, a launcher) is asked to close, as its close button
  // would.
  Display* d = x_->display();
  for (unsigned long w : ManagedWindows()) {
    if (std::find(keep.begin(), keep.end(), w) != keep.end() ||
        std::find(upWindows_.begin(), upWindows_.end(), w) != upWindows_.end()) {
      continue;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = w;
    event.xclient.message_type = XInternAtom(d, "_NET_CLOSE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = CurrentTime;
    // Source 2 marks the request as a direct user action, as a pager's would be.
    event.xclient.data.l[1] = 2;
    // Sent to the root with these masks, the message reaches the window manager rather than the
    // window's own program.
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
  }
  x_->Sync();
  if (desktop_.OpensInOverview) {
    XSession::WaitUntil(
        [&] {
          // Looks before pressing, since Escape is wanted only while the overview is open. After
          // five seconds it gives up without an error.
          if (!OverviewOpen()) return true;
          x_->Tap("Escape");
          return false;
        },
        5s);
  }
}

// `arguments` goes to the shell unquoted because it holds several words. A failed call gives an
// empty string.
std::string DesktopSession::BusQuery(const std::string& arguments) {
  return ShellOutput("DBUS_SESSION_BUS_ADDRESS='" + x_->BusAddress() + "' gdbus call --session " +
                     arguments + " 2>/dev/null");
}

std::string DesktopSession::OverviewState() {
  return BusQuery(
      "--dest org.gnome.Shell --object-path /org/gnome/Shell --method "
      "org.freedesktop.DBus.Properties.Get org.gnome.Shell OverviewActive");
}

// No reply counts as open too: only a clear "false" lets Calm() finish early.
bool DesktopSession::OverviewOpen() { return OverviewState() != "(<false>,)"; }

// Asks the bus itself, which does not start the service. The reply is a plain boolean, so it lacks
// the angle brackets of a property's "(<true>,)".
bool DesktopSession::NameOwned(const std::string& name) {
  return BusQuery(
             "--dest org.freedesktop.DBus --object-path /org/freedesktop/DBus --method "
             "org.freedesktop.DBus.NameHasOwner " +
             name) == "(true,)";
}

std::vector<unsigned long> DesktopSession::ManagedWindows() {
  // The window manager's list of the windows it manages: it may have framed them.
  Display* d = x_->display();
  std::vector<unsigned long> clients;
  Atom type = None;
  int format = 0;
  unsigned long items = 0, left = 0;
  unsigned char* data = nullptr;
  // Reads up to 1024 windows. A property that is missing or of another type gives no items, and
  // the list stays empty.
  if (XGetWindowProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_CLIENT_LIST", False), 0,
                         1024, False, XA_WINDOW, &type, &format, &items, &left, &data) == Success &&
      data) {
    const Window* list = reinterpret_cast<const Window*>(data);
    // Xlib hands over 32-bit items as longs, which is the size of Window, so `items` counts
    // windows and not bytes.
    clients.assign(list, list + items);
  }
  if (data) XFree(data);
  return clients;
}

// Looks for a managed window of type dock that is really on the screen.
bool DesktopSession::PanelShown() {
  Display* d = x_->display();
  const Atom typeAtom = XInternAtom(d, "_NET_WM_WINDOW_TYPE", False);
  const Atom dock = XInternAtom(d, "_NET_WM_WINDOW_TYPE_DOCK", False);
  for (unsigned long client : ManagedWindows()) {
    XWindowAttributes attributes{};
    // IsViewable means its ancestors are mapped too, so a panel that exists but is not shown yet
    // does not count.
    if (!XGetWindowAttributes(d, client, &attributes) || attributes.map_state != IsViewable) {
      continue;
    }
    Atom type = None;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    bool isDock = false;
    if (XGetWindowProperty(d, client, typeAtom, 0, 8, False, XA_ATOM, &type, &format, &items, &left,
                           &data) == Success &&
        data) {
      const Atom* types = reinterpret_cast<const Atom*>(data);
      // A window may list several types; dock counts at any place among the first eight.
      isDock = std::find(types, types + items, dock) != types + items;
    }
    if (data) XFree(data);
    if (isDock) return true;
  }
  return false;
}

// Ends the session, then the system bus, then stragglers, and removes the home last, when they can
// no longer write to it. Returns the names of processes that survived, such as "a, b", or nothing.
std::string DesktopSession::Stop() {
  x_.reset();
  if (systemBus_ > 0) {
    kill(systemBus_, SIGTERM);
    waitpid(systemBus_, nullptr, 0);
    // Keeps a second Stop() from signalling a pid that may by then belong to another process.
    systemBus_ = -1;
  }
  // What the desktop's programs left behind came back to this process: end it all.
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (std::chrono::steady_clock::now() < deadline) {
    ReapOrphans();
    const auto left = DescendantPids();
    if (left.empty()) break;
    // Killing a parent hands its children to this process, so it can take several rounds. This
    // hits every descendant of the test process, including ones started outside the desktop.
    for (pid_t pid : left) kill(pid, SIGKILL);
    std::this_thread::sleep_for(20ms);
  }
  ReapOrphans();
  if (!home_.empty()) {
    std::system(("rm -rf '" + home_ + "'").c_str());
    home_.clear();
  }
  std::string survivors;
  for (const std::string& name : Descendants()) survivors += (survivors.empty() ? "" : ", ") + name;
  return survivors;
}

// The names come from a separate snapshot, so a process missing from either one is left out.
std::vector<std::string> DesktopSession::Descendants() {
  const auto processes = Processes();
  std::vector<std::string> names;
  for (pid_t pid : DescendantPids()) {
    const auto process = processes.find(pid);
    if (process != processes.end()) names.push_back(process->second.Name);
  }
  return names;
}

// Linux cuts these names to 15 characters, so "xdg-desktop-portal" has to be asked for as
// "xdg-desktop-por".
std::vector<pid_t> DesktopSession::DescendantsNamed(const std::string& name) {
  const auto processes = Processes();
  std::vector<pid_t> found;
  for (pid_t pid : DescendantPids()) {
    const auto process = processes.find(pid);
    if (process != processes.end() && process->second.Name == name) found.push_back(pid);
  }
  return found;
}
