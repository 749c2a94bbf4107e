// The entry point: the application object, the main window and the message loop.
#include "Main/Main.h"

#include <memory>

#include "forms/TApplication.h"
#include "sdl/TSdlBackend.h"

int main() {
  try {
    TApplication application(std::make_unique<TSdlBackend>());
    application.Initialize();
    application.CreateForm(MainWindow);
    application.Run();
  } catch (const std::exception& e) {
    TSdlBackend::ShowStartupError(e.what());
  }
  return 0;
}
