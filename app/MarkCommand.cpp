/*
 * Runs the command-line mark command. It parses the options into RunInputs, reads the mark
 * settings, and refuses a ticked mark picture that cannot be loaded. It then drives one MarkingRun
 * batch over the folder's pictures, with ConsoleDialogs, a printing view and NoTray in place of
 * the window's parts. PrintingView sends each non-empty status line to standard output. The
 * command exits with 2 when it is refused before marking, 0 after help or a run with no failed
 * picture, and 1 otherwise.
 */
#include "app/MarkCommand.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include "app/CliOptions.h"
#include "app/MarkingRun.h"
#include "platform/ConsoleDialogs.h"
#include "platform/FileOps.h"
#include "platform/PictureBox.h"
#include "platform/ProgramFolder.h"

namespace ostrelay {
namespace {

// The run's status text, one line per change; the run starts by clearing it.
class PrintingView : public RunView {
 public:
  // The run clears its status with an empty text at the start; that is skipped, so no blank line
  // is printed.
  void ShowStatus(const QString& text) override {
    if (!text.isEmpty()) PrintOut(text);
  }
  void HideMainWindow() override {}
  void ShowMainWindow() override {}
};

// Every refusal before the run carries the command's name and ends the command with exit code 2.
int Fail(const QString& message) {
  PrintErr(QStringLiteral("ostrelay-cli mark: ") + message);
  return 2;
}

// A ticked image mark whose picture cannot be loaded would fail on every picture: refused before
// the run starts.
QString UnloadableMarkPicture(const MarkSettings& s, const MarkChecks& checks) {
  // The image logo is checked first, so when both ticked pictures fail only the logo's path is
  // reported.
  if (checks.imageLogo && LoadPicture(s.ILFileName).isNull()) return s.ILFileName;
  if (checks.imageWatermark && LoadPicture(s.ImgWMfilename).isNull()) return s.ImgWMfilename;
  return {};
}

}  // namespace

int RunMarkCommand(const QStringList& args) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "Marks every picture of FOLDER as the batch run of the main window does, with the marks of "
      "a settings file in the format of Ostrel.ini: a mark is on when its sign in [SIGN] is 1."));
  parser.addHelpOption();
  parser.addPositionalArgument(QStringLiteral("FOLDER"), QStringLiteral("The folder of pictures."));
  parser.addOption({QStringLiteral("settings"),
                    QStringLiteral("The settings file (default: Ostrel.ini of the program folder)."),
                    QStringLiteral("FILE")});
  parser.addOption({QStringLiteral("type"),
                    QStringLiteral("The pictures to mark: jpg (default), bmp, gif or allpic."),
                    QStringLiteral("TYPE")});
  parser.addOption({QStringLiteral("format"), QStringLiteral("Output format: jpeg (default) or bmp."),
                    QStringLiteral("FORMAT")});
  parser.addOption({QStringLiteral("place"),
                    QStringLiteral("Output place: temp (default, the folder's \"temp\" "
                                   "sub-folder) or source (over the pictures)."),
                    QStringLiteral("PLACE")});
  parser.addOption({QStringLiteral("no-custom"), QStringLiteral("Leave custom labels as typed.")});
  parser.addOption({QStringLiteral("no-exif"), QStringLiteral("Leave EXIF labels as typed.")});
  AddJpegOptions(parser);

  // The command's name goes in front because the parser takes the first entry as the program name
  // and not as an argument.
  if (!parser.parse(QStringList{QStringLiteral("ostrelay-cli mark")} + args))
    return Fail(parser.errorText());
  if (parser.isSet(QStringLiteral("help"))) {
    PrintOut(parser.helpText().replace(QStringLiteral("ostrelay-cli mark [options]"),
                                       QStringLiteral("ostrelay-cli mark [options] FOLDER")));
    return 0;
  }
  if (parser.positionalArguments().size() != 1)
    return Fail(QStringLiteral("give one FOLDER of pictures; see ostrelay-cli mark --help"));

  // Made absolute, so the source and output paths the run builds from it do not depend on the
  // working folder.
  const QString folder = QFileInfo(parser.positionalArguments()[0]).absoluteFilePath();
  if (!QFileInfo(folder).isDir()) return Fail(QStringLiteral("%1 is not a folder").arg(folder));

  RunInputs inputs;
  const QString type = parser.value(QStringLiteral("type"));
  // Without --type the first entry of FileTypes() is used, which the help text calls jpg.
  const FileType* fileType = &FileTypes()[0];
  if (!type.isEmpty()) {
    fileType = nullptr;
    // Keys are compared exactly, so case matters: "JPG" matches nothing and is refused.
    for (const FileType& t : FileTypes())
      if (t.key == type) fileType = &t;
    if (!fileType) return Fail(QStringLiteral("--type takes jpg, bmp, gif or allpic, not \"%1\"").arg(type));
  }
  inputs.pictures = PictureList::Of(folder, fileType->pattern);

  const QString format = parser.value(QStringLiteral("format"));
  // Only bmp changes the format; "jpeg" or no value leaves the one RunInputs starts with.
  if (format == QLatin1String("bmp")) inputs.output.format = OutputFormat::Bmp;
  else if (!format.isEmpty() && format != QLatin1String("jpeg"))
    return Fail(QStringLiteral("--format takes jpeg or bmp, not \"%1\"").arg(format));
  const QString place = parser.value(QStringLiteral("place"));
  // Place 0 writes over the pictures themselves; "temp" or no value leaves the place RunInputs
  // starts with.
  if (place == QLatin1String("source")) inputs.output.place = 0;
  else if (!place.isEmpty() && place != QLatin1String("temp"))
    return Fail(QStringLiteral("--place takes temp or source, not \"%1\"").arg(place));
  QString error;
  // The flags RunInputs starts with are passed in; an empty result means a JPEG option was
  // refused, with the reason in error.
  const std::optional<int32_t> flags = JpegFlagsFrom(parser, inputs.output.jpegFlags, &error);
  if (!flags) return Fail(error);
  inputs.output.jpegFlags = *flags;
  inputs.labels.custom = !parser.isSet(QStringLiteral("no-custom"));
  inputs.labels.exif = !parser.isSet(QStringLiteral("no-exif"));

  // Only reading uses this path: the run saves its signs to the program folder's Ostrel.ini
  // whatever file is named here.
  const QString settingsPath = parser.isSet(QStringLiteral("settings"))
                                   ? parser.value(QStringLiteral("settings"))
                                   : QString(SettingsFilePath());
  std::optional<MarkSettings> settings = ReadMarkSettings(settingsPath, &error);
  if (!settings) return Fail(QStringLiteral("the settings cannot be used: ") + error);
  // A mark is ticked only when its sign is exactly 1, as the main window ticks it.
  inputs.checks = ChecksFromSigns(*settings);
  const QString badMark = UnloadableMarkPicture(*settings, inputs.checks);
  if (!badMark.isEmpty())
    return Fail(QStringLiteral("the mark picture \"%1\" cannot be loaded").arg(badMark));

  // Both folders are made before the label list is refreshed and before the run copies pictures
  // into the work folder.
  CreateFolder(WorkFolder());
  CreateFolder(LabelFolder());
  ConsoleDialogs dialogs;
  PrintingView view;
  NoTray tray;
  Clock clock;
  RunLog log;
  LabelPanel labels(dialogs);
  labels.RefreshLabelList();
  // The settings are passed by reference: the run fills labels into their texts for each picture
  // and restores them afterwards.
  MarkingRun run(*settings, labels, log, dialogs, view, tray, clock);
  run.RunBatch(inputs);
  // A run that stops early because no step ran on a picture counts no failure for it, so it still
  // exits 0 if none failed before.
  return run.Output().FailCount == 0 ? 0 : 1;
}

}  // namespace ostrelay
