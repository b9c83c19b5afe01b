/*
 * Builds new file names for a batch rename and renames the files of a list inside one folder
 * without overwriting anything. RenameFiles walks the list in order, builds each name with
 * NewFileName from the prefix, the zeros of LeadingZeros, the number and a tail that may hold
 * RandomLetters, then renames with RenameWithoutReplacing and turns the errno of a failure into a
 * reason with RenameFailure. The summary counts renamed and skipped files and keeps the first
 * failure, which RenameText::Closing turns into the closing message. The caption, percent and
 * log-line helpers are text for the rename window.
 */
#include "tools/BatchRename.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace ostrelay {

// Both widths stop at four: count 12 gives width 2, so number 5 (1 digit) gets "0"; count 1200
// gives width 4, so 5 gets "000"; counts above 9999 still pad only to four.
QString LeadingZeros(int count, int number) {
  const int width = count < 10 ? 1 : count < 100 ? 2 : count < 1000 ? 3 : 4;
  const int digits = number < 10 ? 1 : number < 100 ? 2 : number < 1000 ? 3 : 4;
  return QString(std::max(0, width - digits), QLatin1Char('0'));
}

QString RandomLetters(QRandomGenerator& random) {
  QString letters;
  for (int i = 0; i < 4; ++i)
    letters += QChar(static_cast<char16_t>(random.generateDouble() * 26 + 97));
  return letters;
}

QString NewFileName(const RenameOptions& options, int count, int index, const QString& oldName,
                    const QString& letters) {
  const QString tail = options.keepOldName ? letters + QLatin1Char('_') + oldName
                                           : letters + QLatin1Char('.') + options.extension;
  // index + 1 numbers the files from 1.
  return options.prefix + LeadingZeros(count, index + 1) + QString::number(index + 1) + tail;
}

QString TypePrefix(const QString& pattern) {
  return pattern.right(3);
}

QString RenameCaption(const QString& pattern) {
  // right(4).right(3) is the same as right(3).
  return QStringLiteral("批量更名") + pattern.right(4).right(3).toUpper() + QStringLiteral("文件");
}

QString PercentText(int value, int maximum) {
  // The 64-bit product cannot overflow for any two int values; a maximum of 0 or less gives "0%".
  const int percent = maximum > 0 ? static_cast<int>(int64_t{value} * 100 / maximum) : 0;
  return QString::number(percent) + QLatin1Char('%');
}

QString RenameLogLine(const QDateTime& now, const QString& folder) {
  return now.time().toString(QStringLiteral("H:mm:ss")) + QStringLiteral("  文件夹 (") + folder +
         QStringLiteral(") 更名完成\r\n");
}

bool RenameWithoutReplacing(const QString& from, const QString& to) {
  const QByteArray source = QFile::encodeName(from);
  const QByteArray target = QFile::encodeName(to);
  // The kernel refuses atomically when the target exists; std::rename would replace it.
  if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) ==
      0)
    return true;
  // EINVAL or ENOSYS mean the flag or call is unsupported, so the link fallback is tried; any
  // other error returns false with errno kept for the caller.
  if (errno != EINVAL && errno != ENOSYS) return false;
  // File systems without that flag: a hard link fails on an existing name too.
  if (::link(source.constData(), target.constData()) == 0) {
    // If the source cannot be removed, the new link is removed too, so neither name is left
    // changed.
    if (::unlink(source.constData()) == 0) return true;
    ::unlink(target.constData());
    return false;
  }
  return false;
}

namespace {

// Why a rename to `newName` failed, from the error the system gave.
QString RenameFailure(const QString& newName, int error) {
  switch (error) {
    case EEXIST:
      return QStringLiteral("新文件名 %1 已被占用").arg(newName);
    case EACCES:
    case EPERM:
    case EROFS:
      return QStringLiteral("文件夹不可写");
    case ENAMETOOLONG:
      return QStringLiteral("新文件名过长");
    case ENOENT:
      return QStringLiteral("文件已不存在");
    default:
      return QString::fromLocal8Bit(std::strerror(error));
  }
}

}  // namespace

// The reason is added only when at least one file was skipped.
QString RenameText::Closing(const RenameSummary& summary) {
  QString text =
      QStringLiteral("已更名 %1 个文件，未更名 %2 个").arg(summary.renamed).arg(summary.skipped);
  if (summary.skipped > 0)
    text +=
        QStringLiteral("。第一个未更名的是 %1：%2").arg(summary.firstSkipped, summary.firstReason);
  return text;
}

RenameSummary RenameFiles(const QString& folder, const QStringList& names,
                          const RenameOptions& options, QRandomGenerator& random,
                          const std::function<void(int done, int count)>& progress) {
  RenameSummary summary;
  const int count = static_cast<int>(names.size());
  for (int i = 0; i < count; ++i) {
    const QString letters = options.randomLetters ? RandomLetters(random) : QString();
    const QString newName = NewFileName(options, count, i, names[i], letters);
    // A "/" would move the file into another folder: such a name is not valid and is skipped.
    QString reason;
    // Checked before touching the disk.
    if (newName.contains(QLatin1Char('/')))
      reason = QStringLiteral("前缀不能用作文件名");
    else if (!RenameWithoutReplacing(folder + QLatin1Char('/') + names[i],
                                     folder + QLatin1Char('/') + newName))
      reason = RenameFailure(newName, errno);
    if (reason.isEmpty()) {
      ++summary.renamed;
    } else if (summary.skipped++ == 0) {
      summary.firstSkipped = names[i];
      summary.firstReason = reason;
    }
    // Called for skipped files too, so done always reaches count.
    if (progress) progress(i + 1, count);
  }
  return summary;
}

}  // namespace ostrelay
