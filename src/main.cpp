// SPDX-License-Identifier: GPL-3.0-or-later
// The entry point: the command line, then the application object, the main window and the
// message loop.
#include "Main/Main.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>

#include "CommandLine.h"
#include "backends/BackendTable.h"
#include "forms/TApplication.h"
#include "graphics/TextRasterizer.h"

namespace {

// The faces the toy writes with are compiled in; a build that cannot open them should say so
// at start, not at the child's first key.
void CheckFonts() {
  for (const char* name : {"Arial", "Comic Sans MS"}) TFontHandle::Open({name, 64, true, false});
}

// Prints what the command line asked for (help, version or a refusal) and gives the exit
// status. A help that could not be written is a failure, as `pimbo --help >/dev/full` should say.
int Reply(const TCommandLine& line) {
  std::FILE* out = line.ExitStatus == 0 ? stdout : stderr;
  std::fputs(line.Output.c_str(), out);
  if (std::fflush(out) != 0) {
    std::fprintf(stderr, "pimbo: write error: %s\n", std::strerror(errno));
    return 1;
  }
  return line.ExitStatus;
}

// The desktop picks Wayland when it offers it; a parent may insist on either.
TDisplayServer DisplayServerOf(const TCommandLine& line) {
  if (line.Has("--x11")) return TDisplayServer::X11;
  if (line.Has("--wayland")) return TDisplayServer::Wayland;
  return TDisplayServer::Automatic;
}

}  // namespace

int main(int argc, char* argv[]) {
  const TCommandLine line = ParseCommandLine(std::span(argv + 1, argc > 0 ? argc - 1 : 0));
  if (!line.Start) return Reply(line);
  if (line.Has("--x11") && line.Has("--wayland")) {
    return Reply({.Start = false,
                  .Output = "pimbo: --x11 and --wayland exclude each other (try 'pimbo --help')\n",
                  .ExitStatus = 2,
                  .Given = {}});
  }
  if (line.Has("--lock") && line.Has("--x11")) {
    return Reply({.Start = false,
                  .Output = "pimbo: --lock needs Wayland, not --x11 (try 'pimbo --help')\n",
                  .ExitStatus = 2,
                  .Given = {}});
  }
  try {
    TApplication application(line.Has("--lock") ? OpenLockScreenBackend()
                                                : OpenBackend(DisplayServerOf(line)));
    application.Initialize();
    CheckFonts();
    application.CreateForm(MainWindow);
    application.Run();
  } catch (const ENoDisplay& e) {
    std::fprintf(stderr, "pimbo: %s\n", e.what());
    return 1;
  } catch (const std::exception& e) {
    ShowStartupError(e.what());
    return 1;
  }
  return 0;
}
