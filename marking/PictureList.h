#pragma once

#include <QString>
#include <QStringList>

namespace ostrelay {

// The file types of the main window's file list.
struct FileType {
  QString caption;  // the pop-up menu's entry
  QString pattern;  // patterns separated by ";"
  QString key;      // "jpg", "bmp", "gif" or "allpic"
};
// The four types in menu order; index 0 is the type at start.
const QList<FileType>& FileTypes();

// The files of `folder` whose names match one of the ";"-separated patterns, without regard to
// case ("*.jpg" lists IMG_0001.JPG too), in name order without regard to case.
QStringList ListFiles(const QString& folder, const QString& pattern);

// The pictures a run visits: a folder and its file names in list order.
struct PictureList {
  QString folder;
  QStringList names;

  static PictureList Of(const QString& folder, const QString& pattern) {
    return {folder, ListFiles(folder, pattern)};
  }
};

}  // namespace ostrelay
