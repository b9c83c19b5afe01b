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
namespace {

CommandResult Rename(const Invocation& call) {
  const ParsedArgs& parser = call.args;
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
  if (fileType->key == QLatin1String("allpic")) return UsageError{RenameText::ChooseTypeFirst()};
  if (parser.IsSet(QStringLiteral("prefix")) && parser.IsSet(QStringLiteral("type-prefix")))
    return UsageError{QStringLiteral("--prefix and --type-prefix exclude each other")};

  RenameOptions options;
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
  PrintOut(RenameLogLine(clock.Now(), folder).trimmed());
  call.dialogs.Message(RenameText::Closing(summary), RenameText::Done());
  return summary.skipped == 0 ? 0 : 1;
}

}  // namespace

const Command& RenameCommand() {
  static const Command command{
      .name = "rename",
      .summary = "give the files of a folder numbered names",
      .about =
          "Gives every file of FOLDER of one type a numbered name, in name order, as the window\n"
          "\"批量更名\" does: PREFIX + the number (with leading zeros to the digits of the file\n"
          "count, up to four) + [four random letters] + \".\" + the type, or with --keep-name\n"
          "+ [letters] + \"_\" + the old name. A file whose new name already exists is skipped "
          "and\n"
          "keeps its name; nothing is ever overwritten.\n\n"
          "Exit status: 0 when every file was renamed, 1 when one was skipped, 2 for a usage "
          "error.",
      .options =
          {
              {"type", "TYPE",
               "The files to rename and the new extension: jpg (default; .jpg .jpeg "
               ".jpe .jfif), bmp (.bmp .dib) or gif."},
              {"prefix", "TEXT", "Text before the number."},
              {"type-prefix",
               {},
               "Use the last three letters of the type's pattern as the prefix (\"fif\" "
               "for jpg), as \"文件类型做前缀\" does."},
              {"random", {}, "Add four random lower-case letters after the number."},
              {"keep-name",
               {},
               "Keep the old name (with its extension) after the number and \"_\"."},
          },
      .arguments = {"FOLDER", "The folder of files.", 1, 1, "give one FOLDER"},
      .run = Rename,
  };
  return command;
}

}  // namespace ostrelay
