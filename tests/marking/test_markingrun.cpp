// The marking run from end to end on real folders: real pictures in, real files out.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>
#include <map>

#include "jpeg/JpegEncoder.h"
#include "marking/MarkingRun.h"
#include "platform/CodePage.h"
#include "platform/ProgramFolder.h"
#include "render/TextMark.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"
#include "support/TestServices.h"

namespace ostrelay {
namespace {

using test::ReadAll;

// Records each status text and each hide or show call in order, so tests can compare whole
// sequences.
class RecordingView : public RunView {
 public:
  void ShowStatus(const QString& text) override { statuses << text; }
  void HideMainWindow() override { events << QStringLiteral("hide"); }
  void ShowMainWindow() override { events << QStringLiteral("show"); }
  QStringList statuses;
  QStringList events;
};

// Logs each tray call. AddTrayIcon reports the availability given at construction, so a test can
// model a desktop without a tray.
class ScriptedTray : public Tray {
 public:
  explicit ScriptedTray(bool available) : available_(available) {}
  bool AddTrayIcon() override {
    events << QStringLiteral("add");
    return available_;
  }
  bool FindTrayMenu() override {
    events << QStringLiteral("menu");
    return true;
  }
  void RemoveTrayIcon() override { events << QStringLiteral("remove"); }
  QStringList events;

 private:
  bool available_;
};

const QRgb kGrey = qRgb(120, 120, 120);

class MarkingRunTest : public testing::Test {
 protected:
  void SetUp() override {
    QDir().mkpath(WorkFolder());
    QDir().mkpath(LabelFolder());
    folder_ = pictures_.path();
    inputs_.pictures.folder = folder_;
    // Place 1 puts outputs under "temp", where Out reads them.
    inputs_.output.format = OutputFormat::Bmp;  // exact pixels unless a test wants JPEG
    inputs_.output.place = 1;
    run_.SetSettingsPath(home_.File(QStringLiteral("Ostrel.ini")));
  }

  QString Picture(const QString& name, QImage image) {
    const QString path = folder_ + QLatin1Char('/') + name;
    // Qt's image writers have no GIF format, so a ".gif" name gets PNG bytes. Every other name
    // takes its format from its suffix, because a null format lets Qt choose by extension.
    image.save(path, name.endsWith(QLatin1String(".gif")) ? "png" : nullptr);
    return path;
  }

  // Every test calls this after writing its pictures, so the list covers them.
  void List(const QString& pattern = FileTypes()[3].pattern) {
    inputs_.pictures = PictureList::Of(folder_, pattern);
  }

  QImage Out(const QString& name) const {
    // Converting to RGB32 lets outputs be compared with qRgb values and with each other whatever
    // format the file was stored in.
    return QImageReader(folder_ + QStringLiteral("/temp/") + name)
        .read()
        .convertToFormat(QImage::Format_RGB32);
  }

  // Sets a small blue Arial text logo at the given position code and ticks it.
  void TextLogo(const QString& text, int code = 1) {
    settings_.textLogo.text = text;
    settings_.textLogo.colour = 0x000000FF;
    settings_.textLogo.font.name = QStringLiteral("Arial");
    settings_.textLogo.font.sizePt = 12;
    settings_.textLogo.position = QString::number(code);
    inputs_.checks.textLogo = true;
  }

  test::TempProgramFolder home_;
  QTemporaryDir pictures_;
  QString folder_;
  test::ScriptedDialogs dialogs_;
  RecordingView view_;
  ScriptedTray tray_{true};
  test::FixedClock clock_;
  RunLog log_;
  MarkSettings settings_;
  LabelPanel labels_{dialogs_};
  // The run is declared after all the objects it is built from, since members initialise in
  // declaration order. The tests show it works on settings_ itself: texts change during a run and
  // are restored afterwards.
  MarkingRun run_{settings_, labels_, log_, dialogs_, view_, tray_, clock_};
  RunInputs inputs_;
};

TEST_F(MarkingRunTest, AnEmptyFolderEndsWithTheClosingMessage) {
  List();
  inputs_.checks.textLogo = true;
  run_.RunBatch(inputs_);
  // The first status is an empty string; the summary of zero files follows.
  EXPECT_EQ(view_.statuses,
            (QStringList{QString(), QStringLiteral("共有文件 0个,完成 0个,失败0个")}));
  ASSERT_EQ(dialogs_.Messages().size(), 1u);
  // The closing message carries the fixed clock's time.
  EXPECT_EQ(dialogs_.Messages()[0].text, QStringLiteral("任务已完成！2026/12/7 10:15:30"));
  EXPECT_EQ(dialogs_.Messages()[0].title, QStringLiteral("任务完成"));
  EXPECT_EQ(tray_.events,
            (QStringList{QStringLiteral("add"), QStringLiteral("menu"), QStringLiteral("remove")}));
  // The window is hidden while the run works and shown again afterwards.
  EXPECT_EQ(view_.events, (QStringList{QStringLiteral("hide"), QStringLiteral("show")}));
}

TEST_F(MarkingRunTest, WithNoMarkTickedTheRunEndsBeforeTheFirstPicture) {
  Picture(QStringLiteral("a.bmp"), test::SolidImage(20, 10, kGrey));
  Picture(QStringLiteral("b.bmp"), test::SolidImage(20, 10, kGrey));
  List();
  run_.RunBatch(inputs_);
  // No mark is ticked, so no picture is touched, no output folder is made and no closing message
  // is shown.
  EXPECT_TRUE(dialogs_.Messages().empty());
  EXPECT_TRUE(QDir(WorkFolder()).isEmpty());
  EXPECT_FALSE(QFileInfo::exists(folder_ + QStringLiteral("/temp")));
  // The window is still shown at the end.
  EXPECT_EQ(view_.events.last(), QStringLiteral("show"));
  // The settings file was written first, with every sign 0.
  EXPECT_TRUE(ReadAll(home_.File(QStringLiteral("Ostrel.ini"))).startsWith("[SIGN]\r\nBarSign=0"));
}

TEST_F(MarkingRunTest, AWindowWithoutATrayStaysInView) {
  ScriptedTray noTray(false);
  MarkingRun run(settings_, labels_, log_, dialogs_, view_, noTray, clock_);
  run.SetSettingsPath(home_.File(QStringLiteral("Ostrel.ini")));
  List();
  inputs_.checks.bar = true;
  run.RunBatch(inputs_);
  // When AddTrayIcon fails, the menu is never looked up and the window is never hidden, only shown
  // at the end.
  EXPECT_EQ(view_.events, QStringList{QStringLiteral("show")});
  EXPECT_EQ(noTray.events, (QStringList{QStringLiteral("add"), QStringLiteral("remove")}));
}

TEST_F(MarkingRunTest, JpegOutputIntoTempCountsLogsAndLeavesTheSourcesAlone) {
  const QString a = Picture(QStringLiteral("a.jpg"), test::SolidImage(64, 48, kGrey));
  const QString b = Picture(QStringLiteral("照片 二.JPG"), test::SolidImage(40, 30, kGrey));
  Picture(QStringLiteral("skip.bmp"), test::SolidImage(8, 8, kGrey));
  const QByteArray aBytes = ReadAll(a), bBytes = ReadAll(b);
  // Pattern 0 matches both ".jpg" and ".JPG" but not skip.bmp, as the names check shows.
  List(FileTypes()[0].pattern);
  ASSERT_EQ(inputs_.pictures.names,
            (QStringList{QStringLiteral("a.jpg"), QStringLiteral("照片 二.JPG")}));
  inputs_.output.format = OutputFormat::Jpeg;
  TextLogo(QStringLiteral("MARK"));
  run_.RunBatch(inputs_);

  EXPECT_EQ(Out(QStringLiteral("a.jpg")).size(), QSize(64, 48));
  // The output's suffix is written in lower case even though the source's suffix is ".JPG".
  EXPECT_EQ(Out(QStringLiteral("照片 二.jpg")).size(), QSize(40, 30));
  EXPECT_EQ(ReadAll(a), aBytes);
  EXPECT_EQ(ReadAll(b), bBytes);
  EXPECT_EQ(run_.Output().DoneCount, 2);
  EXPECT_EQ(view_.statuses.last(), QStringLiteral("共有文件 2个,完成 2个,失败0个"));
  // Each log line is the time, the name without its suffix, and the result, ended by CRLF, in list
  // order.
  EXPECT_EQ(log_.Text(), QStringLiteral("2026/12/7 10:15:30a文件保存成功\r\n"
                                        "2026/12/7 10:15:30照片 二文件保存成功\r\n"));
  // The working copies are gone, and the texts hold their templates again.
  EXPECT_TRUE(QDir(WorkFolder()).isEmpty());
  EXPECT_EQ(settings_.textLogo.text, QStringLiteral("MARK"));
}

TEST_F(MarkingRunTest, OutputNamesAndPlaces) {
  Picture(QStringLiteral("photo.jpeg"), test::SolidImage(16, 16, kGrey));
  Picture(QStringLiteral("pic.bmp"), test::SolidImage(16, 16, kGrey));
  Picture(QStringLiteral("anim.gif"), test::SolidImage(16, 16, kGrey));
  List();
  inputs_.output.format = OutputFormat::Jpeg;
  inputs_.output.place = 0;
  TextLogo(QStringLiteral("x"));
  run_.RunBatch(inputs_);
  // With place 0, outputs sit beside the sources.
  QStringList names = QDir(folder_).entryList(QDir::Files, QDir::Name);
  // An output name drops the source's last four characters and adds ".jpg". So "pic.bmp" gives
  // "pic.jpg", while the five-letter suffix of "photo.jpeg" leaves its dot behind, giving
  // "photo..jpg".
  EXPECT_EQ(names, (QStringList{QStringLiteral("anim.gif"), QStringLiteral("anim.jpg"),
                                QStringLiteral("photo..jpg"), QStringLiteral("photo.jpeg"),
                                QStringLiteral("pic.bmp"), QStringLiteral("pic.jpg")}));
  // The GIF source's output holds JPEG data.
  EXPECT_EQ(QImageReader(folder_ + QStringLiteral("/anim.jpg")).format(), QByteArray("jpeg"));
}

TEST_F(MarkingRunTest, OverTheSourcesACameraNameInCapitalsIsReplacedByItsMarkedSelf) {
  const QString src = folder_ + QStringLiteral("/IMG_0001.JPG");
  ASSERT_TRUE(SaveJpeg(test::SolidImage(20, 10, kGrey), src, 90));
  const QByteArray before = ReadAll(src);
  List(FileTypes()[0].pattern);
  // The fields are format, place and JPEG flags, in that order.
  inputs_.output = {OutputFormat::Jpeg, 0, JpegFlag::kDefault};
  TextLogo(QStringLiteral("x"));
  run_.RunBatch(inputs_);
  // Only the capitalised name remains, so the marked output has replaced the source rather than
  // sitting beside it under a lower-case suffix.
  EXPECT_EQ(QDir(folder_).entryList(QDir::Files), QStringList{QStringLiteral("IMG_0001.JPG")});
  EXPECT_NE(ReadAll(src), before);
  EXPECT_EQ(view_.statuses.last(), QStringLiteral("共有文件 1个,完成 1个,失败0个"));
}

TEST_F(MarkingRunTest, BmpOutputOverTheSourceCountsAndLogsLikeJpeg) {
  const QString src = Picture(QStringLiteral("photo.jpg"), test::SolidImage(16, 16, kGrey));
  List();
  inputs_.output.place = 0;
  TextLogo(QStringLiteral("x"));
  run_.RunBatch(inputs_);
  // BMP data under the old name.
  EXPECT_TRUE(ReadAll(src).startsWith("BM"));
  EXPECT_EQ(view_.statuses.last(), QStringLiteral("共有文件 1个,完成 1个,失败0个"));
  EXPECT_EQ(log_.Text(), QStringLiteral("2026/12/7 10:15:30photo文件保存成功\r\n"));

  // Into a "temp" that cannot be made: failed, said and logged as a JPEG save is.
  Picture(QStringLiteral("other.bmp"), test::SolidImage(16, 16, kGrey));
  // A file named "temp" blocks the output folder from being made.
  test::WriteAll(folder_ + QStringLiteral("/temp"), "not a folder");
  // Only other.bmp is listed, as the count of one file shows.
  List(FileTypes()[1].pattern);
  inputs_.output.place = 1;
  run_.RunBatch(inputs_);
  EXPECT_EQ(view_.statuses.last(), QStringLiteral("共有文件 1个,完成 0个,失败1个"));
  // The last message is the closing one, so the failure is the message before it.
  EXPECT_EQ(dialogs_.Messages()[dialogs_.Messages().size() - 2].text, QStringLiteral("保存失败！"));
  EXPECT_TRUE(log_.Text().endsWith(QStringLiteral("other文件保存失败\r\n")));
}

// Pictures whose outputs share a name: the output never replaces a file beside the sources that
// is not the picture's own, nor one this run wrote for another picture. That picture fails,
// said with the taken name; a "temp" file of an earlier run is replaced.
TEST_F(MarkingRunTest, AnOutputNeverReplacesAnotherPicture) {
  // Every source is saved as JPEG data whatever its suffix, so each one is readable and only the
  // output name decides the outcome.
  struct Case {
    const char* name;
    QStringList sources;
    int place;
    QStringList failed;  // sources that fail, in list order
    QString output;      // the one output that is written, from this source
  };
  const Case cases[] = {
      {"a.bmp, a.gif and a.jpg over the sources",
       {"a.bmp", "a.gif", "a.jpg"},
       0,
       {"a.bmp", "a.gif"},
       "a.jpg"},
      {"x.jpe and x.jpg over the sources", {"x.jpe", "x.jpg"}, 0, {"x.jpe"}, "x.jpg"},
      {"a.bmp and a.gif into temp", {"a.bmp", "a.gif"}, 1, {"a.gif"}, "a.bmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh folder, and folder_ is pointed at it so List and the checks use it.
    QTemporaryDir dir;
    folder_ = dir.path();
    std::map<QString, QByteArray> before;
    // Shades of 20, 120 and 220 tell the sources apart in the one output that gets written.
    int shade = 20;
    for (const QString& source : c.sources) {
      const QString path = folder_ + QLatin1Char('/') + source;
      ASSERT_TRUE(SaveJpeg(test::SolidImage(20, 10, qRgb(shade, shade, shade)), path, 90));
      shade += 100;
      before[source] = ReadAll(path);
    }
    // An output of an earlier run in "temp" may be replaced.
    QDir().mkpath(folder_ + QStringLiteral("/temp"));
    // In the third case this file is replaced by a.bmp's output: a.bmp wins the name, and a.gif,
    // which wants the same name, fails.
    test::WriteAll(folder_ + QStringLiteral("/temp/a.jpg"), "an earlier run's output");
    List();
    inputs_.output = {OutputFormat::Jpeg, static_cast<int16_t>(c.place), JpegFlag::kDefault};
    TextLogo(QStringLiteral("x"));
    // Clearing the messages confines each case's count to its own run.
    dialogs_.ClearMessages();
    run_.RunBatch(inputs_);

    QStringList failed;
    for (const auto& shown : dialogs_.Messages())
      if (shown.text.startsWith(QStringLiteral("目标文件名"))) failed << shown.text;
    QStringList expected;
    for (const QString& source : c.failed) {
      // The taken name follows the same rule as output names: the last four characters are
      // replaced by ".jpg". For example, "x.jpe" becomes "x.jpg", which is the other source's
      // name.
      const QString taken = source.left(source.size() - 4) + QStringLiteral(".jpg");
      expected << QStringLiteral("目标文件名 %1 已被占用，%2 未保存。").arg(taken, source);
    }
    EXPECT_EQ(failed, expected);
    EXPECT_EQ(view_.statuses.last(), QStringLiteral("共有文件 %1个,完成 1个,失败%2个")
                                         .arg(c.sources.size())
                                         .arg(c.failed.size()));
    // The one output is its own source's, marked; every other source is as it was.
    const QString outFolder = c.place == 0 ? folder_ : folder_ + QStringLiteral("/temp");
    const QString out =
        outFolder + QLatin1Char('/') + c.output.left(c.output.size() - 4) + QStringLiteral(".jpg");
    const QImage marked = QImageReader(out).read();
    ASSERT_EQ(marked.size(), QSize(20, 10));
    const QRgb corner = marked.pixel(19, 9);
    // For example, in the first case a.jpg is the third source, so its expected shade is 20 + 200
    // = 220.
    const int own = 20 + 100 * static_cast<int>(c.sources.indexOf(c.output));
    // A tolerance of 30 allows for JPEG loss while the shades, 100 apart, stay distinct.
    EXPECT_NEAR(qGreen(corner), own, 30);
    for (const QString& source : c.sources) {
      // Over the sources, the output's own source has been replaced by its marked self, so it is
      // not compared.
      if (c.place == 0 && source == c.output) continue;
      EXPECT_EQ(ReadAll(folder_ + QLatin1Char('/') + source), before[source])
          << source.toStdString();
    }
  }
}

TEST_F(MarkingRunTest, AnEncoderThatRefusesItsOptionsFailsEveryPicture) {
  Picture(QStringLiteral("a.jpg"), test::SolidImage(16, 16, kGrey));
  Picture(QStringLiteral("b.jpg"), test::SolidImage(16, 16, kGrey));
  List();
  inputs_.output.format = OutputFormat::Jpeg;
  // Extra bits above the quality and default flags make the encoder refuse its options, so each
  // picture fails.
  inputs_.output.jpegFlags = JpegFlag::kDefault | 0x800;
  TextLogo(QStringLiteral("x"));
  run_.RunBatch(inputs_);
  // There are two failure messages, one per picture, followed by the closing message.
  ASSERT_EQ(dialogs_.Messages().size(), 3u);
  for (int i : {0, 1}) {
    EXPECT_EQ(dialogs_.Messages()[i].text, QStringLiteral("保存失败！"));
    EXPECT_EQ(dialogs_.Messages()[i].icon, MessageIcon::Error);
  }
  EXPECT_EQ(view_.statuses.last(), QStringLiteral("共有文件 2个,完成 0个,失败2个"));
  EXPECT_EQ(log_.Text(), QStringLiteral("2026/12/7 10:15:30a文件保存失败\r\n"
                                        "2026/12/7 10:15:30b文件保存失败\r\n"));
  EXPECT_FALSE(QFileInfo::exists(folder_ + QStringLiteral("/temp/a.jpg")));
}

TEST_F(MarkingRunTest, BarsOutsideEnlargeThePicture) {
  Picture(QStringLiteral("p.bmp"), test::SolidImage(400, 300, kGrey));
  List();
  settings_.bars.style = 1;
  settings_.bars.count = 3;
  // Pixels read back as qRgb(0,0,255) for this value, so red sits in the low byte and blue in the
  // third.
  settings_.bars.colour = 0x00FF0000;
  settings_.bars.font.name = QStringLiteral("Arial");
  settings_.bars.font.sizePt = 9;
  settings_.bars.textPosition = QStringLiteral("2");
  inputs_.checks.bar = true;
  run_.RunBatch(inputs_);
  const QImage out = Out(QStringLiteral("p.bmp"));
  MeasuringLabel label;
  label.SetFont(settings_.bars.font);
  // A bar is the label's text height plus 70 twips. At 15 twips per pixel, a text height of 210
  // twips would make barTwips 280 and bar round(18.67) = 19.
  const int barTwips = label.HeightTwips() + 70;
  const int bar = static_cast<int>(RoundHalfEven(barTwips / 15.0));
  // Both bars are added in twips and rounded once; the bottom one starts at the canvas height
  // less one bar, in twips, rounded once.
  const int height = 300 + static_cast<int>(RoundHalfEven(2 * barTwips / 15.0));
  // Continuing the example, height is 300 + round(560/15 = 37.33) = 337, and bottomBar is
  // round((5055 − 280)/15 = 318.33) = 318.
  const int bottomBar = static_cast<int>(RoundHalfEven((height * 15 - barTwips) / 15.0));
  ASSERT_EQ(out.size(), QSize(400, height));
  // Each boundary is checked on both sides: bar colour, then picture, then bar colour again.
  EXPECT_EQ(out.pixel(0, bar - 1), qRgb(0, 0, 255));
  EXPECT_EQ(out.pixel(0, bar), kGrey);
  EXPECT_EQ(out.pixel(399, bottomBar - 1), kGrey);
  EXPECT_EQ(out.pixel(399, bottomBar), qRgb(0, 0, 255));
  EXPECT_EQ(out.pixel(399, height - 1), qRgb(0, 0, 255));
}

// A JPEG decoded with the room the bars will take is barred in place: the marked picture is the
// decoded one grown into its room, pixel for pixel what bars drawn on a copy give.
TEST_F(MarkingRunTest, BarsOutsideGrowADecodedPictureIntoItsRoom) {
  QByteArray jpeg;
  {
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(EncodeJpeg(test::SolidImage(300, 200, kGrey), 90, buffer));
  }
  // The bar count decides how many bars are drawn, so each count gives a different room above and
  // below.
  for (const int16_t count : {1, 2, 3}) {
    settings_.bars = {QStringLiteral("顶部 top"),
                      QStringLiteral("底部"),
                      0x00FF0000,
                      0x00FFFFFF,
                      1,
                      QStringLiteral("2"),
                      FontSpec{QStringLiteral("宋体"), 20},
                      count};
    // The last text mark's style flags stay in the label that measures the bars.
    settings_.textWatermark.font = FontSpec{QStringLiteral("Arial"), 40};
    settings_.textWatermark.font.bold = true;
    settings_.textWatermark.position = QStringLiteral("9");
    // Batch order with the bar and the text watermark ticked, so the label that measures the bars
    // keeps the watermark's font flags.
    const MarkEngine engine(settings_, {.bar = true, .textWatermark = true}, MarkOrder::Batch);
    const MarkTexts texts{
        settings_.bars.topText, settings_.bars.bottomText, {}, QStringLiteral("W")};

    // This is the reference result: bars drawn on a plainly decoded picture.
    const QImage copied = engine.Mark(DecodePicture(jpeg), texts).picture;
    QImage roomy;
    const PictureRoom room = engine.RoomFor(texts);
    // Here the picture is decoded with the room RoomFor reports, and Mark is handed that grown
    // picture through `roomy`.
    const QImage inRoom =
        engine.Mark(DecodePicture(jpeg, nullptr, room, &roomy), texts, {}, nullptr, &roomy).picture;
    ASSERT_FALSE(copied.isNull());
    // The room equals how much the bars grew the plain result.
    EXPECT_EQ(room.above + room.below, copied.height() - 200) << count;
    EXPECT_TRUE(roomy.isNull()) << count;  // taken by the bars
    EXPECT_EQ(inRoom, copied) << count;
  }
}

TEST_F(MarkingRunTest, WatermarksAreBlendedAtTheirStrength) {
  // Black under a white watermark makes the blend directly readable.
  Picture(QStringLiteral("p.bmp"), test::SolidImage(100, 80, qRgb(0, 0, 0)));
  const QString mark = home_.File(QStringLiteral("wm.bmp"));
  test::SolidImage(10, 10, qRgb(255, 255, 255)).save(mark);
  List();
  settings_.imageWatermark.picturePath = mark;
  settings_.imageWatermark.position = QStringLiteral("9");
  // The mask colour is green, which the white watermark does not contain, so none of it is left
  // out.
  settings_.imageWatermark.maskColour = 0x0000FF00;
  settings_.imageWatermark.blend = 128;
  inputs_.checks.imageWatermark = true;
  run_.RunBatch(inputs_);
  const QImage out = Out(QStringLiteral("p.bmp"));
  // Blending white over black at strength 128 gives 128 in every channel. The watermark lands over
  // the centre, while the corner at (5,5) stays black.
  EXPECT_EQ(out.pixel(50, 40), qRgb(128, 128, 128));
  EXPECT_EQ(out.pixel(5, 5), qRgb(0, 0, 0));
}

TEST_F(MarkingRunTest, ExifLabelsAreFilledFromEachPicturesOwnData) {
  const QString samples = test::ExifSamplesFolder();
  if (samples.isEmpty()) GTEST_SKIP() << "../shared/exif-samples is not beside the project";
  // Both samples are copied in, so each output must carry its own camera's model.
  for (const char* name : {"Canon_40D.jpg", "Nikon_D70.jpg"})
    QFile::copy(samples + QLatin1Char('/') + QLatin1String(name),
                folder_ + QLatin1Char('/') + QLatin1String(name));
  List();
  TextLogo(QStringLiteral("<相机>"));
  run_.RunBatch(inputs_);

  // Each output equals its picture with its own camera model drawn the same way.
  for (const auto& [name, model] :
       {std::pair{"Canon_40D.jpg", "Canon EOS 40D"}, std::pair{"Nikon_D70.jpg", "NIKON D70"}}) {
    DrawingContext ctx;
    const QString expectedPath = home_.File(QStringLiteral("expected.bmp"));
    const QString text = QLatin1String(model);
    // The expected picture is drawn with the same text routines on the source itself, at the same
    // font and colour.
    SetUpTextMark(ctx, text, settings_.textLogo.font);
    ASSERT_TRUE(ctx.canvas.Load(folder_ + QLatin1Char('/') + QLatin1String(name)));
    ASSERT_TRUE(DrawTextMark(ctx, expectedPath, 0, 0, 1, settings_.textLogo.colour,
                             *AnsiByteLength(text), text));
    EXPECT_EQ(Out(QLatin1String(name)),
              QImageReader(expectedPath).read().convertToFormat(QImage::Format_RGB32))
        << name;
  }
  // The tag is put back into the template after the run.
  EXPECT_EQ(settings_.textLogo.text, QStringLiteral("<相机>"));
}

TEST_F(MarkingRunTest, TheCopyrightSignOfAMarkTextAndOfALabelFileIsDrawnAsItself) {
  Picture(QStringLiteral("p.bmp"), test::SolidImage(240, 60, qRgb(255, 255, 255)));
  List();
  // A label written by a Linux editor: UTF-8 with a byte order mark.
  test::WriteAll(
      LabelFolder() + QStringLiteral("/owner.ini"),
      "\xEF\xBB\xBF[Label]\nName=<owner>\nKey=" + QStringLiteral("©奥斯特雷").toUtf8() + "\n");
  labels_.RefreshLabelList();
  TextLogo(QStringLiteral("© 2026 <owner>"));
  run_.RunBatch(inputs_);

  auto drawn = [&](const QString& text) {
    DrawingContext ctx;
    const QString path = home_.File(QStringLiteral("expected.bmp"));
    SetUpTextMark(ctx, text, settings_.textLogo.font);
    EXPECT_TRUE(ctx.canvas.Load(folder_ + QStringLiteral("/p.bmp")));
    EXPECT_TRUE(
        DrawTextMark(ctx, path, 0, 0, 1, settings_.textLogo.colour, *AnsiByteLength(text), text));
    return QImageReader(path).read().convertToFormat(QImage::Format_RGB32);
  };
  const QImage out = Out(QStringLiteral("p.bmp"));
  // The output matches the sign drawn as itself, from the mark text and from the label alike.
  EXPECT_EQ(out, drawn(QStringLiteral("© 2026 ©奥斯特雷")));
  // It also differs from the text with question marks, so the check would catch the sign turning
  // into '?'.
  EXPECT_NE(out, drawn(QStringLiteral("? 2026 ?奥斯特雷")));
}

TEST_F(MarkingRunTest, ABrokenPictureOrMarkFailsOnlyItsOwnStep) {
  Picture(QStringLiteral("a.jpg"), test::SolidImage(30, 30, kGrey));
  test::WriteAll(folder_ + QStringLiteral("/b.jpg"), "this is not a picture");
  Picture(QStringLiteral("c.jpg"), test::SolidImage(30, 30, kGrey));
  // A picture of the same name left in the work folder by an earlier program is never used.
  test::SolidImage(30, 30, kGrey).save(WorkFolder() + QStringLiteral("/b.jpg"));
  List();
  inputs_.output.format = OutputFormat::Jpeg;
  TextLogo(QStringLiteral("x"));
  // The image logo file is missing, yet a.jpg and c.jpg are still counted done, so a failing mark
  // step does not fail the picture.
  settings_.imageLogo.picturePath = home_.File(QStringLiteral("missing-logo.bmp"));
  settings_.imageLogo.position = QStringLiteral("1");
  inputs_.checks.imageLogo = true;
  run_.RunBatch(inputs_);
  EXPECT_EQ(view_.statuses.last(), QStringLiteral("共有文件 3个,完成 2个,失败1个"));
  // The unreadable source keeps its bytes and gets no output.
  EXPECT_EQ(ReadAll(folder_ + QStringLiteral("/b.jpg")), QByteArray("this is not a picture"));
  EXPECT_FALSE(QFileInfo::exists(folder_ + QStringLiteral("/temp/b.jpg")));
  EXPECT_EQ(dialogs_.Messages()[0].text, QStringLiteral("无法读取图片：b.jpg"));
  EXPECT_EQ(Out(QStringLiteral("c.jpg")).size(), QSize(30, 30));
}

TEST_F(MarkingRunTest, AnOutputFolderThatCannotBeMadeFailsEveryPictureAndDamagesNone) {
  const QString a = Picture(QStringLiteral("a.jpg"), test::SolidImage(30, 30, kGrey));
  const QByteArray before = ReadAll(a);
  // A file named "temp" stands where the output folder should be.
  test::WriteAll(folder_ + QStringLiteral("/temp"), "not a folder");
  List(FileTypes()[0].pattern);
  inputs_.output.format = OutputFormat::Jpeg;
  TextLogo(QStringLiteral("x"));
  run_.RunBatch(inputs_);
  EXPECT_EQ(view_.statuses.last(), QStringLiteral("共有文件 1个,完成 0个,失败1个"));
  EXPECT_EQ(dialogs_.Messages()[0].text, QStringLiteral("保存失败！"));
  EXPECT_EQ(ReadAll(a), before);
  // Neither the source nor the file blocking "temp" is changed.
  EXPECT_EQ(ReadAll(folder_ + QStringLiteral("/temp")), QByteArray("not a folder"));
}

// Photos above Qt's default allocation limit (about 33.5 megapixels) are marked; a picture
// whose header claims more than memory can hold fails alone, said as what it is.
TEST_F(MarkingRunTest, BigPhotosAreMarkedAndAnImpossibleOneFailsAlone) {
  // 8000×5000 is 40 megapixels, above the default limit the comment mentions.
  ASSERT_TRUE(SaveJpeg(test::SolidImage(8000, 5000, kGrey), folder_ + QStringLiteral("/a-40mp.jpg"),
                       JpegFlag::kDefault));
  QByteArray small;
  {
    QBuffer buffer(&small);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(EncodeJpeg(test::SolidImage(64, 48, kGrey), JpegFlag::kDefault, buffer));
  }
  test::WriteAll(folder_ + QStringLiteral("/b-huge.jpg"),
                 test::WithClaimedSize(small, 65000, 65000));
  Picture(QStringLiteral("c.jpg"), test::SolidImage(30, 30, kGrey));
  List(FileTypes()[0].pattern);
  inputs_.output.format = OutputFormat::Jpeg;
  TextLogo(QStringLiteral("40 MP"), 9);
  run_.RunBatch(inputs_);
  EXPECT_EQ(view_.statuses.last(), QStringLiteral("共有文件 3个,完成 2个,失败1个"));
  EXPECT_EQ(QImageReader(folder_ + QStringLiteral("/temp/a-40mp.jpg")).size(), QSize(8000, 5000));
  // There are only two messages: the unreadable picture first, then the closing one.
  ASSERT_EQ(dialogs_.Messages().size(), 2u);
  EXPECT_EQ(dialogs_.Messages()[0].text, QStringLiteral("无法读取图片：b-huge.jpg"));
  EXPECT_FALSE(QFileInfo::exists(folder_ + QStringLiteral("/temp/b-huge.jpg")));
}

TEST_F(MarkingRunTest, TheSingleRunMarksTheChosenPictureOnly) {
  const QString a = Picture(QStringLiteral("a.jpg"), test::SolidImage(30, 30, kGrey));
  Picture(QStringLiteral("b.jpg"), test::SolidImage(30, 30, kGrey));
  TextLogo(QStringLiteral("<日期>"));
  inputs_.checks.textLogo = true;
  dialogs_.AnswerNextOpenFile(a);
  // The single run shows no closing message and neither hides nor shows the window.
  run_.RunSingle(inputs_);
  EXPECT_TRUE(QFileInfo::exists(folder_ + QStringLiteral("/temp/a.jpg")));
  EXPECT_FALSE(QFileInfo::exists(folder_ + QStringLiteral("/temp/b.jpg")));
  EXPECT_TRUE(dialogs_.Messages().empty());
  EXPECT_TRUE(view_.events.isEmpty());
  EXPECT_EQ(settings_.textLogo.text, QStringLiteral("<日期>"));

  // Cancelling the dialog writes nothing.
  dialogs_.AnswerNextOpenFile(std::nullopt);
  // Removing "temp" first makes its absence after the cancelled run show that nothing was written.
  QDir(folder_ + QStringLiteral("/temp")).removeRecursively();
  run_.RunSingle(inputs_);
  EXPECT_FALSE(QFileInfo::exists(folder_ + QStringLiteral("/temp")));
}

// A segment of a JPEG file: its marker, its length and `content`.
QByteArray Segment(uint8_t marker, const QByteArray& content) {
  // The length field counts its own two bytes plus the content, stored big-endian, so content can
  // be at most 65533 bytes.
  const qsizetype length = content.size() + 2;
  return QByteArray("\xFF", 1) + char(marker) + char(length >> 8) + char(length & 0xFF) + content;
}

// The segments of a JPEG file before its picture data, whole.
QList<QByteArray> SegmentsOf(const QByteArray& jpeg) {
  QList<QByteArray> segments;
  // Reading starts after the 2-byte start-of-image marker. It stops at start of scan (0xDA), at a
  // byte that is not a marker, or at the end.
  qsizetype pos = 2;
  while (pos + 4 <= jpeg.size() && uint8_t(jpeg[pos]) == 0xFF && uint8_t(jpeg[pos + 1]) != 0xDA) {
    // The segment's whole size is its stored length plus the two marker bytes.
    const qsizetype size = 2 + (uint8_t(jpeg[pos + 2]) << 8 | uint8_t(jpeg[pos + 3]));
    segments << jpeg.mid(pos, size);
    pos += size;
  }
  return segments;
}

// A photo whose EXIF block is broken is marked all the same; its EXIF block is left out, the rest
// of its metadata kept, and the run log says so.
TEST_F(MarkingRunTest, ABrokenExifBlockIsLeftOutAndTheLogSaysSo) {
  const QString samples = test::ExifSamplesFolder();
  if (samples.isEmpty()) GTEST_SKIP() << "../shared/exif-samples is not beside the project";
  // A camera photo whose Exif sub-IFD claims 65535 entries, and a picture whose IFD0 lies far
  // outside its block.
  QFile::copy(samples + QStringLiteral("/crafted/syn_exififd_count_65535.jpg"),
              folder_ + QStringLiteral("/a.jpg"));
  // b.jpg carries a broken EXIF segment and an ICC profile segment, both inserted right after
  // start of image.
  QByteArray b = *EncodeJpegBytes(test::SolidImage(64, 48, kGrey), 75);
  const QByteArray icc = Segment(0xE2, QByteArray("ICC_PROFILE\0\x01\x01", 14) + "profile");
  b.insert(2, Segment(0xE1, QByteArray("Exif\0\0MM\0\x2A\x7F\xFF\xFF\xF0", 14)) + icc);
  test::WriteAll(folder_ + QStringLiteral("/b.jpg"), b);
  List(FileTypes()[0].pattern);
  inputs_.output.format = OutputFormat::Jpeg;
  TextLogo(QStringLiteral("MARK"));
  run_.RunBatch(inputs_);

  // The crafted sample's own size is 100×68.
  EXPECT_EQ(Out(QStringLiteral("a.jpg")).size(), QSize(100, 68));
  EXPECT_EQ(Out(QStringLiteral("b.jpg")).size(), QSize(64, 48));
  EXPECT_EQ(run_.Output().DoneCount, 2);
  // Each picture logs its save first and then its broken EXIF block, in list order.
  EXPECT_EQ(log_.Text(), QStringLiteral("2026/12/7 10:15:30a文件保存成功\r\n"
                                        "2026/12/7 10:15:30a文件的EXIF信息已损坏,未保留\r\n"
                                        "2026/12/7 10:15:30b文件保存成功\r\n"
                                        "2026/12/7 10:15:30b文件的EXIF信息已损坏,未保留\r\n"));
  for (const char* name : {"a.jpg", "b.jpg"}) {
    const QList<QByteArray> segments =
        SegmentsOf(ReadAll(folder_ + QStringLiteral("/temp/") + QLatin1String(name)));
    ASSERT_GE(segments.size(), 2) << name;
    EXPECT_EQ(uint8_t(segments[0][1]), 0xE0) << name;  // our JFIF header first
    EXPECT_EQ(uint8_t(segments[1][1]), 0xE2) << name;  // then the profile, and no EXIF block
    for (const QByteArray& segment : segments) EXPECT_NE(uint8_t(segment[1]), 0xE1) << name;
  }
  // The profile segment comes through byte for byte.
  EXPECT_EQ(SegmentsOf(ReadAll(folder_ + QStringLiteral("/temp/b.jpg")))[1], icc);
}

// Metadata as large as a segment holds is carried over whole, each segment as it was, in order:
// never split, cut or joined.
TEST_F(MarkingRunTest, SegmentsAsLargeAsTheyComeAreCarriedWhole) {
  const QByteArray xmp = Segment(
      0xE1, "http://ns.adobe.com/xap/1.0/" + QByteArray(1, '\0') + QByteArray(65533 - 29, 'x'));
  ASSERT_EQ(xmp.size(), 65537);
  QList<QByteArray> chunks;
  for (char n : {'\x01', '\x02'})
    chunks << Segment(0xE2, QByteArray("ICC_PROFILE\0", 12) + n + '\x02' +
                                QByteArray(65533 - 14, n == 1 ? 'p' : 'q'));
  QByteArray jpeg = *EncodeJpegBytes(test::SolidImage(64, 48, kGrey), 75);
  // The XMP segment sits between the two profile chunks, so the check also catches segments being
  // grouped or reordered.
  jpeg.insert(2, chunks[0] + xmp + chunks[1]);
  test::WriteAll(folder_ + QStringLiteral("/big.jpg"), jpeg);
  List(FileTypes()[0].pattern);
  inputs_.output.format = OutputFormat::Jpeg;
  TextLogo(QStringLiteral("MARK"));
  run_.RunBatch(inputs_);

  const QList<QByteArray> segments = SegmentsOf(ReadAll(folder_ + QStringLiteral("/temp/big.jpg")));
  ASSERT_GE(segments.size(), 4);
  EXPECT_EQ(uint8_t(segments[0][1]), 0xE0);
  // After the output's own JFIF header, the three segments follow exactly as inserted.
  EXPECT_EQ(segments.mid(1, 3), (QList<QByteArray>{chunks[0], xmp, chunks[1]}));
  EXPECT_EQ(Out(QStringLiteral("big.jpg")).size(), QSize(64, 48));
  EXPECT_EQ(log_.Text(), QStringLiteral("2026/12/7 10:15:30big文件保存成功\r\n"));
}

}  // namespace
}  // namespace ostrelay
