#include <QCommandLineParser>
#include <QFileInfo>

#include "cli/CliOptions.h"
#include "cli/ToolCommands.h"
#include "jpeg/JpegEncoder.h"
#include "marking/PictureList.h"
#include "platform/ConsoleDialogs.h"
#include "tools/BatchResize.h"
#include "tools/NumericValue.h"

namespace ostrelay {
namespace {

int Fail(const QString& message) {
  PrintErr(QStringLiteral("ostrelay-cli resize: ") + message);
  return 2;
}

// A whole number of at least 1 from an option; empty when it is not one.
std::optional<int64_t> PositiveNumber(const QString& text) {
  bool ok = false;
  const qlonglong value = text.trimmed().toLongLong(&ok);
  if (!ok || value < 1 || value > 1'000'000'000) return std::nullopt;
  return value;
}

QString Describe(const ResizeResult& r) {
  const QString size =
      QStringLiteral("%1x%2, %3 bytes").arg(r.size.width()).arg(r.size.height()).arg(r.bytes);
  switch (r.outcome) {
    case ResizeOutcome::LeftAlone:
      return QStringLiteral("left as it is (%1)").arg(size);
    case ResizeOutcome::Resized:
      return QStringLiteral("resized in %1 round(s) to %2").arg(r.rounds).arg(size);
    case ResizeOutcome::Unreadable:
      return QStringLiteral("cannot be read as a picture, left as it is");
    case ResizeOutcome::SaveFailed:
      return QStringLiteral("could not be saved (%1 rounds done)").arg(r.rounds);
    case ResizeOutcome::CannotShrink:
      return QStringLiteral("stopped getting smaller, left as it is (%1)").arg(size);
    case ResizeOutcome::TooSmall:
      return QStringLiteral("would become smaller than %1 pixels a side, left as it is (%2)")
          .arg(kMinResizedSide)
          .arg(size);
  }
  return {};
}

}  // namespace

int RunResizeCommand(const QStringList& args) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "Shrinks JPEG pictures in place as the window \"图片批量修改尺寸\" does, each written over "
      "its\n"
      "own file (atomically) with the program's JPEG encoder. A PATH that is a folder stands for\n"
      "its *.jpg files in name order. Pictures are never enlarged.\n\n"
      "File-size mode (--size): rounds of shrinking both sides by target / current - 0.01 until\n"
      "the file's whole kilobytes are at most KB. Pixel mode (--width and --height): tall\n"
      "pictures get the height HEIGHT, the others the width WIDTH, the other side in proportion;\n"
      "a picture whose side is not given is left as it is.\n\n"
      "Exit status: 0 when every picture is within its target, 1 when one could not be read,\n"
      "saved or shrunk far enough, 2 for a usage error."));
  parser.addHelpOption();
  parser.addPositionalArgument(QStringLiteral("PATH"), QStringLiteral("JPEG files or folders."),
                               QStringLiteral("PATH..."));
  parser.addOption({QStringLiteral("size"), QStringLiteral("Target file size in kilobytes."),
                    QStringLiteral("KB")});
  parser.addOption({QStringLiteral("width"),
                    QStringLiteral("Target width of wide and square pictures, in pixels."),
                    QStringLiteral("WIDTH")});
  parser.addOption({QStringLiteral("height"),
                    QStringLiteral("Target height of tall pictures, in pixels."),
                    QStringLiteral("HEIGHT")});
  AddJpegOptions(parser);

  if (!parser.parse(QStringList{QStringLiteral("ostrelay-cli resize")} + args))
    return Fail(parser.errorText());
  if (parser.isSet(QStringLiteral("help"))) {
    PrintOut(parser.helpText().replace(QStringLiteral("ostrelay-cli resize [options]"),
                                       QStringLiteral("ostrelay-cli resize [options] PATH...")));
    return 0;
  }
  ResizeTarget target;
  const bool bySize = parser.isSet(QStringLiteral("size"));
  const bool byPixels =
      parser.isSet(QStringLiteral("width")) || parser.isSet(QStringLiteral("height"));
  if (bySize == byPixels)
    return Fail(QStringLiteral(
        "give either --size KB or --width X --height Y; see ostrelay-cli resize --help"));
  if (bySize) {
    const std::optional<int64_t> kb = PositiveNumber(parser.value(QStringLiteral("size")));
    if (!kb)
      return Fail(
          QStringLiteral("--size takes a whole number of kilobytes of at least 1, not \"%1\"")
              .arg(parser.value(QStringLiteral("size"))));
    target.kilobytes = *kb;
  } else {
    target.mode = ResizeMode::Pixels;
    for (const char* name : {"width", "height"}) {
      const QString option = QLatin1String(name);
      // Only the side a picture is driven by is needed: a wide picture ignores the height.
      if (!parser.isSet(option)) continue;
      const std::optional<int64_t> v = PositiveNumber(parser.value(option));
      if (!v)
        return Fail(QStringLiteral("--%1 takes a whole number of pixels of at least 1, not \"%2\"")
                        .arg(option, parser.value(option)));
      (option == QLatin1String("width") ? target.width : target.height) = static_cast<int>(*v);
    }
  }
  QString error;
  const std::optional<int32_t> flags = JpegFlagsFrom(parser, JpegFlag::kDefault, &error);
  if (!flags) return Fail(error);
  if (parser.positionalArguments().isEmpty())
    return Fail(QStringLiteral("give at least one PATH; see ostrelay-cli resize --help"));

  QStringList files;
  for (const QString& arg : parser.positionalArguments()) {
    const QFileInfo info(arg);
    if (info.isDir()) {
      for (const QString& name : ListFiles(info.absoluteFilePath(), QStringLiteral("*.jpg")))
        files << info.absoluteFilePath() + QLatin1Char('/') + name;
    } else if (info.isFile()) {
      files << info.absoluteFilePath();
    } else {
      return Fail(QStringLiteral("\"%1\" is neither a file nor a folder").arg(arg));
    }
  }

  ConsoleDialogs dialogs;
  int status = 0;
  QStringList tooSmall, unreadable;
  for (const QString& file : files) {
    const ResizeResult r = ResizePicture(file, target, *flags);
    PrintOut(QStringLiteral("%1: %2").arg(file, Describe(r)));
    if (r.outcome == ResizeOutcome::SaveFailed)
      dialogs.Message(ResizeText::SaveFailed(), ApplicationTitle(), MessageIcon::Error);
    if (r.outcome == ResizeOutcome::CannotShrink)
      dialogs.Message(ResizeText::CannotShrink(QFileInfo(file).fileName(), target.kilobytes),
                      ApplicationTitle(), MessageIcon::Warning);
    if (r.outcome == ResizeOutcome::TooSmall) tooSmall << QFileInfo(file).fileName();
    if (r.outcome == ResizeOutcome::Unreadable) unreadable << QFileInfo(file).fileName();
    if (r.outcome != ResizeOutcome::LeftAlone && r.outcome != ResizeOutcome::Resized) status = 1;
  }
  dialogs.Message(ResizeText::Closing(tooSmall, unreadable), ResizeText::DoneTitle());
  return status;
}

}  // namespace ostrelay
