#include "marking/RunLogFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "platform/FileOps.h"
#include "platform/ProgramFolder.h"

namespace ostrelay {

QString RunLogFilePath(const QDate& day) {
  return ProgramFolder() + QStringLiteral("/%1_%2.log").arg(day.month()).arg(day.day());
}

bool SaveRunLogFile(const QString& path, const QString& text) {
  // A later save of the same day comes after what the day's file holds; a file that is there
  // but cannot be read is not replaced.
  QByteArray day;
  if (QFileInfo::exists(path)) {
    const std::optional<QByteArray> earlier = ReadRegularFile(path, kMaxTextFileBytes);
    if (!earlier) return false;
    day = *earlier;
  }
  return WriteFileAtomically(path, day + (text + QStringLiteral("\r\n")).toUtf8());
}

QString VersionLine(const QString& version) {
  const QStringList parts = version.split(QLatin1Char('.'));
  const int major = parts.value(0).toInt();
  const int minor = parts.value(1).toInt();
  return QStringLiteral("Version %1.%2").arg(major).arg(minor);
}

}  // namespace ostrelay
