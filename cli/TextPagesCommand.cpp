/*
 * Runs the t2p subcommand, which draws a text file onto JPEG pages. RunT2p checks lines per page,
 * the document name (given, or derived from the file name), an optional background picture and the
 * JPEG flags, and only then reads the text. Empty text gives a message and status 1 before any
 * folder is made. Otherwise RenderPages draws the boxed lines into the document's folder, created
 * first, and calls back once per failed save to show an error. A summary line is printed, and the
 * status is 1 if any page failed.
 */
#include <QFileInfo>

#include "cli/CliOptions.h"
#include "cli/ToolCommands.h"
#include "jpeg/JpegEncoder.h"
#include "platform/Dialogs.h"
#include "platform/FileOps.h"
#include "platform/PictureBox.h"
#include "platform/ProgramFolder.h"
#include "tools/TextPages.h"

namespace ostrelay {

CommandResult RunT2p(const Invocation& call) {
  const ParsedArgs& parser = call.args;
  // Expects at least one positional argument.
  const QString file = parser.Positional()[0];

  PageLayout layout;
  if (parser.IsSet(QStringLiteral("lines"))) {
    bool ok = false;
    const int lines = parser.Value(QStringLiteral("lines")).toInt(&ok);
    // Accepts 1 to kMaxLinesPerPage. Without --lines, the layout's own default stays.
    if (!ok || lines < 1 || lines > PageLayout::kMaxLinesPerPage)
      return UsageError{QStringLiteral("--lines takes a number from 1 to %1, not \"%2\"")
                            .arg(PageLayout::kMaxLinesPerPage)
                            .arg(parser.Value(QStringLiteral("lines")))};
    layout.linesPerPage = lines;
  }
  // The name becomes a folder name, so it is checked whether it comes from --name or from the file
  // name.
  const QString name = parser.IsSet(QStringLiteral("name"))
                           ? parser.Value(QStringLiteral("name"))
                           : DocumentNameOf(QFileInfo(file).fileName());
  if (!IsUsableDocumentName(name))
    return UsageError{QStringLiteral("\"%1\" cannot name a folder: ").arg(name) +
                      TextPagesText::BadDocumentName()};
  QImage background;
  // The background is loaded before the text is read. A null image means it failed, and without
  // the option the background stays null.
  if (parser.IsSet(QStringLiteral("background"))) {
    background = LoadPicture(parser.Value(QStringLiteral("background")));
    if (background.isNull())
      return UsageError{QStringLiteral("the background \"%1\" cannot be loaded")
                            .arg(parser.Value(QStringLiteral("background")))};
  }
  QString error;
  const std::optional<int32_t> flags = JpegFlagsFrom(parser, JpegFlag::kDefault, &error);
  if (!flags) return UsageError{error};
  // The text is read only after every option has passed.
  const std::optional<QString> text = ReadTextFile(file);
  if (!text) return UsageError{QStringLiteral("\"%1\" cannot be read").arg(file)};

  // Empty text ends the run here, before DocumentFolder is created.
  if (text->isEmpty()) {
    call.dialogs.Message(TextPagesText::NoText(), TextPagesText::NoTextTitle());
    return 1;
  }
  const QString folder = DocumentFolder(name);
  CreateFolder(folder);
  // The int the callback receives is ignored, and every failure shows the same message.
  const RenderResult r = RenderPages(BoxLines(*text), layout, background, folder, *flags, [&](int) {
    call.dialogs.Message(TextPagesText::SaveFailed(), ApplicationTitle(), MessageIcon::Error);
  });
  PrintOut(
      QStringLiteral("%1 lines on %2 pages in %3").arg(r.linesDrawn).arg(r.pagesSaved).arg(folder));
  // Pages that saved stay in place. The status only reports whether any page failed.
  return r.pagesFailed == 0 ? 0 : 1;
}

}  // namespace ostrelay
