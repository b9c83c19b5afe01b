#include "cli/ConvertCommand.h"

#include <QFile>
#include <QFileInfo>
#include <optional>

#include "jpeg/JpegEncoder.h"
#include "marking/RunLog.h"
#include "platform/ConsoleDialogs.h"
#include "tools/JpegConversion.h"

namespace ostrelay {
namespace {

const char kHelp[] =
    "Usage: ostrelay-cli convert [OPTIONS] FILE...\n"
    "Converts GIF, BMP and icon files (or any other picture the program reads) to JPEG.\n"
    "Each FILE goes to the sub-folder \"jpeg\" of its folder, created when missing, under its\n"
    "name without the last four characters plus \".jpg\"; an earlier file there is replaced,\n"
    "the source is left as it is. Each conversion prints a line of the run log.\n\n"
    "Options:\n"
    "  --quality N         quality 0..100 (default 50)\n"
    "  --sampling S        chroma sampling: 2x2 (default), 2x1 (halved across only),\n"
    "                      1x2 (halved down only) or 1x1 (none)\n"
    "  --grey              greyscale (the sampling is then ignored)\n"
    "  --flags N           the JPEG options word itself (default 818: quality 50, 2x2,\n"
    "                      colour); not together with the three options above\n"
    "  --help              show this help\n"
    "  --                  treat every argument after it as a FILE\n\n"
    "Exit status: 0 when every FILE was converted, 1 when one could not be read or saved\n"
    "(the others are still converted), 2 for a usage error.\n";

struct ConvertOptions {
  bool help = false;
  int32_t flags = JpegFlag::kDefault;
  QStringList files;
};

void UsageError(QIODevice& err, const QString& what) {
  err.write(QStringLiteral("ostrelay-cli convert: %1; see ostrelay-cli convert --help\n")
                .arg(what)
                .toUtf8());
}

std::optional<int> ParseInt(const QString& text) {
  bool ok = false;
  const int value = text.toInt(&ok, 0);  // decimal, or 0x... hexadecimal
  return ok ? std::optional<int>(value) : std::nullopt;
}

std::optional<ConvertOptions> ParseOptions(const QStringList& args, QIODevice& err) {
  ConvertOptions options;
  bool filesOnly = false, rawFlags = false, composed = false;
  int quality = JpegFlag::kDefault & JpegFlag::kQualityMask;
  int32_t sampling = JpegFlag::kHorizontal2 | JpegFlag::kVertical2;
  bool grey = false;
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& arg = args[i];
    if (filesOnly || !arg.startsWith(QLatin1Char('-')) || arg == QLatin1String("-")) {
      options.files << arg;
      continue;
    }
    const bool takesValue = arg == QLatin1String("--quality") ||
                            arg == QLatin1String("--sampling") || arg == QLatin1String("--flags");
    if (takesValue && i + 1 >= args.size()) {
      UsageError(err, QStringLiteral("%1 needs a value").arg(arg));
      return std::nullopt;
    }
    if (arg == QLatin1String("--")) {
      filesOnly = true;
    } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
      options.help = true;
    } else if (arg == QLatin1String("--quality")) {
      const std::optional<int> q = ParseInt(args[++i]);
      if (!q || *q < 0 || *q > 100) {
        UsageError(err,
                   QStringLiteral("quality \"%1\" is not a number from 0 to 100").arg(args[i]));
        return std::nullopt;
      }
      quality = *q;
      composed = true;
    } else if (arg == QLatin1String("--sampling")) {
      const QString s = args[++i];
      if (s == QLatin1String("2x2"))
        sampling = JpegFlag::kHorizontal2 | JpegFlag::kVertical2;
      else if (s == QLatin1String("2x1"))
        sampling = JpegFlag::kHorizontal2;
      else if (s == QLatin1String("1x2"))
        sampling = JpegFlag::kVertical2;
      else if (s == QLatin1String("1x1"))
        sampling = 0;
      else {
        UsageError(err, QStringLiteral("sampling \"%1\" is not 2x2, 2x1, 1x2 or 1x1").arg(s));
        return std::nullopt;
      }
      composed = true;
    } else if (arg == QLatin1String("--grey") || arg == QLatin1String("--gray")) {
      grey = true;
      composed = true;
    } else if (arg == QLatin1String("--flags")) {
      const std::optional<int> f = ParseInt(args[++i]);
      if (!f) {
        UsageError(err, QStringLiteral("flags \"%1\" is not a number").arg(args[i]));
        return std::nullopt;
      }
      options.flags = *f;
      rawFlags = true;
    } else {
      UsageError(err, QStringLiteral("unknown option \"%1\"").arg(arg));
      return std::nullopt;
    }
  }
  if (rawFlags && composed) {
    UsageError(err,
               QStringLiteral("--flags cannot be combined with --quality, --sampling or --grey"));
    return std::nullopt;
  }
  if (!rawFlags) options.flags = quality | sampling | (grey ? JpegFlag::kGreyscale : 0);
  if (!options.help && options.files.isEmpty()) {
    UsageError(err, QStringLiteral("no FILE given"));
    return std::nullopt;
  }
  return options;
}

}  // namespace

int RunConvertCommand(const QStringList& args, QIODevice& out, QIODevice& err, Dialogs& dialogs) {
  const std::optional<ConvertOptions> options = ParseOptions(args, err);
  if (!options) return 2;
  if (options->help) {
    out.write(kHelp);
    return 0;
  }
  int status = 0;
  QSet<QString> written;
  for (const QString& file : options->files) {
    // Paths are made absolute so that a bare file name converts into ./jpeg.
    const QString path = QFileInfo(file).absoluteFilePath();
    RunLog log;
    const ConversionResult result =
        ConvertToJpeg(path, options->flags, dialogs, log, nullptr, &written);
    out.write(QString(log.Text()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).toUtf8());
    if (result == ConversionResult::Unreadable)
      err.write(QStringLiteral("ostrelay-cli convert: \"%1\" cannot be read as a picture\n")
                    .arg(file)
                    .toUtf8());
    if (result != ConversionResult::Converted) status = 1;
  }
  return status;
}

int RunConvertCommand(const QStringList& args) {
  QFile out, err;
  out.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered);
  err.open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered);
  ConsoleDialogs dialogs;
  return RunConvertCommand(args, out, err, dialogs);
}

}  // namespace ostrelay
