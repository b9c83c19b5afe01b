// Marks that fit every picture: sizes set for a picture 1000 pixels wide, scaled by each
// picture's width, measured in what the engine draws with real fonts.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QTemporaryDir>
#include <cstdlib>
#include <functional>

#include "jpeg/JpegEncoder.h"
#include "marking/MarkEngine.h"
#include "platform/JpegDecoder.h"
#include "platform/PictureBox.h"
#include "render/FitWidth.h"
#include "render/ImageMark.h"
#include "support/TestFiles.h"

namespace ostrelay {
namespace {

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kRed = qRgb(255, 0, 0);

// The rows of column 0 from the top that hold `colour`.
int RunDown(const QImage& picture, QRgb colour) {
  int rows = 0;
  while (rows < picture.height() && picture.pixel(0, rows) == colour) ++rows;
  return rows;
}

// A picture `width` wide and 0.4 times as high, the mark's surroundings in white.
QImage Blank(int width) {
  return test::SolidImage(width, width * 2 / 5, kWhite);
}

TextMarkSettings FittingText() {
  TextMarkSettings m;
  m.text = QStringLiteral("HILT 标记");
  m.font = FontSpec{QStringLiteral("Liberation Sans"), 24};
  m.position = QStringLiteral("1");
  m.x = 30;
  m.y = 20;
  m.blend = 255;
  m.fitWidth = true;
  return m;
}

BarSettings FittingBars(int16_t style, int16_t count) {
  BarSettings b;
  b.topText = QStringLiteral("顶部 Top");
  b.bottomText = QStringLiteral("底部");
  b.colour = 0x00FF0000;  // blue, as Windows stores it
  b.textColour = 0x00FFFFFF;
  b.style = style;
  b.textPosition = QStringLiteral("2");
  b.font = FontSpec{QStringLiteral("宋体"), 20};
  b.count = count;
  b.fitWidth = true;
  return b;
}

// One way of drawing a fitting mark, and what to measure in its output: a length that grows
// with the picture's width, four times as long on a picture four times as wide, within
// `tolerance` pixels of the large picture. Text goes by whole pixels of its font: one pixel of
// the small picture, four of the large. Bars are as high as they are on a picture 1000 pixels
// wide, scaled as a whole: only their rounding to whole pixels counts.
struct FittingCase {
  const char* what;
  MarkChecks checks;
  std::function<int(const QImage& out)> measure;
  int tolerance;
  int16_t barStyle = 2;  // inside
};

MarkSettings FittingSettings() {
  MarkSettings s;
  s.textLogo = FittingText();
  s.textWatermark = FittingText();
  s.textWatermark.colour = 0x000000FF;  // red
  s.bars = FittingBars(2, 1);
  return s;
}

std::vector<FittingCase> FittingCases() {
  const auto inkHeight = [](const QImage& out) { return test::InkBox(out, kWhite).height(); };
  return {
      {"text logo: its height", {.textLogo = true}, inkHeight, 4},
      {"text logo: its left edge",
       {.textLogo = true},
       [](const QImage& out) { return test::InkBox(out, kWhite).left(); },
       4},
      {"text logo: its top edge",
       {.textLogo = true},
       [](const QImage& out) { return test::InkBox(out, kWhite).top(); },
       4},
      {"text watermark: its height", {.textWatermark = true}, inkHeight, 4},
      {"bar inside: its height",
       {.bar = true},
       [](const QImage& out) { return RunDown(out, kBlue); },
       2},
      {"bars outside: the rows they add",
       {.bar = true},
       [](const QImage& out) { return out.height() - out.width() * 2 / 5; },
       2,
       1},
      {"bars outside: the top bar's text",
       {.bar = true},
       [](const QImage& out) {
         const int barHeight = RunDown(out, kBlue);
         return test::InkBox(out.copy(0, 0, out.width(), barHeight), kBlue).height();
       },
       4,
       1},
  };
}

TEST(FitWidth, TextMarksAndBarsGrowWithThePictureWidth) {
  MarkSettings s = FittingSettings();
  const MarkTexts texts{s.bars.topText, s.bars.bottomText, s.textLogo.text, s.textWatermark.text};
  for (const FittingCase& c : FittingCases()) {
    s.bars = FittingBars(c.barStyle, 3);
    const MarkEngine engine(s, c.checks, MarkOrder::Batch);
    const int atSmall = c.measure(engine.Mark(Blank(1000), texts).picture);
    const int atLarge = c.measure(engine.Mark(Blank(4000), texts).picture);
    EXPECT_GT(atSmall, 5) << c.what;
    EXPECT_LE(std::abs(atLarge - 4 * atSmall), c.tolerance)
        << c.what << ": " << atSmall << ", " << atLarge;
  }
}

// On a picture 1000 pixels wide a fitting mark is the mark of fixed size, to the pixel.
TEST(FitWidth, AtAThousandPixelsAFittingMarkIsTheFixedOne) {
  MarkSettings fitting = FittingSettings();
  const MarkTexts texts{fitting.bars.topText, fitting.bars.bottomText, fitting.textLogo.text,
                        fitting.textWatermark.text};
  const struct {
    const char* what;
    MarkChecks checks;
    BarSettings bars;
  } cases[] = {
      {"text logo", {.textLogo = true}, fitting.bars},
      {"text watermark", {.textWatermark = true}, fitting.bars},
      {"bar inside, top", {.bar = true}, FittingBars(2, 1)},
      {"bars outside, both", {.bar = true}, FittingBars(1, 3)},
      {"bar outside, bottom", {.bar = true}, FittingBars(1, 2)},
  };
  for (const auto& c : cases) {
    fitting.bars = c.bars;
    MarkSettings fixed = fitting;
    fixed.bars.fitWidth = fixed.textLogo.fitWidth = fixed.textWatermark.fitWidth = false;
    const QImage withFit =
        MarkEngine(fitting, c.checks, MarkOrder::Batch).Mark(Blank(1000), texts).picture;
    const QImage withoutFit =
        MarkEngine(fixed, c.checks, MarkOrder::Batch).Mark(Blank(1000), texts).picture;
    ASSERT_FALSE(withFit.isNull()) << c.what;
    EXPECT_NE(test::InkBox(withFit, kWhite), QRect()) << c.what;
    EXPECT_EQ(withFit, withoutFit) << c.what;
  }
}

class FitWidthPictures : public testing::Test {
 protected:
  // A mark picture file: `inner` in the middle of a frame `frame` pixels wide of `frameColour`.
  QString MarkFile(QSize size, QRgb inner, int frame = 0, QRgb frameColour = kWhite) {
    QImage image = test::SolidImage(size.width(), size.height(), frameColour);
    for (int y = frame; y < size.height() - frame; ++y)
      for (int x = frame; x < size.width() - frame; ++x) image.setPixel(x, y, inner);
    const QString path = dir_.filePath(QStringLiteral("mark%1.bmp").arg(++marks_));
    EXPECT_TRUE(image.save(path));
    return path;
  }

  QTemporaryDir dir_;
  int marks_ = 0;
};

// An image mark at 20 % of the width is 200 pixels wide on a picture 1000 wide and 800 on one
// 4000 wide, keeping its aspect; its offsets scale with the width too.
TEST_F(FitWidthPictures, AnImageMarkTakesItsShareOfTheWidth) {
  ImageMarkSettings m;
  m.picturePath = MarkFile(QSize(50, 25), kRed);
  m.maskColour = 0x00FFFFFF;
  m.position = QStringLiteral("1");
  m.x = 10;
  m.y = 5;
  m.blend = 255;
  m.fitWidth = true;
  m.widthPercent = 20;
  // Larger than a mark of fixed size may be: a fitting one is never refused.
  ImageMarkSettings large = m;
  large.picturePath = MarkFile(QSize(kMaxMarkWidth + 99, 100), kRed);
  const struct {
    const char* what;
    MarkChecks checks;
    ImageMarkSettings mark;
    QSize expected1000;
  } cases[] = {
      {"image logo", {.imageLogo = true}, m, QSize(200, 100)},
      {"image watermark", {.imageWatermark = true}, m, QSize(200, 100)},
      {"a large image logo", {.imageLogo = true}, large, QSize(200, 50)},
  };
  for (const auto& c : cases) {
    MarkSettings s;
    s.imageLogo = s.imageWatermark = c.mark;
    const MarkEngine engine(s, c.checks, MarkOrder::Batch);
    for (const int scale : {1, 4}) {
      const MarkEngine::Marked marked = engine.Mark(Blank(1000 * scale), {});
      EXPECT_TRUE(marked.refusals.isEmpty()) << c.what;
      EXPECT_EQ(test::InkBox(marked.picture, kWhite),
                QRect(QPoint(10, 5) * scale, c.expected1000 * scale))
          << c.what << " x" << scale;
      EXPECT_EQ(marked.picture.pixel(10 * scale, 5 * scale), kRed) << c.what;
    }
  }
}

// The mask colour is left out before the mark is scaled: its pixels leave no trace in the smooth
// edges of the scaled mark, which are the mark's colour over the picture's.
TEST_F(FitWidthPictures, TheMaskColourIsLeftOutBeforeScaling) {
  MarkSettings s;
  s.imageLogo.picturePath = MarkFile(QSize(20, 20), kRed, 5, kWhite);
  s.imageLogo.maskColour = 0x00FFFFFF;
  s.imageLogo.position = QStringLiteral("9");
  s.imageLogo.fitWidth = true;
  s.imageLogo.widthPercent = 30;
  const MarkEngine engine(s, {.imageLogo = true}, MarkOrder::Batch);
  const QImage out = engine.Mark(test::SolidImage(1000, 600, qRgb(0, 0, 0)), {}).picture;
  int partlyRed = 0;
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x) {
      const QRgb p = out.pixel(x, y);
      ASSERT_EQ(qGreen(p) | qBlue(p), 0) << x << "," << y;
      if (qRed(p) > 0 && qRed(p) < 255) ++partlyRed;
    }
  EXPECT_GT(partlyRed, 0);
  // The red middle is half the mark of 300 pixels, centred: its edges, where the red covers half
  // the pixel, lie where the scaled middle ends.
  int half = 0;
  for (int x = 0; x < out.width(); ++x) half += qRed(out.pixel(x, 300)) >= 128;
  EXPECT_NEAR(half, 150, 2);
  EXPECT_NEAR(test::InkBox(out, qRgb(0, 0, 0)).center().x(), 500, 2);
}

TEST(FitWidth, SizesAndOffsetsScaleWithTheWidth) {
  EXPECT_EQ(FittedLength(10, 1000), 10);
  EXPECT_EQ(FittedLength(10, 4000), 40);
  EXPECT_EQ(FittedLength(-7, 500), -4);  // -3.5, half to even
  EXPECT_EQ(FittedLength(30000, 4000), INT16_MAX);
  EXPECT_EQ(FittedFontSize(24, 4000), 96.0f);
  EXPECT_EQ(FittedFontSize(9, 100), 1.0f);  // kept at the smallest size the settings take
  EXPECT_EQ(FittedFontSize(1000, 4000), 1638.0f);
  EXPECT_EQ(FittedMarkSize(QSize(50, 25), 20, 4000), QSize(800, 400));
  EXPECT_EQ(FittedMarkSize(QSize(300, 1), 1, 100), QSize(1, 1));
  EXPECT_EQ(FittedMarkSize(QSize(50, 25), 20, 0), QSize());
  // Fixed marks stay as they are.
  TextMarkSettings fixed = FittingText();
  fixed.fitWidth = false;
  EXPECT_EQ(FittedTextMark(fixed, 4000), fixed);
}

// A JPEG is decoded with room for bars outside that fit its width, which its header tells: the
// bars then grow it in place, pixel for pixel as they grow a copy.
TEST(FitWidth, BarsOutsideThatFitGrowADecodedJpegIntoItsRoom) {
  QByteArray jpeg;
  {
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(EncodeJpeg(test::SolidImage(1600, 300, qRgb(120, 120, 120)), 90, buffer));
  }
  EXPECT_EQ(JpegSize(jpeg), QSize(1600, 300));
  EXPECT_FALSE(JpegSize(EncodeBmp24(test::SolidImage(4, 4, kWhite))));
  MarkSettings s;
  s.bars = FittingBars(1, 3);
  const MarkTexts texts{s.bars.topText, s.bars.bottomText, {}, {}};
  const MarkEngine engine(s, {.bar = true}, MarkOrder::Batch);
  // Without the width nothing is reserved.
  EXPECT_TRUE(engine.RoomFor(texts).IsEmpty());

  const QImage copied = engine.Mark(DecodePicture(jpeg), texts).picture;
  QImage roomy;
  const PictureRoom room = engine.RoomFor(texts, JpegSize(jpeg)->width());
  const QImage inRoom =
      engine.Mark(DecodePicture(jpeg, nullptr, room, &roomy), texts, {}, nullptr, &roomy).picture;
  ASSERT_FALSE(copied.isNull());
  EXPECT_EQ(room.above + room.below, copied.height() - 300);
  EXPECT_TRUE(roomy.isNull());  // taken by the bars
  EXPECT_EQ(inRoom, copied);
}

}  // namespace
}  // namespace ostrelay
