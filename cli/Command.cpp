/*
 * Reads a subcommand's command line and runs it. RunCommand hands the arguments to a fresh
 * CommandLine, which matches them against the command's own options plus the shared JPEG ones and
 * collects values and positional arguments in ParsedArgs. It keeps problems in two wordings: Qt's,
 * and the plain one used by commands with a helpColumn. RunCommand then prints the help for
 * --help, checks the argument count when the command gives a wrongCount, or calls the command's
 * run. Every usage error, whether from the reader or from the run, is printed to err and ends with
 * status 2.
 */
#include "cli/Command.h"

#include <QCommandLineParser>
#include <QFile>
#include <optional>

#include "cli/CliOptions.h"
#include "platform/ConsoleDialogs.h"
#include "platform/Terminal.h"

namespace ostrelay {

// A repeated option keeps every value, so the last one given wins; a switch holds one empty value.
QString ParsedArgs::Value(const QString& option) const {
  const QStringList values = values_.value(option);
  return values.isEmpty() ? QString() : values.last();
}

namespace {

// The command's own options, then the JPEG ones when it writes JPEG.
std::vector<CommandOption> OptionsOf(const Command& command) {
  std::vector<CommandOption> options = command.options;
  if (command.jpegOptions)
    for (const CommandOption& jpeg : JpegOptions()) options.push_back(jpeg);
  return options;
}

}  // namespace

// Reads a command line the way QCommandLineParser does: --name, --name=value, --name value,
// compacted one-letter options, "-" as an argument and "--" before arguments only.
class CommandLine {
 public:
  // Find hands out pointers into options_, which does not change after the constructor, so those
  // pointers stay valid through Read.
  explicit CommandLine(const Command& command) : command_(command), options_(OptionsOf(command)) {
    // --help-all is there because Qt's help layout lists it; it shows the same help.
    options_.push_back({"help", nullptr, nullptr, "h"});
    if (command.helpColumn == 0) options_.push_back({"help-all"});
  }

  // The arguments, or the usage error in the command's wording.
  std::variant<ParsedArgs, UsageError> Read(const QStringList& args) {
    // Reading never stops at a problem: the problem is recorded and the next argument is read, so
    // several unknown options can be reported together.
    for (qsizetype i = 0; i < args.size(); ++i) {
      const QString& arg = args[i];
      // After "--" every argument is positional, and so is a lone "-".
      if (argumentsOnly_ || arg == QLatin1String("-") || !arg.startsWith(QLatin1Char('-'))) {
        parsed_.positional_ << arg;
      } else if (arg == QLatin1String("--")) {
        argumentsOnly_ = true;
      } else if (arg.startsWith(QLatin1String("--"))) {
        const qsizetype assign = arg.indexOf(QLatin1Char('='));
        // For --size=500 the '=' is at index 6, so the name is mid(2, 4), "size", and the value is
        // mid(7), "500".
        const CommandOption* option = Find(arg.mid(2, assign < 0 ? -1 : assign - 2), arg);
        if (!option) continue;
        if (!option->valueName && assign >= 0)
          Problem(arg, QStringLiteral("Unexpected value after '%1'.").arg(arg.left(assign)));
        else if (!option->valueName)
          Set(*option, {});
        else if (assign >= 0)
          Set(*option, arg.mid(assign + 1));
        else
          Take(*option, arg, args, i);
      } else {
        // Compacted one-letter switches, as -h.
        for (qsizetype pos = 1; pos < arg.size(); ++pos) {
          // Each letter is looked up on its own, so -xy with neither letter known reports "Unknown
          // options: x, y."
          const CommandOption* option = Find(arg.mid(pos, 1), arg);
          if (!option) continue;
          // A letter that takes a value takes the rest of the argument, minus a leading '=', or
          // else the next argument, and that ends the group.
          if (!!option->valueName) {
            if (pos + 1 < arg.size())
              Set(*option, arg.mid(arg[pos + 1] == QLatin1Char('=') ? pos + 2 : pos + 1));
            else
              Take(*option, arg, args, i);
            break;
          }
          if (pos + 1 < arg.size() && arg[pos + 1] == QLatin1Char('=')) {
            Problem(arg, QStringLiteral("Unexpected value after '%1'.").arg(arg.left(pos + 1)));
            break;
          }
          Set(*option, {});
        }
      }
    }
    // The plain wording reports the first problem and points to the help. Qt's wording prefers the
    // last missing or unexpected value, then the unknown names.
    if (command_.helpColumn > 0 && firstProblem_) return UsageError{*firstProblem_, true};
    if (!lastQtError_.isEmpty()) return UsageError{lastQtError_};
    if (unknown_.size() == 1)
      return UsageError{QStringLiteral("Unknown option '%1'.").arg(unknown_[0])};
    if (unknown_.size() > 1)
      return UsageError{
          QStringLiteral("Unknown options: %1.").arg(unknown_.join(QStringLiteral(", ")))};
    return parsed_;
  }

 private:
  const CommandOption* Find(const QString& name, const QString& arg) {
    for (const CommandOption& option : options_)
      if (name == QLatin1String(option.name) ||
          (option.alias && name == QLatin1String(option.alias)))
        return &option;
    unknown_ << name;
    // The plain wording names the whole argument, so --foo=1 reads: unknown option "--foo=1".
    if (!firstProblem_) firstProblem_ = QStringLiteral("unknown option \"%1\"").arg(arg);
    return nullptr;
  }

  void Set(const CommandOption& option, const QString& value) {
    parsed_.values_[QLatin1String(option.name)] << value;
  }

  // The option's value from the next argument, whatever it looks like.
  void Take(const CommandOption& option, const QString& arg, const QStringList& args,
            qsizetype& i) {
    // The next argument is taken even when it starts with a dash, so --apply --no-exif gives
    // --apply the value "--no-exif".
    if (i + 1 < args.size()) return Set(option, args[++i]);
    if (!firstProblem_ && command_.helpColumn > 0)
      firstProblem_ = QString::fromUtf8(command_.missingValue).arg(arg);
    lastQtError_ = QStringLiteral("Missing value after '%1'.").arg(arg);
  }

  void Problem(const QString& arg, const QString& qtWording) {
    // In the plain wording, an unexpected value is also reported as an unknown option.
    if (!firstProblem_) firstProblem_ = QStringLiteral("unknown option \"%1\"").arg(arg);
    lastQtError_ = qtWording;
  }

  const Command& command_;
  std::vector<CommandOption> options_;
  ParsedArgs parsed_;
  bool argumentsOnly_ = false;
  QStringList unknown_;                  // names, for Qt's wording
  QString lastQtError_;                  // a missing or unexpected value, for Qt's wording
  std::optional<QString> firstProblem_;  // for the plain wording
};

namespace {

QString HelpText(const Command& command) {
  if (command.helpColumn == 0) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(command.about));
    parser.addHelpOption();
    for (const CommandOption& option : OptionsOf(command))
      parser.addOption({QLatin1String(option.name), QString::fromUtf8(option.description),
                        QLatin1String(option.valueName)});
    const CommandArguments& a = command.arguments;
    const QString name = QLatin1String(a.name);
    // With no upper limit, the usage line shows the argument as repeatable, for example PATH....
    parser.addPositionalArgument(name, QString::fromUtf8(a.description),
                                 a.most < 0 ? name + QStringLiteral("...") : QString());
    // Qt names the program by the path it was started from; the usage line names the
    // subcommand as it is typed instead, whichever path that was.
    QString text = parser.helpText();
    // The program name in Qt's usage line, between "Usage: " (7 characters) and " [options]", is
    // replaced: "Usage: ./prog [options] FOLDER" becomes "Usage: ostrelay-cli mark [options]
    // FOLDER".
    const qsizetype options = text.indexOf(QLatin1String(" [options]"));
    const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'));
    if (text.startsWith(QLatin1String("Usage: ")) && options > 0 && options < lineEnd)
      text.replace(7, options - 7, QStringLiteral("ostrelay-cli ") + QLatin1String(command.name));
    return text + QLatin1Char('\n');
  }
  QString text = QStringLiteral("Usage: ostrelay-cli %1 %2\n%3\n\nOptions:\n")
                     .arg(QLatin1String(command.name), QLatin1String(command.usage),
                          QString::fromUtf8(command.about));
  // Options are padded to helpColumn after two spaces, and continuation lines get helpColumn + 2
  // spaces so they line up. With a column of 20, "--sampling S" is padded to 20 and its
  // description's second line starts at column 22.
  const QString indent(command.helpColumn + 2, QLatin1Char(' '));
  auto row = [&](const QString& left, const QString& description) {
    text += QStringLiteral("  ") + left.leftJustified(command.helpColumn) +
            QString(description).replace(QLatin1String("\n"), QLatin1Char('\n') + indent) +
            QLatin1Char('\n');
  };
  for (const CommandOption& option : OptionsOf(command))
    row(QStringLiteral("--") + QLatin1String(option.name) +
            (option.valueName ? QLatin1Char(' ') + QLatin1String(option.valueName) : QString()),
        QString::fromUtf8(option.description));
  row(QStringLiteral("--help"), QStringLiteral("show this help"));
  // The program's own layout always lists --help and -- after the command's options.
  row(QStringLiteral("--"), QStringLiteral("treat every argument after it as a %1")
                                .arg(QLatin1String(command.arguments.name)));
  return text + QLatin1Char('\n') + QString::fromUtf8(command.epilogue) + QLatin1Char('\n');
}

// Output passes through TerminalSafe before it is encoded as UTF-8.
void Write(QIODevice& to, const QString& text) {
  to.write(TerminalSafe(text).toUtf8());
}

}  // namespace

int RunCommand(const Command& command, const QStringList& args, QIODevice& out, QIODevice& err,
               Dialogs& dialogs) {
  std::variant<ParsedArgs, UsageError> read = CommandLine(command).Read(args);
  CommandResult result = 0;
  if (const ParsedArgs* parsed = std::get_if<ParsedArgs>(&read)) {
    const CommandArguments& a = command.arguments;
    const qsizetype count = parsed->Positional().size();
    // --help-all is listed by Qt's layout, so it shows the help too instead of running.
    if (parsed->IsSet(QStringLiteral("help")) ||
        (command.helpColumn == 0 && parsed->IsSet(QStringLiteral("help-all")))) {
      Write(out, HelpText(command));
      return 0;
    }
    // With no wrongCount, the count is left to the command's run.
    if (a.wrongCount && (count < a.least || (a.most >= 0 && count > a.most)))
      result = UsageError{QString::fromUtf8(a.wrongCount), true};
    else
      result = command.run({*parsed, out, err, dialogs});
  } else {
    result = std::get<UsageError>(read);
  }
  // Every usage error ends here.
  if (const UsageError* usage = std::get_if<UsageError>(&result)) {
    const QString name = QLatin1String(command.name);
    Write(err,
          QStringLiteral("ostrelay-cli %1: %2%3\n")
              .arg(name, usage->message,
                   usage->pointToHelp ? QStringLiteral("; see ostrelay-cli %1 --help").arg(name)
                                      : QString()));
    // Usage errors end with status 2, as the commands' help texts state.
    return 2;
  }
  return std::get<int>(result);
}

int RunCommand(const Command& command, const QStringList& args) {
  QFile out, err;
  // If either stream cannot be opened, the status is 1 before any argument is read.
  if (!out.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered) ||
      !err.open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered))
    return 1;
  ConsoleDialogs dialogs;
  return RunCommand(command, args, out, err, dialogs);
}

}  // namespace ostrelay
