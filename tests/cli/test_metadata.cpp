// Photos stay photos: a real camera photo marked or resized by ostrelay-cli keeps its camera
// data, capture date, GPS position and colour profile, read back by exiftool.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <cctype>
#include <tuple>

#include "CliRun.h"
#include "jpeg/JpegEncoder.h"
#include "marking/MarkSettings.h"
#include "support/TestFiles.h"

namespace ostrelay {
namespace {

constexpr char kExiftool[] = "/usr/bin/exiftool";

// What exiftool reads from a file, as numbers (-n).
QJsonObject ExiftoolReading(const QString& path) {
  QProcess p;
  p.start(QLatin1String(kExiftool), {QStringLiteral("-j"), QStringLiteral("-n"), path});
  p.waitForFinished(60000);
  const QJsonArray all = QJsonDocument::fromJson(p.readAllStandardOutput()).array();
  return all.isEmpty() ? QJsonObject() : all.first().toObject();
}

bool Exiftool(const QStringList& args) {
  QProcess p;
  p.start(QLatin1String(kExiftool), args);
  return p.waitForFinished(60000) && p.exitCode() == 0;
}

// The segments before the picture data, as their markers (0xE1 for APP1, ...).
QList<int> SegmentMarkers(const QByteArray& jpeg) {
  QList<int> markers;
  qsizetype pos = 2;
  while (pos + 4 <= jpeg.size() && static_cast<uint8_t>(jpeg[pos]) == 0xFF) {
    const int marker = static_cast<uint8_t>(jpeg[pos + 1]);
    if (marker == 0xDA) break;
    markers << marker;
    pos += 2 + (static_cast<uint8_t>(jpeg[pos + 2]) << 8 | static_cast<uint8_t>(jpeg[pos + 3]));
  }
  return markers;
}

// A picture as the eye sees it: turned by its EXIF orientation.
QImage Upright(const QString& path) {
  QImageReader reader(path);
  reader.setAutoTransform(true);
  return reader.read().convertToFormat(QImage::Format_RGB32);
}

// The mean colour of a part of a picture given as fractions of its sides.
QList<int> MeanColour(const QImage& image, const QRectF& part) {
  const QRect r(qRound(part.x() * image.width()), qRound(part.y() * image.height()),
                std::max(1, qRound(part.width() * image.width())),
                std::max(1, qRound(part.height() * image.height())));
  qint64 sum[3] = {};
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) {
      const QRgb p = image.pixel(x, y);
      sum[0] += qRed(p);
      sum[1] += qGreen(p);
      sum[2] += qBlue(p);
    }
  const qint64 n = qint64{r.width()} * r.height();
  return {int(sum[0] / n), int(sum[1] / n), int(sum[2] / n)};
}

// Whether two pictures of the same scene, perhaps at other sizes, agree in their corners.
testing::AssertionResult SameCorners(const QImage& seen, const QImage& expected) {
  for (const QRectF corner : {QRectF(0, 0, 0.15, 0.15), QRectF(0.85, 0, 0.15, 0.15),
                              QRectF(0, 0.85, 0.15, 0.15), QRectF(0.85, 0.85, 0.15, 0.15)}) {
    const QList<int> a = MeanColour(seen, corner), b = MeanColour(expected, corner);
    for (int c = 0; c < 3; ++c)
      if (std::abs(a[c] - b[c]) > 16)
        return testing::AssertionFailure()
               << "corner at (" << corner.x() << ", " << corner.y() << "): " << a[0] << "," << a[1]
               << "," << a[2] << " against " << b[0] << "," << b[1] << "," << b[2];
  }
  return testing::AssertionSuccess();
}

// The readings a photographer counts on.
const char* const kKeptTags[] = {
    "Make",       "Model",       "DateTimeOriginal", "ExposureTime", "FNumber",
    "ISO",        "GPSLatitude", "GPSLongitude",     "GPSAltitude",  "ProfileDescription",
    "XMPToolkit", "Copyright",   "Artist",           "LensModel",    "FocalLength",
};

struct Photo {
  const char* file;
  int orientation;  // set on the copy with exiftool; 0 leaves the file's own
};

const Photo kPhotos[] = {
    {"landscape_6.jpg", 0},    // stored sideways, orientation 6
    {"Canon_40D.jpg", 0},      // ICC profile
    {"iphone_hdr_NO.jpg", 0},  // GPS
    {"DSCN0010.jpg", 0},       // GPS, XMP
    {"Canon_40D.jpg", 3},     {"DSCN0010.jpg", 8},
};

enum class Step { Mark, Resize };

class PhotoTest : public testing::Test {
 protected:
  void SetUp() override {
    samples_ = test::ExifSamplesFolder();
    if (samples_.isEmpty()) GTEST_SKIP() << "../shared/exif-samples is not beside the project";
    if (!QFile::exists(QLatin1String(kExiftool))) GTEST_SKIP() << "exiftool is not installed";
    QDir().mkpath(Path(QStringLiteral("home")));
    QDir().mkpath(Path(QStringLiteral("in")));
    // A bar outside, above the picture: it takes the picture's width.
    MarkSettings settings;
    settings.bars.style = 1;
    settings.bars.count = 1;
    settings.bars.topText = QStringLiteral("<相机>");
    settings.bars.font.name = QStringLiteral("Arial");
    settings.bars.font.sizePt = 9;
    settings.bars.colour = 0x0000FF;  // red, as Windows colours read
    settings.bars.textColour = 0xFFFFFF;
    settings.bars.textPosition = QStringLiteral("0");
    SaveMarkSettings(settings, {.bar = true}, Path(QStringLiteral("marks.ini")));
  }

  QString Path(const QString& name) const { return dir_.filePath(name); }

  // A copy of the sample in the folder "in", with the orientation asked for.
  QString CopyOf(const Photo& photo) {
    const QString copy = Path(QStringLiteral("in/") + QLatin1String(photo.file));
    EXPECT_TRUE(QFile::copy(samples_ + QLatin1Char('/') + QLatin1String(photo.file), copy));
    if (photo.orientation != 0) {
      EXPECT_TRUE(
          Exiftool({QStringLiteral("-n"), QStringLiteral("-Orientation=%1").arg(photo.orientation),
                    QStringLiteral("-overwrite_original"), copy}));
    }
    return copy;
  }

  test::CliResult Cli(const QStringList& args) {
    return test::RunCli(args, Path(QStringLiteral("home")));
  }

  // Marks the folder "in" into "in/temp"; the marked copy of `source`.
  QString Mark(const QString& source, const QStringList& more = {}) {
    const test::CliResult r = Cli(QStringList{QStringLiteral("mark"), QStringLiteral("--settings"),
                                              Path(QStringLiteral("marks.ini"))} +
                                  more + QStringList{Path(QStringLiteral("in"))});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return Path(QStringLiteral("in/temp/")) + QFileInfo(source).fileName();
  }

  // Resizes `source` in place to 80 pixels on its driving side (all the samples are larger);
  // `source` again.
  QString Resize(const QString& source, const QStringList& more = {}) {
    const test::CliResult r =
        Cli(QStringList{QStringLiteral("resize"), QStringLiteral("--width"), QStringLiteral("80"),
                        QStringLiteral("--height"), QStringLiteral("80")} +
            more + QStringList{source});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return source;
  }

  // Converts `source` into the folder "in/jpeg"; the converted file.
  QString Convert(const QString& source, const QStringList& more = {}) {
    const test::CliResult r =
        Cli(QStringList{QStringLiteral("convert")} + more + QStringList{source});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return Path(QStringLiteral("in/jpeg/")) + QFileInfo(source).fileName();
  }

  QString samples_;
  QTemporaryDir dir_;
};

class CarriedMetadata : public PhotoTest,
                        public testing::WithParamInterface<std::tuple<Photo, Step>> {};

TEST_P(CarriedMetadata, ExiftoolReadsTheSourcesCameraDataFromTheOutput) {
  const auto [photo, step] = GetParam();
  const QString source = CopyOf(photo);
  const QJsonObject before = ExiftoolReading(source);
  ASSERT_FALSE(before.isEmpty());
  const QImage upright = Upright(source);
  ASSERT_FALSE(upright.isNull());
  const QString output = step == Step::Mark ? Mark(source) : Resize(source);
  const QJsonObject after = ExiftoolReading(output);
  ASSERT_FALSE(after.isEmpty()) << output.toStdString();

  int kept = 0;
  for (const char* tag : kKeptTags) {
    const QString key = QLatin1String(tag);
    if (!before.contains(key)) continue;
    ++kept;
    EXPECT_EQ(after.value(key), before.value(key)) << photo.file << ": " << tag;
  }
  EXPECT_GE(kept, before.contains(QStringLiteral("Make")) ? 6 : 1) << photo.file;
  // Turned upright as it was loaded, it is stored upright; the thumbnail of the unmarked
  // picture is gone.
  EXPECT_EQ(after.value(QStringLiteral("Orientation")).toInt(1), 1) << photo.file;
  EXPECT_FALSE(after.contains(QStringLiteral("ThumbnailImage"))) << photo.file;
  EXPECT_FALSE(after.contains(QStringLiteral("ThumbnailOffset"))) << photo.file;
  EXPECT_FALSE(after.contains(QStringLiteral("Warning")))
      << photo.file << ": " << after.value(QStringLiteral("Warning")).toString().toStdString();

  // The output is the picture as it is seen, with the bar above it when marked.
  QImage seen(output);
  ASSERT_FALSE(seen.isNull());
  if (step == Step::Mark) {
    ASSERT_EQ(seen.width(), upright.width()) << photo.file;
    ASSERT_GT(seen.height(), upright.height()) << photo.file;
    seen = seen.copy(0, seen.height() - upright.height(), upright.width(), upright.height());
  } else {
    EXPECT_EQ(std::max(seen.width(), seen.height()), 80) << photo.file;
    EXPECT_EQ(seen.width() > seen.height(), upright.width() > upright.height()) << photo.file;
  }
  EXPECT_TRUE(SameCorners(seen, upright)) << photo.file;
}

// A portrait photo from a phone held upright, stored sideways: its top bar runs along the short
// top edge of the picture as it is seen.
TEST_F(PhotoTest, APortraitPhonePhotoGetsItsTopBarAlongItsShortTopEdge) {
  const QImage portrait = Upright(samples_ + QStringLiteral("/portrait_1.jpg"));
  ASSERT_EQ(portrait.size(), QSize(450, 600));
  // Stored as the phone's sensor saw it, turned a quarter anticlockwise; orientation 6 turns it
  // back.
  const std::optional<QByteArray> sideways =
      EncodeJpegBytes(portrait.transformed(QTransform().rotate(270)), 90);
  ASSERT_TRUE(sideways);
  const QString source = Path(QStringLiteral("in/phone.jpg"));
  ASSERT_TRUE(test::WriteAll(source, *sideways));
  ASSERT_TRUE(
      Exiftool({QStringLiteral("-n"), QStringLiteral("-Orientation=6"),
                QStringLiteral("-Make=Phone"), QStringLiteral("-overwrite_original"), source}));

  const QImage marked(Mark(source));
  ASSERT_EQ(marked.width(), 450);
  const int bar = marked.height() - 600;
  ASSERT_GT(bar, 0);
  // The bar: red from the left edge to the right, above the picture.
  for (const int x : {1, 225, 448}) {
    const QRgb p = marked.pixel(x, 1);
    EXPECT_GT(qRed(p), 200) << x;
    EXPECT_LT(qGreen(p), 60) << x;
  }
  EXPECT_TRUE(SameCorners(marked.copy(0, bar, 450, 600), portrait));
}

INSTANTIATE_TEST_SUITE_P(Photos, CarriedMetadata,
                         testing::Combine(testing::ValuesIn(kPhotos),
                                          testing::Values(Step::Mark, Step::Resize)),
                         [](const testing::TestParamInfo<std::tuple<Photo, Step>>& info) {
                           const Photo& photo = std::get<0>(info.param);
                           const Step step = std::get<1>(info.param);
                           std::string name =
                               QFileInfo(QLatin1String(photo.file)).baseName().toStdString();
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name + "_o" + std::to_string(photo.orientation) +
                                  (step == Step::Mark ? "_mark" : "_resize");
                         });

// --strip-metadata: each command writes the encoder's JPEG alone, its JFIF header and no APP1 or
// APP2 segment; without it, the same command keeps them.
TEST_F(PhotoTest, StripMetadataLeavesOutEveryAppSegmentButJfif) {
  const QStringList strip{QStringLiteral("--strip-metadata")};
  for (const char* file : {"DSCN0010.jpg", "Canon_40D.jpg"}) {
    const QString source = CopyOf({file, 0});
    const QByteArray original = test::ReadAll(source);
    const QList<int> kept = SegmentMarkers(test::ReadAll(Mark(source)));
    EXPECT_TRUE(kept.contains(0xE1)) << file;
    for (const auto& [command, output] :
         {std::pair{"mark", Mark(source, strip)}, std::pair{"convert", Convert(source, strip)},
          std::pair{"resize", Resize(source, strip)}}) {
      const QByteArray written = test::ReadAll(output);
      ASSERT_FALSE(written.isEmpty()) << file << " " << command;
      EXPECT_EQ(SegmentMarkers(written).value(0), 0xE0) << file << " " << command;
      EXPECT_FALSE(SegmentMarkers(written).contains(0xE1)) << file << " " << command;
      EXPECT_FALSE(SegmentMarkers(written).contains(0xE2)) << file << " " << command;
    }
    ASSERT_TRUE(QFile::remove(source));
    ASSERT_TRUE(test::WriteAll(source, original));
  }
}

}  // namespace
}  // namespace ostrelay
