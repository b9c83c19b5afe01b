#pragma once

namespace ostrelay {

class FrmMain;

// Makes every window of the program available to the main window's menus and buttons. Each
// subsystem registers its windows in a function of its own, called from here.
void RegisterAllWindows(FrmMain& main);

}  // namespace ostrelay
