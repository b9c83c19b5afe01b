// Every kind of marking run pinned to the bytes it writes. The table was recorded from the
// engine that composed each picture through bitmap working files; the in-memory engine must
// write the same files, byte for byte. A digest that changes is a changed output: say why in
// the commit that changes it.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <cstring>
#include <functional>

#include "jpeg/JpegEncoder.h"
#include "marking/MarkingRun.h"
#include "platform/PictureBox.h"
#include "platform/ProgramFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"
#include "support/TestServices.h"

namespace ostrelay {
namespace {

// A picture with gradients, stripes and a disc: every mark lands on detail.
QImage Pattern(int width, int height, int seed) {
  // Each row is written through its scan line as 32-bit QRgb values, which Format_RGB32 stores one
  // per pixel, so no per-pixel setPixel calls are needed.
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const int dx = x - width / 2, dy = y - height / 2;
      // The disc has radius height/3: for 320×240 the test is dx²+dy² < 57600/9 = 6400, a radius
      // of 80 pixels around the centre.
      const bool disc = dx * dx + dy * dy < (height * height) / 9;
      // Red is a horizontal ramp shifted by the seed and masked to 0..255. Green adds 90 on
      // alternate 7-column and 5-row stripes to a vertical ramp below 150, so it never exceeds
      // 239. Blue is flat inside the disc and a diagonal ramp outside. At seed 4 the disc's blue
      // is 230 − 120 = 110, still in range. Different seeds give each picture its own content.
      row[x] =
          qRgb((x * 255 / width + seed * 40) & 0xFF, ((x / 7 + y / 5) % 2) * 90 + y * 150 / height,
               disc ? 230 - seed * 30 : (x + y + seed * 17) & 0xFF);
    }
  }
  return image;
}

// A GIF of `image` in a fixed 3-3-2 palette. Each pixel is one 9-bit code, with a clear code
// often enough that the code width never grows: valid for every reader, and made the same
// everywhere.
QByteArray Gif(const QImage& image) {
  // The sources are part of the folder digest, so this file writes its own GIF bytes rather than
  // relying on an image library's output, which could change.
  const int w = image.width(), h = image.height();
  QByteArray out("GIF89a");
  auto le16 = [&out](int v) { out.append(char(v & 0xFF)).append(char(v >> 8)); };
  le16(w);
  le16(h);
  // The packed byte 0xF7 declares a global colour table of 2^(7+1) = 256 entries with 8-bit colour
  // resolution. Background index and aspect ratio are both 0.
  out.append(char(0xF7)).append(char(0)).append(char(0));
  // Palette index i keeps red in bits 7–5, green in bits 4–2 and blue in bits 1–0, each scaled to
  // 0..255. For example, i = 0xFF gives white, and i = 0x20 gives red 255/7 = 36 with no green or
  // blue.
  for (int i = 0; i < 256; ++i)
    out.append(char(((i >> 5) & 7) * 255 / 7))
        .append(char(((i >> 2) & 7) * 255 / 7))
        .append(char((i & 3) * 255 / 3));
  // The image descriptor places one w×h image at (0,0) with no local table and no interlace. The
  // following 8 is the LZW minimum code size, which makes codes start at 9 bits, with 256 as clear
  // and 257 as end.
  out.append(char(0x2C));
  le16(0);
  le16(0);
  le16(w);
  le16(h);
  out.append(char(0)).append(char(8));
  // `data` holds the packed code stream before it is cut into sub-blocks.
  QByteArray data;
  uint32_t bits = 0;
  int count = 0;
  // Codes are packed least significant bit first, as GIF requires. At most 7 bits wait before a
  // 9-bit code is added, so `bits` never holds more than 16 and fits a uint32_t.
  auto code = [&](int c) {
    bits |= uint32_t(c) << count;
    for (count += 9; count >= 8; count -= 8, bits >>= 8) data.append(char(bits & 0xFF));
  };
  // Starting at 250 makes the very first pixel emit a clear code before any literal.
  int sinceClear = 250;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // A clear is sent before every 250 pixel codes. The decoder adds one table entry per code
      // after the first, which takes it from 258 to about 507, short of 512, so readers never
      // widen to 10 bits. Every pixel is sent as a literal code below 256.
      if (sinceClear++ == 250) {
        code(256);
        sinceClear = 1;
      }
      const QRgb p = image.pixel(x, y);
      // This quantises to the palette's layout: for example, qRgb(200,100,50) gives 6<<5 | 3<<2 |
      // 0 = 204.
      code((qRed(p) >> 5) << 5 | (qGreen(p) >> 5) << 2 | qBlue(p) >> 6);
    }
  code(257);
  // This flushes the last partial byte, since fewer than 8 bits can remain after the end code.
  if (count > 0) data.append(char(bits & 0xFF));
  // Data sub-blocks hold at most 255 bytes, each preceded by its length.
  for (qsizetype at = 0; at < data.size(); at += 255) {
    const qsizetype n = std::min<qsizetype>(255, data.size() - at);
    out.append(char(n)).append(data.mid(at, n));
  }
  // A zero-length block ends the image data, and 0x3B is the GIF trailer.
  out.append(char(0)).append(char(0x3B));
  return out;
}

// The marks as a user would set them, all in one record; a case ticks what it needs.
MarkSettings BaseSettings(const QString& logo, const QString& watermark) {
  // Each case changes only a few of these fields, so every value here feeds the recorded digests:
  // editing any of them changes outputs. Tags in angle brackets are replaced during the run, and
  // <电话> gets its value from the custom label the fixture adds.
  MarkSettings s;
  s.textLogo.text = QStringLiteral("奥斯特雷 Logo <日期>");
  s.textLogo.colour = 0x0000FFFF;
  s.textLogo.font.name = QStringLiteral("宋体");
  s.textLogo.font.sizePt = 14;
  s.textLogo.position = QStringLiteral("8");
  s.textLogo.x = 6;
  s.textLogo.y = 4;
  s.imageLogo.picturePath = logo;
  s.imageLogo.position = QStringLiteral("3");
  s.imageLogo.x = 5;
  s.imageLogo.y = 5;
  s.imageLogo.maskColour = 0x00FFFFFF;
  s.imageWatermark.picturePath = watermark;
  s.imageWatermark.position = QStringLiteral("9");
  s.imageWatermark.maskColour = 0x00000000;
  s.imageWatermark.blend = 128;
  s.textWatermark.text = QStringLiteral("Ostrelay © <相机>");
  s.textWatermark.colour = 0x00FFFFFF;
  s.textWatermark.font.name = QStringLiteral("Arial");
  s.textWatermark.font.sizePt = 20;
  s.textWatermark.font.bold = true;
  s.textWatermark.position = QStringLiteral("4");
  s.textWatermark.x = 3;
  s.textWatermark.y = -8;
  s.textWatermark.blend = 90;
  s.bars.topText = QStringLiteral("欢迎光临 www.example.com");
  s.bars.bottomText = QStringLiteral("<品牌> <相机> <电话>");
  s.bars.colour = 0x00402020;
  s.bars.textColour = 0x00FFFFFF;
  s.bars.style = 1;
  s.bars.textPosition = QStringLiteral("2");
  s.bars.font.name = QStringLiteral("宋体");
  s.bars.font.sizePt = 11;
  s.bars.count = 3;
  return s;
}

struct DigestCase {
  const char* name;
  std::function<void(MarkSettings&, RunInputs&)> setUp;
  // This is the first 16 hex digits of the SHA-256 that FolderDigest builds.
  const char* digest;        // of every file of the folder after the run, sources included
  bool single = false;       // the single run on photo.jpg instead of the batch run
  bool cameraPhoto = false;  // a real camera photo (EXIF labels) joins the folder
};

// Ticks all five marks at once.
constexpr MarkChecks kAll{true, true, true, true, true};

void Checks(RunInputs& in, MarkChecks checks) {
  // This replaces the whole check record, so anything ticked before it is cleared.
  in.checks = checks;
}

// Test names come from each case's index, and worker counts come from each case's name length.
// Reordering cases renames tests, and renaming a case changes its worker count, though never its
// expected bytes.
const DigestCase kCases[] = {
    {"all five marks, batch, JPEG", [](MarkSettings&, RunInputs& in) { Checks(in, kAll); },
     "183c96c11f0d9780"},
    {"all five marks, single run", [](MarkSettings&, RunInputs& in) { Checks(in, kAll); },
     "4b85d7df40da3036", true},
    {"text logo alone, BMP",
     [](MarkSettings&, RunInputs& in) {
       in.checks.textLogo = true;
       // Starting from a default RunInputs, only this one mark is ticked. BMP output keeps the
       // marked pixels free of JPEG loss.
       in.output.format = OutputFormat::Bmp;
     },
     "6dfa9b53cfc5240a"},
    {"image logo alone, BMP",
     [](MarkSettings&, RunInputs& in) {
       in.checks.imageLogo = true;
       in.output.format = OutputFormat::Bmp;
     },
     "0f62d6d9eb5d6ca3"},
    {"image watermark alone, BMP",
     [](MarkSettings&, RunInputs& in) {
       in.checks.imageWatermark = true;
       in.output.format = OutputFormat::Bmp;
     },
     "bc563ae0a2ecf4dc"},
    {"text watermark alone, BMP",
     [](MarkSettings&, RunInputs& in) {
       in.checks.textWatermark = true;
       in.output.format = OutputFormat::Bmp;
     },
     "8d1578719ea56fd2"},
    {"bars inside, top, right",
     [](MarkSettings& s, RunInputs& in) {
       in.checks.bar = true;
       s.bars.style = 2;
       s.bars.count = 1;
       s.bars.textPosition = QStringLiteral("1");
     },
     "60813e186babe3af"},
    {"bars inside, both, BMP",
     [](MarkSettings& s, RunInputs& in) {
       in.checks.bar = true;
       in.output.format = OutputFormat::Bmp;
       s.bars.style = 2;
       s.bars.count = 3;
     },
     "25693cb2d0830a80"},
    {"bars outside, bottom, left, italic",
     [](MarkSettings& s, RunInputs& in) {
       in.checks.bar = true;
       s.bars.count = 2;
       s.bars.textPosition = QStringLiteral("0");
       s.bars.font.italic = true;
       s.bars.font.underline = true;
     },
     "0a7039ba4a22752d"},
    {"bars outside, both, BMP",
     [](MarkSettings&, RunInputs& in) {
       in.checks.bar = true;
       in.output.format = OutputFormat::Bmp;
     },
     "d29869aca3c2da6d"},
    {"text logo blended by the image watermark",
     [](MarkSettings& s, RunInputs& in) {
       in.checks.textLogo = in.checks.imageWatermark = true;
       s.textLogo.position = QStringLiteral("9");
       s.textLogo.font.bold = true;
       s.textLogo.font.strikeThrough = true;
     },
     "f87043568051e871"},
    {"both watermarks, batch order",
     [](MarkSettings& s, RunInputs& in) {
       in.checks.textWatermark = in.checks.imageWatermark = true;
       s.textWatermark.position = QStringLiteral("9");
       s.imageWatermark.blend = 200;
     },
     "6c54f5ca7e51cb38"},
    {"both watermarks, single order",
     [](MarkSettings& s, RunInputs& in) {
       in.checks.textWatermark = in.checks.imageWatermark = true;
       s.textWatermark.position = QStringLiteral("9");
       s.imageWatermark.blend = 200;
     },
     "b3c7a569908d00c0", true},
    {"marks at far codes, clipped and outside",
     [](MarkSettings& s, RunInputs& in) {
       Checks(in, {false, true, true, true, true});
       s.textLogo.position = QStringLiteral("6");
       s.textLogo.y = -30;
       s.imageLogo.position = QStringLiteral("8");
       s.imageLogo.x = -40;
       s.imageWatermark.position = QStringLiteral("0");
       s.imageWatermark.x = 300;
       s.imageWatermark.y = -20;
       s.textWatermark.position = QStringLiteral("7");
       s.textWatermark.font.sizePt = 60;
     },
     "8452369838dfbbdd"},
    {"JPEG quality 90, no subsampling",
     [](MarkSettings&, RunInputs& in) {
       Checks(in, kAll);
       // The quality sits in the low part of jpegFlags, and the next two cases OR format flags
       // above it.
       in.output.jpegFlags = 90;
     },
     "5e94a7861dfd8d40"},
    {"JPEG greyscale quality 75",
     [](MarkSettings&, RunInputs& in) {
       Checks(in, kAll);
       in.output.jpegFlags = JpegFlag::kGreyscale | 75;
     },
     "dfbad468ff629787"},
    {"JPEG 2:1 across, quality 20",
     [](MarkSettings&, RunInputs& in) {
       Checks(in, {true, true, false, true, false});
       in.output.jpegFlags = JpegFlag::kHorizontal2 | 20;
     },
     "756ffdd91927e5f2"},
    // The camera photo's output carries its EXIF block (thumbnail unlinked) and ICC profile.
    {"labels from a camera photo", [](MarkSettings&, RunInputs& in) { Checks(in, kAll); },
     "01816a6d5dd90a57", false, true},
};

// The fixture creates four sources that differ in format, size, seed and name (including a name
// with a space and non-ASCII letters), plus a logo and watermark kept outside the pictures folder,
// and a custom label.
class MarkDigestTest : public testing::TestWithParam<DigestCase> {
 protected:
  void SetUp() override {
    // The run needs the work and label folders to exist beforehand.
    QDir().mkpath(WorkFolder());
    QDir().mkpath(LabelFolder());
    folder_ = pictures_.path();
    SaveJpeg(Pattern(320, 240, 0), folder_ + QStringLiteral("/photo.jpg"), 90);
    // An odd size such as 161×97 is not a multiple of any JPEG block, so partial blocks are
    // exercised.
    SaveJpeg(Pattern(161, 97, 1), folder_ + QStringLiteral("/照片 二.jpg"), JpegFlag::kDefault);
    // The BMP and GIF sources are built by encoders whose bytes this test controls, since the
    // source files are digested along with the outputs.
    test::WriteAll(folder_ + QStringLiteral("/odd.bmp"), EncodeBmp24(Pattern(201, 151, 2)));
    test::WriteAll(folder_ + QStringLiteral("/anim.gif"), Gif(Pattern(97, 61, 3)));
    // The logo: a dark ring on white, the white left out; the watermark: a pattern of its own.
    QImage logo(60, 40, QImage::Format_RGB32);
    logo.fill(Qt::white);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 60; ++x)
        if (const int d = (x - 30) * (x - 30) + (y - 20) * (y - 20) * 2; d > 150 && d < 500)
          logo.setPixel(x, y, qRgb(20, 60, 200));
    // The logo and watermark live in the program folder, so they are neither listed as pictures
    // nor part of the digest.
    logoPath_ = home_.File(QStringLiteral("logo.bmp"));
    test::WriteAll(logoPath_, EncodeBmp24(logo));
    watermarkPath_ = home_.File(QStringLiteral("水印.jpg"));
    SaveJpeg(Pattern(80, 50, 4), watermarkPath_, JpegFlag::kDefault);
    // A custom label in the bottom bar's text.
    labels_.SetTag(QStringLiteral("<电话>"));
    labels_.SetValue(QStringLiteral("电话 123"));
    labels_.AddLabel();
  }

  // SHA-256 of every file under the folder, in path order, each as its path and its bytes.
  QString FolderDigest() const {
    // The walk is recursive, so the outputs written under "temp" are included along with the
    // sources.
    QStringList paths;
    for (QDirIterator it(folder_, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
      paths << QDir(folder_).relativeFilePath(it.next());
    // Sorting the relative paths makes the digest independent of the order in which the file
    // system lists entries.
    paths.sort();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString& path : paths) {
      hash.addData(path.toUtf8());
      // A NUL byte separates each path from its bytes, so a path and file content cannot run
      // together into the same byte stream from different files.
      hash.addData(QByteArrayView("\0", 1));
      hash.addData(test::ReadAll(folder_ + QLatin1Char('/') + path));
    }
    // Only 16 hex digits (64 bits) are kept, matching the table's digest strings.
    return QString::fromLatin1(hash.result().toHex().left(16));
  }

  // Members initialise in declaration order, so dialogs_ must stay above labels_, which is built
  // from it.
  test::TempProgramFolder home_;
  QTemporaryDir pictures_;
  QString folder_, logoPath_, watermarkPath_;
  test::ScriptedDialogs dialogs_;
  SilentView view_;
  NoTray tray_;
  test::FixedClock clock_;
  RunLog log_;
  LabelPanel labels_{dialogs_};
};

TEST_P(MarkDigestTest, WritesTheSameBytes) {
  const DigestCase& c = GetParam();
  if (c.cameraPhoto) {
    const QString samples = test::ExifSamplesFolder();
    // Without the samples folder the camera case cannot run, so it is skipped rather than failed.
    if (samples.isEmpty()) GTEST_SKIP() << "../shared/exif-samples is not beside the project";
    // The copy joins the pictures folder, so its output and its own bytes both enter the digest.
    ASSERT_TRUE(QFile::copy(samples + QStringLiteral("/Canon_40D.jpg"),
                            folder_ + QStringLiteral("/Canon_40D.jpg")));
  }
  MarkSettings settings = BaseSettings(logoPath_, watermarkPath_);
  RunInputs in;
  in.pictures = PictureList::Of(folder_, FileTypes()[3].pattern);
  // Place 1 writes outputs into a "temp" subfolder, which the check near the end expects to exist.
  in.output.place = 1;
  // One, two or three workers by case: the bytes must not depend on it.
  in.jobs = 1 + static_cast<int>(std::strlen(c.name) % 3);
  // The case edits the defaults after they are set and before labels are loaded and the run is
  // built.
  c.setUp(settings, in);
  labels_.RefreshLabelList();
  MarkingRun run(settings, labels_, log_, dialogs_, view_, tray_, clock_);
  // The settings file goes to the program folder, so it stays out of the digested folder.
  run.SetSettingsPath(home_.File(QStringLiteral("Ostrel.ini")));
  if (c.single) {
    // The single run asks for a file, and the scripted dialogs answer with photo.jpg.
    dialogs_.AnswerNextOpenFile(folder_ + QStringLiteral("/photo.jpg"));
    run.RunSingle(in);
  } else {
    run.RunBatch(in);
  }
  EXPECT_TRUE(QDir(folder_ + QStringLiteral("/temp")).exists());
  EXPECT_EQ(FolderDigest(), QLatin1String(c.digest)) << c.name;
}

// Case names contain spaces, commas and non-ASCII letters, which gtest names cannot hold, so each
// test is named by its index.
INSTANTIATE_TEST_SUITE_P(Runs, MarkDigestTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<DigestCase>& info) {
                           return "case" + std::to_string(info.index);
                         });

}  // namespace
}  // namespace ostrelay
