// ostrelay-cli: the program's work without windows, for users who automate.

#include <QGuiApplication>
#include <QStringList>
#include <cstdio>
#include <functional>
#include <span>

#include "cli/ConvertCommand.h"
#include "cli/ExifCommand.h"
#include "cli/MarkCommand.h"
#include "cli/ToolCommands.h"
#include "platform/ProgramFolder.h"
#include "platform/Startup.h"
#include "platform/Terminal.h"

namespace {

struct Command {
  const char* name;
  const char* summary;
  std::function<int(const QStringList& args)> run;
};

void Print(FILE* to, const QString& text) {
  std::fputs(ostrelay::TerminalSafe(text).toUtf8().constData(), to);
}

// Subcommands; each one's own --help tells its arguments.
const std::span<const Command> Commands() {
  static const Command commands[] = {
      {"version", "print the version",
       [](const QStringList&) {
         Print(stdout, QStringLiteral("ostrelay-cli " OSTRELAY_VERSION "\n"));
         return 0;
       }},
      {"mark", "mark every picture of a folder (the batch run)",
       [](const QStringList& args) { return ostrelay::RunMarkCommand(args); }},
      {"exif", "print the EXIF readings of pictures",
       [](const QStringList& args) { return ostrelay::RunExifCommand(args); }},
      {"convert", "convert GIF, BMP and icon files to JPEG",
       [](const QStringList& args) { return ostrelay::RunConvertCommand(args); }},
      {"resize", "shrink JPEG pictures in place to a file size or a pixel size",
       [](const QStringList& args) { return ostrelay::RunResizeCommand(args); }},
      {"rename", "give the files of a folder numbered names",
       [](const QStringList& args) { return ostrelay::RunRenameCommand(args); }},
      {"t2p", "turn a text file into JPEG pages",
       [](const QStringList& args) { return ostrelay::RunT2pCommand(args); }},
  };
  return commands;
}

// Qt's warning about a missing runtime folder means nothing to a command line user.
void FilterMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.startsWith(QLatin1String("QStandardPaths: "))) return;
  std::fputs(ostrelay::TerminalSafe(qFormatLogMessage(type, context, message))
                 .toLocal8Bit()
                 .append('\n')
                 .constData(),
             stderr);
}

void Usage(FILE* to) {
  QString text = QStringLiteral(
      "Usage: ostrelay-cli COMMAND [ARGUMENTS...]\n"
      "Ostrelay's picture work from the command line, with the program folder\n"
      "$OSTRELAY_HOME (else $XDG_DATA_HOME/ostrelay).\n\n"
      "Commands:\n");
  for (const Command& c : Commands())
    text += QStringLiteral("  %1  %2\n")
                .arg(QString::fromLatin1(c.name).leftJustified(10), QString::fromLatin1(c.summary));
  text +=
      QStringLiteral("\nOptions:\n  --help     show this help\n  --version  print the version\n");
  Print(to, text);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace ostrelay;
  // Drawing text needs fonts, which need a GUI application; it never shows a window.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  PrepareProcess(argv[0]);
  qInstallMessageHandler(FilterMessages);
  QGuiApplication app(argc, argv);
  QStringList args = QCoreApplication::arguments().mid(1);

  if (args.isEmpty()) {
    Usage(stderr);
    return 2;
  }
  const QString first = args.takeFirst();
  if (first == QLatin1String("--help") || first == QLatin1String("-h") ||
      first == QLatin1String("help")) {
    Usage(stdout);
    return 0;
  }
  if (first == QLatin1String("--version")) return Commands()[0].run(args);
  for (const Command& c : Commands())
    if (first == QLatin1String(c.name)) {
      EnsureProgramFolder();
      return c.run(args);
    }
  Print(
      stderr,
      QStringLiteral("ostrelay-cli: unknown command \"%1\"; see ostrelay-cli --help\n").arg(first));
  return 2;
}
