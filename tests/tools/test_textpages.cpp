// Text to picture: pages drawn with a real font, written by the encoder and read back by Qt's
// decoder; rows are found by their ink.

#include <gtest/gtest.h>

#include <QDir>
#include <QImageReader>
#include <QTemporaryDir>

#include "jpeg/JpegEncoder.h"
#include "platform/CodePage.h"
#include "support/TestFiles.h"
#include "tools/TextPages.h"

namespace ostrelay {
namespace {

// Which of the page's rows hold text (dark pixels in the row's 18-pixel band).
std::vector<bool> InkedRows(const QImage& page, int linesPerPage) {
  // For each row, scans the pixels from RowY(k) + 2 up to RowY(k) + 15 and stops at the page's
  // bottom. Any pixel with a grey value under 100 marks the row as inked.
  std::vector<bool> rows;
  for (int k = 1; k <= linesPerPage; ++k) {
    bool ink = false;
    for (int y = PageLayout::RowY(k) + 2; y < PageLayout::RowY(k) + 16 && y < page.height(); ++y)
      for (int x = 0; x < page.width() && !ink; ++x) ink = qGray(page.pixel(x, y)) < 100;
    rows.push_back(ink);
  }
  return rows;
}

QStringList Numbered(int count) {
  QStringList lines;
  for (int i = 1; i <= count; ++i) lines << QStringLiteral("第%1行 line %1").arg(i);
  return lines;
}

TEST(PageLayout, RowsOf18PixelsAndOneSpare) {
  // 13 lines give an outer height of 252 = 14 × 18: the rows plus one spare. RowY(13) = 2 + 12 ×
  // 18 = 218.
  const PageLayout layout{13};
  EXPECT_EQ(layout.OuterHeight(), 252);
  EXPECT_EQ(layout.InnerHeight(), 248);
  EXPECT_EQ(PageLayout::RowY(13), 218);
  EXPECT_EQ(PageLayout::RowY(1), 2);
}

TEST(RenderPages, FillsPagesInOrderAndSkipsEmptyLines) {
  struct Case {
    const char* what;
    QStringList lines;
    int linesPerPage;
    std::vector<int> rowsPerPage;
  } cases[] = {
      {"30 lines at 13 a page", Numbered(30), 13, {13, 13, 4}},
      {"26 lines at 13 a page", Numbered(26), 13, {13, 13}},
      {"empty lines take no row", BoxLines(QStringLiteral("one\n\ntwo\r\n\r\n\rthree\n")), 13, {3}},
      {"one line a page", Numbered(3), 1, {1, 1, 1}},
  };
  // 30 lines at 13 a page fill pages top down, 13, 13 and 4. In the third case the empty lines
  // between "one", "two" and "three" ink no row, so only three rows are used.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir dir;
    const RenderResult r =
        RenderPages(c.lines, PageLayout{c.linesPerPage}, QImage(), dir.path(), JpegFlag::kDefault);
    EXPECT_EQ(r.pagesSaved, int(c.rowsPerPage.size()));
    EXPECT_EQ(r.pagesFailed, 0);
    for (size_t p = 0; p < c.rowsPerPage.size(); ++p) {
      const QString path = dir.filePath(QStringLiteral("%1.jpg").arg(p + 1));
      const QImage page = QImageReader(path).read();
      ASSERT_FALSE(page.isNull()) << path.toStdString();
      // Saved pages are 600 wide and as high as InnerHeight, not OuterHeight.
      EXPECT_EQ(page.size(), QSize(600, PageLayout{c.linesPerPage}.InnerHeight()));
      std::vector<bool> expected(c.linesPerPage, false);
      // The first rowsPerPage[p] rows must be inked and the rest blank.
      std::fill_n(expected.begin(), c.rowsPerPage[p], true);
      EXPECT_EQ(InkedRows(page, c.linesPerPage), expected) << "page " << p + 1;
    }
    // No page file is written past the last one filled.
    EXPECT_FALSE(
        QFileInfo::exists(dir.filePath(QStringLiteral("%1.jpg").arg(c.rowsPerPage.size() + 1))));
  }
}

TEST(RenderPages, DrawsOverTheBackgroundAndReportsPagesThatCannotBeSaved) {
  QTemporaryDir dir;
  const QImage background = test::SolidImage(100, 50, qRgb(220, 0, 0));
  RenderPages({QStringLiteral("x")}, PageLayout{13}, background, dir.path(), JpegFlag::kDefault);
  const QImage page = QImageReader(dir.filePath(QStringLiteral("1.jpg"))).read();
  ASSERT_FALSE(page.isNull());
  // The 100x50 background is drawn at the top-left corner, so (60, 40) is red. Point (300, 200)
  // lies outside it and stays white.
  EXPECT_GT(qRed(page.pixel(60, 40)), 180);
  EXPECT_LT(qGreen(page.pixel(60, 40)), 60);
  EXPECT_GT(qGreen(page.pixel(300, 200)), 230);  // white beyond the background

  std::vector<int> failed;
  // Five lines at two a page make three pages. With the folder missing, each page fails and the
  // callback gets its number, 1 to 3.
  const RenderResult r = RenderPages(Numbered(5), PageLayout{2}, QImage(),
                                     dir.filePath(QStringLiteral("missing/folder")),
                                     JpegFlag::kDefault, [&](int p) { failed.push_back(p); });
  EXPECT_EQ(failed, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(r.pagesFailed, 3);
}

TEST(BoxLines, SplitsAtEveryLineBreakAndCutsAt256Bytes) {
  EXPECT_EQ(BoxLines(QStringLiteral("a\r\nb\rc\nd")), (QStringList{"a", "b", "c", "d"}));
  const QString longChinese(300, QChar(0x4E2D));  // 中, two bytes each
  // 300 characters of two bytes each are cut at 256 bytes, leaving 128. 300 ASCII letters are cut
  // at 256 characters.
  EXPECT_EQ(BoxLines(longChinese).first(), QString(128, QChar(0x4E2D)));
  EXPECT_EQ(BoxLines(QString(300, QLatin1Char('a'))).first().size(), 256);
}

TEST(ReadTextFile, Utf8OrElseGbk) {
  QTemporaryDir dir;
  struct Case {
    QByteArray bytes;
    QString text;
  } cases[] = {
      {QStringLiteral("中文 text\n第二行").toUtf8(), QStringLiteral("中文 text\n第二行")},
      {"\xEF\xBB\xBF" + QStringLiteral("带BOM").toUtf8(), QStringLiteral("带BOM")},
      {ToAnsi(QStringLiteral("简体中文\r\n")), QStringLiteral("简体中文\r\n")},
  };
  // UTF-8 comes back as it is, with a leading BOM removed. ToAnsi bytes are read back to the same
  // text.
  for (const Case& c : cases) {
    const QString path = dir.filePath(QStringLiteral("t.txt"));
    test::WriteAll(path, c.bytes);
    EXPECT_EQ(ReadTextFile(path), c.text);
  }
  // A missing file gives a result that tests false.
  EXPECT_FALSE(ReadTextFile(dir.filePath(QStringLiteral("none.txt"))));
}

TEST(DocumentNames, StayInsideTheirFolder) {
  struct Case {
    const char* name;
    bool usable;
  } cases[] = {{"新建文档", true}, {"notes", true}, {"", false},    {".", false},
               {"..", false},      {"a/b", false},  {"../x", false}};
  // Empty names, "." and "..", and any name containing "/" are refused, so a document cannot land
  // outside its folder.
  for (const Case& c : cases)
    EXPECT_EQ(IsUsableDocumentName(QString::fromUtf8(c.name)), c.usable) << c.name;
  // Strips the folder and the extension, leaving the base name.
  EXPECT_EQ(DocumentNameOf(QStringLiteral("/home/u/notes.txt")), QStringLiteral("notes"));
}

}  // namespace
}  // namespace ostrelay
