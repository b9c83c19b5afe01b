#pragma once

#include <QDate>
#include <QString>

namespace ostrelay {

// The texts the About window shows.
namespace AboutText {
inline QString SavedTitle() {
  return QStringLiteral("Log Saved");
}
// "文件  " + path + "已保存" (two blanks after 文件).
inline QString Saved(const QString& path) {
  return QStringLiteral("文件  ") + path + QStringLiteral("已保存");
}
inline QString Copyright() {
  return QStringLiteral("Copyright © 2026 Ostrelay 的作者们");
}
}  // namespace AboutText

// Where the run log of `day` is saved: program folder + "/" + month + "_" + day + ".log", the
// numbers without leading zeros (7 December gives 12_7.log).
QString RunLogFilePath(const QDate& day);

// Writes `text` and one line break (CR LF, as the run log's lines end) to `path` in UTF-8,
// replacing an earlier file atomically. False when it cannot be written; an earlier file then
// stays as it was.
bool SaveRunLogFile(const QString& path, const QString& text);

// "Version 1.3": the major and minor numbers of a version text such as "1.3.0".
QString VersionLine(const QString& version);

}  // namespace ostrelay
