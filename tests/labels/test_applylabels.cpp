#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include "cli/ExifCommand.h"
#include "labels/Labels.h"
#include "platform/ProgramFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"

namespace ostrelay {
namespace {

class ApplyLabelsTest : public testing::Test {
 protected:
  void SetUp() override {
    QDir().mkpath(LabelFolder());
    samples_ = test::ExifSamplesFolder();
    test::SolidImage(8, 8, qRgb(1, 2, 3)).save(dir_.filePath(QStringLiteral("plain.bmp")));
  }

  void AddLabel(const QString& tag, const QString& value) {
    panel_.SetTag(tag);
    panel_.SetValue(value);
    panel_.AddLabel();
  }

  QString Sample(const char* name) const {
    return samples_ + QLatin1Char('/') + QLatin1String(name);
  }

  QString Apply(const QString& picture, QString text, LabelSwitches switches = {}) {
    ApplyLabels(picture, text, panel_, switches);
    return text;
  }

  test::TempProgramFolder home_;
  test::ScriptedDialogs dialogs_;
  LabelPanel panel_{dialogs_};
  QTemporaryDir dir_;
  QString samples_;
};

#define REQUIRE_SAMPLES()                                          \
  if (samples_.isEmpty())                                          \
  GTEST_SKIP() << "the camera pictures of ../shared/exif-samples " \
                  "are not beside the project"

TEST_F(ApplyLabelsTest, EveryExifLabelFromTheCamerasOwnData) {
  REQUIRE_SAMPLES();
  EXPECT_EQ(Apply(Sample("Canon_40D.jpg"),
                  QStringLiteral("<相机>|<快门>|<ISO>|<光圈>|<日期>|<时间>|<品牌>|<高度>|<宽度>")),
            QStringLiteral("Canon EOS 40D|1/160 s|100|F 7.1|2008/05/30|15:56:01|Canon|68|100"));
  // An unreduced fraction, and no ISO tag of its own: that label stays as typed.
  EXPECT_EQ(
      Apply(Sample("Canon_PowerShot_S40.jpg"), QStringLiteral("<光圈> <快门> [<ISO>] <宽度>")),
      QStringLiteral("F 4.9 1/500 s [<ISO>] 2272"));
}

TEST_F(ApplyLabelsTest, CasesOfTheSubstitutionRules) {
  REQUIRE_SAMPLES();
  AddLabel(QStringLiteral("<店>"), QStringLiteral("摄于<日期>"));
  AddLabel(QStringLiteral("<时间>"), QStringLiteral("custom time"));
  struct Case {
    const char* picture;
    const char16_t* text;
    LabelSwitches switches;
    const char16_t* expected;
  };
  const Case cases[] = {
      // Each label once per text: the second occurrence stays.
      {"Canon_40D.jpg", u"<相机> <相机>", {}, u"Canon EOS 40D <相机>"},
      // A custom value may bring in an EXIF label, which is then replaced.
      {"Canon_40D.jpg", u"<店>", {}, u"摄于2008/05/30"},
      // A custom tag equal to an EXIF tag takes its first occurrence first.
      {"Canon_40D.jpg", u"<时间> <时间>", {}, u"custom time 15:56:01"},
      // Custom labels off: custom tags stay as typed, EXIF labels are filled.
      {"Canon_40D.jpg", u"<店> <品牌>", {.custom = false, .exif = true}, u"<店> Canon"},
      // EXIF labels off.
      {"Canon_40D.jpg", u"<店> <品牌>", {.custom = true, .exif = false}, u"摄于<日期> <品牌>"},
      // No exposure time: <快门> stays as typed, every other label is filled.
      {"Fujifilm_FinePix6900ZOOM.jpg",
       u"<相机> <快门> <店>",
       {},
       u"FinePix6900ZOOM <快门> 摄于2001/02/19"},
      // An exposure time of 541/1000000 forms no shutter text; the rest is filled.
      {"HMD_Nokia_8.3_5G.jpg",
       u"<品牌> <相机> | <日期> <快门>",
       {},
       u"HMD Global Nokia 8.3 5G | 2022/08/14 <快门>"},
      // A model padded with zero bytes ends at the first: no box drawn after it.
      {"canon-ixus.jpg", u"[<相机>]", {}, u"[Canon DIGITAL IXUS]"},
      // No EXIF block at all.
      {"no_exif.jpg", u"<日期>", {}, u"<日期>"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Apply(Sample(c.picture), QString::fromUtf16(c.text), c.switches),
              QString::fromUtf16(c.expected))
        << c.picture << " " << QString::fromUtf16(c.text).toStdString();
}

TEST_F(ApplyLabelsTest, ABitmapKeepsItsExifLabels) {
  const QString bmp = dir_.filePath(QStringLiteral("plain.bmp"));
  EXPECT_EQ(Apply(bmp, QStringLiteral("拍摄于<日期>")), QStringLiteral("拍摄于<日期>"));
  EXPECT_EQ(Apply(dir_.filePath(QStringLiteral("missing.jpg")), QStringLiteral("<日期>")),
            QStringLiteral("<日期>"));
}

TEST_F(ApplyLabelsTest, AnEmptyTagPutsItsValueInFrontOfEveryText) {
  test::WriteAll(LabelFolder() + QStringLiteral("/blank.ini"), "[Label]\r\nName=\r\nKey=>>\r\n");
  panel_.RefreshLabelList();
  const QString bmp = dir_.filePath(QStringLiteral("plain.bmp"));
  EXPECT_EQ(Apply(bmp, QStringLiteral("text")), QStringLiteral(">>text"));
  EXPECT_EQ(Apply(bmp, QString()), QStringLiteral(">>"));
}

TEST_F(ApplyLabelsTest, TheCustomStepEndsOnTheLastLabelWhateverWasTyped) {
  AddLabel(QStringLiteral("<a>"), QStringLiteral("1"));
  AddLabel(QStringLiteral("<b>"), QStringLiteral("2"));
  panel_.SetTag(QStringLiteral("<typed>"));
  panel_.SetValue(QStringLiteral("not added"));
  EXPECT_EQ(Apply(dir_.filePath(QStringLiteral("plain.bmp")), QStringLiteral("<b><a>")),
            QStringLiteral("21"));
  EXPECT_EQ(panel_.SelectedIndex(), 1);
  EXPECT_EQ(panel_.CurrentLabelName(), QStringLiteral("b"));
  EXPECT_EQ(panel_.Tag(), QStringLiteral("<b>"));
  EXPECT_EQ(panel_.Value(), QStringLiteral("2"));
}

TEST_F(ApplyLabelsTest, TagsBeyondPosition32767CannotBeReplaced) {
  QString text = QString(32766, QLatin1Char('x')) + QStringLiteral("<a>");
  EXPECT_TRUE(ReplaceFirst(text, QStringLiteral("<a>"), QStringLiteral("1")));  // starts at 32767
  EXPECT_TRUE(text.endsWith(QLatin1Char('1')));
  text = QString(32767, QLatin1Char('x')) + QStringLiteral("<a>");
  EXPECT_FALSE(ReplaceFirst(text, QStringLiteral("<a>"), QStringLiteral("1")));
  EXPECT_TRUE(text.endsWith(QStringLiteral("<a>")));

  // A custom label out of reach is skipped, the next one is still replaced.
  AddLabel(QStringLiteral("<a>"), QStringLiteral("1"));
  AddLabel(QStringLiteral("<b>"), QStringLiteral("2"));
  const QString far = QString(32767, QLatin1Char('x'));
  const QString out = Apply(dir_.filePath(QStringLiteral("plain.bmp")),
                            QStringLiteral("<b>") + far + QStringLiteral("<a>"));
  EXPECT_EQ(out, QStringLiteral("2") + far + QStringLiteral("<a>"));

  // An EXIF label out of reach stays as typed, and the others are filled all the same.
  REQUIRE_SAMPLES();
  EXPECT_EQ(
      Apply(Sample("Canon_40D.jpg"), QStringLiteral("<品牌>") + far + QStringLiteral("<相机>"),
            {.custom = false, .exif = true}),
      QStringLiteral("Canon") + far + QStringLiteral("<相机>"));
}

TEST_F(ApplyLabelsTest, TheCommandLineTriesAMarkTextOnPicturesAsARunWould) {
  REQUIRE_SAMPLES();
  AddLabel(QStringLiteral("<店>"), QStringLiteral("Ostrelay <品牌>"));
  auto run = [](const QStringList& args) {
    QBuffer out, err;
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    const int status = RunExifCommand(args, out, err);
    return std::pair{status, QString::fromUtf8(out.data() + err.data())};
  };
  const QString canon = Sample("Canon_40D.jpg");
  const QString bmp = dir_.filePath(QStringLiteral("plain.bmp"));
  EXPECT_EQ(run({QStringLiteral("--apply"), QStringLiteral("<店> <相机>"), canon}),
            (std::pair{0, QStringLiteral("Ostrelay Canon Canon EOS 40D\n")}));
  EXPECT_EQ(
      run({QStringLiteral("--no-custom"), QStringLiteral("--apply=<店> <相机>"), canon, bmp}),
      (std::pair{0, QStringLiteral("==> %1 <==\n<店> Canon EOS 40D\n\n==> %2 <==\n<店> <相机>\n")
                        .arg(canon, bmp)}));
  EXPECT_EQ(run({QStringLiteral("--no-exif"), QStringLiteral("--apply"),
                 QStringLiteral("<店> <相机>"), canon}),
            (std::pair{0, QStringLiteral("Ostrelay <品牌> <相机>\n")}));
  EXPECT_EQ(run({QStringLiteral("--apply")}).first, 2);
}

}  // namespace
}  // namespace ostrelay
