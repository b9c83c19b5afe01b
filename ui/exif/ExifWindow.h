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

  // Asks for another folder and lists its JPEG files.
  void ChooseFolder();
  // Shows the readings of the file in `row` of the list.
  void ShowFile(int row);

 private:
  void SetFolder(const QString& folder);

  Dialogs& dialogs_;
  QString folder_;
  QListWidget* fileList_;
  QPlainTextEdit* readingsBox_;
};

}  // namespace ostrelay
