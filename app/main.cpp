// ostrelay: the desktop program.

#include <QApplication>
#include <cstdio>

#include "app/Application.h"
#include "app/Windows.h"
#include "platform/ProgramFolder.h"
#include "platform/Startup.h"
#include "ui/QtDialogs.h"
#include "ui/main/MainWindow.h"

int main(int argc, char** argv) {
  using namespace ostrelay;
  if (!HasDisplay()) {
    std::fputs(
        "ostrelay: no display found (DISPLAY and WAYLAND_DISPLAY are empty); start it from a "
        "desktop session, or under a virtual display with: xvfb-run -a ./scripts/run\n",
        stderr);
    return 2;
  }
  PrepareProcess(argv[0]);
  QApplication app(argc, argv);
  NameApplication();
  InstallChineseTranslations(app);
  EnsureProgramFolder();

  // The program-wide state and services every window shares.
  MarkSettings settings;
  RunLog runLog;
  QtDialogs dialogs;
  QtDesktop desktop;
  Clock clock;
  MainWindow window(AppServices{settings, runLog, dialogs, desktop, clock});
  RegisterAllWindows(window);
  window.show();
  return app.exec();
}
