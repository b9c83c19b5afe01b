/*
 * Runs the convert subcommand. RunConvert first builds the JPEG options word with FlagsOf, so any
 * usage error comes back before a file is touched. It then passes each positional file to
 * ConvertToJpeg, giving every file its own RunLog and the same set of written paths. Each log's
 * text goes to `out` with CRLF turned into LF. RunConvertCommand hands the raw arguments, with the
 * "convert" entry of the command table, to RunCommand.
 */
#include "cli/ConvertCommand.h"

#include <QFile>
#include <QFileInfo>
#include <optional>
#include <variant>

#include "cli/Commands.h"
#include "jpeg/JpegEncoder.h"
#include "marking/RunLog.h"
#include "tools/JpegConversion.h"

namespace ostrelay {
namespace {

// Returns empty for text that is not a whole number fitting in an int, such as "abc" or "".
std::optional<int> ParseInt(const QString& text) {
  bool ok = false;
  // Base 0 follows the C conventions, so a leading 0 reads as octal: "010" gives 8.
  const int value = text.toInt(&ok, 0);  // decimal, or 0x... hexadecimal
  return ok ? std::optional<int>(value) : std::nullopt;
}

// The JPEG options word: the raw --flags, or made of the other three options.
std::variant<int32_t, UsageError> FlagsOf(const ParsedArgs& args) {
  // The defaults are the quality bits of kDefault and 2x2 sampling. An option given below replaces
  // only its own part.
  int quality = JpegFlag::kDefault & JpegFlag::kQualityMask;
  int32_t sampling = JpegFlag::kHorizontal2 | JpegFlag::kVertical2;
  if (args.IsSet(QStringLiteral("quality"))) {
    const QString text = args.Value(QStringLiteral("quality"));
    const std::optional<int> q = ParseInt(text);
    // "101" and "-1" are rejected, while "0x64" passes as 100.
    if (!q || *q < 0 || *q > 100)
      return UsageError{QStringLiteral("quality \"%1\" is not a number from 0 to 100").arg(text),
                        true};
    quality = *q;
  }
  if (args.IsSet(QStringLiteral("sampling"))) {
    const QString s = args.Value(QStringLiteral("sampling"));
    if (s == QLatin1String("2x2"))
      sampling = JpegFlag::kHorizontal2 | JpegFlag::kVertical2;
    else if (s == QLatin1String("2x1"))
      sampling = JpegFlag::kHorizontal2;
    else if (s == QLatin1String("1x2"))
      sampling = JpegFlag::kVertical2;
    else if (s == QLatin1String("1x1"))
      sampling = 0;
    else
      return UsageError{QStringLiteral("sampling \"%1\" is not 2x2, 2x1, 1x2 or 1x1").arg(s), true};
  }
  // Without --flags, the word is the OR of the quality number, the sampling bits and the greyscale
  // bit when --grey is set.
  const bool grey = args.IsSet(QStringLiteral("grey"));
  if (!args.IsSet(QStringLiteral("flags")))
    return quality | sampling | (grey ? JpegFlag::kGreyscale : 0);
  const QString text = args.Value(QStringLiteral("flags"));
  const std::optional<int> flags = ParseInt(text);
  if (!flags) return UsageError{QStringLiteral("flags \"%1\" is not a number").arg(text), true};
  // This is checked only after --flags has parsed, so a bad --flags number is reported before the
  // clash. A bad --quality or --sampling is reported earlier still.
  if (args.IsSet(QStringLiteral("quality")) || args.IsSet(QStringLiteral("sampling")) || grey)
    return UsageError{
        QStringLiteral("--flags cannot be combined with --quality, --sampling or --grey"), true};
  // The raw word is passed on as given, with no range check.
  return *flags;
}

}  // namespace

CommandResult RunConvert(const Invocation& call) {
  const std::variant<int32_t, UsageError> flags = FlagsOf(call.args);
  // A bad option ends the run here, before the FILE check and before any conversion.
  if (const UsageError* usage = std::get_if<UsageError>(&flags)) return *usage;
  if (call.args.Positional().isEmpty()) return UsageError{QStringLiteral("no FILE given"), true};
  int status = 0;
  // Declared outside the loop so that every file's ConvertToJpeg call is given the same set.
  QSet<QString> written;
  for (const QString& file : call.args.Positional()) {
    // Paths are made absolute so that a bare file name converts into ./jpeg.
    const QString path = QFileInfo(file).absoluteFilePath();
    // A fresh log for each file, so `out` gets only this file's lines after each conversion.
    RunLog log;
    const ConversionResult result =
        ConvertToJpeg(path, std::get<int32_t>(flags), call.dialogs, log, nullptr, &written,
                      !call.args.IsSet(QStringLiteral("strip-metadata")));
    call.out.write(
        QString(log.Text()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).toUtf8());
    // Only Unreadable adds a line on `err`. Every other result that is not Converted only sets the
    // status.
    if (result == ConversionResult::Unreadable)
      call.err.write(QStringLiteral("ostrelay-cli convert: \"%1\" cannot be read as a picture\n")
                         .arg(file)
                         .toUtf8());
    // Once set, the status stays at 1. Later successes do not reset it, and the loop goes on to
    // the remaining files.
    if (result != ConversionResult::Converted) status = 1;
  }
  return status;
}

// Wraps RunCommand with the "convert" entry of the command table.
int RunConvertCommand(const QStringList& args, QIODevice& out, QIODevice& err, Dialogs& dialogs) {
  return RunCommand(CommandNamed("convert"), args, out, err, dialogs);
}

}  // namespace ostrelay
