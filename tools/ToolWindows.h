#pragma once

namespace ostrelay {

class FrmMain;

// Makes the picture tools (FrmResize, FormNameChanged, Form1) and the About window (FrmAbout)
// available to the main window's menu.
void RegisterToolWindows(FrmMain& main);

}  // namespace ostrelay
