/*
 * Runs the rename subcommand. RunRename resolves the folder and picks a file type, by default the
 * first FileTypes entry. It builds RenameOptions from the options, lists the matching files and
 * renames them with RenameFiles, using Qt's global random generator. It then prints a count line
 * and a log line, and sends the closing message through the dialogs.
 */
#include <QFileInfo>
#include <QRandomGenerator>

#include "cli/CliOptions.h"
#include "cli/ToolCommands.h"
#include "marking/PictureList.h"
#include "marking/RunLog.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "tools/BatchRename.h"

namespace ostrelay {

CommandResult RunRename(const Invocation& call) {
  const ParsedArgs& parser = call.args;
  // Expects at least one positional argument.
  const QString folder = QFileInfo(parser.Positional()[0]).absoluteFilePath();
  if (!QFileInfo(folder).isDir())
    return UsageError{QStringLiteral("%1 is not a folder").arg(folder)};

  const QString type = parser.IsSet(QStringLiteral("type")) ? parser.Value(QStringLiteral("type"))
                                                            : FileTypes()[0].key;
  const FileType* fileType = nullptr;
  for (const FileType& t : FileTypes())
    if (t.key == type) fileType = &t;
  if (!fileType)
    return UsageError{QStringLiteral("--type takes jpg, bmp or gif, not \"%1\"").arg(type)};
  // allpic is a valid key, but its key would become options.extension below, so it is refused with
  // the window's own text.
  if (fileType->key == QLatin1String("allpic")) return UsageError{RenameText::ChooseTypeFirst()};
  // Both prefix options set the same options.prefix, so only one may be given.
  if (parser.IsSet(QStringLiteral("prefix")) && parser.IsSet(QStringLiteral("type-prefix")))
    return UsageError{QStringLiteral("--prefix and --type-prefix exclude each other")};

  RenameOptions options;
  // --type-prefix derives the prefix from the type's file pattern. Otherwise the --prefix value is
  // used.
  options.prefix = parser.IsSet(QStringLiteral("type-prefix"))
                       ? TypePrefix(fileType->pattern)
                       : parser.Value(QStringLiteral("prefix"));
  options.randomLetters = parser.IsSet(QStringLiteral("random"));
  options.keepOldName = parser.IsSet(QStringLiteral("keep-name"));
  options.extension = fileType->key;

  const QStringList names = ListFiles(folder, fileType->pattern);
  const RenameSummary summary = RenameFiles(folder, names, options, *QRandomGenerator::global());
  PrintOut(QStringLiteral("%1 renamed, %2 skipped").arg(summary.renamed).arg(summary.skipped));
  const Clock clock;
  // The log line is stamped with the current time and trimmed before printing.
  PrintOut(RenameLogLine(clock.Now(), folder).trimmed());
  // The closing message always goes through the dialogs, even though the counts were already
  // printed.
  call.dialogs.Message(RenameText::Closing(summary), RenameText::Done());
  // 1 when any file was skipped.
  return summary.skipped == 0 ? 0 : 1;
}

}  // namespace ostrelay
