#pragma once

#include <QSet>
#include <QWidget>

#include "marking/RunLog.h"
#include "platform/Dialogs.h"

class QComboBox;
class QFileSystemModel;
class QLabel;
class QListWidget;
class QTreeView;

namespace ostrelay {

// "批量JPEG压缩器": converts GIF, BMP and icon files of a folder to JPEG, one or all, into the
// folder's "jpeg" sub-folder, with the options word the main window had when it opened.
class ConversionWindow : public QWidget {
  Q_OBJECT

 public:
  ConversionWindow(int32_t jpegFlags, const QString& folder, Dialogs& dialogs, RunLog& log,
                   QWidget* parent = nullptr);

  int32_t JPEGFlags() const { return jpegFlags_; }
  // Whether a JPEG source's EXIF, XMP and ICC profile are kept; on unless set off.
  void SetKeepMetadata(bool keep) { keepMetadata_ = keep; }
  QString Folder() const { return folder_; }
  QStringList Files() const;
  // The places a user picks a folder from: the home folder and the mounted file systems.
  static QStringList Drives();

  void SetFolder(const QString& folder);
  // Converts every listed picture; no two of them are written to one name.
  void ConvertAll();
  void ConvertSelected();

 private:
  // Shows the drive chosen in the drive box.
  void ShowDrive();
  void Convert(int row, QSet<QString>* written = nullptr);

  int32_t jpegFlags_;
  bool keepMetadata_ = true;
  QString folder_;
  Dialogs& dialogs_;
  RunLog& log_;
  QComboBox* driveBox_;
  QFileSystemModel* folders_;
  QTreeView* folderTree_;
  QListWidget* fileList_;
  QLabel* preview_;
};

}  // namespace ostrelay
