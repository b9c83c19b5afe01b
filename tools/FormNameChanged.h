#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QStatusBar;

namespace ostrelay {

class FrmMain;

// "批量更名" + type + "文件": gives every file of a folder a numbered name.
class FormNameChanged : public QWidget {
  Q_OBJECT

 public:
  explicit FormNameChanged(FrmMain& main);

  const QString& Folder() const { return folder_; }

  // Handlers, named after their controls.
  void Image1_Click();
  void Check1_Click();
  void Combo1_Click();
  void Command1_Click();  // "批量更名"

 private:
  void Form_Load();
  void ShowFolder(const QString& folder);

  FrmMain& main_;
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
