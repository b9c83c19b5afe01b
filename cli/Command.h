#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <variant>
#include <vector>

class QIODevice;

namespace ostrelay {

class Dialogs;

// One option of a subcommand, asked for by its name; a one-letter name is written with one dash.
struct CommandOption {
  const char* name;
  const char* valueName = nullptr;  // null for a switch
  const char* description = nullptr;
  const char* alias = nullptr;  // another name it is known by
};

// The positional arguments of a subcommand, all of one kind.
struct CommandArguments {
  const char* name;  // FOLDER, FILE...
  const char* description;
  int least = 1;
  int most = 1;  // -1: no limit
  // The usage error when their number is out of range; empty when the subcommand checks it.
  const char* wrongCount = nullptr;
};

// What the command line gave a subcommand.
class ParsedArgs {
 public:
  bool IsSet(const QString& option) const { return values_.contains(option); }
  // The last value given, empty when the option was not given.
  QString Value(const QString& option) const;
  const QStringList& Positional() const { return positional_; }

 private:
  friend class CommandLine;
  QHash<QString, QStringList> values_;  // by the option's first name
  QStringList positional_;
};

// Arguments a subcommand cannot run with, found after the command line was read.
struct UsageError {
  QString message;
  bool pointToHelp = false;  // ends with "; see ostrelay-cli NAME --help"
};

// A subcommand's exit status, or the usage error that stopped it before it did anything.
using CommandResult = std::variant<int, UsageError>;

struct Invocation {
  const ParsedArgs& args;
  QIODevice& out;
  QIODevice& err;
  Dialogs& dialogs;
};

// A subcommand of ostrelay-cli as data: what it is called, what it takes and what runs it.
struct Command {
  const char* name;
  const char* summary;  // its line in ostrelay-cli --help
  const char* about;    // the help text above the options
  std::vector<CommandOption> options;
  CommandArguments arguments;
  CommandResult (*run)(const Invocation&);
  bool jpegOptions = false;  // takes --quality, --sampling, --grey and --flags

  // Most subcommands word the reader's errors as Qt's QCommandLineParser does and lay out their
  // help with it. With a `helpColumn`, the help is this program's own: "Usage:" and `usage`, the
  // options with their descriptions at that column, `epilogue`; and each error names the argument
  // as given, the first one only, with `missingValue` (%1: the option) for an option without its
  // value.
  int helpColumn = 0;
  const char* usage = nullptr;
  const char* epilogue = nullptr;
  const char* missingValue = nullptr;
};

// Reads `args` for `command` and runs it: prints the help for --help, and any usage error to
// `err` as "ostrelay-cli NAME: MESSAGE". Returns the exit status, 2 for a usage error.
int RunCommand(const Command& command, const QStringList& args, QIODevice& out, QIODevice& err,
               Dialogs& dialogs);
// The same on the process's standard output and error, with dialogs answered on the console.
int RunCommand(const Command& command, const QStringList& args);

}  // namespace ostrelay
