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

#include "ToyScreen.h"
#include "graphics/TCanvas.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// sway's own configuration, with its terminal and launcher replaced by a mark in the runtime
// folder, so that a shortcut reaching sway shows even where those programs are not installed.
std::string Configuration(const std::string& runtime, int scale) {
  // The patterns below need a line break before the setting, so a match can't start in mid-line.
  // In the replacements `$term` and `$menu` stay literal, because `$t` and `$m` are no regex
  // format codes.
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
  // The resolution is in pixels and the scale divides it: 1024 x 768 at scale 2 gives windows a
  // desktop of 512 x 384 units.
  config += "\noutput HEADLESS-1 resolution " + std::to_string(SwaySession::Width) + "x" +
            std::to_string(SwaySession::Height) + " scale " + std::to_string(scale) +
            " position 0 0 bg #204060 solid_color\n";
  // XWayland's display is known only to sway and what it starts.
  config += "exec sh -c 'echo \"$DISPLAY\" > " + runtime + "/x-display.new && mv " + runtime +
            "/x-display.new " + runtime + "/x-display'\n";
  return config;
}

}  // namespace

SwaySession::SwaySession(const std::string& layout, int scale, std::string configuration)
    : scale_(scale), extraConfiguration_(std::move(configuration)) {
  if (!Ready()) return;
  if (StartCompositor() && StartInput({PIMBO_WAYLAND_INPUT, layout})) WatchWindows();
}

SwaySession::~SwaySession() {
  StopPrograms();
  for (pid_t pid : {windowWatch_, compositor_}) CompositorSession::Stop(pid);
}

// Built from nothing rather than inherited, so the display variables of the desktop running the
// tests don't reach the session. The last three entries appear once StartCompositor has found
// them. WAYLAND_DISPLAY is a bare socket name, looked up in XDG_RUNTIME_DIR; SWAYSOCK is a full
// path.
std::vector<std::string> SwaySession::Environment() const {
  std::vector<std::string> env = {"PATH=/usr/local/bin:/usr/bin:/bin", "HOME=" + runtime_,
                                  "XDG_RUNTIME_DIR=" + runtime_, "LANG=C.UTF-8"};
  if (!waylandDisplay_.empty()) env.push_back("WAYLAND_DISPLAY=" + waylandDisplay_);
  if (!xDisplay_.empty()) env.push_back("DISPLAY=" + xDisplay_);
  if (!swaySocket_.empty()) env.push_back("SWAYSOCK=" + swaySocket_);
  return env;
}

bool SwaySession::StartCompositor() {
  const std::string configPath = runtime_ + "/config";
  std::ofstream(configPath) << Configuration(runtime_, scale_) << extraConfiguration_ << "\n";
  if (chown(configPath.c_str(), uid_, gid_) != 0) {
    problem_ = "cannot hand the configuration to the session's user";
    return false;
  }
  const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
  const int log = open((runtime_ + "/sway.log").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  // No screen, no input devices, drawing in memory.
  compositor_ = Spawn({"sway", "--config", configPath}, null, log, log,
                      {"WLR_BACKENDS=headless", "WLR_LIBINPUT_NO_DEVICES=1", "WLR_RENDERER=pixman",
                       "WLR_HEADLESS_OUTPUTS=1"});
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

// The whole log from the start, including the first tick, so the text is not empty even before any
// window has appeared.
std::string SwaySession::WindowEvents() const { return ReadFile(runtime_ + "/windows.log"); }

std::string SwaySession::Sway(const std::vector<std::string>& arguments) {
  std::vector<std::string> argv = {"swaymsg"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return Run(argv);
}

// The size sent along makes the position a fraction of the output, so x = 512 of 1024 is the
// middle at any scale.
bool SwaySession::MovePointer(int x, int y) {
  return Command("move " + std::to_string(x) + " " + std::to_string(y) + " " +
                 std::to_string(Width) + " " + std::to_string(Height)) == "ok";
}

std::string SwaySession::FocusedWorkspace() {
  const std::string answer = Sway({"-t", "get_outputs", "--raw"});
  // The `re` delimiter is needed because the pattern itself contains `)"`, which would end a plain
  // raw string. The first match is used, which suits a session with one output.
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

bool SwaySession::Running(const std::string& name) { return !Processes(name).empty(); }

void SwaySession::Stop(const std::string& name) {
  for (pid_t pid : Processes(name)) kill(pid, SIGTERM);
}

std::unique_ptr<TBitmap> SwaySession::Grab(const TRect& area, bool withPointer) {
  // grim takes the area in the compositor's units and returns the output's pixels.
  const std::string geometry =
      std::to_string(area.Left / scale_) + "," + std::to_string(area.Top / scale_) + " " +
      std::to_string(area.Width() / scale_) + "x" + std::to_string(area.Height() / scale_);
  std::vector<std::string> grim = {"grim", "-t", "ppm", "-g", geometry};
  if (withPointer) grim.push_back("-c");
  grim.push_back("-");
  const std::string ppm = Run(grim);
  return PpmBitmap(ppm, area.Width(), area.Height());
}
