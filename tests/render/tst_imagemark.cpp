// Image marks and blending on real files: placement, the mask colour, the size bound, the blend.

#include <QTemporaryDir>
#include <QtTest>

#include "platform/CodePage.h"
#include "render/ImageMark.h"
#include "render/TextMark.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"

using namespace ostrelay;

namespace {

// Background of every work picture; the placement checks look for the red mark's box against it.
const QRgb kGrey = qRgb(100, 100, 100);
const QRgb kRed = qRgb(255, 0, 0);
// White equals the mask colour 0x00FFFFFF that several calls pass.
const QRgb kWhite = qRgb(255, 255, 255);

// Bounding box of the pixels of exactly this colour, or an empty QRect when there are none.
QRect BoxOf(const QImage& image, QRgb colour) {
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) == colour) box |= QRect(x, y, 1, 1);
  return box;
}

// Reads results back through the program's own loader, so the test sees the written file as the
// program would.
QImage Read(const QString& path) {
  return LoadPicture(path);
}

}  // namespace

// dialogs_ records message boxes instead of showing them. init clears it before each test, so
// Messages() holds only that test's boxes.
class ImageMarkTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  test::ScriptedDialogs dialogs_;

  // Saves through PictureBox::SaveBmp and returns the full path, or an empty string when saving
  // fails.
  QString Save(const QString& name, const QImage& image) {
    PictureBox box;
    box.SetPicture(image);
    const QString path = dir_.filePath(name);
    return box.SaveBmp(path) ? path : QString();
  }

 private Q_SLOTS:
  void init() { dialogs_.ClearMessages(); }

  // The work picture is 640 x 480 and the mark 100 x 50. Offsets are subtracted from right and
  // bottom anchors and added otherwise: code 8 with 10, 10 gives 640 - 100 - 10 = 530 and 480 - 50
  // - 10 = 420. Centre gives (640 - 100) / 2 = 270. Code 6 with x = -20 starts off the left edge,
  // which leaves 80 columns.
  void placement_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<QRect>("expected");
    QTest::addRow("bottom right, 10 px from both edges")
        << 8 << 10 << 10 << QRect(530, 420, 100, 50);
    QTest::addRow("centre") << 9 << 0 << 0 << QRect(270, 215, 100, 50);
    QTest::addRow("absolute") << 0 << 3 << 4 << QRect(3, 4, 100, 50);
    QTest::addRow("top centre, offset right") << 2 << 5 << 0 << QRect(275, 0, 100, 50);
    QTest::addRow("middle right") << 5 << 0 << 1 << QRect(540, 216, 100, 50);
    QTest::addRow("bottom left, negative offset clips") << 6 << -20 << 0 << QRect(0, 430, 80, 50);
  }

  // The mark has no white, so with the white mask colour all of it is drawn. The result is read
  // back from the work file that DrawImageMark writes.
  void placement() {
    QFETCH(int, code);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(QRect, expected);
    const QString work = Save(QStringLiteral("work.bmp"), test::SolidImage(640, 480, kGrey));
    const QString mark = Save(QStringLiteral("mark.bmp"), test::SolidImage(100, 50, kRed));
    DrawingContext ctx;
    QCOMPARE(DrawImageMark(ctx, dialogs_, work, mark, static_cast<int16_t>(x),
                           static_cast<int16_t>(y), static_cast<int16_t>(code), 0x00FFFFFF),
             ImageMarkResult::Drawn);
    QCOMPARE(BoxOf(Read(work), kRed), expected);
  }

  // The logo lands at the origin, as (6, 6) shows. Its white border and the white hole at (10, 10)
  // let the grey through. The near-white pixel at (0, 0) is drawn, so only an exact match is
  // masked.
  void maskColourLetsThePictureThroughInsideAndAround() {
    QImage logo = test::SolidImage(20, 20, kWhite);
    for (int y = 5; y < 15; ++y)
      for (int x = 5; x < 15; ++x) logo.setPixel(x, y, kRed);
    logo.setPixel(10, 10, kWhite);             // a hole inside the mark
    logo.setPixel(0, 0, qRgb(254, 255, 255));  // near white is not the mask colour
    const QString work = Save(QStringLiteral("work.bmp"), test::SolidImage(50, 50, kGrey));
    const QString mark = Save(QStringLiteral("logo.bmp"), logo);
    DrawingContext ctx;
    QCOMPARE(DrawImageMark(ctx, dialogs_, work, mark, 0, 0, 1, 0x00FFFFFF), ImageMarkResult::Drawn);
    const QImage out = Read(work);
    QCOMPARE(out.pixel(10, 10), kGrey);
    QCOMPARE(out.pixel(2, 2), kGrey);
    QCOMPARE(out.pixel(6, 6), kRed);
    QCOMPARE(out.pixel(0, 0), qRgb(254, 255, 255));
  }

  // The bound is 301 x 229. The 200 x 100 work picture is smaller than all three marks, so the
  // picture's size does not decide the outcome.
  void sizeBound_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("accepted");
    QTest::addRow("301 x 229 fits") << QSize(301, 229) << true;
    QTest::addRow("302 wide is refused") << QSize(302, 100) << false;
    QTest::addRow("230 high is refused") << QSize(100, 230) << false;
  }

  void sizeBound() {
    QFETCH(QSize, size);
    QFETCH(bool, accepted);
    // The mark is larger than the picture: drawn clipped when within the bound.
    const QString work = Save(QStringLiteral("small.bmp"), test::SolidImage(200, 100, kGrey));
    const QByteArray before = test::ReadAll(work);
    const QString mark =
        Save(QStringLiteral("big.bmp"), test::SolidImage(size.width(), size.height(), kRed));
    DrawingContext ctx;
    // The mask colour is 0, black, which the red mark does not contain.
    const ImageMarkResult result = DrawImageMark(ctx, dialogs_, work, mark, 0, 0, 1, 0);
    if (accepted) {
      QCOMPARE(result, ImageMarkResult::Drawn);
      QCOMPARE(BoxOf(Read(work), kRed), QRect(0, 0, 200, 100));
      QVERIFY(dialogs_.Messages().empty());
    } else {
      // A refused mark leaves the work file unchanged byte for byte and shows exactly one message,
      // with an OK button, under the application's title.
      QCOMPARE(result, ImageMarkResult::TooLarge);
      QCOMPARE(test::ReadAll(work), before);
      QCOMPARE(dialogs_.Messages().size(), size_t(1));
      QCOMPARE(dialogs_.Messages()[0].text, QStringLiteral("选择LOGO图片过大,会影响原图内容!"));
      QCOMPARE(dialogs_.Messages()[0].title, ApplicationTitle());
      QCOMPARE(dialogs_.Messages()[0].buttons, MessageButtons::Ok);
    }
  }

  // Three failures, none of which may write: a missing mark, a missing work file, and x =
  // INT16_MIN with code 8. By the placement rule, that x puts the mark at 64 - 8 + 32768 = 32824,
  // far past the picture.
  void unreadablePicturesAndFarPointsFailWithoutWriting() {
    const QString work = Save(QStringLiteral("w.bmp"), test::SolidImage(64, 64, kGrey));
    const QByteArray before = test::ReadAll(work);
    const QString mark = Save(QStringLiteral("m.bmp"), test::SolidImage(8, 8, kRed));
    DrawingContext ctx;
    QCOMPARE(
        DrawImageMark(ctx, dialogs_, work, dir_.filePath(QStringLiteral("none.bmp")), 0, 0, 1, 0),
        ImageMarkResult::Failed);
    QCOMPARE(
        DrawImageMark(ctx, dialogs_, dir_.filePath(QStringLiteral("none.bmp")), mark, 0, 0, 1, 0),
        ImageMarkResult::Failed);
    QCOMPARE(DrawImageMark(ctx, dialogs_, work, mark, INT16_MIN, 0, 8, 0), ImageMarkResult::Failed);
    QCOMPARE(test::ReadAll(work), before);
  }

  // The rows fit plain + (marked - plain) * blend / 255, rounded to nearest. At 128, green is 100
  // - 60 * 128 / 255 = 69.9, which gives 70. At 1, blue is 255 / 255 = 1, while red's 100.39 stays
  // 100.
  void blendStrength_data() {
    QTest::addColumn<int>("blend");
    QTest::addColumn<QRgb>("expected");
    // Marked (200, 40, 255) over plain (100, 100, 0).
    QTest::addRow("255 is the marked picture") << 255 << qRgb(200, 40, 255);
    QTest::addRow("0 is the plain picture") << 0 << qRgb(100, 100, 0);
    QTest::addRow("128 is an even mix") << 128 << qRgb(150, 70, 128);
    QTest::addRow("1") << 1 << qRgb(100, 100, 1);
  }

  // The canvas holds the plain picture and the work file the marked one. BlendMarkedCopy writes
  // the blend back over the work file, which is checked at its last pixel.
  void blendStrength() {
    QFETCH(int, blend);
    QFETCH(QRgb, expected);
    const QString work =
        Save(QStringLiteral("marked.bmp"), test::SolidImage(30, 20, qRgb(200, 40, 255)));
    DrawingContext ctx;
    ctx.canvas.SetPicture(test::SolidImage(30, 20, qRgb(100, 100, 0)));
    QVERIFY(BlendMarkedCopy(ctx, work, static_cast<int16_t>(blend)));
    const QImage out = Read(work);
    QCOMPARE(out.size(), QSize(30, 20));
    QCOMPARE(out.pixel(29, 19), expected);
  }

  // A 10 x 10 copy with a black left half, blended at full strength over a 40 x 20 canvas. The
  // output takes the canvas size, and the black half fills columns 0 to 19.
  void blendStretchesTheMarkedCopyToTheCanvas() {
    QImage half = test::SolidImage(10, 10, kWhite);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 5; ++x) half.setPixel(x, y, qRgb(0, 0, 0));
    const QString work = Save(QStringLiteral("half.bmp"), half);
    DrawingContext ctx;
    ctx.canvas.SetPicture(test::SolidImage(40, 20, kWhite));
    QVERIFY(BlendMarkedCopy(ctx, work, 255));
    const QImage out = Read(work);
    QCOMPARE(out.size(), QSize(40, 20));
    QCOMPARE(out.pixel(0, 0), qRgb(0, 0, 0));
    QCOMPARE(out.pixel(19, 19), qRgb(0, 0, 0));
    QCOMPARE(out.pixel(20, 0), kWhite);
  }

  // Strength must fit in a byte, 0 to 255. The out-of-range calls and the missing-file call all
  // fail and leave the work file as it was.
  void blendRefusesStrengthsOutsideAByteAndMissingFiles() {
    const QString work = Save(QStringLiteral("b.bmp"), test::SolidImage(4, 4, kRed));
    const QByteArray before = test::ReadAll(work);
    DrawingContext ctx;
    ctx.canvas.SetPicture(test::SolidImage(4, 4, kGrey));
    QVERIFY(!BlendMarkedCopy(ctx, work, -1));
    QVERIFY(!BlendMarkedCopy(ctx, work, 256));
    QVERIFY(!BlendMarkedCopy(ctx, dir_.filePath(QStringLiteral("gone.bmp")), 100));
    QCOMPARE(test::ReadAll(work), before);
  }

  void earlierMarksComeOutAtTheWatermarksStrength() {
    // The watermark recipe: a text logo, then an image watermark drawn on the working copy, then
    // the marked copy blended over the plain source at the watermark's strength.
    const QString source = Save(QStringLiteral("source.bmp"), test::SolidImage(200, 100, kWhite));
    const QString work = dir_.filePath(QStringLiteral("recipe.bmp"));
    QVERIFY(QFile::copy(source, work));
    DrawingContext ctx;
    FontSpec font;
    font.name = QStringLiteral("Arial");
    font.sizePt = 30;
    const QString text = QStringLiteral("MMMM");
    SetUpTextMark(ctx, text, font);
    // The text mark is drawn on the canvas loaded from the working copy, after SetUpTextMark has
    // set the font.
    QVERIFY(ctx.canvas.Load(work));
    QVERIFY(DrawTextMark(ctx, work, 0, 0, 1, 0x000000, *AnsiByteLength(text), text));
    const QString mark = Save(QStringLiteral("wm.bmp"), test::SolidImage(20, 20, kRed));
    QCOMPARE(DrawImageMark(ctx, dialogs_, work, mark, 0, 0, 8, 0x00FFFFFF), ImageMarkResult::Drawn);
    // Reloading the plain source before blending makes the blend run over the unmarked picture, so
    // every earlier mark is scaled to strength 51.
    QVERIFY(ctx.canvas.Load(source));
    QVERIFY(BlendMarkedCopy(ctx, work, 51));
    const QImage out = Read(work);
    // Solid black text ink becomes 255 - 255 * 51 / 255 = 204; the red mark (255, 204, 204).
    QCOMPARE(BoxOf(out, qRgb(204, 204, 204)).isEmpty(), false);
    QVERIFY(BoxOf(out, qRgb(0, 0, 0)).isEmpty());
    // Code 8 with zero offsets puts the 20 x 20 mark in the bottom-right corner of the 200 x 100
    // picture, at (180, 80).
    QCOMPARE(BoxOf(out, qRgb(255, 204, 204)), QRect(180, 80, 20, 20));
  }
};

// QTEST_MAIN supplies main. The moc include is needed for the Q_OBJECT class declared in this
// file.
QTEST_MAIN(ImageMarkTest)
#include "tst_imagemark.moc"
