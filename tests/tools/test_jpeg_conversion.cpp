// Converting pictures into the "jpeg" sub-folder, and ostrelay-cli convert.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImageWriter>
#include <QTemporaryDir>

#include "cli/ConvertCommand.h"
#include "jpeg/JpegEncoder.h"
#include "marking/RunLog.h"
#include "platform/Busy.h"
#include "platform/PictureBox.h"
#include "support/JpegTestSupport.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"
#include "tools/JpegConversion.h"

namespace ostrelay {
namespace {

// Encodes the picture into memory as the reference. Tests compare the converter's file with it
// byte for byte, so they rely on the encoder giving the same bytes for the same picture and flags.
QByteArray Expected(const QImage& picture, int32_t flags) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(EncodeJpeg(picture, flags, buffer));
  return bytes;
}

class JpegConversion : public testing::Test {
 protected:
  // Writes the picture in the given format and reports the writer's error on failure; returns the
  // full path.
  QString Put(const QString& name, const QImage& picture, const char* format) {
    const QString path = dir_.filePath(name);
    QImageWriter writer(path, format);
    EXPECT_TRUE(writer.write(picture)) << writer.errorString().toStdString();
    return path;
  }
  QTemporaryDir dir_;
  test::ScriptedDialogs dialogs_;
  RunLog log_;
};

TEST_F(JpegConversion, BitmapGoesToTheJpegFolderAndIsLogged) {
  const QImage picture = test::PhotoLikePicture(45, 30);
  const QString source = Put(QStringLiteral("a.bmp"), picture, "bmp");
  const QByteArray sourceBytes = test::ReadAll(source);
  // The output goes to the "jpeg" sub-folder under the source's base name with ".jpg"; the source
  // itself stays unchanged.
  EXPECT_EQ(ConvertToJpeg(source, JpegFlag::kDefault, dialogs_, log_), ConversionResult::Converted);
  EXPECT_EQ(test::ReadAll(dir_.filePath(QStringLiteral("jpeg/a.jpg"))),
            Expected(picture, JpegFlag::kDefault));
  EXPECT_EQ(log_.Text(), QStringLiteral("a.jpg保存完成\r\n"));
  EXPECT_TRUE(dialogs_.Messages().empty());
  EXPECT_EQ(test::ReadAll(source), sourceBytes);
  // A busy depth of 0 after the call shows each busy mark taken during conversion was released.
  EXPECT_EQ(BusyDepth(), 0);
}

TEST_F(JpegConversion, SecondConversionReplacesTheFirst) {
  const QImage picture = test::PhotoLikePicture(45, 30);
  const QString source = Put(QStringLiteral("b.bmp"), picture, "bmp");
  // The reference is built from the picture as loaded from the file, which is what the converter
  // encodes.
  const QImage loaded = LoadPicture(source);
  ASSERT_EQ(ConvertToJpeg(source, JpegFlag::kDefault, dialogs_, log_), ConversionResult::Converted);
  // In the CLI cases below, --quality 90 gives 0x300 | 90 and the default 818 equals 0x300 | 50,
  // so the low byte holds the quality; here the high bits differ from the default.
  ASSERT_EQ(ConvertToJpeg(source, 0x400 | 90, dialogs_, log_), ConversionResult::Converted);
  EXPECT_EQ(test::ReadAll(dir_.filePath(QStringLiteral("jpeg/b.jpg"))),
            Expected(loaded, 0x400 | 90));
  EXPECT_EQ(log_.Text(), QStringLiteral("b.jpg保存完成\r\nb.jpg保存完成\r\n"));
}

TEST_F(JpegConversion, IconIsEncodedAtItsOwnSize) {
  const QString source =
      Put(QStringLiteral("c.ico"), test::SolidImage(32, 32, qRgb(200, 10, 10)), "ico");
  ASSERT_EQ(ConvertToJpeg(source, JpegFlag::kDefault, dialogs_, log_), ConversionResult::Converted);
  QStringList warnings;
  const QImage decoded =
      test::DecodeWithQt(test::ReadAll(dir_.filePath(QStringLiteral("jpeg/c.jpg"))), &warnings);
  // The icon keeps its 32x32 size, and Qt decodes the result without warnings.
  EXPECT_EQ(decoded.size(), QSize(32, 32));
  EXPECT_TRUE(warnings.isEmpty());
}

TEST_F(JpegConversion, UnreadableFileIsSkippedSilently) {
  const QString source = dir_.filePath(QStringLiteral("d.bmp"));
  ASSERT_TRUE(test::WriteAll(source, "not a picture"));
  // An unreadable source gives no dialog, no log line and no output file.
  EXPECT_EQ(ConvertToJpeg(source, JpegFlag::kDefault, dialogs_, log_),
            ConversionResult::Unreadable);
  EXPECT_TRUE(log_.Text().isEmpty());
  EXPECT_TRUE(dialogs_.Messages().empty());
  EXPECT_FALSE(QFileInfo::exists(dir_.filePath(QStringLiteral("jpeg/d.jpg"))));
}

TEST_F(JpegConversion, FailedSaveShowsTheErrorAndLogsIt) {
  const QString source = Put(QStringLiteral("e.bmp"), test::PhotoLikePicture(10, 10), "bmp");
  // A plain file where the folder should be: the folder cannot be made, the save fails.
  ASSERT_TRUE(test::WriteAll(dir_.filePath(QStringLiteral("jpeg")), "in the way"));
  // The failure must show exactly one error dialog with the application title, log the failed
  // name, and leave the blocking file as it was.
  EXPECT_EQ(ConvertToJpeg(source, JpegFlag::kDefault, dialogs_, log_),
            ConversionResult::SaveFailed);
  ASSERT_EQ(dialogs_.Messages().size(), 1u);
  EXPECT_EQ(dialogs_.Messages()[0].text, QStringLiteral("保存失败！"));
  EXPECT_EQ(dialogs_.Messages()[0].title, ApplicationTitle());
  EXPECT_EQ(dialogs_.Messages()[0].icon, MessageIcon::Error);
  EXPECT_EQ(log_.Text(), QStringLiteral("e.jpg保存失败\r\n"));
  EXPECT_EQ(test::ReadAll(dir_.filePath(QStringLiteral("jpeg"))), "in the way");
  EXPECT_EQ(BusyDepth(), 0);
}

// ---- ostrelay-cli convert -------------------------------------------------------------------

struct CliCase {
  const char* name;
  QStringList options;
  // Checked by comparing the written file with Expected(picture, flags).
  int32_t flags;  // what the written file must have been encoded with
};

class JpegConvertCommand : public testing::TestWithParam<CliCase> {};

// The options come before the source path. On success, standard output gets one line per file
// ending in LF, unlike the run log's CR LF.
TEST_P(JpegConvertCommand, OptionsMakeTheFlags) {
  QTemporaryDir dir;
  const QImage picture = test::PhotoLikePicture(40, 20);
  const QString source = dir.filePath(QStringLiteral("p.bmp"));
  ASSERT_TRUE(picture.save(source, "bmp"));
  QByteArray out, err;
  QBuffer outDevice(&out), errDevice(&err);
  outDevice.open(QIODevice::WriteOnly);
  errDevice.open(QIODevice::WriteOnly);
  test::ScriptedDialogs dialogs;
  EXPECT_EQ(
      RunConvertCommand(GetParam().options + QStringList{source}, outDevice, errDevice, dialogs), 0)
      << err.toStdString();
  EXPECT_EQ(out, "p.jpg保存完成\n");
  EXPECT_EQ(test::ReadAll(dir.filePath(QStringLiteral("jpeg/p.jpg"))),
            Expected(picture, GetParam().flags));
}

// Each case is named after its name field, so a failure names the option set.
INSTANTIATE_TEST_SUITE_P(
    Options, JpegConvertCommand,
    testing::Values(CliCase{"Default", {}, 818},
                    CliCase{"Quality", {"--quality", "90"}, 0x300 | 90},
                    CliCase{"Sampling2x1", {"--sampling", "2x1"}, 0x100 | 50},
                    CliCase{"Sampling1x2", {"--sampling", "1x2"}, 0x200 | 50},
                    CliCase{"Sampling1x1", {"--quality", "75", "--sampling", "1x1"}, 75},
                    CliCase{"Grey", {"--grey"}, 0x700 | 50},
                    CliCase{"RawFlags", {"--flags", "0x164"}, 0x164},
                    CliCase{"RawFlagsDecimal", {"--flags", "100"}, 100}),
    [](const testing::TestParamInfo<CliCase>& info) { return info.param.name; });

struct CliErrorCase {
  const char* name;
  QStringList args;
  const char* says;
};

class JpegConvertCommandErrors : public testing::TestWithParam<CliErrorCase> {};

// Usage errors exit with 2, explain themselves on the error stream and print nothing to standard
// output.
TEST_P(JpegConvertCommandErrors, UsageErrorsExitWith2) {
  QByteArray out, err;
  QBuffer outDevice(&out), errDevice(&err);
  outDevice.open(QIODevice::WriteOnly);
  errDevice.open(QIODevice::WriteOnly);
  test::ScriptedDialogs dialogs;
  EXPECT_EQ(RunConvertCommand(GetParam().args, outDevice, errDevice, dialogs), 2);
  EXPECT_TRUE(err.contains(GetParam().says)) << err.toStdString();
  EXPECT_TRUE(out.isEmpty());
}

// MissingValue puts --quality last, with no value after it. FlagsWithQuality shows that raw
// --flags cannot be mixed with the option shortcuts such as --grey.
INSTANTIATE_TEST_SUITE_P(
    Cases, JpegConvertCommandErrors,
    testing::Values(
        CliErrorCase{"NoFile", {}, "no FILE given"},
        CliErrorCase{"QualityTooHigh", {"--quality", "101", "a.bmp"}, "0 to 100"},
        CliErrorCase{"QualityNotANumber", {"--quality", "x", "a.bmp"}, "0 to 100"},
        CliErrorCase{"BadSampling", {"--sampling", "4x4", "a.bmp"}, "2x2, 2x1, 1x2 or 1x1"},
        CliErrorCase{"MissingValue", {"--quality"}, "needs a value"},
        CliErrorCase{
            "FlagsWithQuality", {"--flags", "818", "--grey", "a.bmp"}, "cannot be combined"},
        CliErrorCase{"UnknownOption", {"--fast", "a.bmp"}, "unknown option"}),
    [](const testing::TestParamInfo<CliErrorCase>& info) { return info.param.name; });

TEST(JpegConvertCommandRun, GoesOnAfterABadFileAndExitsWith1) {
  QTemporaryDir dir;
  const QString good = dir.filePath(QStringLiteral("good.bmp"));
  ASSERT_TRUE(test::PhotoLikePicture(8, 8).save(good, "bmp"));
  const QString bad = dir.filePath(QStringLiteral("bad.gif"));
  ASSERT_TRUE(test::WriteAll(bad, "GIF89a broken"));
  QByteArray out, err;
  QBuffer outDevice(&out), errDevice(&err);
  outDevice.open(QIODevice::WriteOnly);
  errDevice.open(QIODevice::WriteOnly);
  test::ScriptedDialogs dialogs;
  // --flags comes after the files and still applies. The bad file is reported and the run goes on
  // to the good one; any failed file makes the exit code 1.
  EXPECT_EQ(RunConvertCommand({bad, good, QStringLiteral("--flags"), QStringLiteral("0x900")},
                              outDevice, errDevice, dialogs),
            1);
  EXPECT_TRUE(err.contains("cannot be read as a picture")) << err.toStdString();
  // 0x800 is refused by the encoder: the save of the readable file fails and says so.
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(dialogs.Messages()[0].text, QStringLiteral("保存失败！"));
  // The save failure of the readable file also reaches standard output under its .jpg name.
  EXPECT_EQ(out, "good.jpg保存失败\n");
}

}  // namespace
}  // namespace ostrelay
