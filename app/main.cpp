// ostrelay: the desktop program.

#include <QApplication>
#include <cstdio>

#include "app/FrmMain.h"
#include "app/Startup.h"
#include "platform/ProgramFolder.h"

int main(int argc, char** argv) {
  using namespace ostrelay;
  if (!HasDisplay()) {
    std::fputs("ostrelay: no display found (DISPLAY and WAYLAND_DISPLAY are empty); start it from a "
               "desktop session, or under a virtual display with: xvfb-run -a ./scripts/run\n",
               stderr);
    return 2;
  }
  PrepareProcess(argv[0]);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("ostrelay"));
  QApplication::setApplicationDisplayName(QStringLiteral("Ostrelay"));
  InstallChineseTranslations(app);
  EnsureProgramFolder();

  FrmMain window;
  window.show();
  return app.exec();
}
