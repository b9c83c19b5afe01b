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

const char kHelp[] =
    "Usage: ostrelay-cli exif FILE...\n"
    "Prints what the EXIF viewer shows for each picture: its file name, width, height,\n"
    "date, time, camera model, make, aperture, shutter speed and ISO, one per line\n"
    "(\"label:value\"; lines end in LF here, CR LF in the viewer). A value the picture\n"
    "does not hold is left empty, and a picture without a date reads \"日期://\".\n"
    "With more than one FILE, each file's lines follow a line \"==> FILE <==\" and\n"
    "files are separated by a blank line.\n\n"
    "Options:\n"
    "  --apply TEXT  print TEXT with its labels replaced for each picture instead, as a\n"
    "                marking run would: the custom labels of the label folder first, then\n"
    "                the EXIF labels (<相机>, <日期>, ...)\n"
    "  --no-custom   with --apply: leave custom labels as typed\n"
    "  --no-exif     with --apply: leave EXIF labels as typed\n"
    "  --help        show this help\n"
    "  --            treat every argument after it as a FILE\n\n"
    "Exit status: 0 when every FILE was read, 1 when one could not be read (the others\n"
    "are still printed), 2 for a usage error.\n";

struct ExifCommandOptions {
  bool help = false;
  QStringList files;
  std::optional<QString> apply;  // the mark text whose labels are replaced
  LabelSwitches labels;
};

// The options, or nothing after writing the usage error to `err`.
std::optional<ExifCommandOptions> ParseOptions(const QStringList& args, QIODevice& err) {
  ExifCommandOptions options;
  bool filesOnly = false;
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& arg = args[i];
    if (filesOnly || !arg.startsWith(QLatin1Char('-')) || arg == QLatin1String("-")) {
      options.files << arg;
    } else if (arg == QLatin1String("--apply")) {
      if (i + 1 >= args.size()) {
        err.write("ostrelay-cli exif: --apply needs a TEXT; see ostrelay-cli exif --help\n");
        return std::nullopt;
      }
      options.apply = args[++i];
    } else if (arg.startsWith(QLatin1String("--apply="))) {
      options.apply = arg.mid(8);
    } else if (arg == QLatin1String("--no-custom")) {
      options.labels.custom = false;
    } else if (arg == QLatin1String("--no-exif")) {
      options.labels.exif = false;
    } else if (arg == QLatin1String("--")) {
      filesOnly = true;
    } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
      options.help = true;
    } else {
      err.write(QStringLiteral("ostrelay-cli exif: unknown option \"%1\"; see ostrelay-cli exif "
                               "--help\n")
                    .arg(arg)
                    .toUtf8());
      return std::nullopt;
    }
  }
  if (!options.help && options.files.isEmpty()) {
    err.write("ostrelay-cli exif: no FILE given; see ostrelay-cli exif --help\n");
    return std::nullopt;
  }
  return options;
}

// Why `path` cannot be read as a picture, or the empty text when it can.
QString Unreadable(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists()) return QStringLiteral("no such file");
  if (info.isDir()) return QStringLiteral("is a folder");
  QFile file(path);
  if (!info.isFile() || !file.open(QIODevice::ReadOnly)) return QStringLiteral("cannot be read");
  return {};
}

}  // namespace

int RunExifCommand(const QStringList& args, QIODevice& out, QIODevice& err) {
  const std::optional<ExifCommandOptions> options = ParseOptions(args, err);
  if (!options) return 2;
  if (options->help) {
    out.write(kHelp);
    return 0;
  }

  // The label panel of the program folder, as the main window fills it at start.
  ConsoleDialogs dialogs;
  LabelPanel labels(dialogs);
  if (options->apply) labels.RefreshLabelList();

  int status = 0;
  bool printedOne = false;
  for (const QString& path : options->files) {
    if (const QString why = Unreadable(path); !why.isEmpty()) {
      err.write(QStringLiteral("ostrelay-cli exif: \"%1\": %2\n").arg(path, why).toUtf8());
      status = 1;
      continue;
    }
    QString text;
    if (options->files.size() > 1)
      text = (printedOne ? QStringLiteral("\n") : QString()) +
             QStringLiteral("==> %1 <==\n").arg(path);
    if (options->apply) {
      QString applied = *options->apply;
      ApplyLabels(path, applied, labels, options->labels);
      text += applied + QLatin1Char('\n');
    } else {
      text += ExifViewerText(path).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    }
    out.write(text.toUtf8());
    printedOne = true;
  }
  return status;
}

int RunExifCommand(const QStringList& args) {
  QFile out;
  QFile err;
  if (!out.open(stdout, QIODevice::WriteOnly) || !err.open(stderr, QIODevice::WriteOnly)) return 1;
  return RunExifCommand(args, out, err);
}

}  // namespace ostrelay
