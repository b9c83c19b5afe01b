#pragma once

#include <QWidget>

#include "platform/Dialogs.h"

class QListWidget;
class QPlainTextEdit;

namespace ostrelay {

// "Exif信息查看器": the EXIF readings of the JPEG files of a folder, one file at a time.
class ExifWindow : public QWidget {
  Q_OBJECT

 public:
  ExifWindow(const QString& folder, Dialogs& dialogs, QWidget* parent = nullptr);

  QString Folder() const { return folder_; }
  QStringList Files() const;
  QString Text() const;

  void Command1_Click();  // "打开文件夹"
  void File1_Click(int row);

 private:
  void SetFolder(const QString& folder);

  Dialogs& dialogs_;
  QString folder_;
  QListWidget* file1_;
  QPlainTextEdit* text1_;
};

}  // namespace ostrelay
