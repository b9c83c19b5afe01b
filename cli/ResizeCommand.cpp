/*
 * Runs the resize subcommand. RunResize takes exactly one kind of target: kilobytes, or pixel
 * sides. It checks the JPEG flags and the paths, and expands each folder to its *.jpg files before
 * any picture is changed. Each file then goes through ResizePicture, and Describe prints one line
 * for its result. SaveFailed and CannotShrink raise a message at once. TooSmall and Unreadable
 * names are collected into one closing message.
 */
#include <QFileInfo>

#include "cli/CliOptions.h"
#include "cli/ToolCommands.h"
#include "jpeg/JpegEncoder.h"
#include "marking/PictureList.h"
#include "platform/Dialogs.h"
#include "tools/BatchResize.h"
#include "tools/NumericValue.h"

namespace ostrelay {
namespace {

// A whole number of at least 1 from an option; empty when it is not one.
std::optional<int64_t> PositiveNumber(const QString& text) {
  // Surrounding spaces are trimmed and base 10 is used, with a range of 1 to 1,000,000,000. " 200
  // " gives 200, while "0", "-5" and "2e3" are rejected.
  bool ok = false;
  const qlonglong value = text.trimmed().toLongLong(&ok);
  if (!ok || value < 1 || value > 1'000'000'000) return std::nullopt;
  return value;
}

// Builds one line per outcome. With a size, for example, "resized in 2 round(s) to 800x600, 51200
// bytes". Unreadable and SaveFailed show no size.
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
  // Reached only for an outcome value not named in the switch.
  return {};
}

}  // namespace

CommandResult RunResize(const Invocation& call) {
  const ParsedArgs& parser = call.args;
  ResizeTarget target;
  const bool bySize = parser.IsSet(QStringLiteral("size"));
  const bool byPixels =
      parser.IsSet(QStringLiteral("width")) || parser.IsSet(QStringLiteral("height"));
  // Rejects both giving neither and giving both, for example --size 100 --width 800.
  if (bySize == byPixels)
    return UsageError{QStringLiteral("give either --size KB or --width X --height Y"), true};
  if (bySize) {
    const std::optional<int64_t> kb = PositiveNumber(parser.Value(QStringLiteral("size")));
    if (!kb)
      return UsageError{
          QStringLiteral("--size takes a whole number of kilobytes of at least 1, not \"%1\"")
              .arg(parser.Value(QStringLiteral("size")))};
    target.kilobytes = *kb;
  } else {
    // A side that is not given keeps the value ResizeTarget starts with.
    target.mode = ResizeMode::Pixels;
    for (const char* name : {"width", "height"}) {
      const QString option = QLatin1String(name);
      // Only the side a picture is driven by is needed: a wide picture ignores the height.
      if (!parser.IsSet(option)) continue;
      const std::optional<int64_t> v = PositiveNumber(parser.Value(option));
      if (!v)
        return UsageError{
            QStringLiteral("--%1 takes a whole number of pixels of at least 1, not \"%2\"")
                .arg(option, parser.Value(option))};
      (option == QLatin1String("width") ? target.width : target.height) = static_cast<int>(*v);
    }
  }
  QString error;
  const std::optional<int32_t> flags = JpegFlagsFrom(parser, JpegFlag::kDefault, &error);
  if (!flags) return UsageError{error};
  // Checked after the options, so an option error is reported first.
  if (parser.Positional().isEmpty())
    return UsageError{QStringLiteral("give at least one PATH"), true};

  QStringList files;
  for (const QString& arg : parser.Positional()) {
    const QFileInfo info(arg);
    // A folder contributes its *.jpg files. A file named directly is taken whatever its extension.
    if (info.isDir()) {
      for (const QString& name : ListFiles(info.absoluteFilePath(), QStringLiteral("*.jpg")))
        files << info.absoluteFilePath() + QLatin1Char('/') + name;
    } else if (info.isFile()) {
      files << info.absoluteFilePath();
    } else {
      // The whole list is built before any resizing, so one bad path stops the run with no file
      // changed.
      return UsageError{QStringLiteral("\"%1\" is neither a file nor a folder").arg(arg)};
    }
  }

  int status = 0;
  QStringList tooSmall, unreadable;
  for (const QString& file : files) {
    const ResizeResult r =
        ResizePicture(file, target, *flags, !parser.IsSet(QStringLiteral("strip-metadata")));
    PrintOut(QStringLiteral("%1: %2").arg(file, Describe(r)));
    if (r.outcome == ResizeOutcome::SaveFailed)
      call.dialogs.Message(ResizeText::SaveFailed(), ApplicationTitle(), MessageIcon::Error);
    if (r.outcome == ResizeOutcome::CannotShrink)
      call.dialogs.Message(ResizeText::CannotShrink(QFileInfo(file).fileName(), target.kilobytes),
                           ApplicationTitle(), MessageIcon::Warning);
    // These outcomes are gathered for the one closing message rather than shown one by one.
    if (r.outcome == ResizeOutcome::TooSmall) tooSmall << QFileInfo(file).fileName();
    if (r.outcome == ResizeOutcome::Unreadable) unreadable << QFileInfo(file).fileName();
    // Any outcome other than LeftAlone or Resized makes the status 1, and the loop goes on.
    if (r.outcome != ResizeOutcome::LeftAlone && r.outcome != ResizeOutcome::Resized) status = 1;
  }
  // Sent even when both lists are empty.
  call.dialogs.Message(ResizeText::Closing(tooSmall, unreadable), ResizeText::DoneTitle());
  return status;
}

}  // namespace ostrelay
