// ostrelay: the desktop program.

#include <QApplication>
#include <cstdio>
#include <cstring>

#include "app/Application.h"
#include "app/Windows.h"
#include "platform/ProgramFolder.h"
#include "platform/Startup.h"
#include "ui/QtDialogs.h"
#include "ui/main/MainWindow.h"

namespace {

// What the program answers without a display.
constexpr char kHelp[] =
    "Usage: ostrelay [OPTION]... [QTOPTION]...\n"
    "Puts advertising bars, text and image logos and watermarks on pictures in batches.\n"
    "The windows are in Simplified Chinese; ostrelay-cli does the same work without them.\n"
    "\n"
    "Options:\n"
    "  --help     show this help\n"
    "  --version  print the version\n"
    "  QTOPTION   Qt's own options, such as -platform NAME, -style NAME and -reverse\n"
    "\n"
    "The settings file Ostrel.ini, the work folder \"temp\", the label folder \"label\", the\n"
    "text pages \"t2p\" and the run logs (MONTH_DAY.log) live in the program folder:\n"
    "$OSTRELAY_HOME when it is set, else $XDG_DATA_HOME/ostrelay (by default\n"
    "~/.local/share/ostrelay).\n"
    "\n"
    "Exit status: 0 when the main window was closed, 2 when there is no display.\n";

}  // namespace

int main(int argc, char** argv) {
  using namespace ostrelay;
  // Scanned before anything needs a display, so help and version work without one; the first match
  // in any position wins.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kHelp, stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::fputs("ostrelay " OSTRELAY_VERSION "\n", stdout);
      return 0;
    }
  }
  // Checked before QApplication is built, so the program exits with 2 and a plain message.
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
  // Declared before the window, so by C++ rules they are destroyed after it.
  RunLog runLog;
  QtDialogs dialogs;
  QtDesktop desktop;
  Clock clock;
  MainWindow window(AppServices{settings, runLog, dialogs, desktop, clock});
  // Done after construction and before show, so the menus find every factory when first used.
  RegisterAllWindows(window);
  window.show();
  // The exit status is whatever the event loop returns when the main window closes.
  return app.exec();
}
