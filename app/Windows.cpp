#include "app/Windows.h"

#include "app/FrmMain.h"

namespace ostrelay {

void RegisterAllWindows(FrmMain& main) {
  (void)main;
}

}  // namespace ostrelay
