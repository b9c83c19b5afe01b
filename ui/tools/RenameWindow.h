#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include "ui/tools/FolderFiles.h"

class QCheckBox;
class QLabel;
class QLineEdit;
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

  const QString& Folder() const { return folders_->Folder(); }

  // Asks for another folder and lists its files.
  void ChooseFolder();
  // The prefix box takes the file type's prefix when the box is ticked, and empties otherwise.
  void ToggleTypePrefix();
  // Lists the folder the folder box names.
  void ShowChosenFolder();
  // Renames every listed file, then tells how many were renamed.
  void RenameAll();

 private:
  void Load(const QString& folder);

  Dialogs& dialogs_;
  RunLog& runLog_;
  const Clock& clock_;
  std::function<void()> filesRenamed_;
  QString fileType_;  // the main window's file type when the window opened
  QString extension_;
  std::optional<FolderFiles> folders_;
  QLineEdit* prefixBox_ = nullptr;
  QCheckBox* typePrefixBox_ = nullptr;
  QCheckBox* randomLettersBox_ = nullptr;
  QCheckBox* keepNameBox_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QStatusBar* statusBar_ = nullptr;
  QLabel* progressText_ = nullptr;
};

}  // namespace ostrelay
