#include "cli/ExifCommand.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <cstdio>
#include <optional>

#include "exif/ExifViewerText.h"
#include "labels/Labels.h"
#include "platform/ConsoleDialogs.h"

namespace ostrelay {
namespace {

// Why `path` cannot be read as a picture, or the empty text when it can.
QString Unreadable(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists()) return QStringLiteral("no such file");
  if (info.isDir()) return QStringLiteral("is a folder");
  QFile file(path);
  if (!info.isFile() || !file.open(QIODevice::ReadOnly)) return QStringLiteral("cannot be read");
  return {};
}

CommandResult Exif(const Invocation& call) {
  std::optional<QString> apply;  // the mark text whose labels are replaced
  if (call.args.IsSet(QStringLiteral("apply"))) apply = call.args.Value(QStringLiteral("apply"));
  const LabelSwitches switches{.custom = !call.args.IsSet(QStringLiteral("no-custom")),
                               .exif = !call.args.IsSet(QStringLiteral("no-exif"))};
  const QStringList& files = call.args.Positional();

  // The label panel of the program folder, as the main window fills it at start.
  LabelPanel labels(call.dialogs);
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
    if (files.size() > 1)
      text = (printedOne ? QStringLiteral("\n") : QString()) +
             QStringLiteral("==> %1 <==\n").arg(path);
    if (apply) {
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

}  // namespace

const Command& ExifCommand() {
  static const Command command{
      .name = "exif",
      .summary = "print the EXIF readings of pictures",
      .about =
          "Prints what the EXIF viewer shows for each picture: its file name, width, height,\n"
          "date, time, camera model, make, aperture, shutter speed and ISO, one per line\n"
          "(\"label:value\"; lines end in LF here, CR LF in the viewer). A value the picture\n"
          "does not hold is left empty, and a picture without a date reads \"日期://\".\n"
          "With more than one FILE, each file's lines follow a line \"==> FILE <==\" and\n"
          "files are separated by a blank line.",
      .options =
          {
              {"apply", "TEXT",
               "print TEXT with its labels replaced for each picture instead, as a\n"
               "marking run would: the custom labels of the label folder first, then\n"
               "the EXIF labels (<相机>, <日期>, ...)"},
              {"no-custom", {}, "with --apply: leave custom labels as typed"},
              {"no-exif", {}, "with --apply: leave EXIF labels as typed"},
          },
      .arguments = {"FILE", {}, 1, -1, "no FILE given"},
      .run = Exif,
      .helpColumn = 14,
      .usage = "FILE...",
      .epilogue =
          "Exit status: 0 when every FILE was read, 1 when one could not be read (the others\n"
          "are still printed), 2 for a usage error.",
      .missingValue = "%1 needs a TEXT",
  };
  return command;
}

int RunExifCommand(const QStringList& args, QIODevice& out, QIODevice& err) {
  ConsoleDialogs dialogs;
  return RunCommand(ExifCommand(), args, out, err, dialogs);
}

}  // namespace ostrelay
