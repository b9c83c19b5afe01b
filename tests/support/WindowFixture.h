#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "marking/MarkSettings.h"
#include "marking/RunLog.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"
#include "support/TestServices.h"

class QWidget;

namespace ostrelay {
class MainWindow;
}

namespace ostrelay::test {

// The program as a window test drives it: a program folder of its own, a folder for pictures,
// the program's settings and run log, scripted dialogs, a recording desktop, a fixed clock, and
// the main window built on them with every window registered. One fixture lives for one test;
// the next one takes the program folder over when this one is gone.
class WindowFixture {
 public:
  WindowFixture();
  ~WindowFixture();
  WindowFixture(const WindowFixture&) = delete;
  WindowFixture& operator=(const WindowFixture&) = delete;

  // The main window, built on first use from the settings as they are then; not shown.
  MainWindow& Main();
  // The main window, shown.
  MainWindow& ShowMain();
  // The program closed and started again on the same program folder: the main window and its
  // windows are gone, the settings record starts empty, and a new main window is built.
  MainWindow& Restart();
  // Triggers the main window's menu entry `menuEntry` and returns the window `name` it opened.
  QWidget& OpenFromMenu(const char* menuEntry, const char* name);

  MarkSettings& Settings() { return settings_; }
  RunLog& Log() { return log_; }
  ScriptedDialogs& Dialogs() { return dialogs_; }
  RecordingDesktop& Desktop() { return desktop_; }
  // An empty folder of the test's own, for its pictures.
  QTemporaryDir& Pictures() { return pictures_; }

 private:
  TempProgramFolder home_;
  QTemporaryDir pictures_;
  MarkSettings settings_;
  RunLog log_;
  ScriptedDialogs dialogs_;
  RecordingDesktop desktop_;
  FixedClock clock_;
  std::unique_ptr<MainWindow> main_;
};

}  // namespace ostrelay::test
