// A save that fails returns false and leaves the target as it was, byte for byte, with nothing
// left behind in its folder.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <csignal>
#include <functional>

#include "jpeg/JpegEncoder.h"
#include "support/FailingDevice.h"
#include "support/JpegTestSupport.h"
#include "support/TestFiles.h"

namespace ostrelay {
namespace {

// Tests that every failed JPEG save returns false and leaves the target file exactly as it was,
// with no extra files in its folder. The refusal cases are listed as `RefusedCase` entries and
// each runs through one shared test body. Separate tests cover unwritable paths, the
// `FileCanBeCreated` probe and devices that fail part-way through a write. `kOldContent` is the
// content each target starts with, and the tests check that it is still there after the failed
// save.
const QByteArray kOldContent = "the user's picture, which must survive";

// Packs the picture into a DIB, lets `change` edit the parsed header, then writes the width,
// height, planes, bit count and compression back at their little-endian offsets 4, 8, 12, 14 and
// 16 of the info header. Edits to any other header field are not written back.
QByteArray DibWithHeader(const QImage& picture, int bitsPerPixel,
                         const std::function<void(BitmapInfoHeader&)>& change) {
  QByteArray dib = test::PackedDib(picture, bitsPerPixel);
  BitmapInfoHeader h;
  ReadBitmapInfoHeader(dib, h);
  change(h);
  auto* p = reinterpret_cast<uchar*>(dib.data());
  qToLittleEndian<int32_t>(h.width, p + 4);
  qToLittleEndian<int32_t>(h.height, p + 8);
  qToLittleEndian<uint16_t>(h.planes, p + 12);
  qToLittleEndian<uint16_t>(h.bitCount, p + 14);
  qToLittleEndian<uint32_t>(h.compression, p + 16);
  return dib;
}

// `name` becomes the test-name suffix through the generator at the end of the instantiation, so it
// must stay unique and contain only letters, digits or underscores.
struct RefusedCase {
  const char* name;
  std::function<bool(const QString& path)> save;
};

class JpegRefused : public testing::TestWithParam<RefusedCase> {};

// The entry list includes hidden and system files so that a leftover temporary file fails the test
// even if its name starts with a dot.
TEST_P(JpegRefused, ReturnsFalseAndLeavesTheTarget) {
  QTemporaryDir dir;
  const QString target = dir.filePath(QStringLiteral("photo.jpg"));
  ASSERT_TRUE(test::WriteAll(target, kOldContent));
  EXPECT_FALSE(GetParam().save(target));
  EXPECT_EQ(test::ReadAll(target), kOldContent);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
            QStringList{QStringLiteral("photo.jpg")});
}

// The picture is built once on first use and then shared by every case, so the cases differ only
// in the argument under test.
const QImage& Small() {
  static const QImage picture = test::PhotoLikePicture(20, 12);
  return picture;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JpegRefused,
    testing::Values(
        RefusedCase{"Quality101ThroughSaveJpeg",
                    [](const QString& p) { return SaveJpeg(Small(), p, 0x300 | 101); }},
        RefusedCase{"ReservedFlagThroughSaveJpeg",
                    [](const QString& p) {
                      return SaveJpeg(Small(), p, JpegFlag::kDefault | JpegFlag::kReserved);
                    }},
        RefusedCase{"ReservedFlagThroughBitmap",
                    [](const QString& p) {
                      return EncodeDibToJpeg(test::PackedDib(Small(), 24), p,
                                             JpegFlag::kDefault | JpegFlag::kReserved);
                    }},
        RefusedCase{"NullPicture",
                    [](const QString& p) { return SaveJpeg(QImage(), p, JpegFlag::kDefault); }},
        RefusedCase{"TopDownBitmap",
                    [](const QString& p) {
                      // A negative height is how a DIB marks rows stored top-down.
                      return EncodeDibToJpeg(
                          DibWithHeader(Small(), 24,
                                        [](BitmapInfoHeader& h) { h.height = -h.height; }),
                          p, JpegFlag::kDefault);
                    }},
        RefusedCase{"SixteenBitBitmap",
                    [](const QString& p) {
                      return EncodeDibToJpeg(
                          DibWithHeader(Small(), 32, [](BitmapInfoHeader& h) { h.bitCount = 16; }),
                          p, JpegFlag::kDefault);
                    }},
        RefusedCase{"CompressedBitmap",
                    [](const QString& p) {
                      // Any nonzero compression field means the pixel data is not plain rows.
                      return EncodeDibToJpeg(
                          DibWithHeader(Small(), 32,
                                        [](BitmapInfoHeader& h) { h.compression = 3; }),
                          p, JpegFlag::kDefault);
                    }},
        RefusedCase{"TwoPlanes",
                    [](const QString& p) {
                      return EncodeDibToJpeg(
                          DibWithHeader(Small(), 24, [](BitmapInfoHeader& h) { h.planes = 2; }), p,
                          JpegFlag::kDefault);
                    }},
        RefusedCase{"ZeroWidthBitmap",
                    [](const QString& p) {
                      return EncodeDibToJpeg(
                          DibWithHeader(Small(), 24, [](BitmapInfoHeader& h) { h.width = 0; }), p,
                          JpegFlag::kDefault);
                    }},
        RefusedCase{"BitsShorterThanTheRows",
                    [](const QString& p) {
                      // Dropping the last byte leaves the bit data one byte short of the rows that
                      // the header declares.
                      return EncodeDibToJpeg(test::PackedDib(Small(), 24).chopped(1), p,
                                             JpegFlag::kDefault);
                    }},
        RefusedCase{"HeaderClaimsMoreRowsThanGiven",
                    [](const QString& p) {
                      // The header declares 5000 rows, but the bits hold only the 12 rows of the
                      // small picture.
                      return EncodeDibToJpeg(
                          DibWithHeader(Small(), 24, [](BitmapInfoHeader& h) { h.height = 5000; }),
                          p, JpegFlag::kDefault);
                    }},
        RefusedCase{"BitmapWiderThan65535",
                    [](const QString& p) {
                      // 65536 is one past the largest side that a 16-bit JPEG frame field can
                      // hold; the next three cases probe the same bound on each side and entry
                      // point.
                      return EncodeDibToJpeg(
                          test::PackedDib(QImage(65536, 1, QImage::Format_RGB32), 24), p,
                          JpegFlag::kDefault);
                    }},
        RefusedCase{"BitmapTallerThan65535",
                    [](const QString& p) {
                      return EncodeDibToJpeg(
                          test::PackedDib(QImage(1, 65536, QImage::Format_RGB32), 24), p,
                          JpegFlag::kDefault);
                    }},
        RefusedCase{"PictureWiderThan65535",
                    [](const QString& p) {
                      return SaveJpeg(QImage(65536, 1, QImage::Format_RGB32), p,
                                      JpegFlag::kDefault);
                    }},
        RefusedCase{"PictureTallerThan65535",
                    [](const QString& p) {
                      return SaveJpeg(QImage(2, 70000, QImage::Format_RGB32), p,
                                      JpegFlag::kDefault);
                    }}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

// 65535 is the largest side that must still be accepted, just under the 65536 refused above.
TEST(JpegRefused, LargestSidesAreAccepted) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("wide.jpg"));
  ASSERT_TRUE(SaveJpeg(test::SolidImage(65535, 1, qRgb(10, 200, 30)), path, JpegFlag::kDefault));
  std::vector<test::Segment> segments;
  QByteArray scan;
  ASSERT_TRUE(test::SplitJpeg(test::ReadAll(path), segments, scan));
  EXPECT_EQ(segments[2].body.left(5).toHex(), "080001ffff");
  // libjpeg-turbo reads at most 65500 pixels a side; up to there it decodes.
  ASSERT_TRUE(SaveJpeg(test::SolidImage(3, 65500, qRgb(10, 200, 30)), path, JpegFlag::kDefault));
  // The decoder must also report no warnings, so a picture that decodes but is reported as damaged
  // still fails.
  QStringList warnings;
  EXPECT_EQ(test::DecodeWithQt(test::ReadAll(path), &warnings).size(), QSize(3, 65500));
  EXPECT_TRUE(warnings.isEmpty());
}

// ---- Paths that cannot be written -----------------------------------------------------------

TEST(JpegPaths, MissingFolderOrFileAsFolderFails) {
  QTemporaryDir dir;
  ASSERT_TRUE(test::WriteAll(dir.filePath(QStringLiteral("plain")), "x"));
  // Covers a missing folder, a plain file used as a folder, the folder itself, an empty path and a
  // location under /proc, where files cannot be created.
  for (const QString& path : {dir.filePath(QStringLiteral("missing/photo.jpg")),
                              dir.filePath(QStringLiteral("plain/photo.jpg")), dir.path(),
                              QString(), QStringLiteral("/proc/ostrelay-photo.jpg")}) {
    EXPECT_FALSE(FileCanBeCreated(path)) << path.toStdString();
    EXPECT_FALSE(SaveJpeg(Small(), path, JpegFlag::kDefault)) << path.toStdString();
    // Only the paths ending in photo.jpg are checked, because the folder itself and the empty path
    // are not files anyway.
    EXPECT_FALSE(QFileInfo(path).isFile() && path.endsWith(QLatin1String("photo.jpg")));
  }
  // A failed save must not create the missing parent folder.
  EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("missing"))));
}

TEST(JpegPaths, ReadOnlyFolderKeepsItsFile) {
  // The superuser ignores the permission bits, so the folder would stay writable and the test
  // would prove nothing.
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  QTemporaryDir dir;
  const QString target = dir.filePath(QStringLiteral("photo.jpg"));
  ASSERT_TRUE(test::WriteAll(target, kOldContent));
  // Without write permission on the folder, no entry can be created in it, so neither a new file
  // nor a temporary file can be placed there.
  QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  EXPECT_FALSE(FileCanBeCreated(target));
  EXPECT_FALSE(SaveJpeg(Small(), target, JpegFlag::kDefault));
  // Write permission is given back before the checks, so that `QTemporaryDir` can still delete the
  // folder even if an expectation fails.
  QFile::setPermissions(dir.path(),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  EXPECT_EQ(test::ReadAll(target), kOldContent);
}

// `FileCanBeCreated` must answer true for both an existing file and a new name without changing
// the first or creating the second.
TEST(JpegPaths, FileCanBeCreatedDestroysNothing) {
  QTemporaryDir dir;
  const QString existing = dir.filePath(QStringLiteral("photo.jpg"));
  const QString fresh = dir.filePath(QStringLiteral("new.jpg"));
  ASSERT_TRUE(test::WriteAll(existing, kOldContent));
  EXPECT_TRUE(FileCanBeCreated(existing));
  EXPECT_TRUE(FileCanBeCreated(fresh));
  EXPECT_EQ(test::ReadAll(existing), kOldContent);
  EXPECT_FALSE(QFileInfo::exists(fresh));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"photo.jpg"});
}

TEST(JpegPaths, SaveReplacesAnExistingFileWhole) {
  QTemporaryDir dir;
  const QString target = dir.filePath(QStringLiteral("photo.jpg"));
  // The old file is much longer than the new JPEG, so any leftover tail from an in-place overwrite
  // would make the final comparison fail.
  ASSERT_TRUE(test::WriteAll(target, kOldContent + QByteArray(100000, 'x')));
  ASSERT_TRUE(SaveJpeg(Small(), target, JpegFlag::kDefault));
  // The expected bytes come from `EncodeJpeg` into memory, so the saved file must match the stream
  // encoder byte for byte.
  QByteArray expected;
  QBuffer buffer(&expected);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(EncodeJpeg(Small(), JpegFlag::kDefault, buffer));
  EXPECT_EQ(test::ReadAll(target), expected);
}

// ---- Writes that fail in the middle ---------------------------------------------------------

TEST(JpegWriteFailure, DeviceThatFillsUpGivesFalseAtEveryPoint) {
  // The full encoding is made once to learn its size, and the device limits below are chosen from
  // it: nothing, one byte, the middle and one byte short of the end.
  const QImage picture = test::PhotoLikePicture(300, 200);
  QByteArray whole;
  QBuffer buffer(&whole);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(EncodeJpeg(picture, 100, buffer));
  for (qint64 limit : {qint64{0}, qint64{1}, qint64{20}, qint64{623}, whole.size() / 2,
                       whole.size() - 3, whole.size() - 1}) {
    test::FailingDevice device(limit);
    EXPECT_FALSE(EncodeJpeg(picture, 100, device)) << limit;
    // Whatever did reach the device must be an exact prefix of the full output, so the encoder
    // writes nothing different before it fails.
    EXPECT_EQ(device.Written(), whole.left(device.Written().size())) << limit;
  }
  // A limit equal to the full size is enough, so the exact length the encoder needs does not count
  // as failing.
  test::FailingDevice roomy(whole.size());
  EXPECT_TRUE(EncodeJpeg(picture, 100, roomy));
}

// A real file system refusing to grow the file part-way (a file size limit stands in for a full
// disk): the save fails and the old file stays, with no temporary file left.
TEST(JpegWriteFailure, FileLimitMidwayLeavesTheOldFile) {
  QTemporaryDir dir;
  const QString target = dir.filePath(QStringLiteral("photo.jpg"));
  ASSERT_TRUE(test::WriteAll(target, kOldContent));
  const QImage picture = test::PhotoLikePicture(400, 300);

  struct rlimit previous;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
  // Going past the file size limit raises SIGXFSZ, which ends the process by default; ignoring it
  // makes the write fail with an error instead.
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit limited = previous;
  // The 4000-byte limit lets the short old content exist but stops the new file part-way through.
  limited.rlim_cur = 4000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  const bool saved = SaveJpeg(picture, target, 100);
  // The old limit and signal handler are restored before any expectation runs, so later tests in
  // the process write without the cap.
  setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_FALSE(saved);
  EXPECT_EQ(test::ReadAll(target), kOldContent);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"photo.jpg"});
}

}  // namespace
}  // namespace ostrelay
