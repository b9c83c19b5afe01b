#pragma once

#include <QString>

class QCoreApplication;

namespace ostrelay {

// True when a graphical session is there to show windows in: an X or Wayland display, or a Qt
// platform chosen explicitly (offscreen in the tests).
bool HasDisplay();

// Steps that must run before the application object exists (the font configuration).
void PrepareProcess(const char* argv0);

// Loads Qt's own Simplified Chinese texts for its dialogs and buttons.
void InstallChineseTranslations(QCoreApplication& app);

}  // namespace ostrelay
