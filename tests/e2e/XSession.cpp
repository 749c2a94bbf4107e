// SPDX-License-Identifier: GPL-3.0-or-later
#include "XSession.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "graphics/TCanvas.h"

namespace {

// Gives each test a private Xvfb display with a session bus, starts programs on it as child
// processes, and feeds them input and reads pixels back over one Xlib connection. The
// constructor's order matters: the server yields the display name, the bus yields the address that
// Launch hands on, and resources and monitors are in place before the window manager starts. Pids
// of launched programs stay in launched_ until a wait reaps them. Input methods finish with Sync,
// so the server has handled the event before the test goes on.
[[noreturn]] void ExecOrDie(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  execvp(args[0], args.data());
  // Reached only when execvp fails. _exit skips the exit handlers and stream buffers copied from
  // the test process by fork, which a plain exit would run and flush a second time.
  _exit(127);
}

// A program started with a pipe to announce itself on, and the first line it wrote there.
struct TAnnouncement {
  pid_t Pid = -1;
  std::string Line;
};

// Starts `argv` with its standard error thrown away; "{fd}" in an argument stands for the
// descriptor of the pipe it announces itself on. The line is empty when the program said
// nothing before closing the pipe (or ending), the process -1 when it could not be started.
TAnnouncement StartAnnouncing(std::vector<std::string> argv) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return {};
  for (std::string& argument : argv) {
    if (const auto at = argument.find("{fd}"); at != std::string::npos) {
      argument.replace(at, 4, std::to_string(pipeFds[1]));
    }
  }
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipeFds[0]);
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, STDERR_FILENO);
    ExecOrDie(argv);
  }
  close(pipeFds[1]);
  TAnnouncement announcement{.Pid = pid, .Line = {}};
  char c;
  while (pid > 0 && read(pipeFds[0], &c, 1) == 1 && c != '\n') announcement.Line.push_back(c);
  close(pipeFds[0]);
  return announcement;
}

}  // namespace

XSession::XSession(Options options) : options_(options) {
  char logTemplate[] = "/tmp/pimbo-e2e-XXXXXX";
  const int fd = mkstemp(logTemplate);
  if (fd >= 0) close(fd);
  logPath_ = logTemplate;
  server_ = StartServer(options);
  environment_ = options.Environment;
  if (options.SessionBus) StartSessionBus();
  display_ = XOpenDisplay(displayName_.c_str());
  if (!display_) throw std::runtime_error("cannot connect to " + displayName_);
  if (!options.Resources.empty()) {
    XChangeProperty(display_, DefaultRootWindow(display_), XA_RESOURCE_MANAGER, XA_STRING, 8,
                    PropModeReplace,
                    reinterpret_cast<const unsigned char*>(options.Resources.data()),
                    int(options.Resources.size()));
    Sync();
  }
  for (const Monitor& monitor : options.Monitors) {
    if (!AddMonitor(monitor)) throw std::runtime_error("cannot add monitor " + monitor.Name);
  }
  if (options.WindowManager) {
    windowManager_ = Launch({"openbox", "--sm-disable"});
    // openbox takes the root window's substructure redirect before it has finished starting,
    // and a window asked to be shown in between may never be (seen: a program's first window
    // left unmapped, the screen black). A desktop the tests stand for is already running: a
    // window of the session's own, shown and gone, proves that the manager answers.
    WaitUntil([&] {
      XWindowAttributes attributes;
      XGetWindowAttributes(display_, DefaultRootWindow(display_), &attributes);
      return (attributes.all_event_masks & SubstructureRedirectMask) != 0;
    });
    const Window probe =
        XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
    XMapWindow(display_, probe);
    WaitUntil([&] {
      XWindowAttributes attributes{};
      return XGetWindowAttributes(display_, probe, &attributes) &&
             attributes.map_state == IsViewable;
    });
    XDestroyWindow(display_, probe);
    Sync();
  }
  if (!options.Layout.empty()) {
    int status = -1;
    const pid_t setLayout = Launch({"setxkbmap", options.Layout});
    layoutSet_ = WaitForExit(setLayout, std::chrono::seconds(5), &status) && WIFEXITED(status) &&
                 WEXITSTATUS(status) == 0;
  }
}

XSession::~XSession() {
  for (pid_t pid : launched_) {
    if (IsRunning(pid)) {
      // The whole group: a window manager may have started helpers of its own.
      kill(-pid, SIGKILL);
      // The child sets its group itself after the fork, so the group may not exist yet; this
      // second signal reaches the child in that case.
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
  if (display_) XCloseDisplay(display_);
  // StopServer leaves -1 here. The check matters, since kill with pid -1 signals every process the
  // user is allowed to signal.
  if (server_ > 0) {
    kill(server_, SIGTERM);
    waitpid(server_, nullptr, 0);
  }
  if (bus_ > 0) {
    kill(bus_, SIGTERM);
    waitpid(bus_, nullptr, 0);
  }
  unlink(logPath_.c_str());
}

pid_t XSession::StartServer(const Options& options) {
  const std::string screen = std::to_string(options.Width) + "x" + std::to_string(options.Height) +
                             "x" + std::to_string(options.Depth);
  // -displayfd lets the server pick a free display and tell us which.
  const TAnnouncement server =
      StartAnnouncing({"Xvfb", "-displayfd", "{fd}", "-screen", "0", screen, "-nolisten", "tcp",
                       "-noreset", "+extension", "XFIXES"});
  if (server.Line.empty()) throw std::runtime_error("Xvfb did not start (is it installed?)");
  displayName_ = ":" + server.Line;
  return server.Pid;
}

void XSession::StartSessionBus() {
  // Without dbus-daemon the session simply has no bus, as some desktops have none.
  const TAnnouncement bus = StartAnnouncing(
      {"dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address={fd}"});
  bus_ = bus.Pid;
  busAddress_ = bus.Line;
}

pid_t XSession::Launch(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    setenv("DISPLAY", displayName_.c_str(), 1);
    if (busAddress_.empty()) {
      unsetenv("DBUS_SESSION_BUS_ADDRESS");
    } else {
      setenv("DBUS_SESSION_BUS_ADDRESS", busAddress_.c_str(), 1);
    }
    for (const std::string& entry : environment_) putenv(const_cast<char*>(entry.c_str()));
    for (const std::string& entry : env) putenv(const_cast<char*>(entry.c_str()));
    const int log = open(logPath_.c_str(), O_WRONLY | O_APPEND);
    if (log >= 0) dup2(log, STDERR_FILENO);
    ExecOrDie(argv);
  }
  launched_.push_back(pid);
  return pid;
}

// Not a pure query: a child that has ended is reaped here and its status dropped, so a later
// WaitForExit cannot obtain it. A pid that was already reaped gives -1 and counts as not running.
bool XSession::IsRunning(pid_t pid) {
  int status = 0;
  const pid_t r = waitpid(pid, &status, WNOHANG);
  if (r == 0) return true;
  if (r == pid) std::erase(launched_, pid);
  return false;
}

bool XSession::WaitForExit(pid_t pid, std::chrono::milliseconds timeout, int* status) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    const pid_t r = waitpid(pid, status, WNOHANG);
    if (r == pid) {
      // Once reaped, the number may be given to an unrelated process, so it must not stay among
      // those to kill.
      std::erase(launched_, pid);
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

void XSession::MovePointer(int x, int y) {
  XTestFakeMotionEvent(display_, 0, x, y, CurrentTime);
  Sync();
}

void XSession::Button(int button, bool down) {
  XTestFakeButtonEvent(display_, button, down, CurrentTime);
  Sync();
}

void XSession::Click(int button) {
  Button(button, true);
  Button(button, false);
}

void XSession::Key(const std::string& keysym, bool down) {
  const KeySym sym = XStringToKeysym(keysym.c_str());
  if (sym == NoSymbol) throw std::runtime_error("no keysym " + keysym);
  // This finds a key, not a character: no Shift is added, so "A" presses the same key as "a".
  const KeyCode code = XKeysymToKeycode(display_, sym);
  if (code == 0) throw std::runtime_error("no key for " + keysym);
  XTestFakeKeyEvent(display_, code, down, CurrentTime);
  Sync();
}

void XSession::Tap(const std::string& keysym) {
  Key(keysym, true);
  Key(keysym, false);
}

// Waits until the server has processed all requests sent so far; False keeps queued events. It
// says nothing about whether the program under test has reacted yet, which is what WaitUntil is
// for.
void XSession::Sync() { XSync(display_, False); }

unsigned long XSession::OpenWindow(const TRect& bounds, TColor color) {
  const unsigned long pixel = ColorToPixel(color);
  const Window window =
      XCreateSimpleWindow(display_, DefaultRootWindow(display_), bounds.Left, bounds.Top,
                          bounds.Width(), bounds.Height(), 0, pixel, pixel);
  XMapRaised(display_, window);
  Sync();
  return window;
}

bool XSession::Run(const std::vector<std::string>& argv) {
  int status = -1;
  const pid_t pid = Launch(argv);
  return WaitForExit(pid, std::chrono::seconds(10), &status) && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

bool XSession::AddMonitor(const Monitor& monitor) {
  const TRect& r = monitor.Bounds;
  // Width/millimetres x height/millimetres + left + top, at about 96 dots per inch.
  const std::string geometry = std::to_string(r.Width()) + "/" + std::to_string(r.Width() / 4) +
                               "x" + std::to_string(r.Height()) + "/" +
                               std::to_string(r.Height() / 4) + "+" + std::to_string(r.Left) + "+" +
                               std::to_string(r.Top);
  return Run({"xrandr", "--setmonitor", monitor.Name, geometry, monitor.Output});
}

bool XSession::RemoveMonitor(const std::string& name) {
  return Run({"xrandr", "--delmonitor", name});
}

void XSession::StopServer() {
  // The connection closes before the server goes, because Xlib ends the whole process on a broken
  // connection. Input and grabs must not be used afterwards, as they need display_.
  if (display_) XCloseDisplay(display_);
  display_ = nullptr;
  if (server_ > 0) {
    kill(server_, SIGTERM);
    waitpid(server_, nullptr, 0);
  }
  server_ = -1;
}

std::unique_ptr<TBitmap> XSession::Grab(const TRect& area) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetSize(area.Width(), area.Height());
  XImage* image = XGetImage(display_, DefaultRootWindow(display_), area.Left, area.Top,
                            area.Width(), area.Height(), AllPlanes, ZPixmap);
  if (!image) return bitmap;
  for (int y = 0; y < area.Height(); ++y) {
    TPixel* row = bitmap->ScanLine(y);
    // XGetPixel takes care of the image's byte order and row padding; the mask keeps the 24 colour
    // bits.
    for (int x = 0; x < area.Width(); ++x) row[x] = XGetPixel(image, x, y) & 0xFFFFFF;
  }
  XDestroyImage(image);
  return bitmap;
}

TColor XSession::Pixel(int x, int y) { return Grab({x, y, x + 1, y + 1})->Canvas()->Pixel(0, 0); }

bool XSession::CursorVisible() {
  XFixesCursorImage* cursor = XFixesGetCursorImage(display_);
  // An unreadable cursor counts as visible, so a test expecting a hidden one does not pass by
  // accident.
  if (!cursor) return true;
  bool visible = false;
  for (int i = 0; i < cursor->width * cursor->height; ++i) {
    // Each pixel is ARGB, with alpha in bits 24 to 31.
    if ((cursor->pixels[i] >> 24) != 0) visible = true;
  }
  XFree(cursor);
  return visible;
}

bool XSession::WaitUntil(const std::function<bool()>& condition,
                         std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    // Checked before the deadline, so the condition runs at least once even with a zero timeout,
    // and once more after the last sleep.
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}
