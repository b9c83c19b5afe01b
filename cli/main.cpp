// ostrelay-cli: the program's work without windows, for users who automate.

#include <QGuiApplication>
#include <QStringList>
#include <cstdio>

#include "cli/Commands.h"
#include "platform/ProgramFolder.h"
#include "platform/Startup.h"
#include "platform/Terminal.h"

namespace {

// Text is passed through TerminalSafe and written as UTF-8.
void Print(FILE* to, const QString& text) {
  std::fputs(ostrelay::TerminalSafe(text).toUtf8().constData(), to);
}

int PrintVersion() {
  // OSTRELAY_VERSION is joined to the literals at compile time, so it must be a string literal.
  Print(stdout, QStringLiteral("ostrelay-cli " OSTRELAY_VERSION "\n"));
  return 0;
}

// Qt's warning about a missing runtime folder means nothing to a command line user.
void FilterMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  // Every message starting with "QStandardPaths: " is dropped. Others are formatted by Qt,
  // converted to the local encoding and given a newline.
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
  // Names are padded to 10 characters so the summaries line up. A longer name is not cut.
  auto line = [&](const char* name, const char* summary) {
    text += QStringLiteral("  %1  %2\n")
                .arg(QString::fromLatin1(name).leftJustified(10), QString::fromLatin1(summary));
  };
  line("version", "print the version");
  // "version" comes first, then the command table in its own order.
  for (const ostrelay::Command& c : ostrelay::Commands()) line(c.name, c.summary);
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
  // Drops the program name.
  QStringList args = QCoreApplication::arguments().mid(1);

  // No command at all is a usage error: help goes to stderr and the status is 2.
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
  // --version prints without making the program folder, while the "version" command makes it
  // first.
  if (first == QLatin1String("--version")) return PrintVersion();
  if (first == QLatin1String("version")) {
    EnsureProgramFolder();
    return PrintVersion();
  }
  // Only an exactly matching command name makes the program folder, so help and unknown commands
  // never create it.
  for (const Command& c : Commands())
    if (first == QLatin1String(c.name)) {
      EnsureProgramFolder();
      return RunCommand(c, args);
    }
  Print(
      stderr,
      QStringLiteral("ostrelay-cli: unknown command \"%1\"; see ostrelay-cli --help\n").arg(first));
  // An unknown command exits with 2, the usage status.
  return 2;
}
