// Our readings of real camera pictures against those of two outside tools (reference.tsv beside
// the pictures: exiftool and exiv2, rationals as stored).

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <map>

#include "ExifFixture.h"
#include "exif/ExifReader.h"
#include "support/TestFiles.h"

namespace ostrelay::test {
namespace {

// The columns of reference.tsv that our reader answers for, with their tags.
struct Column {
  const char* name;
  int32_t tag;
};
constexpr Column kColumns[] = {
    {"make", exif_tag::kMake},
    {"model", exif_tag::kModel},
    {"exposure_raw", exif_tag::kExposureTime},
    {"fnumber_raw", exif_tag::kFNumber},
    {"iso", exif_tag::kIsoSpeedRatings},
    {"datetimeoriginal", exif_tag::kDateTimeOriginal},
    {"pixelx", exif_tag::kPixelXDimension},
    {"pixely", exif_tag::kPixelYDimension},
};

// Where our rules read a file differently from the outside tools, what we read and why.
struct Difference {
  const char* file;
  const char* column;  // "byteorder" for the whole EXIF block
  const char* ours;
  const char* why;
};
const Difference kDifferences[] = {
    {"no_exif.jpg", "byteorder", "-",
     "its first FF E1 segment is XMP; only the first FF E1 pair is looked at"},
    {"Kodak_CX7530.jpg", "pixelx", "100", "two SHORTs 100 and 0 read as their sum"},
    {"Kodak_CX7530.jpg", "pixely", "78", "the same"},
};

// Texts as the outside tools print them: without the blanks cameras pad with. (Zero bytes end
// a text, so none is left to trim.)
QString Trimmed(QString text) {
  while (!text.isEmpty() && text.back() == QLatin1Char(' ')) text.chop(1);
  return text;
}

TEST(ExifSamples, ReadingsAgreeWithOutsideTools) {
  const QString folder = ExifSamplesFolder();
  if (folder.isEmpty()) GTEST_SKIP() << "the folder of camera pictures is not beside the project";
  QFile table(folder + QStringLiteral("/reference.tsv"));
  ASSERT_TRUE(table.open(QIODevice::ReadOnly | QIODevice::Text));
  const QStringList header = QString::fromUtf8(table.readLine()).trimmed().split(QLatin1Char('\t'));
  int files = 0;
  while (!table.atEnd()) {
    const QStringList cells =
        QString::fromUtf8(table.readLine()).chopped(1).split(QLatin1Char('\t'));
    std::map<QString, QString> row;
    for (qsizetype i = 0; i < header.size() && i < cells.size(); ++i) row[header[i]] = cells[i];
    const QString file = row["file"];
    SCOPED_TRACE(file.toStdString());
    ++files;
    const auto expected = [&](const char* column) {
      for (const Difference& d : kDifferences)
        if (file == QLatin1String(d.file) && qstrcmp(column, d.column) == 0)
          return QString::fromUtf8(d.ours);
      return row[QString::fromLatin1(column)];
    };

    ExifReader reader;
    EXPECT_EQ(reader.Load(folder + QLatin1Char('/') + file), ExifStatus::kOk);
    const QString order = expected("byteorder");
    ASSERT_EQ(reader.HasExif(), order != QLatin1String("-"));
    if (!reader.HasExif()) {
      for (const Column& c : kColumns) EXPECT_EQ(reader.Tag(c.tag).value, ExifValue()) << c.name;
    }
    if (!reader.HasExif()) continue;  // and every column reads empty, as checked above
    EXPECT_EQ(reader.IsIntelOrder(), order == QLatin1String("II"));
    for (const Column& c : kColumns) {
      const ExifTagResult r = reader.Tag(c.tag);
      ASSERT_TRUE(r.ok());
      const QString ours = r.value.IsEmpty() ? QStringLiteral("-") : Trimmed(r.value.ToText());
      EXPECT_EQ(ours, expected(c.name)) << c.name;
    }
  }
  EXPECT_EQ(files, 40);
}

// Altered copies of Canon_40D.jpg, each breaking one thing; crafted/README.tsv says what the
// outside tools make of them.
TEST(ExifSamples, CraftedBreakagesEndCleanly) {
  const QString folder = ExifSamplesFolder();
  if (folder.isEmpty()) GTEST_SKIP() << "the folder of camera pictures is not beside the project";
  struct Case {
    const char* file;
    const char* what;
    ExifStatus status;
    bool hasExif;
    const char* exposure;  // nullptr: empty
    int32_t entries;       // Tag(0): IFD0 has 11, IFD1 6, the Exif sub-IFD 30
  };
  const Case cases[] = {
      {"Canon_40D.jpg", "the unaltered picture, for comparison", ExifStatus::kOk, true, "1/160",
       47},
      {"crafted/syn_ifd1_loops_to_ifd0.jpg", "IFD1 links back to IFD0: the chain ends there",
       ExifStatus::kOk, true, "1/160", 47},
      {"crafted/syn_ifd0_self_loop.jpg",
       "IFD0 links to itself: the chain ends, IFD1 is never reached", ExifStatus::kOk, true,
       "1/160", 41},
      {"crafted/syn_app1_length_past_eof.jpg",
       "a segment length past the end of the file: segment lengths are never read", ExifStatus::kOk,
       true, "1/160", 47},
      {"crafted/syn_exposure_denominator_zero.jpg", "a denominator of 0 is kept as stored",
       ExifStatus::kOk, true, "1/0", 47},
      {"crafted/syn_exposure_offset_out_of_range.jpg",
       "an offset with its top bit set empties that value only", ExifStatus::kOk, true, nullptr,
       47},
      {"crafted/syn_fake_ffe1_in_COM_before_APP1.jpg",
       "the first FF E1 pair, in a comment, names Exif with an IFD0 offset of 0xFFFFFFF0: unlike "
       "the outside tools, which walk the segments, we take it and fail",
       ExifStatus::kBrokenStructure, false, nullptr, 0},
      {"crafted/syn_exififd_count_65535.jpg",
       "the Exif sub-IFD claims 65535 entries: its own 30 are read and 35 more from the data "
       "after them, until it runs into IFD1 and the load fails; the outside tools drop the "
       "whole directory",
       ExifStatus::kBrokenStructure, true, "1/160", 82},
      {"crafted/syn_truncated_in_app1.jpg",
       "the file ends 300 bytes into the TIFF data: IFD0 is read whole, the link to IFD1 "
       "points past the end",
       ExifStatus::kBrokenStructure, true, nullptr, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExifReader reader;
    EXPECT_EQ(reader.Load(folder + QLatin1Char('/') + QString::fromLatin1(c.file)), c.status);
    EXPECT_EQ(reader.HasExif(), c.hasExif);
    const ExifTagResult exposure = reader.Tag(exif_tag::kExposureTime);
    EXPECT_EQ(exposure.ok(), c.hasExif);
    EXPECT_EQ(exposure.value, c.exposure ? Text(c.exposure) : ExifValue());
    if (c.hasExif) {
      EXPECT_EQ(reader.Tag(exif_tag::kEntryCount).value, Int(c.entries));
      EXPECT_EQ(reader.Tag(exif_tag::kMake).value, Text("Canon"));
    }
  }
}

}  // namespace
}  // namespace ostrelay::test
