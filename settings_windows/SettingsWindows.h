#pragma once

namespace ostrelay {

class FrmMain;

// Makes the five mark settings windows available to the main window's menu entries and buttons,
// one open at a time.
void RegisterSettingsWindows(FrmMain& main);

}  // namespace ostrelay
