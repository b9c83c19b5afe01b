#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

class QRandomGenerator;

namespace ostrelay {

// The texts the rename tool shows.
namespace RenameText {
inline QString ChooseTypeFirst() {
  return QStringLiteral("请先选择文件类型");
}
inline QString Done() {
  return QStringLiteral("任务完成");
}
inline QString Finished() {
  return QStringLiteral("完成");
}
inline QString FolderPrompt() {
  return QStringLiteral("请选择存放图片的文件夹：");
}
}  // namespace RenameText

// How each new name is built: prefix + sequence number (with leading zeros) + tail, where the
// tail is the random letters + "." + extension, or with `keepOldName` the random letters + "_" +
// the old name (its extension kept, none added).
struct RenameOptions {
  QString prefix;
  bool randomLetters = false;  // four lower-case letters after the number
  bool keepOldName = false;
  QString extension;  // "jpg", "bmp" or "gif": the main window's file type
};

// The zeros written before the sequence number `number` (1-based) among `count` files, so that
// every number has as many digits as the count, up to four: 12 files give "0" before 1..9, 1200
// files "000" before 1..9.
QString LeadingZeros(int count, int number);

// Four letters "a".."z", each drawn as the character floor(r * 26 + 97) for r in [0, 1).
QString RandomLetters(QRandomGenerator& random);

// The new name of list entry `index` (0-based) of `count` files called `oldName`.
QString NewFileName(const RenameOptions& options, int count, int index, const QString& oldName,
                    const QString& letters);

// The prefix "文件类型做前缀" fills in: the last three characters of the file list's pattern
// ("fif" for "*.jpg;*.jpeg;*.jpe;*.jfif").
QString TypePrefix(const QString& pattern);
// The rename window's caption for a file list pattern: "批量更名FIF文件" for the JPEG pattern.
QString RenameCaption(const QString& pattern);

// "37%": the integer part of value / maximum * 100; "0%" for an empty list.
QString PercentText(int value, int maximum);

// The line the run puts in front of the run log: the time of day, "  文件夹 (", the folder,
// ") 更名完成" and CR LF.
QString RenameLogLine(const QDateTime& now, const QString& folder);

// Renames `from` to `to`, refusing (false, nothing changed) when a file of the new name already
// exists, also when it is `from` itself.
bool RenameWithoutReplacing(const QString& from, const QString& to);

struct RenameSummary {
  int renamed = 0;
  int skipped = 0;       // the new name existed, the folder was read-only or the name not valid
  QString firstSkipped;  // the first file that was not renamed
  QString firstReason;   // and why
};

namespace RenameText {
// The closing message: how many files were renamed and how many not, with the reason for the
// first that was not.
QString Closing(const RenameSummary& summary);
}  // namespace RenameText

// Renames every file of `names` (the list as it was when the run started, in list order) inside
// `folder`. A rename that fails is skipped and the run goes on. After each file `progress` gets
// the number of files done and the count.
RenameSummary RenameFiles(const QString& folder, const QStringList& names,
                          const RenameOptions& options, QRandomGenerator& random,
                          const std::function<void(int done, int count)>& progress = {});

}  // namespace ostrelay
