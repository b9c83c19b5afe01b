/*
 * Sets up the main window's object name, caption and starting size.
 */
#include "app/FrmMain.h"

namespace ostrelay {

FrmMain::FrmMain(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("FrmMain"));
  setWindowTitle(QStringLiteral("Ostrelay<奥斯特雷>"));
  resize(640, 480);
}

}  // namespace ostrelay
