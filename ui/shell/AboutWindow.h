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

  // Handlers, named after their controls.
  void Command2_Click();  // "保存(&A)"
  void Command4_Click();  // "清空(&C)"

 private:
  void Form_Load();

  RunLog& runLog_;
  Dialogs& dialogs_;
  const Clock& clock_;
  QPlainTextEdit* text1_ = nullptr;
};

}  // namespace ostrelay
