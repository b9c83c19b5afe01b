#include "cli/CliOptions.h"

#include <cstdio>

#include "platform/Terminal.h"

namespace ostrelay {

void AddJpegOptions(QCommandLineParser& parser) {
  parser.addOption(
      {QStringLiteral("quality"), QStringLiteral("JPEG quality, 0 to 100."), QStringLiteral("N")});
  parser.addOption({QStringLiteral("sampling"),
                    QStringLiteral("Chroma sampling: 2x2 (default), 2x1, 1x2 or 1x1."),
                    QStringLiteral("HxV")});
  parser.addOption({QStringLiteral("grey"), QStringLiteral("Write greyscale JPEG.")});
  parser.addOption({QStringLiteral("flags"),
                    QStringLiteral("The raw JPEG options word (quality in the low byte, 0x100 "
                                   "horizontal and 0x200 vertical subsampling, 0x400 greyscale); "
                                   "the other options change it."),
                    QStringLiteral("N")});
}

std::optional<int32_t> JpegFlagsFrom(const QCommandLineParser& parser, int32_t defaults,
                                     QString* error) {
  int32_t flags = defaults;
  bool ok = true;
  if (parser.isSet(QStringLiteral("flags"))) {
    flags = parser.value(QStringLiteral("flags")).toInt(&ok, 0);
    if (!ok) {
      *error = QStringLiteral("--flags takes a number, not \"%1\"")
                   .arg(parser.value(QStringLiteral("flags")));
      return std::nullopt;
    }
  }
  if (parser.isSet(QStringLiteral("quality"))) {
    const int quality = parser.value(QStringLiteral("quality")).toInt(&ok);
    if (!ok || quality < 0 || quality > 100) {
      *error = QStringLiteral("--quality takes a number from 0 to 100, not \"%1\"")
                   .arg(parser.value(QStringLiteral("quality")));
      return std::nullopt;
    }
    flags = (flags & ~0xFF) | quality;
  }
  if (parser.isSet(QStringLiteral("sampling"))) {
    const QString s = parser.value(QStringLiteral("sampling"));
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
    flags = (flags & ~0x300) | bits;
  }
  if (parser.isSet(QStringLiteral("grey"))) flags |= 0x400;
  return flags;
}

void PrintOut(const QString& line) {
  PrintLine(stdout, line);
}

void PrintErr(const QString& line) {
  PrintLine(stderr, line);
}

}  // namespace ostrelay
