#pragma once

#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QStatusBar;

namespace ostrelay {

class Clock;
class Dialogs;
class RunLog;

// "批量更名" + type + "文件": gives every file of a folder a numbered name.
class RenameWindow : public QWidget {
  Q_OBJECT

 public:
  // Lists the files of `fileType` in `folder`, the main window's choices when it opens.
  // `filesRenamed` is called after a run, so that the main window lists the new names.
  RenameWindow(const QString& fileType, const QString& folder, Dialogs& dialogs, RunLog& runLog,
               const Clock& clock, std::function<void()> filesRenamed, QWidget* parent);

  const QString& Folder() const { return folder_; }

  // Handlers, named after their controls.
  void Image1_Click();
  void Check1_Click();
  void Combo1_Click();
  void Command1_Click();  // "批量更名"

 private:
  void Form_Load(const QString& folder);
  void ShowFolder(const QString& folder);

  Dialogs& dialogs_;
  RunLog& runLog_;
  const Clock& clock_;
  std::function<void()> filesRenamed_;
  QString folder_;
  QString fileType_;  // the main window's file type when the window opened
  QString pattern_;
  QString extension_;
  QLineEdit* text1_ = nullptr;
  QCheckBox* check1_ = nullptr;
  QCheckBox* check2_ = nullptr;
  QCheckBox* check3_ = nullptr;
  QComboBox* combo1_ = nullptr;
  QListWidget* file1_ = nullptr;
  QProgressBar* proBar_ = nullptr;
  QStatusBar* statusBar1_ = nullptr;
  QLabel* panel2_ = nullptr;
};

}  // namespace ostrelay
