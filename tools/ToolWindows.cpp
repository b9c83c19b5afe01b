#include "tools/ToolWindows.h"

#include "app/FrmMain.h"
#include "shell/FrmAbout.h"
#include "tools/Form1.h"
#include "tools/FormNameChanged.h"
#include "tools/FrmResize.h"

namespace ostrelay {

void RegisterToolWindows(FrmMain& main) {
  // Children of the main window, so that none outlives the window whose state it reads.
  const QString tools = QStringLiteral("tools");
  main.RegisterWindow(QStringLiteral("FrmResize"), tools, [&main] { return new FrmResize(main); });
  main.RegisterWindow(QStringLiteral("FormNameChanged"), tools, [&main] { return new FormNameChanged(main); });
  main.RegisterWindow(QStringLiteral("Form1"), QString(), [&main] { return new Form1(main); });
  main.RegisterWindow(QStringLiteral("FrmAbout"), QString(),
                      [&main] { return new FrmAbout(main.Services(), &main); });
}

}  // namespace ostrelay
