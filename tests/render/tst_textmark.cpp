// Text marks drawn on real pictures with real fonts, checked on the pixels of the saved bitmap.

#include <QFontInfo>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/CodePage.h"
#include "render/TextMark.h"
#include "support/TestFiles.h"

using namespace ostrelay;

namespace {

const QRgb kWhite = qRgb(255, 255, 255);

// The bounding box of every pixel that is not white.
QRect InkBox(const QImage& image) {
  return test::InkBox(image, kWhite);
}

QImage ReadBmp(const QString& path) {
  return QImageReader(path, "bmp").read().convertToFormat(QImage::Format_RGB32);
}

FontSpec Font(const QString& name = QStringLiteral("Arial"), float size = 20) {
  FontSpec f;
  f.name = name;
  f.sizePt = size;
  return f;
}

}  // namespace

// One QtTest object runs every slot below, so `dir_` and its working copy `work.bmp` are shared by
// all tests; each test rewrites the copy through Prepare before it draws.
class TextMarkTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  // Mixes Latin letters with Chinese characters, so the placement checks measure and draw both
  // kinds of glyph in one label.
  const QString text_ = QStringLiteral("Ostrelay 奥斯");

  // The glyphs' ink relative to the top-left corner of the text cell.
  QRect CellInk(DrawingContext& ctx) {
    // The probe picture is the label's size plus 20 px on each side, so glyphs that reach past the
    // measured cell still land on it; translating by (-20, -20) puts the result back in cell
    // coordinates.
    PictureBox probe;
    probe.SetPicture(test::SolidImage(ctx.label.Width() + 40, ctx.label.Height() + 40, kWhite));
    probe.SetFont(ctx.canvas.Font());
    probe.DrawText(20, 20, 0, ctx.label.Caption());
    return InkBox(probe.Image()).translated(-20, -20);
  }

  // A white picture of the given size saved as the working copy and loaded into the canvas.
  QString Prepare(DrawingContext& ctx, int width, int height) {
    // Returns an empty string when the save or the canvas load fails, which is what the callers'
    // QVERIFY(!work.isEmpty()) checks.
    const QString work = dir_.filePath(QStringLiteral("work.bmp"));
    PictureBox white;
    white.SetPicture(test::SolidImage(width, height, kWhite));
    if (!white.SaveBmp(work) || !ctx.canvas.Load(work)) return {};
    return work;
  }

 private Q_SLOTS:
  // Each row gives the picture's size as room over the text, so the expected origin does not
  // depend on how wide the font draws the text.
  void placement_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("widthOverText");   // picture width minus text width
    QTest::addColumn<int>("heightOverText");  // picture height minus text height
    QTest::addColumn<QPoint>("expected");

    // Top right with zero offset expects x = 300 - 0 - 1 = 299, i.e. room minus offset minus one.
    QTest::addRow("top right, no offset: 5 px in from the frame")
        << 3 << 0 << 0 << 300 << 60 << QPoint(299, 0);
    // Top centre expects (room + 4) / 2 with halves going to the even neighbour: (301 + 4) / 2 =
    // 152.5 gives 152, and (303 + 4) / 2 = 153.5 gives 154 in the next row.
    QTest::addRow("top centre, odd room: 152.5 -> 152")
        << 2 << 0 << 0 << 301 << 60 << QPoint(152, 0);
    QTest::addRow("top centre, 153.5 -> 154") << 2 << 0 << 0 << 303 << 60 << QPoint(154, 0);
    // Centre gives ((200 + 4) / 2, (100 + 4) / 2) = (102, 52).
    QTest::addRow("centre: 2 px right of and below the middle")
        << 9 << 0 << 0 << 200 << 100 << QPoint(102, 52);
    QTest::addRow("absolute") << 0 << 7 << 9 << 200 << 100 << QPoint(7, 9);
    QTest::addRow("top left equals absolute") << 1 << 7 << 9 << 200 << 100 << QPoint(7, 9);
    // The y offset is added to the middle: 52 + (-10) = 42, while x takes the offset 6 directly.
    QTest::addRow("middle left with offsets") << 4 << 6 << -10 << 200 << 100 << QPoint(6, 42);
    // Right edges subtract the offset: 200 - 10 - 1 = 189; the odd height room gives (101 + 4) / 2
    // = 52.5, which rounds to 52.
    QTest::addRow("middle right") << 5 << 10 << 0 << 200 << 101 << QPoint(189, 52);
    QTest::addRow("bottom left") << 6 << 0 << 0 << 200 << 100 << QPoint(0, 99);
    // Bottom centre adds the x offset (102 + 4 = 106) and subtracts the y offset from the bottom
    // (100 - 10 - 1 = 89).
    QTest::addRow("bottom centre, offset moves right and up")
        << 7 << 4 << 10 << 200 << 100 << QPoint(106, 89);
    QTest::addRow("bottom right, offset 10: 11 px from the edges")
        << 8 << 10 << 10 << 300 << 100 << QPoint(289, 89);
    // Codes outside 0..9 still yield a point, the corner (0, 0), and the offsets are ignored.
    QTest::addRow("code out of range draws at the corner")
        << 12 << 50 << 50 << 200 << 100 << QPoint(0, 0);
    QTest::addRow("negative code draws at the corner")
        << -1 << 50 << 50 << 200 << 100 << QPoint(0, 0);
  }

  void placement() {
    QFETCH(int, code);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, widthOverText);
    QFETCH(int, heightOverText);
    QFETCH(QPoint, expected);

    DrawingContext ctx;
    SetUpTextMark(ctx, text_, Font());
    const int w = ctx.label.Width();
    const int h = ctx.label.Height();
    // A real font must have been measured, or a zero-sized label would let every origin check pass
    // trivially.
    QVERIFY(w > 50 && h > 10);
    const QString work = Prepare(ctx, w + widthOverText, h + heightOverText);
    QVERIFY(!work.isEmpty());

    // The computed origin is checked first, so a wrong formula fails here rather than only in the
    // pixel comparison below.
    QCOMPARE(TextMarkOrigin(code, QSize(w + widthOverText, h + heightOverText), QSize(w, h),
                            static_cast<int16_t>(x), static_cast<int16_t>(y)),
             std::optional<QPoint>(expected));
    const auto length = AnsiByteLength(text_);
    // Draws in black (0x000000) over the whole text length in bytes, which AnsiByteLength returns
    // as an optional.
    QVERIFY(DrawTextMark(ctx, work, static_cast<int16_t>(x), static_cast<int16_t>(y),
                         static_cast<int16_t>(code), 0x000000, *length, text_));

    const QRect ink = InkBox(ReadBmp(work));
    QVERIFY(!ink.isEmpty());
    // The drawn ink must be exactly the glyph ink from CellInk shifted to the expected origin,
    // down to the pixel.
    QCOMPARE(ink, CellInk(ctx).translated(expected));
    // The ink stays inside the measured box: the label measured the font that drew.
    QVERIFY(QRect(expected, QSize(w, h)).contains(ink));
  }

  void textWiderThanThePictureIsClippedAtTheLeft() {
    DrawingContext ctx;
    SetUpTextMark(ctx, text_, Font());
    const int w = ctx.label.Width();
    const int h = ctx.label.Height();
    // The picture is 40 px narrower than the text, so centring gives a negative x.
    const QString work = Prepare(ctx, w - 40, h + 20);
    // (W + 4 - w) / 2 = -18: the text starts left of the picture.
    QVERIFY(DrawTextMark(ctx, work, 0, 0, 2, 0, *AnsiByteLength(text_), text_));
    const QImage out = ReadBmp(work);
    QCOMPARE(out.size(), QSize(w - 40, h + 20));
    const QRect ink = InkBox(out);
    // Ink left of the picture is cut off, so the first column holds ink.
    QCOMPARE(ink.left(), 0);
    // The right end is the cell ink's right edge moved 18 px left, capped at the picture's last
    // column.
    QCOMPARE(ink.right(), std::min(out.width() - 1, CellInk(ctx).right() - 18));
  }

  void byteLengthCutsTheDrawnText() {
    const QString text = QStringLiteral("汉字1234");
    // Each Chinese character takes two bytes in the code page and each digit one: 2 + 2 + 4 = 8.
    QCOMPARE(AnsiByteLength(text), std::optional<int16_t>(8));

    // Every draw measures the label on the whole text but draws `t` cut to `bytes`, each into its
    // own copy of the white working picture so the three results can be compared.
    auto draw = [&](const QString& t, int16_t bytes, const QString& name) {
      DrawingContext ctx;
      SetUpTextMark(ctx, text, Font(QStringLiteral("宋体"), 16));
      const QString work = Prepare(ctx, 300, 60);
      const QString out = dir_.filePath(name);
      // QFile::copy does not overwrite an existing file, so any old output is removed first.
      QFile::remove(out);
      QFile::copy(work, out);
      return DrawTextMark(ctx, out, 0, 0, 1, 0x0000FF, bytes, t) ? ReadBmp(out) : QImage();
    };
    const QImage whole = draw(text, 8, QStringLiteral("whole.bmp"));
    // Three bytes end inside the second character; the row after it expects this to match drawing
    // only the first character, so the half character draws nothing.
    const QImage cutInSecond = draw(text, 3, QStringLiteral("cut.bmp"));
    const QImage firstOnly = draw(QStringLiteral("汉"), 2, QStringLiteral("first.bmp"));
    QVERIFY(!whole.isNull());
    QCOMPARE(cutInSecond, firstOnly);
    // The whole text must be more than twice as wide as one character, which shows the cut really
    // shortened the drawing.
    QVERIFY(InkBox(whole).width() > 2 * InkBox(firstOnly).width());
    // Drawn in the mark's colour (0x00BBGGRR red).
    const QRect ink = InkBox(whole);
    // Antialiased edges blend with white, so the loop looks for at least one pixel that is pure
    // red.
    bool red = false;
    for (int x = ink.left(); x <= ink.right() && !red; ++x)
      for (int y = ink.top(); y <= ink.bottom() && !red; ++y)
        red = whole.pixel(x, y) == qRgb(255, 0, 0);
    QVERIFY(red);
  }

  void emptyTextStillSavesThePicture() {
    DrawingContext ctx;
    SetUpTextMark(ctx, QString(), Font());
    const QString work = Prepare(ctx, 40, 30);
    // With the file removed, only a new save by DrawTextMark can make the comparison below pass.
    QFile::remove(work);
    // Code 9 with zero bytes and empty text still has to return true.
    QVERIFY(DrawTextMark(ctx, work, 0, 0, 9, 0, 0, QString()));
    QCOMPARE(ReadBmp(work), test::SolidImage(40, 30, kWhite));
  }

  void failuresEndTheStepAndKeepTheWorkingCopy() {
    DrawingContext ctx;
    SetUpTextMark(ctx, text_, Font());
    const QString work = Prepare(ctx, 400, 300);
    const QByteArray before = test::ReadAll(work);

    // Far from the right edge by -32768 pixels: the point leaves the 16-bit range.
    QVERIFY(!DrawTextMark(ctx, work, INT16_MIN, 0, 8, 0, 4, text_));
    // A failed draw must leave the working copy byte for byte as it was.
    QCOMPARE(test::ReadAll(work), before);
    // A working copy that cannot be written.
    QVERIFY(!DrawTextMark(ctx, dir_.filePath(QStringLiteral("missing/work.bmp")), 0, 0, 1, 0, 4,
                          text_));
    // An empty canvas (its picture could not be loaded) draws and saves nothing.
    ctx.canvas.Clear();
    QVERIFY(!DrawTextMark(ctx, work, 0, 0, 1, 0, 4, text_));
    QCOMPARE(test::ReadAll(work), before);
  }

  void windowsFaceNamesResolveToTheProgramsFonts() {
    // On failure the message prints the family that was actually chosen.
    QVERIFY2(QFontInfo(MakeFont(Font(QStringLiteral("宋体"))))
                 .family()
                 .contains(QStringLiteral("UMing")),
             qPrintable(QFontInfo(MakeFont(Font(QStringLiteral("宋体")))).family()));
    // The English name and the Chinese name of the face must resolve to the same family.
    QCOMPARE(QFontInfo(MakeFont(Font(QStringLiteral("SimSun")))).family(),
             QFontInfo(MakeFont(Font(QStringLiteral("宋体")))).family());
    QCOMPARE(QFontInfo(MakeFont(Font(QStringLiteral("Arial")))).family(),
             QStringLiteral("Liberation Sans"));
    // 10.5 points at 96 dpi are 14 pixels.
    QCOMPARE(MakeFont(Font(QStringLiteral("Arial"), 10.5f)).pixelSize(), 14);
  }

  void aMissingFaceDrawsInAStandInThatTheLabelMeasures() {
    DrawingContext ctx;
    SetUpTextMark(ctx, text_, Font(QStringLiteral("No Such Face 123")));
    QVERIFY(ctx.label.Width() > 0);
    const QString work = Prepare(ctx, ctx.label.Width() + 100, ctx.label.Height() + 100);
    QVERIFY(DrawTextMark(ctx, work, 0, 0, 9, 0, *AnsiByteLength(text_), text_));
    // Centre placement with 100 px of room each way: (100 + 4) / 2 = 52 for both x and y.
    const QPoint at(52, 52);
    QVERIFY(
        QRect(at, QSize(ctx.label.Width(), ctx.label.Height())).contains(InkBox(ReadBmp(work))));
  }
};

QTEST_MAIN(TextMarkTest)
#include "tst_textmark.moc"
