/*
 * Turns the shared JPEG options of the subcommands into one options word and prints output lines.
 * JpegOptions describes --quality, --sampling, --grey and --flags for the help, and JpegFlagsFrom
 * reads them back, starting from a command's default word.
 */
#include "cli/CliOptions.h"

#include <cstdio>

#include "platform/Terminal.h"

namespace ostrelay {

std::vector<CommandOption> JpegOptions() {
  return {
      {"quality", "N", "JPEG quality, 0 to 100."},
      {"sampling", "HxV", "Chroma sampling: 2x2 (default), 2x1, 1x2 or 1x1."},
      {"grey", {}, "Write greyscale JPEG."},
      {"flags", "N",
       "The raw JPEG options word (quality in the low byte, 0x100 horizontal and "
       "0x200 vertical subsampling, 0x400 greyscale); the other options change "
       "it."},
  };
}

std::optional<int32_t> JpegFlagsFrom(const ParsedArgs& args, int32_t defaults, QString* error) {
  int32_t flags = defaults;
  bool ok = true;
  if (args.IsSet(QStringLiteral("flags"))) {
    // Base 0 takes C-style numbers, so --flags 0x300 is read as hex and a number with a leading 0
    // as octal.
    flags = args.Value(QStringLiteral("flags")).toInt(&ok, 0);
    if (!ok) {
      *error = QStringLiteral("--flags takes a number, not \"%1\"")
                   .arg(args.Value(QStringLiteral("flags")));
      return std::nullopt;
    }
  }
  if (args.IsSet(QStringLiteral("quality"))) {
    const int quality = args.Value(QStringLiteral("quality")).toInt(&ok);
    if (!ok || quality < 0 || quality > 100) {
      *error = QStringLiteral("--quality takes a number from 0 to 100, not \"%1\"")
                   .arg(args.Value(QStringLiteral("quality")));
      return std::nullopt;
    }
    // --flags is applied first, and each other option replaces only its own bits: --flags 0x300
    // --quality 75 --sampling 1x1 --grey gives 0x34B, then 0x04B, then 0x44B.
    flags = (flags & ~0xFF) | quality;
  }
  if (args.IsSet(QStringLiteral("sampling"))) {
    const QString s = args.Value(QStringLiteral("sampling"));
    int32_t bits = -1;
    if (s == QLatin1String("2x2"))
      bits = 0x300;
    else if (s == QLatin1String("2x1"))
      bits = 0x100;
    else if (s == QLatin1String("1x2"))
      bits = 0x200;
    else if (s == QLatin1String("1x1"))
      bits = 0;
    if (bits < 0) {
      *error = QStringLiteral("--sampling takes 2x2, 2x1, 1x2 or 1x1, not \"%1\"").arg(s);
      return std::nullopt;
    }
    // Only the two sampling bits are replaced; quality and greyscale stay as they were.
    flags = (flags & ~0x300) | bits;
  }
  if (args.IsSet(QStringLiteral("grey"))) flags |= 0x400;
  return flags;
}

// PrintOut and PrintErr differ only in the stream they hand to PrintLine.
void PrintOut(const QString& line) {
  PrintLine(stdout, line);
}

void PrintErr(const QString& line) {
  PrintLine(stderr, line);
}

}  // namespace ostrelay
