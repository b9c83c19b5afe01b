/*
 * Turns text into numbered JPEG pages. BoxLines splits and cuts the text as the box would hold it,
 * and ReadTextFile picks UTF-8 or the ANSI code page. Page wraps one PictureBox sized from
 * PageLayout. RenderPages reuses it, clearing it after each save, while DrawPage draws a single
 * page for the preview. Both skip lines through IsSkipped, so the preview's rows match the saved
 * ones.
 */
#include "tools/TextPages.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>

#include "jpeg/JpegEncoder.h"
#include "platform/Busy.h"
#include "platform/CodePage.h"
#include "platform/FileOps.h"
#include "platform/FontSpec.h"
#include "platform/PictureBox.h"
#include "platform/ProgramFolder.h"

namespace ostrelay {
namespace {

// One line read from the box: at most 256 bytes in the ANSI code page.
constexpr int kLineBytes = 256;
constexpr WinColor kTextColour = 0x000000;
constexpr WinColor kPageColour = 0xFFFFFF;

class Page {
 public:
  Page(const PageLayout& layout, const QImage& background) : background_(background) {
    // With the default 13 lines per page this is 600 × 248: an outer height of 14 × 18 = 252, less
    // the frame of 2 on each side.
    box_.SetPicture(QImage(layout.InnerWidth(), layout.InnerHeight(), QImage::Format_RGB32));
    box_.SetFont(PageFont());
    Clear();
  }

  // The drawing goes; the background picture stays.
  void Clear() {
    // Filling first means the parts the background does not cover are white, and the previous
    // page's text is gone.
    box_.FillRect(0, 0, box_.Width(), box_.Height(), kPageColour);
    box_.DrawImage(0, 0, background_);
  }
  void DrawRow(int k, const QString& line) {
    box_.DrawText(PageLayout::kTextX, PageLayout::RowY(k), kTextColour, line);
  }
  const QImage& Image() const { return box_.Image(); }

 private:
  PictureBox box_;
  QImage background_;
};

// Lines that BoxLines returns never start with CR, so that case only matters for lines from
// elsewhere.
bool IsSkipped(const QString& line) {
  return line.isEmpty() || line.startsWith(QLatin1Char('\r'));
}

}  // namespace

QFont PageFont() {
  return MakeFont(FontSpec{.name = QStringLiteral("宋体"), .sizePt = 12});
}

QStringList BoxLines(const QString& text) {
  QString normalised = text;
  // CR LF must go first; otherwise each CR LF would become two breaks and add an empty line.
  normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  // The box's own paragraph separators, as a rich text box's text may hold them.
  normalised.replace(QChar(QChar::ParagraphSeparator), QLatin1Char('\n'));
  normalised.replace(QChar(QChar::LineSeparator), QLatin1Char('\n'));
  QStringList lines = normalised.split(QLatin1Char('\n'));
  for (QString& line : lines) {
    const std::optional<int16_t> bytes = AnsiByteLength(line);
    // A line whose byte length cannot be given is cut as well as one over 256 bytes.
    if (!bytes || *bytes > kLineBytes) line = AnsiLeft(line, kLineBytes);
    // A zero character ends a line read from the box.
    const qsizetype zero = line.indexOf(QChar(0));
    if (zero >= 0) line.truncate(zero);
  }
  return lines;
}

bool IsUsableDocumentName(const QString& name) {
  return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0)) &&
         name != QLatin1String(".") && name != QLatin1String("..");
}

QString DocumentFolder(const QString& name) {
  return ProgramFolder() + QStringLiteral("/t2p/") + name;
}

QString DocumentNameOf(const QString& textFilePath) {
  const QString fileName = textFilePath.section(QLatin1Char('/'), -1);
  // "notes.txt" gives "notes". A name of four characters or fewer gives "", because of the max.
  return fileName.left(std::max<qsizetype>(0, fileName.size() - 4));
}

std::optional<QString> ReadTextFile(const QString& path) {
  const std::optional<QByteArray> read = ReadRegularFile(path, kMaxTextFileBytes);
  if (!read) return std::nullopt;
  const QByteArray& bytes = *read;
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(bytes);
  // Any invalid UTF-8 sequence makes the whole file be read in the ANSI code page. A byte-order
  // mark is removed only on the UTF-8 path.
  if (utf8.hasError()) return FromAnsi(bytes);
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  return text;
}

QImage DrawPage(const QStringList& pageLines, const PageLayout& layout, const QImage& background) {
  Page page(layout, background);
  int k = 1;
  for (const QString& line : pageLines) {
    if (IsSkipped(line)) continue;
    page.DrawRow(k++, line);
  }
  return page.Image();
}

RenderResult RenderPages(const QStringList& lines, const PageLayout& layout,
                         const QImage& background, const QString& folder, int32_t jpegFlags,
                         const std::function<void(int page)>& saveFailed) {
  RenderResult result;
  PageLayout fitted = layout;
  // A count of 0 or less becomes 1, so the page-full test below is always reached.
  fitted.linesPerPage = std::clamp(layout.linesPerPage, 1, PageLayout::kMaxLinesPerPage);
  Page page(fitted, background);
  int pageNumber = 1;
  int k = 1;
  // Saves the page as its current number, counts the result, tells saveFailed, then clears the box
  // for the next page.
  auto savePage = [&] {
    bool ok;
    {
      const BusyScope busy;
      ok =
          SaveJpeg(page.Image(),
                   folder + QLatin1Char('/') + QString::number(pageNumber) + QStringLiteral(".jpg"),
                   jpegFlags);
    }
    if (ok) {
      ++result.pagesSaved;
    } else {
      ++result.pagesFailed;
      if (saveFailed) saveFailed(pageNumber);
    }
    page.Clear();
  };
  for (const QString& line : lines) {
    if (IsSkipped(line)) continue;
    page.DrawRow(k, line);
    ++result.linesDrawn;
    ++k;
    // With 13 lines per page, k reaches 14 after the 13th row: page 1 is saved and k starts again
    // at 1.
    if (k == fitted.linesPerPage + 1) {
      savePage();
      ++pageNumber;
      k = 1;
    }
  }
  // Saves only a partly filled page. An exact multiple of lines is already saved, and a text
  // without drawable lines saves nothing.
  if (k > 1) savePage();
  return result;
}

}  // namespace ostrelay
