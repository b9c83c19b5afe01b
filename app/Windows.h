#pragma once

namespace ostrelay {

class MainWindow;

// Makes every window of the program available to the main window's menus and buttons, each built
// with what it needs from the program's shared state.
void RegisterAllWindows(MainWindow& main);

}  // namespace ostrelay
