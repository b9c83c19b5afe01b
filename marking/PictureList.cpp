/*
 * Supplies the file-type entries of the main window's menu and lists a folder's matching files in
 * case-insensitive name order.
 */
#include "marking/PictureList.h"

#include <QDir>

namespace ostrelay {

const QList<FileType>& FileTypes() {
  static const QList<FileType> types = {
      {QStringLiteral("处理JPEG文件"), QStringLiteral("*.jpg;*.jpeg;*.jpe;*.jfif"),
       QStringLiteral("jpg")},
      {QStringLiteral("处理BMP文件"), QStringLiteral("*.bmp;*.dib"), QStringLiteral("bmp")},
      {QStringLiteral("处理GIF文件"), QStringLiteral("*.gif"), QStringLiteral("gif")},
      {QStringLiteral("所有支持文件"),
       QStringLiteral("*.jpg;*.jpeg;*.jpe;*.jfif;*.bmp;*.dib;*.gif"), QStringLiteral("allpic")},
  };
  return types;
}

QStringList ListFiles(const QString& folder, const QString& pattern) {
  // An empty folder lists nothing, rather than the current directory that an empty QDir would
  // read.
  if (folder.isEmpty()) return {};
  QDir dir(folder);
  dir.setNameFilters(pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts));
  dir.setFilter(QDir::Files);  // without QDir::CaseSensitive, name filters ignore case
  QStringList names = dir.entryList();
  // Names that differ only in case fall back to exact comparison, so their order is fixed: "A.jpg"
  // comes before "a.jpg".
  std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
  });
  return names;
}

}  // namespace ostrelay
