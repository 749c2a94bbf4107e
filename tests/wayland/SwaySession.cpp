// SPDX-License-Identifier: GPL-3.0-or-later
#include "SwaySession.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "graphics/TCanvas.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr char UserName[] = "pimbo-wayland";

// The account the compositor runs as: the caller when it is not root, otherwise a system
// account of the test's own, made on first use.
bool FindUser(uid_t& uid, gid_t& gid, std::string& problem) {
  if (geteuid() != 0) {
    uid = geteuid();
    gid = getegid();
    return true;
  }
  if (!getpwnam(UserName)) {
    const std::string command = std::string("useradd --system --no-create-home --shell ") +
                                "/usr/sbin/nologin " + UserName + " >/dev/null 2>&1";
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

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// sway's own configuration, with its terminal and launcher replaced by a mark in the runtime
// folder, so that a shortcut reaching sway shows even where those programs are not installed.
std::string Configuration(const std::string& runtime, int scale) {
  std::string config = ReadFile("/etc/sway/config");
  config = std::regex_replace(config, std::regex(R"(\n\s*set \$term [^\n]*)"),
                              "\nset $term touch " + runtime + "/leaked-terminal");
  config = std::regex_replace(config, std::regex(R"(\n\s*set \$menu [^\n]*)"),
                              "\nset $menu touch " + runtime + "/leaked-launcher");
  // Its bar and its desktop-integration snippets only slow the start.
  config = std::regex_replace(config, std::regex(R"(\nbar \{[^}]*\})"), "\n");
  config = std::regex_replace(config, std::regex(R"(\ninclude [^\n]*)"), "\n");
  // A warning bar about the configuration would take the keyboard at start.
  config = "swaynag_command -\n" + config;
  config += "\noutput HEADLESS-1 resolution " + std::to_string(SwaySession::Width) + "x" +
            std::to_string(SwaySession::Height) + " scale " + std::to_string(scale) +
            " position 0 0 bg #204060 solid_color\n";
  // XWayland's display is known only to sway and what it starts.
  config += "exec sh -c 'echo \"$DISPLAY\" > " + runtime + "/x-display.new && mv " + runtime +
            "/x-display.new " + runtime + "/x-display'\n";
  return config;
}

}  // namespace

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

SwaySession::SwaySession(const std::string& layout, int scale) : scale_(scale) {
  if (!FindUser(uid_, gid_, problem_)) return;
  char folder[] = "/tmp/pimbo-wayland-XXXXXX";
  if (!mkdtemp(folder)) {
    problem_ = "cannot make a runtime folder";
    return;
  }
  runtime_ = folder;
  // The compositor insists on a runtime folder that only its user can enter.
  if (chown(folder, uid_, gid_) != 0 || chmod(folder, 0700) != 0) {
    problem_ = "cannot hand the runtime folder to the session's user";
    return;
  }
  if (StartCompositor() && StartInput(layout)) WatchWindows();
}

SwaySession::~SwaySession() {
  for (pid_t pid : launched_) {
    if (IsRunning(pid)) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
  if (keyboardIn_) fclose(keyboardIn_);
  if (keyboardOut_) fclose(keyboardOut_);
  for (pid_t pid : {windowWatch_, keyboard_, compositor_}) {
    if (pid <= 0) continue;
    kill(pid, SIGTERM);
    if (!WaitUntil([&] { return waitpid(pid, nullptr, WNOHANG) == pid; }, 3s)) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
  if (!runtime_.empty()) {
    std::error_code ignored;
    fs::remove_all(runtime_, ignored);
  }
}

std::vector<std::string> SwaySession::Environment() const {
  std::vector<std::string> env = {"PATH=/usr/local/bin:/usr/bin:/bin", "HOME=" + runtime_,
                                  "XDG_RUNTIME_DIR=" + runtime_, "LANG=C.UTF-8"};
  if (!waylandDisplay_.empty()) env.push_back("WAYLAND_DISPLAY=" + waylandDisplay_);
  if (!xDisplay_.empty()) env.push_back("DISPLAY=" + xDisplay_);
  if (!swaySocket_.empty()) env.push_back("SWAYSOCK=" + swaySocket_);
  return env;
}

pid_t SwaySession::Spawn(const std::vector<std::string>& argv, int in, int out, int err) {
  std::vector<std::string> env = Environment();
  if (compositor_ < 0) {
    // The compositor itself: no screen, no input devices, drawing in memory.
    env.insert(env.end(), {"WLR_BACKENDS=headless", "WLR_LIBINPUT_NO_DEVICES=1",
                           "WLR_RENDERER=pixman", "WLR_HEADLESS_OUTPUTS=1"});
  }
  std::vector<char*> args, envp;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  const pid_t pid = fork();
  if (pid != 0) return pid;
  dup2(in, STDIN_FILENO);
  dup2(out, STDOUT_FILENO);
  dup2(err, STDERR_FILENO);
  if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(gid_) != 0 || setuid(uid_) != 0)) {
    _exit(126);
  }
  if (chdir(runtime_.c_str()) != 0) _exit(126);
  execvpe(args[0], args.data(), envp.data());
  _exit(127);
}

bool SwaySession::StartCompositor() {
  const std::string configPath = runtime_ + "/config";
  std::ofstream(configPath) << Configuration(runtime_, scale_);
  if (chown(configPath.c_str(), uid_, gid_) != 0) {
    problem_ = "cannot hand the configuration to the session's user";
    return false;
  }
  const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
  const int log = open((runtime_ + "/sway.log").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  compositor_ = Spawn({"sway", "--config", configPath}, null, log, log);
  close(null);
  close(log);
  const bool up = WaitUntil(
      [&] {
        for (const auto& entry : fs::directory_iterator(runtime_)) {
          const std::string name = entry.path().filename();
          if (name.starts_with("wayland-") && !name.ends_with(".lock")) waylandDisplay_ = name;
          if (name.starts_with("sway-ipc.")) swaySocket_ = entry.path();
        }
        return !waylandDisplay_.empty() && !swaySocket_.empty() &&
               fs::exists(runtime_ + "/x-display");
      },
      30s);
  if (!up) {
    problem_ = "sway did not start:\n" + ReadFile(runtime_ + "/sway.log");
    return false;
  }
  std::istringstream(ReadFile(runtime_ + "/x-display")) >> xDisplay_;
  if (xDisplay_.empty()) problem_ = "sway started no XWayland";
  return xDisplay_.size() > 0;
}

bool SwaySession::StartInput(const std::string& layout) {
  const std::string client = programs_.Of(PIMBO_WAYLAND_INPUT);
  if (client.empty()) {
    problem_ = "cannot copy the input client where the session's user can run it";
    return false;
  }
  int toKeyboard[2], fromKeyboard[2];
  if (pipe2(toKeyboard, O_CLOEXEC) != 0 || pipe2(fromKeyboard, O_CLOEXEC) != 0) {
    problem_ = "no pipes for the keyboard";
    return false;
  }
  const int log = open((runtime_ + "/input.log").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  keyboard_ = Spawn({client, layout}, toKeyboard[0], fromKeyboard[1], log);
  close(log);
  close(toKeyboard[0]);
  close(fromKeyboard[1]);
  keyboardIn_ = fdopen(toKeyboard[1], "w");
  keyboardOut_ = fdopen(fromKeyboard[0], "r");
  char line[256] = {};
  if (!fgets(line, sizeof line, keyboardOut_) || std::strcmp(line, "ready\n") != 0) {
    problem_ = "the input client did not start: " + ReadFile(runtime_ + "/input.log");
    return false;
  }
  return true;
}

void SwaySession::WatchWindows() {
  const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
  const int log = open((runtime_ + "/windows.log").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  // Line by line, as each report comes.
  windowWatch_ = Spawn({"stdbuf", "-oL", "swaymsg", "--monitor", "--raw", "-t", "subscribe",
                        R"(["window", "tick"])"},
                       null, log, null);
  close(null);
  close(log);
  // Subscribed once sway's first tick has come, which it sends to every new subscriber.
  if (!WaitUntil([&] { return !ReadFile(runtime_ + "/windows.log").empty(); }, 10s)) {
    problem_ = "cannot follow sway's windows";
  }
}

std::string SwaySession::WindowEvents() const { return ReadFile(runtime_ + "/windows.log"); }

std::string SwaySession::Command(const std::string& line) {
  if (!keyboardIn_) return "no keyboard";
  std::fprintf(keyboardIn_, "%s\n", line.c_str());
  std::fflush(keyboardIn_);
  char answer[256] = {};
  if (!fgets(answer, sizeof answer, keyboardOut_)) return "the keyboard went away";
  std::string text = answer;
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

bool SwaySession::Tap(const std::string& chord) { return Command("tap " + chord) == "ok"; }

bool SwaySession::Key(const std::string& name, bool down) {
  return Command((down ? "down " : "up ") + name) == "ok";
}

std::string SwaySession::Run(const std::vector<std::string>& argv) {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return {};
  const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
  const pid_t pid = Spawn(argv, null, out[1], null);
  close(null);
  close(out[1]);
  std::string text;
  char buffer[65536];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
  close(out[0]);
  waitpid(pid, nullptr, 0);
  return text;
}

std::string SwaySession::Sway(const std::vector<std::string>& arguments) {
  std::vector<std::string> argv = {"swaymsg"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return Run(argv);
}

bool SwaySession::MovePointer(int x, int y) {
  return Command("move " + std::to_string(x) + " " + std::to_string(y) + " " +
                 std::to_string(Width) + " " + std::to_string(Height)) == "ok";
}

bool SwaySession::Click() { return Command("click") == "ok"; }

std::string SwaySession::FocusedWorkspace() {
  const std::string answer = Sway({"-t", "get_outputs", "--raw"});
  static const std::regex current(R"re("current_workspace":\s*"([^"]*)")re");
  std::smatch match;
  return std::regex_search(answer, match, current) ? match[1].str() : std::string();
}

std::optional<TPoint> SwaySession::XPointer() {
  const std::string answer = Run({"xdotool", "getmouselocation", "--shell"});
  static const std::regex x(R"(X=(-?\d+))"), y(R"(Y=(-?\d+))");
  std::smatch mx, my;
  if (!std::regex_search(answer, mx, x) || !std::regex_search(answer, my, y)) return std::nullopt;
  return TPoint{std::stoi(mx[1].str()), std::stoi(my[1].str())};
}

bool SwaySession::Left(const std::string& name) const { return fs::exists(runtime_ + "/" + name); }

pid_t SwaySession::Launch(const std::vector<std::string>& argv) {
  const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
  const int log =
      open((runtime_ + "/program.log").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  std::vector<std::string> reachable = argv;
  if (!argv.empty() && argv[0].find('/') != std::string::npos) reachable[0] = programs_.Of(argv[0]);
  const pid_t pid = Spawn(reachable, null, null, log);
  close(null);
  close(log);
  launched_.push_back(pid);
  return pid;
}

bool SwaySession::WaitForExit(pid_t pid, std::chrono::milliseconds timeout, int* status) {
  return WaitUntil([&] { return waitpid(pid, status, WNOHANG) == pid; }, timeout);
}

bool SwaySession::IsRunning(pid_t pid) {
  return waitpid(pid, nullptr, WNOHANG) == 0 && kill(pid, 0) == 0;
}

std::vector<pid_t> SwaySession::ProcessesNamed(const std::string& name) {
  std::vector<pid_t> found;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc", error)) {
    const std::string pid = entry.path().filename();
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    struct stat info {};
    if (stat(entry.path().c_str(), &info) != 0 || info.st_uid != uid_) continue;
    std::string comm = ReadFile(entry.path() / "comm");
    if (!comm.empty() && comm.back() == '\n') comm.pop_back();
    if (comm != name) continue;
    // The session's user is shared by every sway session on the machine (another test run's
    // nag bar, still closing, was taken for this one's): only what this compositor started
    // carries its runtime folder.
    const std::string environment = ReadFile(entry.path() / "environ");
    const std::string ours = "XDG_RUNTIME_DIR=" + runtime_;
    if (environment.find(ours + '\0') != std::string::npos) found.push_back(pid_t(std::stoi(pid)));
  }
  return found;
}

bool SwaySession::Running(const std::string& name) { return !ProcessesNamed(name).empty(); }

void SwaySession::Stop(const std::string& name) {
  for (pid_t pid : ProcessesNamed(name)) kill(pid, SIGTERM);
}

std::string SwaySession::Log() const { return ReadFile(runtime_ + "/program.log"); }

std::unique_ptr<TBitmap> SwaySession::Grab(const TRect& area) {
  // grim takes the area in the compositor's units and returns the output's pixels.
  const std::string geometry =
      std::to_string(area.Left / scale_) + "," + std::to_string(area.Top / scale_) + " " +
      std::to_string(area.Width() / scale_) + "x" + std::to_string(area.Height() / scale_);
  const std::string ppm = Run({"grim", "-t", "ppm", "-g", geometry, "-"});
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetSize(area.Width(), area.Height());
  // Binary PPM: "P6", width, height, maximum 255, one whitespace, then RGB triples.
  std::istringstream header(ppm);
  std::string magic;
  int width = 0, height = 0, maximum = 0;
  header >> magic >> width >> height >> maximum;
  const size_t start = size_t(header.tellg()) + 1;
  if (magic != "P6" || width != area.Width() || height != area.Height() || maximum != 255 ||
      ppm.size() < start + size_t(width) * size_t(height) * 3) {
    return bitmap;
  }
  const auto* rgb = reinterpret_cast<const unsigned char*>(ppm.data() + start);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x, rgb += 3) {
      bitmap->Canvas()->SetPixel(x, y, TColor(rgb[0] | rgb[1] << 8 | rgb[2] << 16));
    }
  }
  return bitmap;
}
