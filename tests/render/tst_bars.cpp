// Advertising bars on real pictures: sizes, where the picture and the bars land, the bar text.

#include <QTemporaryDir>
#include <QtTest>

#include "marking/MarkSettings.h"
#include "platform/Units.h"
#include "render/Bars.h"
#include "support/TestFiles.h"

using namespace ostrelay;

namespace {

// Solid colour of the test picture. It differs from the bar and text colours, so any pixel of a
// column can be told as picture, bar or text by its exact colour.
const QRgb kPicture = qRgb(10, 120, 30);
const WinColor kBarColour = 0x00FF0000;  // blue in 0x00BBGGRR
// What kBarColour should read back as from the canvas: the same blue, with its channels in Qt's
// 0xAARRGGBB order.
const QRgb kBar = qRgb(0, 0, 255);
const WinColor kTextColour = 0x000000FF;  // red
const QRgb kText = qRgb(255, 0, 0);

// The rows of column x that have colour c.
QList<int> RowsOf(const QImage& image, int x, QRgb c) {
  // Pixels must match exactly, so a blended edge pixel counts as neither colour. Rows come out in
  // ascending order, ready to compare with Range lists.
  QList<int> rows;
  for (int y = 0; y < image.height(); ++y)
    if (image.pixel(x, y) == c) rows << y;
  return rows;
}

// Range(0, 20) gives the 20 rows 0 to 19. The two-bar cases join two lists with +.
QList<int> Range(int from, int to) {  // [from, to)
  QList<int> r;
  for (int i = from; i < to; ++i) r << i;
  return r;
}

// Bounding box of every pixel of exactly that colour. It stays an empty QRect when there is none,
// which the ink checks rely on.
QRect InkOf(const QImage& image, QRgb colour) {
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) == colour) box |= QRect(x, y, 1, 1);
  return box;
}

}  // namespace

// QtTest makes one object for all slots, so settings_ carries values from one test to the next.
// Each test therefore calls SetUpTwentyPixelBars and then sets the style, count and texts it
// depends on.
class BarsTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  MarkSettings settings_;

  // Bar settings whose bar is 20 pixels high: a font size whose line is 15 or 16 pixels, since
  // 15 pixels = 225 twips, + 70 = 295 twips = 19.67 pixels, which rounds to 20.
  void SetUpTwentyPixelBars() {
    settings_.bars.font.name = QStringLiteral("Arial");
    settings_.bars.colour = kBarColour;
    settings_.bars.textColour = kTextColour;
    settings_.bars.textPosition = QStringLiteral("0");
    // Tries sizes from 6 pt up in 0.75 pt steps and stops at the first whose measured label height
    // gives a 20-pixel bar. The result depends on the installed Arial.
    for (float size = 6; size < 30; size += 0.75f) {
      settings_.bars.font.sizePt = size;
      MeasuringLabel label;
      label.SetFont(settings_.bars.font);
      if (RoundHalfEven(TwipsToPixels(label.HeightTwips() + kBarExtraTwips)) == 20) return;
    }
    QFAIL("no font size gives a 20-pixel bar");
  }

  // Writes a solid picture to p.bmp in dir_, replacing any earlier one. It returns only the file
  // name, because DrawBars takes the folder and the name separately.
  QString Picture(int w, int h) {
    QImage image = test::SolidImage(w, h, kPicture);
    image.save(dir_.filePath(QStringLiteral("p.bmp")));
    return QStringLiteral("p.bmp");
  }

 private Q_SLOTS:
  // Position codes are 2 centre, 1 right, and anything else left. The expected centres fit (canvas
  // - text) / 2 + 2, rounded half to even: 403 and 100 give 151.5 + 2 = 153.5, which rounds to
  // 154. Right is canvas - text, so 300.
  void textPlace_data() {
    QTest::addColumn<QString>("pos");
    QTest::addColumn<int>("canvas");
    QTest::addColumn<int>("text");
    QTest::addColumn<int>("x");
    QTest::addRow("centre") << "2" << 400 << 100 << 152;
    QTest::addRow("centre, 151.5 rounds to even 152") << "2" << 400 << 101 << 152;
    QTest::addRow("centre, 152.5 rounds to even 152") << "2" << 401 << 100 << 152;
    QTest::addRow("centre, 153.5 rounds to 154") << "2" << 403 << 100 << 154;
    QTest::addRow("right") << "1" << 400 << 100 << 300;
    QTest::addRow("left") << "0" << 400 << 100 << 0;
    QTest::addRow("unknown code: left") << "7" << 400 << 100 << 0;
    QTest::addRow("not a number: left") << "x" << 400 << 100 << 0;
  }

  void textPlace() {
    QFETCH(QString, pos);
    QFETCH(int, canvas);
    QFETCH(int, text);
    QFETCH(int, x);
    QCOMPARE(BarTextX(pos, canvas, text), x);
  }

  // Style 1 adds the bars outside the picture and grows the canvas; style 2 draws them over it.
  // Count 1 is the top bar, 2 the bottom and 3 both. With one outside bar, 300 rows + 19.67 =
  // 319.67, which rounds to 320.
  void geometry_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("barnum");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QList<int>>("barRows");
    QTest::addColumn<QList<int>>("pictureRows");
    // Both bars' 295 twips are added before rounding: 300 rows + 39.33 = 339, and the bottom bar
    // starts at 339 rows - 295 twips = 319.33, row 319, over the picture's last row.
    QTest::addRow("outside, both: 400 x 339, picture from row 20, bottom bar from row 319")
        << 1 << 3 << QSize(400, 339) << Range(0, 20) + Range(319, 339) << Range(20, 319);
    QTest::addRow("outside, top") << 1 << 1 << QSize(400, 320) << Range(0, 20) << Range(20, 320);
    QTest::addRow("outside, bottom")
        << 1 << 2 << QSize(400, 320) << Range(300, 320) << Range(0, 300);
    QTest::addRow("inside, both") << 2 << 3 << QSize(400, 300) << Range(0, 20) + Range(280, 300)
                                  << Range(20, 280);
    QTest::addRow("inside, bottom")
        << 2 << 2 << QSize(400, 300) << Range(280, 300) << Range(0, 280);
  }

  // Bars are probed at the right edge and the picture at the left. Because bars span the full
  // width, column 0 shows the picture exactly where no bar covers it.
  void geometry() {
    QFETCH(int, style);
    QFETCH(int, barnum);
    QFETCH(QSize, size);
    QFETCH(QList<int>, barRows);
    QFETCH(QList<int>, pictureRows);
    SetUpTwentyPixelBars();
    settings_.bars.style = static_cast<int16_t>(style);
    settings_.bars.count = static_cast<int16_t>(barnum);
    // The texts are cleared so that no text ink replaces bar pixels in the probed column.
    settings_.bars.topText.clear();
    settings_.bars.bottomText.clear();
    DrawingContext ctx;
    QVERIFY(DrawBars(ctx, settings_.bars, dir_.path(), Picture(400, 300)));
    const QImage out = ctx.canvas.Image();
    QCOMPARE(out.size(), size);
    QCOMPARE(RowsOf(out, 399, kBar), barRows);
    QCOMPARE(RowsOf(out, 0, kPicture), pictureRows);
  }

  // Outside bars, both of them, with right-aligned text. As in geometry, the canvas is 339 rows,
  // the top bar covers rows 0 to 19 and the bottom bar starts at row 319.
  void barTexts() {
    SetUpTwentyPixelBars();
    settings_.bars.style = 1;
    settings_.bars.count = 3;
    settings_.bars.textPosition = QStringLiteral("1");
    settings_.bars.topText = QStringLiteral("TOP");
    settings_.bars.bottomText = QStringLiteral("BOTTOM");
    DrawingContext ctx;
    QVERIFY(DrawBars(ctx, settings_.bars, dir_.path(), Picture(400, 300)));
    const QImage out = ctx.canvas.Image();
    // Top text from row 4 down, right-aligned; bottom text starts at the bottom bar's top edge.
    const QRect top = InkOf(out.copy(0, 0, 400, 20), kText);
    const QRect bottom = InkOf(out.copy(0, 320, 400, 20), kText);
    QVERIFY(!top.isEmpty() && !bottom.isEmpty());
    QVERIFY(top.top() >= 4);
    // Right-aligned ink must end within the last 20 columns of the 400-pixel width.
    QVERIFY(top.right() <= 399 && top.right() >= 380);
    QVERIFY(bottom.right() >= 380);
    QVERIFY(InkOf(out.copy(0, 20, 400, 300), kText).isEmpty());
    // Measured on the bar font: the label caption ends as the bottom text.
    QCOMPARE(ctx.label.Caption(), QStringLiteral("BOTTOM"));
  }

  // Style 0 and count 0 are what settings hold when never set, and style 3 is no known style.
  // DrawBars must refuse all three.
  void barsThatWereNeverSetDrawNothing_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("barnum");
    QTest::addRow("style never set") << 0 << 3;
    QTest::addRow("bar count never set") << 1 << 0;
    QTest::addRow("unknown style") << 3 << 1;
  }

  void barsThatWereNeverSetDrawNothing() {
    QFETCH(int, style);
    QFETCH(int, barnum);
    SetUpTwentyPixelBars();
    settings_.bars.style = static_cast<int16_t>(style);
    settings_.bars.count = static_cast<int16_t>(barnum);
    DrawingContext ctx;
    // A different picture goes on the canvas first, so any drawing by a refused call would show in
    // the comparison.
    const QImage earlier = test::SolidImage(50, 50, qRgb(1, 2, 3));
    ctx.canvas.SetPicture(earlier);
    QVERIFY(!DrawBars(ctx, settings_.bars, dir_.path(), Picture(400, 300)));
    QCOMPARE(ctx.canvas.Image(), earlier);
  }

  // missing.jpg does not exist in dir_. The outside and inside styles must both report failure for
  // it, through the same context.
  void aPictureThatCannotBeLoadedDrawsNothing() {
    SetUpTwentyPixelBars();
    settings_.bars.style = 1;
    settings_.bars.count = 1;
    DrawingContext ctx;
    QVERIFY(!DrawBars(ctx, settings_.bars, dir_.path(), QStringLiteral("missing.jpg")));
    settings_.bars.style = 2;
    QVERIFY(!DrawBars(ctx, settings_.bars, dir_.path(), QStringLiteral("missing.jpg")));
  }
};

// QTEST_MAIN supplies main. The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(BarsTest)
#include "tst_bars.moc"
