/*
 * Runs the mark subcommand. RunMark checks its inputs one after another: the source, the type,
 * --jobs, --format, --place, the JPEG flags, the settings file and its image marks. It returns a
 * UsageError at the first bad one. The source is either one folder or a --files-from list read by
 * ReadPictureList. Only after every check passes does it create the work and label folders and
 * load the labels. MarkingRun::RunBatch then does the work, with PrintingView printing status
 * lines and NoTray in place of a tray. The exit status comes from the run's FailCount.
 */
#include "cli/MarkCommand.h"

#include <QFile>
#include <QFileInfo>

#include "cli/CliOptions.h"
#include "marking/MarkingRun.h"
#include "platform/FileOps.h"
#include "platform/PictureBox.h"
#include "platform/ProgramFolder.h"

namespace ostrelay {
namespace {

// The run's status text, one line per change; the run starts by clearing it.
class PrintingView : public RunView {
 public:
  // An empty text, such as the clearing at the start, prints no blank line.
  void ShowStatus(const QString& text) override {
    if (!text.isEmpty()) PrintOut(text);
  }
  // There is no window to hide or show.
  void HideMainWindow() override {}
  void ShowMainWindow() override {}
};

// The pictures of a list file (or of standard input for "-"), one path a line, made absolute
// against the current folder; blank lines are left out.
std::optional<QStringList> ReadPictureList(const QString& listPath, QString* error) {
  // "-" reads all of standard input. Any other path goes through ReadRegularFile, capped at
  // kMaxTextFileBytes, and either failure leaves `list` empty.
  std::optional<QByteArray> list;
  if (listPath == QLatin1String("-")) {
    QFile in;
    if (in.open(stdin, QIODevice::ReadOnly)) list = in.readAll();
  } else {
    list = ReadRegularFile(listPath, kMaxTextFileBytes);
  }
  if (!list) {
    *error = QStringLiteral("the list of pictures \"%1\" cannot be read").arg(listPath);
    return std::nullopt;
  }
  QStringList paths;
  // Splitting on '\n' and removing '\r' accepts both LF and CRLF lists. Blankness is tested on the
  // trimmed line, but the untrimmed line is used, so "  a.jpg" keeps its leading spaces.
  for (const QByteArray& raw : list->split('\n')) {
    const QString line = QString::fromUtf8(raw).remove(QLatin1Char('\r'));
    if (line.trimmed().isEmpty()) continue;
    paths << QFileInfo(line).absoluteFilePath();
  }
  return paths;
}

}  // namespace

CommandResult RunMark(const Invocation& call) {
  const ParsedArgs& parser = call.args;
  const bool fromList = parser.IsSet(QStringLiteral("files-from"));
  // --files-from needs no positional argument, and a folder run needs exactly one. "mark pics
  // --files-from list.txt" is rejected.
  if (parser.Positional().size() != (fromList ? 0 : 1))
    return UsageError{QStringLiteral("give one FOLDER of pictures or --files-from FILE"), true};

  RunInputs inputs;
  const QString type = parser.Value(QStringLiteral("type"));
  // Without --type, the first FileTypes entry is used. The search below has no break, so a
  // repeated key resolves to the last match.
  const FileType* fileType = &FileTypes()[0];
  if (!type.isEmpty()) {
    fileType = nullptr;
    for (const FileType& t : FileTypes())
      if (t.key == type) fileType = &t;
    if (!fileType)
      return UsageError{
          QStringLiteral("--type takes jpg, bmp, gif or allpic, not \"%1\"").arg(type)};
  }
  if (fromList) {
    QString error;
    const std::optional<QStringList> paths =
        ReadPictureList(parser.Value(QStringLiteral("files-from")), &error);
    if (!paths) return UsageError{error};
    inputs.pictures.names = *paths;  // full paths, with no folder of their own
  } else {
    const QString folder = QFileInfo(parser.Positional()[0]).absoluteFilePath();
    if (!QFileInfo(folder).isDir())
      return UsageError{QStringLiteral("%1 is not a folder").arg(folder)};
    // Only folder mode lists by the type's pattern.
    inputs.pictures = PictureList::Of(folder, fileType->pattern);
  }
  if (parser.IsSet(QStringLiteral("jobs"))) {
    bool ok = false;
    // Base 10. "0", "-2" and "abc" are all rejected.
    inputs.jobs = parser.Value(QStringLiteral("jobs")).toInt(&ok);
    if (!ok || inputs.jobs < 1)
      return UsageError{QStringLiteral("--jobs takes a number of 1 or more, not \"%1\"")
                            .arg(parser.Value(QStringLiteral("jobs")))};
  }

  const QString format = parser.Value(QStringLiteral("format"));
  // An empty value or "jpeg" keeps the default format. Only "bmp" changes it.
  if (format == QLatin1String("bmp"))
    inputs.output.format = OutputFormat::Bmp;
  else if (!format.isEmpty() && format != QLatin1String("jpeg"))
    return UsageError{QStringLiteral("--format takes jpeg or bmp, not \"%1\"").arg(format)};
  const QString place = parser.Value(QStringLiteral("place"));
  // "source" sets the place to 0. An empty value or "temp" keeps the default.
  if (place == QLatin1String("source"))
    inputs.output.place = 0;
  else if (!place.isEmpty() && place != QLatin1String("temp"))
    return UsageError{QStringLiteral("--place takes temp or source, not \"%1\"").arg(place)};
  QString error;
  // The current jpegFlags are passed as the base that JpegFlagsFrom starts from.
  const std::optional<int32_t> flags = JpegFlagsFrom(parser, inputs.output.jpegFlags, &error);
  if (!flags) return UsageError{error};
  inputs.output.jpegFlags = *flags;
  inputs.output.keepMetadata = !parser.IsSet(QStringLiteral("strip-metadata"));
  inputs.labels.custom = !parser.IsSet(QStringLiteral("no-custom"));
  inputs.labels.exif = !parser.IsSet(QStringLiteral("no-exif"));

  // Without --settings, the program's own settings file is read.
  const QString settingsPath = parser.IsSet(QStringLiteral("settings"))
                                   ? parser.Value(QStringLiteral("settings"))
                                   : QString(SettingsFilePath());
  std::optional<MarkSettings> settings = ReadMarkSettings(settingsPath, &error);
  if (!settings) return UsageError{QStringLiteral("the settings cannot be used: ") + error};
  // The checks come from the settings' signs and are also what CheckMarkPictures examines.
  inputs.checks = ChecksFromSigns(*settings);
  // A ticked image mark whose picture cannot be loaded would fail on every picture.
  if (const QString problem = CheckMarkPictures(*settings, inputs.checks); !problem.isEmpty())
    return UsageError{QStringLiteral("the settings cannot be used: ") + problem};

  // These folders are created only after every check has passed, so bad arguments leave nothing
  // behind.
  CreateFolder(WorkFolder());
  CreateFolder(LabelFolder());
  PrintingView view;
  NoTray tray;
  Clock clock;
  RunLog log;
  LabelPanel labels(call.dialogs);
  // The label list is loaded before the run starts.
  labels.RefreshLabelList();
  MarkingRun run(*settings, labels, log, call.dialogs, view, tray, clock);
  run.RunBatch(inputs);
  // 0 only when the run's FailCount is zero.
  return run.Output().FailCount == 0 ? 0 : 1;
}

}  // namespace ostrelay
