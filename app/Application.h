#pragma once

namespace ostrelay {

// Names the program to the desktop: its application name (which also names its settings) and
// its desktop file (named by the application id). Called once, after the QApplication is made.
//
// No display name is set: the toolkit would append it to every window's title bar
// ("Ostrelay<奥斯特雷> — Ostrelay"), while each window's caption is already complete.
void NameApplication();

}  // namespace ostrelay
