#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace ostrelay {

class Clock;
class Dialogs;
class RunLog;

// "关于" + the product title: the program's name, version and copyright, and the panel "完成"
// that shows the run log, saves it to a dated file in the program folder or empties it.
class AboutWindow : public QWidget {
  Q_OBJECT

 public:
  AboutWindow(RunLog& runLog, Dialogs& dialogs, const Clock& clock, QWidget* parent = nullptr);

  // Saves the log box to the day's log file in the program folder, and closes.
  void SaveLog();
  // Empties the log box and the run log.
  void ClearLog();

 private:
  void Load();

  RunLog& runLog_;
  Dialogs& dialogs_;
  const Clock& clock_;
  QPlainTextEdit* logBox_ = nullptr;
};

}  // namespace ostrelay
