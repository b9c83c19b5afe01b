/*
 * Runs the exif subcommand. Each positional path is first checked with Unreadable. A readable file
 * then gets either the EXIF viewer text or, with --apply, the given mark text after ApplyLabels
 * has replaced its labels. With more than one file, each block starts with a "==> path <=="
 * header, and a blank line separates the blocks. An unreadable file is reported on `err` and sets
 * the status to 1, but the other files are still printed.
 */
#include "cli/ExifCommand.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <cstdio>
#include <optional>

#include "cli/Commands.h"
#include "exif/ExifViewerText.h"
#include "labels/Labels.h"
#include "platform/ConsoleDialogs.h"

namespace ostrelay {
namespace {

// Why `path` cannot be read as a picture, or the empty text when it can.
QString Unreadable(const QString& path) {
  // The checks run in order: missing, folder, not a regular file or not openable. Opening the file
  // tests read permission, and the QFile closes when it goes out of scope.
  const QFileInfo info(path);
  if (!info.exists()) return QStringLiteral("no such file");
  if (info.isDir()) return QStringLiteral("is a folder");
  QFile file(path);
  if (!info.isFile() || !file.open(QIODevice::ReadOnly)) return QStringLiteral("cannot be read");
  return {};
}

}  // namespace

CommandResult RunExif(const Invocation& call) {
  // std::optional keeps an absent --apply apart from an --apply given empty text.
  std::optional<QString> apply;  // the mark text whose labels are replaced
  if (call.args.IsSet(QStringLiteral("apply"))) apply = call.args.Value(QStringLiteral("apply"));
  const LabelSwitches switches{.custom = !call.args.IsSet(QStringLiteral("no-custom")),
                               .exif = !call.args.IsSet(QStringLiteral("no-exif"))};
  const QStringList& files = call.args.Positional();

  // The label panel of the program folder, as the main window fills it at start.
  LabelPanel labels(call.dialogs);
  // The label list is loaded only for --apply, since only ApplyLabels uses the panel here.
  if (apply) labels.RefreshLabelList();

  int status = 0;
  bool printedOne = false;
  for (const QString& path : files) {
    if (const QString why = Unreadable(path); !why.isEmpty()) {
      call.err.write(QStringLiteral("ostrelay-cli exif: \"%1\": %2\n").arg(path, why).toUtf8());
      status = 1;
      continue;
    }
    QString text;
    // The blank separator depends on printedOne rather than the loop position. With files a
    // (unreadable), b and c, block b has no blank line before it.
    if (files.size() > 1)
      text = (printedOne ? QStringLiteral("\n") : QString()) +
             QStringLiteral("==> %1 <==\n").arg(path);
    if (apply) {
      // ApplyLabels works on a copy, so every file starts from the text as given.
      QString applied = *apply;
      ApplyLabels(path, applied, labels, switches);
      text += applied + QLatin1Char('\n');
    } else {
      text += ExifViewerText(path).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    }
    call.out.write(text.toUtf8());
    printedOne = true;
  }
  return status;
}

int RunExifCommand(const QStringList& args, QIODevice& out, QIODevice& err) {
  // The exif run's dialogs go to the console.
  ConsoleDialogs dialogs;
  return RunCommand(CommandNamed("exif"), args, out, err, dialogs);
}

}  // namespace ostrelay
