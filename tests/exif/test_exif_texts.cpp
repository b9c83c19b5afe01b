/*
 * Checks the helpers that turn EXIF values into display text, the ten-line viewer text built from
 * a picture, and the exif command that prints that text or fills labels in a mark text. Formatter
 * cases feed value strings and expect one of three results: a text, an empty QString meaning no
 * value, or std::nullopt meaning failure. Pictures come from ExamplePicture and are written to
 * temporary folders. The command runs in-process, with QBuffers catching its output and errors.
 * Values the formatters reject surface later as empty viewer lines or as labels left as typed.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QTemporaryDir>

#include "ExifFixture.h"
#include "cli/ExifCommand.h"
#include "exif/ExifTexts.h"
#include "exif/ExifViewerText.h"
#include "support/TestFiles.h"

namespace ostrelay::test {
namespace {

// Named so each expected column separates failure (nullopt) from an empty but successful
// QString().
constexpr std::nullopt_t kFails = std::nullopt;

TEST(ExifTexts, ApertureText) {
  struct Case {
    const char* value;
    std::optional<QString> expected;
  };
  // Traced: 288/100 is 2.88, so F 2.9; 25/100 is 0.25, a half, which goes to the even tenth 0.2;
  // 2.5/1 has its numerator rounded to 2 before dividing. On range, 32767 passes, while 32768 as
  // numerator and -32769 as denominator fail.
  const Case cases[] = {
      {"28/10", QStringLiteral("F 2.8")},
      {"40/10", QStringLiteral("F 4")},
      {"56/10", QStringLiteral("F 5.6")},
      {"400/100", QStringLiteral("F 4")},
      {"288/100", QStringLiteral("F 2.9")},
      {"9/1", QStringLiteral("F 9")},
      {"11/5", QStringLiteral("F 2.2")},
      {"25/100", QStringLiteral("F 0.2")},  // a half goes to the even tenth
      {"35/100", QStringLiteral("F 0.4")},
      {"-28/10", QStringLiteral("F -2.8")},
      {"/10", QStringLiteral("F 0")},    // no numerator reads 0
      {"2.5/1", QStringLiteral("F 2")},  // numbers round to whole ones first, halves to even
      {"32767/1", QStringLiteral("F 32767")},
      {"", QString()},  // no "/": empty, and no failure
      {"2.8", QString()},
      {"1/0", kFails},
      {"5/", kFails},        // no denominator reads 0
      {"32768/10", kFails},  // beyond 16 bits
      {"28/-32769", kFails},
      {"99999999999999999999999999999999999999/1", kFails},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ApertureText(QString::fromLatin1(c.value)), c.expected) << c.value;
}

TEST(ExifTexts, ShutterText) {
  struct Case {
    const char* value;
    std::optional<QString> expected;
  };
  // When the denominator is a multiple of the numerator, the fraction becomes 1/n: 10/1250 gives
  // 1250 / 10 = 125, so 1/125 s, and 10/300 gives 1/30 s. Otherwise the value stays as stored, as
  // with 3/10.
  const Case cases[] = {
      {"1/125", QStringLiteral("1/125 s")},
      {"1/200", QStringLiteral("1/200 s")},
      {"10/1250", QStringLiteral("1/125 s")},
      {"10/300", QStringLiteral("1/30 s")},
      {"3/10", QStringLiteral("3/10 s")},  // not a whole fraction: as stored, unreduced
      {"25/10", QStringLiteral("25/10 s")},
      {"10/2187", QStringLiteral("10/2187 s")},
      {"1/0", QStringLiteral("1/0 s")},  // 0 is divisible by 1
      {"", kFails},                      // no exposure time
      {"125", kFails},                   // no "/": no numerator
      {"0/1", kFails},
      {"541/1000000", kFails},  // beyond 16 bits
      {"40000/1", kFails},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShutterText(QString::fromLatin1(c.value)), c.expected) << c.value;
}

TEST(ExifTexts, DateAndTimeTextsCutTheValueByPosition) {
  struct Case {
    const char* value;
    const char* date;
    const char* time;
  };
  // ExifTimeText keeps the last eight characters, or all of a shorter value: "2006:05:01" gives
  // "06:05:01", and "2006" stays "2006". ExifDateText still yields "//" for an empty value.
  const Case cases[] = {
      {"2006:05:01 13:45:10", "2006/05/01", "13:45:10"},
      {"", "//", ""},
      {"2006:05:01", "2006/05/01", "06:05:01"},
      {"2005:08:13 09:47:2", "2005/08/13", " 09:47:2"},  // a date stored without its last byte
      {"2006", "2006//06", "2006"},
      {"    :  :     :  :  ", "    /  /  ", "  :  :  "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExifDateText(QString::fromLatin1(c.value)), QString::fromLatin1(c.date)) << c.value;
    EXPECT_EQ(ExifTimeText(QString::fromLatin1(c.value)), QString::fromLatin1(c.time)) << c.value;
  }
}

// The readings of the viewer's example, with a make, a model and a size.
struct Readings {
  uint32_t fNumber[2] = {28, 10};
  uint32_t exposureTime[2] = {1, 125};
  FixtureEntry model = Ascii(272, "EX-1");
};

// IFD0 holds make and model. The Exif sub-IFD holds exposure time, f-number, ISO, the original
// date and time, and the pixel sizes 640 and 480.
QByteArray ExamplePicture(ByteOrder order, const Readings& r = {}) {
  ExifFixture f;
  f.order = order;
  f.ifd0 = {Ascii(271, "Maker"), r.model};
  f.exifIfd = {Rational(33434, r.exposureTime[0], r.exposureTime[1]),
               Rational(33437, r.fNumber[0], r.fNumber[1]),
               Short(34855, 100),
               Ascii(36867, "2006:05:01 13:45:10"),
               Long(40962, 640),
               Long(40963, 480)};
  return JpegWithExif(f.Tiff());
}

QString Lines(std::initializer_list<const char*> lines) {
  QString text;
  // Every line, the last one included, ends with CRLF, as the viewer text is expected to.
  for (const char* line : lines) text += QString::fromUtf8(line) + QStringLiteral("\r\n");
  return text;
}

TEST(ExifViewerText, TenLinesOfLabelsAndValues) {
  QTemporaryDir dir;
  const QString intel = dir.filePath(QStringLiteral("IMG_0001.JPG"));
  const QString motorola = dir.filePath(QStringLiteral("IMG_0002.JPG"));
  ASSERT_TRUE(WriteAll(intel, ExamplePicture(ByteOrder::kIntel)));
  ASSERT_TRUE(WriteAll(motorola, ExamplePicture(ByteOrder::kMotorola)));
  // Only the first line, the file name after its label and three spaces, differs between the two;
  // both byte orders must give the same values.
  const auto expected = [](const char* name) {
    return Lines({name, "宽度:640", "高度:480", "日期:2006/05/01", "时间:13:45:10", "相机型号:EX-1",
                  "相机品牌:Maker", "光圈F:F 2.8", "快门速度:1/125 s", "ISO:100"});
  };
  EXPECT_EQ(ExifViewerText(intel), expected("文件名称:   IMG_0001.JPG"));
  EXPECT_EQ(ExifViewerText(motorola), expected("文件名称:   IMG_0002.JPG"));
}

TEST(ExifViewerText, ValuesThatCannotBeReadOrFormedStandEmpty) {
  QTemporaryDir dir;
  struct Case {
    const char* what;
    QByteArray bytes;  // nothing is written when empty
    QString expected;
  };
  // With no readable value, the date line still shows "//", as ExifDateText gives for an empty
  // value, while every other value is empty.
  const QString nothing = Lines({"文件名称:   p.jpg", "宽度:", "高度:", "日期://",
                                 "时间:", "相机型号:", "相机品牌:", "光圈F:", "快门速度:", "ISO:"});
  const QString example =
      Lines({"文件名称:   p.jpg", "宽度:640", "高度:480", "日期:2006/05/01", "时间:13:45:10",
             "相机型号:EX-1", "相机品牌:Maker", "光圈F:F 2.8", "快门速度:1/125 s", "ISO:100"});
  const auto exampleWith = [&](const char* from, const QString& to) {
    return QString(example).replace(QString::fromUtf8(from), to);
  };
  // f-number 28/0 and exposure 0/125 are values the formatters fail on, like 1/0 and 0/1 above;
  // the viewer shows those two lines empty.
  const Case cases[] = {
      {"a missing file", {}, nothing},
      {"a JPEG without EXIF", Hex("FF D8 FF D9"), nothing},
      {"an exposure time of 3/10 and an f-number of 40/10",
       ExamplePicture(ByteOrder::kIntel, {{40, 10}, {3, 10}}),
       exampleWith("光圈F:F 2.8\r\n快门速度:1/125 s",
                   QStringLiteral("光圈F:F 4\r\n快门速度:3/10 s"))},
      {"an exposure time of 10/300", ExamplePicture(ByteOrder::kIntel, {{28, 10}, {10, 300}}),
       exampleWith("1/125 s", QStringLiteral("1/30 s"))},
      {"an exposure time without numerator and an f-number without denominator",
       ExamplePicture(ByteOrder::kIntel, {{28, 0}, {0, 125}}),
       exampleWith("光圈F:F 2.8\r\n快门速度:1/125 s", QStringLiteral("光圈F:\r\n快门速度:"))},
      {"a model padded with zero bytes ends at the first",
       ExamplePicture(ByteOrder::kIntel,
                      {{28, 10}, {1, 125}, Ascii(272, QByteArray("EX-1\0\0", 6))}),
       example},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString path = dir.filePath(QStringLiteral("p.jpg"));
    // Removes the previous case's file, so the missing-file case finds none.
    QFile::remove(path);
    if (!c.bytes.isEmpty()) {
      ASSERT_TRUE(WriteAll(path, c.bytes));
    }
    EXPECT_EQ(ExifViewerText(path), c.expected);
  }
}

struct CommandRun {
  int status;
  QString out;
  QString err;
};

// Runs the command in-process and returns its exit status with both streams, decoded as UTF-8.
CommandRun RunCommand(const QStringList& args) {
  QBuffer out;
  QBuffer err;
  out.open(QIODevice::WriteOnly);
  err.open(QIODevice::WriteOnly);
  const int status = RunExifCommand(args, out, err);
  return {status, QString::fromUtf8(out.data()), QString::fromUtf8(err.data())};
}

TEST(ExifCommand, PrintsTheViewerLinesOfAPicture) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("example.jpg"));
  ASSERT_TRUE(WriteAll(path, ExamplePicture(ByteOrder::kIntel)));
  const CommandRun run = RunCommand({path});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, QString());
  // The command prints the viewer's lines with LF endings in place of CRLF.
  EXPECT_EQ(run.out, QStringLiteral("文件名称:   example.jpg\n宽度:640\n高度:480\n日期:2006/05/01\n"
                                    "时间:13:45:10\n相机型号:EX-1\n相机品牌:Maker\n光圈F:F 2.8\n"
                                    "快门速度:1/125 s\nISO:100\n"));
}

TEST(ExifCommand, SeveralFilesGetAHeaderEachAndAMissingOneIsReported) {
  QTemporaryDir dir;
  const QString a = dir.filePath(QStringLiteral("a.jpg"));
  const QString b = dir.filePath(QStringLiteral("-b.jpg"));
  const QString missing = dir.filePath(QStringLiteral("missing.jpg"));
  ASSERT_TRUE(WriteAll(a, ExamplePicture(ByteOrder::kIntel)));
  ASSERT_TRUE(WriteAll(b, Hex("FF D8 FF D9")));
  // The "--" ends option parsing, so "-b.jpg" after it is taken as a file. The missing file is
  // reported on the error stream while the others are still printed, and the status becomes 1.
  const CommandRun run = RunCommand({a, missing, QStringLiteral("--"), b});
  EXPECT_EQ(run.status, 1);
  const QString aLines = ExifViewerText(a).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  const QString bLines = ExifViewerText(b).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // Each readable picture gets a "==> path <==" header, and a blank line separates one picture's
  // lines from the next header.
  EXPECT_EQ(run.out, QStringLiteral("==> %1 <==\n%2\n==> %3 <==\n%4").arg(a, aLines, b, bLines));
  EXPECT_EQ(run.err, QStringLiteral("ostrelay-cli exif: \"%1\": no such file\n").arg(missing));
}

// The EXIF labels of a mark text are filled one by one: a value the picture lacks, or one that
// forms no text, leaves its own label as typed and no other.
TEST(ExifCommand, FillsEachLabelWhoseValueFormsAText) {
  QTemporaryDir dir;
  // The mark text given to --apply; each label is replaced by its value or left as typed.
  const QString labels =
      QStringLiteral("<宽度>|<高度>|<日期>|<时间>|<相机>|<品牌>|<光圈>|<快门>|<ISO>");
  const QString every = QStringLiteral("640|480|2006/05/01|13:45:10|EX-1|Maker|F 2.8|1/125 s|100");
  const auto everyWith = [&](const char16_t* from, const char16_t* to) {
    return QString(every).replace(QString::fromUtf16(from), QString::fromUtf16(to));
  };
  struct Case {
    const char* what;
    QByteArray bytes;
    QString expected;
  };
  // An f-number of 0/0 and an exposure time whose denominator exceeds 16 bits each fail their
  // formatter, so only their own labels stay.
  const Case cases[] = {
      {"every value", ExamplePicture(ByteOrder::kIntel), every},
      {"an f-number of 0/0, as manual lenses leave it",
       ExamplePicture(ByteOrder::kMotorola, {{0, 0}, {1, 125}}), everyWith(u"F 2.8", u"<光圈>")},
      {"an exposure time beyond 16 bits",
       ExamplePicture(ByteOrder::kIntel, {{28, 10}, {541, 1000000}}),
       everyWith(u"1/125 s", u"<快门>")},
      {"both", ExamplePicture(ByteOrder::kIntel, {{0, 0}, {541, 1000000}}),
       everyWith(u"F 2.8|1/125 s", u"<光圈>|<快门>")},
      {"a model with a zero byte inside ends there",
       ExamplePicture(ByteOrder::kIntel,
                      {{28, 10}, {1, 125}, Ascii(272, QByteArray("EX-1\0M2", 7))}),
       every},
      {"a model stored without its final zero keeps its last character",
       ExamplePicture(ByteOrder::kMotorola, {{28, 10}, {1, 125}, {272, 2, 6, BytesOf("EX-1M2")}}),
       everyWith(u"EX-1", u"EX-1M2")},
      {"a model of zero bytes only is no value",
       ExamplePicture(ByteOrder::kIntel, {{28, 10}, {1, 125}, Ascii(272, QByteArray(5, '\0'))}),
       everyWith(u"EX-1", u"<相机>")},
      {"a JPEG without EXIF", Hex("FF D8 FF D9"), labels},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString path = dir.filePath(QStringLiteral("p.jpg"));
    QFile::remove(path);
    ASSERT_TRUE(WriteAll(path, c.bytes));
    const CommandRun run =
        RunCommand({QStringLiteral("--no-custom"), QStringLiteral("--apply"), labels, path});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, c.expected + QLatin1Char('\n'));
  }
}

TEST(ExifCommand, UsageErrors) {
  struct Case {
    QStringList args;
    int status;
    const char* errStart;
  };
  // Usage errors exit with 2 and start the error stream with a message, while --help exits with 0.
  // The error text is compared only by its start. The usage line must appear on the output exactly
  // when the status is 0.
  const Case cases[] = {
      {{}, 2, "ostrelay-cli exif: no FILE given"},
      {{QStringLiteral("--bogus")}, 2, "ostrelay-cli exif: unknown option \"--bogus\""},
      {{QStringLiteral("--apply")}, 2, "ostrelay-cli exif: --apply needs a TEXT"},
      {{QStringLiteral("--help")}, 0, ""},
  };
  for (const Case& c : cases) {
    const CommandRun run = RunCommand(c.args);
    EXPECT_EQ(run.status, c.status) << c.args.join(' ').toStdString();
    const QString errStart = QString::fromUtf8(c.errStart);
    EXPECT_EQ(run.err.left(errStart.size()), errStart);
    EXPECT_EQ(run.out.startsWith(QStringLiteral("Usage: ostrelay-cli exif FILE...")),
              c.status == 0);
  }
}

}  // namespace
}  // namespace ostrelay::test
