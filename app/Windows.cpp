#include "app/Windows.h"

#include "app/FrmMain.h"
#include "exif/FrmExif.h"
#include "jpeg/DlgOption.h"
#include "jpeg/FrmJPEG.h"
#include "settings_windows/SettingsWindows.h"
#include "tools/ToolWindows.h"

namespace ostrelay {

void RegisterAllWindows(FrmMain& main) {
  RegisterSettingsWindows(main);
  RegisterToolWindows(main);

  AppServices& services = main.Services();
  main.RegisterWindow(QStringLiteral("DlgOption"), QString(), [&main] {
    return new DlgOption([&main] { return main.JPEGFlags(); },
                         [&main](int32_t flags) { main.SetJPEGFlags(flags); }, &main);
  });
  main.RegisterWindow(QStringLiteral("FrmJPEG"), QStringLiteral("tools"), [&main, &services] {
    return new FrmJPEG(main.JPEGFlags(), main.FilePath(), services.dialogs, services.runLog, &main);
  });
  main.RegisterWindow(QStringLiteral("FrmExif"), QStringLiteral("tools"), [&main, &services] {
    return new FrmExif(main.FilePath(), services.dialogs, &main);
  });
}

}  // namespace ostrelay
