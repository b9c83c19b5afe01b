#include <QCommandLineParser>
#include <QFileInfo>
#include <QRandomGenerator>

#include "cli/CliOptions.h"
#include "cli/ToolCommands.h"
#include "marking/PictureList.h"
#include "marking/RunLog.h"
#include "platform/Clock.h"
#include "platform/ConsoleDialogs.h"
#include "tools/BatchRename.h"

namespace ostrelay {
namespace {

int Fail(const QString& message) {
  PrintErr(QStringLiteral("ostrelay-cli rename: ") + message);
  return 2;
}

}  // namespace

int RunRenameCommand(const QStringList& args) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "Gives every file of FOLDER of one type a numbered name, in name order, as the window\n"
      "\"批量更名\" does: PREFIX + the number (with leading zeros to the digits of the file\n"
      "count, up to four) + [four random letters] + \".\" + the type, or with --keep-name\n"
      "+ [letters] + \"_\" + the old name. A file whose new name already exists is skipped and\n"
      "keeps its name; nothing is ever overwritten.\n\n"
      "Exit status: 0 when every file was renamed, 1 when one was skipped, 2 for a usage error."));
  parser.addHelpOption();
  parser.addPositionalArgument(QStringLiteral("FOLDER"), QStringLiteral("The folder of files."));
  parser.addOption({QStringLiteral("type"),
                    QStringLiteral("The files to rename and the new extension: jpg (default; "
                                   ".jpg .jpeg .jpe .jfif), bmp (.bmp .dib) or gif."),
                    QStringLiteral("TYPE")});
  parser.addOption({QStringLiteral("prefix"), QStringLiteral("Text before the number."),
                    QStringLiteral("TEXT")});
  parser.addOption({QStringLiteral("type-prefix"),
                    QStringLiteral("Use the last three letters of the type's pattern as the prefix "
                                   "(\"fif\" for jpg), as \"文件类型做前缀\" does.")});
  parser.addOption({QStringLiteral("random"),
                    QStringLiteral("Add four random lower-case letters after the number.")});
  parser.addOption(
      {QStringLiteral("keep-name"),
       QStringLiteral("Keep the old name (with its extension) after the number and \"_\".")});

  if (!parser.parse(QStringList{QStringLiteral("ostrelay-cli rename")} + args))
    return Fail(parser.errorText());
  if (parser.isSet(QStringLiteral("help"))) {
    PrintOut(parser.helpText().replace(QStringLiteral("ostrelay-cli rename [options]"),
                                       QStringLiteral("ostrelay-cli rename [options] FOLDER")));
    return 0;
  }
  if (parser.positionalArguments().size() != 1)
    return Fail(QStringLiteral("give one FOLDER; see ostrelay-cli rename --help"));
  const QString folder = QFileInfo(parser.positionalArguments()[0]).absoluteFilePath();
  if (!QFileInfo(folder).isDir()) return Fail(QStringLiteral("%1 is not a folder").arg(folder));

  const QString type = parser.isSet(QStringLiteral("type")) ? parser.value(QStringLiteral("type"))
                                                            : FileTypes()[0].key;
  const FileType* fileType = nullptr;
  for (const FileType& t : FileTypes())
    if (t.key == type) fileType = &t;
  if (!fileType) return Fail(QStringLiteral("--type takes jpg, bmp or gif, not \"%1\"").arg(type));
  if (fileType->key == QLatin1String("allpic")) return Fail(RenameText::ChooseTypeFirst());
  if (parser.isSet(QStringLiteral("prefix")) && parser.isSet(QStringLiteral("type-prefix")))
    return Fail(QStringLiteral("--prefix and --type-prefix exclude each other"));

  RenameOptions options;
  options.prefix = parser.isSet(QStringLiteral("type-prefix"))
                       ? TypePrefix(fileType->pattern)
                       : parser.value(QStringLiteral("prefix"));
  options.randomLetters = parser.isSet(QStringLiteral("random"));
  options.keepOldName = parser.isSet(QStringLiteral("keep-name"));
  options.extension = fileType->key;

  const QStringList names = ListFiles(folder, fileType->pattern);
  const RenameSummary summary = RenameFiles(folder, names, options, *QRandomGenerator::global());
  PrintOut(QStringLiteral("%1 renamed, %2 skipped").arg(summary.renamed).arg(summary.skipped));
  const Clock clock;
  PrintOut(RenameLogLine(clock.Now(), folder).trimmed());
  ConsoleDialogs dialogs;
  dialogs.Message(RenameText::Closing(summary), RenameText::Done());
  return summary.skipped == 0 ? 0 : 1;
}

}  // namespace ostrelay
