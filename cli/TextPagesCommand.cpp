#include <QCommandLineParser>
#include <QFileInfo>

#include "cli/CliOptions.h"
#include "cli/ToolCommands.h"
#include "jpeg/JpegEncoder.h"
#include "platform/ConsoleDialogs.h"
#include "platform/FileOps.h"
#include "platform/PictureBox.h"
#include "platform/ProgramFolder.h"
#include "tools/TextPages.h"

namespace ostrelay {
namespace {

int Fail(const QString& message) {
  PrintErr(QStringLiteral("ostrelay-cli t2p: ") + message);
  return 2;
}

}  // namespace

int RunT2pCommand(const QStringList& args) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "Turns a text file into JPEG pages as the window \"Duv2Ivu\" does: LINES non-empty lines\n"
      "to a page (empty lines take no row), 18 pixels a line, written as 1.jpg, 2.jpg, ... into\n"
      "t2p/NAME of the program folder. The file is read as UTF-8, or as GBK when it is not\n"
      "valid UTF-8.\n\n"
      "Exit status: 0 when every page was saved, 1 when the text is empty or a page could not\n"
      "be saved, 2 for a usage error."));
  parser.addHelpOption();
  parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The text file."));
  parser.addOption({QStringLiteral("lines"),
                    QStringLiteral("Lines per page, 1 to 3000 (default 13)."),
                    QStringLiteral("N")});
  parser.addOption({QStringLiteral("name"),
                    QStringLiteral("The document name, the pages' folder under t2p (default: "
                                   "FILE's name without its last four characters)."),
                    QStringLiteral("NAME")});
  parser.addOption(
      {QStringLiteral("background"),
       QStringLiteral("A picture drawn under the text of every page, at its top-left corner."),
       QStringLiteral("FILE")});
  AddJpegOptions(parser);

  if (!parser.parse(QStringList{QStringLiteral("ostrelay-cli t2p")} + args))
    return Fail(parser.errorText());
  if (parser.isSet(QStringLiteral("help"))) {
    PrintOut(parser.helpText().replace(QStringLiteral("ostrelay-cli t2p [options]"),
                                       QStringLiteral("ostrelay-cli t2p [options] FILE")));
    return 0;
  }
  if (parser.positionalArguments().size() != 1)
    return Fail(QStringLiteral("give one text FILE; see ostrelay-cli t2p --help"));
  const QString file = parser.positionalArguments()[0];

  PageLayout layout;
  if (parser.isSet(QStringLiteral("lines"))) {
    bool ok = false;
    const int lines = parser.value(QStringLiteral("lines")).toInt(&ok);
    if (!ok || lines < 1 || lines > PageLayout::kMaxLinesPerPage)
      return Fail(QStringLiteral("--lines takes a number from 1 to %1, not \"%2\"")
                      .arg(PageLayout::kMaxLinesPerPage)
                      .arg(parser.value(QStringLiteral("lines"))));
    layout.linesPerPage = lines;
  }
  const QString name = parser.isSet(QStringLiteral("name"))
                           ? parser.value(QStringLiteral("name"))
                           : DocumentNameOf(QFileInfo(file).fileName());
  if (!IsUsableDocumentName(name))
    return Fail(QStringLiteral("\"%1\" cannot name a folder: ").arg(name) +
                TextPagesText::BadDocumentName());
  QImage background;
  if (parser.isSet(QStringLiteral("background"))) {
    background = LoadPicture(parser.value(QStringLiteral("background")));
    if (background.isNull())
      return Fail(QStringLiteral("the background \"%1\" cannot be loaded")
                      .arg(parser.value(QStringLiteral("background"))));
  }
  QString error;
  const std::optional<int32_t> flags = JpegFlagsFrom(parser, JpegFlag::kDefault, &error);
  if (!flags) return Fail(error);
  const std::optional<QString> text = ReadTextFile(file);
  if (!text) return Fail(QStringLiteral("\"%1\" cannot be read").arg(file));

  ConsoleDialogs dialogs;
  if (text->isEmpty()) {
    dialogs.Message(TextPagesText::NoText(), TextPagesText::NoTextTitle());
    return 1;
  }
  const QString folder = DocumentFolder(name);
  CreateFolder(folder);
  const RenderResult r = RenderPages(BoxLines(*text), layout, background, folder, *flags, [&](int) {
    dialogs.Message(TextPagesText::SaveFailed(), ApplicationTitle(), MessageIcon::Error);
  });
  PrintOut(
      QStringLiteral("%1 lines on %2 pages in %3").arg(r.linesDrawn).arg(r.pagesSaved).arg(folder));
  return r.pagesFailed == 0 ? 0 : 1;
}

}  // namespace ostrelay
