// Batch resize: pictures shrunk in place to a file size or a pixel size, read back by Qt's
// decoder.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFileInfo>
#include <QTemporaryDir>

#include "jpeg/JpegEncoder.h"
#include "platform/PictureBox.h"
#include "support/TestFiles.h"
#include "support/ToolTestPictures.h"
#include "tools/BatchResize.h"

namespace ostrelay {
namespace {

// Builds a pixel-mode target; the fields not named keep their defaults, as in the file-size helper
// below.
ResizeTarget Pixels(int width, int height) {
  return {.mode = ResizeMode::Pixels, .width = width, .height = height};
}
ResizeTarget Kilobytes(int64_t kb) {
  return {.mode = ResizeMode::FileSize, .kilobytes = kb};
}

// currentKb is the file's present size, used only in file-size mode. An empty optional means no
// resize is done. In pixel mode the wider side drives: 1200x800 to width 600 is a factor of 0.5,
// so 600x400. A driving side of 0, a target at or above the picture, or a file-size target of 0
// all give no size.
TEST(ShrunkSize, FollowsTheDrivingSideAndNeverEnlarges) {
  struct Case {
    QSize picture;
    ResizeTarget target;
    int64_t currentKb;
    std::optional<QSize> expected;
  } cases[] = {
      // 200 K down to 50 K: both sides by sqrt(50 / 200) - 0.01 = 0.49, so the area follows.
      {{1000, 800}, Kilobytes(50), 200, QSize(490, 392)},
      {{1200, 800}, Pixels(600, 999), 0, QSize(600, 400)},  // wide: the width drives
      {{800, 1200}, Pixels(999, 600), 0, QSize(400, 600)},  // tall: the height drives
      {{500, 500}, Pixels(300, 100), 0, QSize(300, 300)},   // square counts as wide
      {{400, 300}, Pixels(600, 600), 0, std::nullopt},      // would enlarge
      {{600, 400}, Pixels(600, 100), 0, std::nullopt},      // already at the size
      {{1, 1}, Kilobytes(1), 5, std::nullopt},              // nothing left to give
      {{1000, 800}, Kilobytes(0), 200, std::nullopt},       // no target
      {{1000, 800}, Pixels(0, 600), 0, std::nullopt},       // wide, and no width given
      {{1200, 800}, Pixels(600, 0), 0, QSize(600, 400)},    // only the side it needs
      {{800, 1200}, Pixels(0, 600), 0, QSize(400, 600)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.picture.width() << "x" << c.picture.height());
    EXPECT_EQ(ShrunkSize(c.picture, c.target, c.currentKb), c.expected);
  }
}

// Each test gets a fresh temporary folder. Cases within a test reuse one path and overwrite it
// each time.
class ResizePictureTest : public testing::Test {
 protected:
  QString Path(const char* name) const { return dir_.filePath(QLatin1String(name)); }
  QTemporaryDir dir_;
};

// The 1201x799 case shrinks to width 300, and 799 × 300 / 1201 ≈ 199.58 is expected as 200, so the
// other side is rounded to nearest rather than cut.
TEST_F(ResizePictureTest, PixelModeWritesOnceAtTheEnteredSize) {
  struct Case {
    QSize picture;
    ResizeTarget target;
    ResizeOutcome outcome;
    int rounds;
    QSize result;
  } cases[] = {
      {{1200, 800}, Pixels(600, 600), ResizeOutcome::Resized, 1, {600, 400}},
      {{400, 300}, Pixels(600, 600), ResizeOutcome::LeftAlone, 0, {400, 300}},
      {{800, 1200}, Pixels(600, 600), ResizeOutcome::Resized, 1, {400, 600}},
      {{1201, 799}, Pixels(300, 5000), ResizeOutcome::Resized, 1, {300, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.picture.width() << "x" << c.picture.height());
    const QString path = Path("p.jpg");
    ASSERT_TRUE(test::WriteJpeg(test::NoisyPicture(c.picture.width(), c.picture.height()), path));
    const QByteArray before = test::ReadAll(path);
    const ResizeResult r = ResizePicture(path, c.target, JpegFlag::kDefault);
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(r.rounds, c.rounds);
    EXPECT_EQ(test::DecodedSize(path), c.result);
    // A file left alone must keep its exact bytes, not just its pixel size.
    if (c.rounds == 0) {
      EXPECT_EQ(test::ReadAll(path), before);
    }
  }
}

TEST_F(ResizePictureTest, FileSizeModeEndsAtOrUnderTheTarget) {
  const QString path = Path("big.jpg");
  // The noisy picture at quality 75 must start at 200 K or more, so a 50 K target forces real
  // shrinking rather than a re-encode alone.
  ASSERT_TRUE(test::WriteJpeg(test::NoisyPicture(700, 525), path, 75));
  ASSERT_GE(QFileInfo(path).size(), 200 * 1024) << "the picture must start at 200 K or more";
  const ResizeResult r = ResizePicture(path, Kilobytes(50), JpegFlag::kDefault);
  EXPECT_EQ(r.outcome, ResizeOutcome::Resized);
  EXPECT_GE(r.rounds, 1);
  EXPECT_LE(WholeKilobytes(QFileInfo(path).size()), 50);
  // The result reports the bytes and the decoded size of the file as finally written.
  EXPECT_EQ(r.bytes, QFileInfo(path).size());
  const QSize size = test::DecodedSize(path);
  EXPECT_EQ(size, r.size);
  // Both sides shrink by the same factor.
  EXPECT_NEAR(double(size.width()) / size.height(), 700.0 / 525, 0.02);
}

// Each case's make function writes the file and returns its bytes. Every outcome here must leave
// those bytes untouched, with zero rounds.
TEST_F(ResizePictureTest, FilesThatNeedNoWorkOrCannotBeDoneAreLeftAsTheyAre) {
  struct Case {
    const char* what;
    QByteArray (*make)(const QString& path);
    ResizeTarget target;
    int32_t flags;
    ResizeOutcome outcome;
  } cases[] = {
      {"100 K + 900 bytes at 100 K",
       [](const QString& p) {
         test::WriteJpeg(test::NoisyPicture(200, 150), p);
         // 100 × 1024 + 900 bytes counts as 100 whole kilobytes, which is not above the 100 K
         // target, so nothing is done.
         test::PadFileTo(p, 100 * 1024 + 900);
         return test::ReadAll(p);
       },
       Kilobytes(100), JpegFlag::kDefault, ResizeOutcome::LeftAlone},
      {"not a picture",
       [](const QString& p) {
         test::WriteAll(p, QByteArray(300 * 1024, 'x'));
         return test::ReadAll(p);
       },
       Kilobytes(100), JpegFlag::kDefault, ResizeOutcome::Unreadable},
      {"a save that fails",
       [](const QString& p) {
         test::WriteJpeg(test::NoisyPicture(600, 400), p, 90);
         return test::ReadAll(p);
       },
       Kilobytes(10), JpegFlag::kDefault | JpegFlag::kReserved, ResizeOutcome::SaveFailed},
      {"a strip that would have to fall below 16 pixels high",
       [](const QString& p) {
         // Only 18 pixels high: reaching 1 K would take the height below 16, so the outcome is
         // TooSmall instead of a partial shrink.
         test::WriteJpeg(test::NoisyPicture(400, 18), p, 100);
         test::PadFileTo(p, 50 * 1024);
         return test::ReadAll(p);
       },
       Kilobytes(1), JpegFlag::kDefault, ResizeOutcome::TooSmall},
      {"a target of 0 K",
       [](const QString& p) {
         // A 0 K target counts as no target, matching ShrunkSize's empty result.
         test::WriteJpeg(test::NoisyPicture(600, 400), p, 90);
         return test::ReadAll(p);
       },
       Kilobytes(0), JpegFlag::kDefault, ResizeOutcome::LeftAlone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString path = Path("p.jpg");
    const QByteArray before = c.make(path);
    ASSERT_FALSE(before.isEmpty());
    const ResizeResult r = ResizePicture(path, c.target, c.flags);
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(r.rounds, 0);
    EXPECT_EQ(test::ReadAll(path), before);
  }
}

// The first round re-encodes the picture at its own size; only when that is still above the
// target do the sides shrink, by the square root of the wanted factor, so the result lands near
// the target instead of far below it.
TEST_F(ResizePictureTest, FileSizeModeLandsNearTheTarget) {
  struct Case {
    const char* what;
    QSize picture;
    int quality;
    int64_t target;
    // A target of 0 means a fifth of the re-encoded size; any other value, such as -1, means
    // exactly that size.
    bool sameSize;  // met by re-encoding alone
  } cases[] = {
      {"a photo at quality 95 aimed at a fifth of it", {900, 600}, 95, 0, false},
      {"a photo at quality 95 met by the output's options", {900, 600}, 95, -1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString path = Path("photo.jpg");
    ASSERT_TRUE(test::WriteJpeg(test::NoisyPicture(c.picture.width(), c.picture.height()), path,
                                c.quality));
    const int64_t startKb = WholeKilobytes(QFileInfo(path).size());
    QByteArray atOwnSize;
    {
      QBuffer buffer(&atOwnSize);
      buffer.open(QIODevice::WriteOnly);
      ASSERT_TRUE(EncodeJpeg(LoadPicture(path), JpegFlag::kDefault, buffer));
    }
    const int64_t ownKb = WholeKilobytes(atOwnSize.size());
    // The quality-95 file must be larger than its re-encode, or the first round would meet every
    // target and the shrink path would go untested.
    ASSERT_LT(ownKb, startKb);
    // If the re-encode is 150 K, the first case aims at 30 K and must shrink the sides; the second
    // aims at 150 K and is met by the first round alone.
    const int64_t target = c.target == 0 ? ownKb / 5 : ownKb;
    const ResizeResult r = ResizePicture(path, Kilobytes(target), JpegFlag::kDefault);
    EXPECT_EQ(r.outcome, ResizeOutcome::Resized);
    const int64_t kb = WholeKilobytes(QFileInfo(path).size());
    EXPECT_LE(kb, target);
    if (c.sameSize) {
      EXPECT_EQ(test::DecodedSize(path), c.picture);
      EXPECT_EQ(test::ReadAll(path), atOwnSize);
    } else {
      // Lands within half of the target: a 30 K target must end between 15 K and 30 K.
      EXPECT_GE(kb * 2, target) << kb << " K for a target of " << target << " K";
    }
  }
}

// The padded size of 40000 K is above 32767, the largest signed 16-bit value. Only if the full
// size is counted is the file above the 30000 K target and resized.
TEST_F(ResizePictureTest, FilesAbove32767KilobytesAreCountedInFull) {
  const QString path = Path("huge.jpg");
  ASSERT_TRUE(test::WriteJpeg(test::NoisyPicture(400, 300), path));
  ASSERT_TRUE(test::PadFileTo(path, int64_t{40000} * 1024));
  const ResizeResult r = ResizePicture(path, Kilobytes(30000), JpegFlag::kDefault);
  EXPECT_EQ(r.outcome, ResizeOutcome::Resized);
  EXPECT_LE(WholeKilobytes(QFileInfo(path).size()), 30000);
  EXPECT_FALSE(test::DecodedSize(path).isEmpty());
}

}  // namespace
}  // namespace ostrelay
