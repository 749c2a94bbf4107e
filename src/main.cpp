// SPDX-License-Identifier: GPL-3.0-or-later
// The entry point: the application object, the main window and the message loop.
#include "Main/Main.h"

#include <cstdio>
#include <memory>

#include "forms/TApplication.h"
#include "graphics/TextRasterizer.h"
#include "sdl/TSdlBackend.h"

namespace {

// The faces the toy writes with are compiled in; a build that cannot open them should say so
// at start, not at the child's first key.
void CheckFonts() {
  for (const char* name : {"Arial", "Comic Sans MS"}) TFontHandle::Open({name, 64, true, false});
}

}  // namespace

int main() {
  try {
    TApplication application(std::make_unique<TSdlBackend>());
    application.Initialize();
    CheckFonts();
    application.CreateForm(MainWindow);
    application.Run();
  } catch (const ENoDisplay& e) {
    std::fprintf(stderr, "pimbo: %s\n", e.what());
    return 1;
  } catch (const std::exception& e) {
    TSdlBackend::ShowStartupError(e.what());
    return 1;
  }
  return 0;
}
