// ostrelay-cli exif on the real camera pictures, run as a separate process: the viewer's lines
// and the EXIF labels of a mark text, side by side for every picture.

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <map>

#include "CliRun.h"
#include "support/TestFiles.h"

namespace ostrelay {
namespace {

// The nine EXIF labels, in the order of the viewer's lines after the file name.
const QString kLabels =
    QStringLiteral("<宽度>|<高度>|<日期>|<时间>|<相机>|<品牌>|<光圈>|<快门>|<ISO>");

// What the program shows for one picture. Zero bytes are written as "␀".
struct Shown {
  // The bare file name inside the samples folder. RunOverFiles and Reference both key each
  // picture's output and row by this name.
  const char* file;
  // A date the picture lacks still shows its two slashes, as "//", with nothing around them.
  const char16_t* viewer;  // the values of the viewer's lines after the file name, joined by "|"
  // A label the picture has no value for stays as typed. For example, Canon_PowerShot_S40.jpg
  // shows an empty ISO in the viewer and keeps "<ISO>" here.
  const char16_t* labels;  // kLabels filled
};

// clang-format off
const Shown kShown[] = {
    {"Canon_40D.jpg",
     u"100|68|2008/05/30|15:56:01|Canon EOS 40D|Canon|F 7.1|1/160 s|100",
     u"100|68|2008/05/30|15:56:01|Canon EOS 40D|Canon|F 7.1|1/160 s|100"},
    {"Canon_40D_photoshop_import.jpg",
     u"100|77|//||||||",
     u"100|77|<日期>|<时间>|<相机>|<品牌>|<光圈>|<快门>|<ISO>"},
    {"Canon_PowerShot_S40.jpg",
     u"2272|1704|2003/12/14|12:01:44|Canon PowerShot S40|Canon|F 4.9|1/500 s|",
     u"2272|1704|2003/12/14|12:01:44|Canon PowerShot S40|Canon|F 4.9|1/500 s|<ISO>"},
    {"Fujifilm_FinePix6900ZOOM.jpg",
     u"100|75|2001/02/19|06:40:05|FinePix6900ZOOM|FUJIFILM|F 4||100",
     u"100|75|2001/02/19|06:40:05|FinePix6900ZOOM|FUJIFILM|F 4|<快门>|100"},
    {"Fujifilm_FinePix_E500.jpg",
     u"59|100|2006/08/17|09:24:48|FinePix E500   |FUJIFILM|F 2.9|1/80 s|100",
     u"59|100|2006/08/17|09:24:48|FinePix E500   |FUJIFILM|F 2.9|1/80 s|100"},
    {"Kodak_CX7530.jpg",
     u"100|78|2005/08/13|09:47:23|KODAK CX7530 ZOOM DIGITAL CAMERA|EASTMAN KODAK COMPANY|F 4.6|"
         u"1/250 s|",
     u"100|78|2005/08/13|09:47:23|KODAK CX7530 ZOOM DIGITAL CAMERA|EASTMAN KODAK COMPANY|F 4.6|"
         u"1/250 s|<ISO>"},
    {"Konica_Minolta_DiMAGE_Z3.jpg",
     u"70|100|2005/03/10|15:10:48|DiMAGE Z3|KONICA MINOLTA |F 2.8|1/40 s|200",
     u"70|100|2005/03/10|15:10:48|DiMAGE Z3|KONICA MINOLTA |F 2.8|1/40 s|200"},
    {"Nikon_COOLPIX_P1.jpg",
     u"100|75|2008/03/07|09:55:46|COOLPIX P1|NIKON|F 6|10/2187 s|50",
     u"100|75|2008/03/07|09:55:46|COOLPIX P1|NIKON|F 6|10/2187 s|50"},
    {"Nikon_D70.jpg",
     u"100|66|2008/03/15|09:52:01|NIKON D70|NIKON CORPORATION|F 9|1/200 s|200",
     u"100|66|2008/03/15|09:52:01|NIKON D70|NIKON CORPORATION|F 9|1/200 s|200"},
    {"Olympus_C8080WZ.jpg",
     u"100|72|2006/10/22|15:44:29|C8080WZ|OLYMPUS CORPORATION|F 2.8|1/160 s|50",
     u"100|72|2006/10/22|15:44:29|C8080WZ|OLYMPUS CORPORATION|F 2.8|1/160 s|50"},
    {"Panasonic_DMC-FZ30.jpg",
     u"100|75|2008/07/16|11:33:20|DMC-FZ30|Panasonic|F 3.2|1/30 s|100",
     u"100|75|2008/07/16|11:33:20|DMC-FZ30|Panasonic|F 3.2|1/30 s|100"},
    {"Pentax_K10D.jpg",
     u"100|72|2008/05/04|16:47:24|PENTAX K10D        |PENTAX Corporation |F 11|1/180 s|200",
     u"100|72|2008/05/04|16:47:24|PENTAX K10D        |PENTAX Corporation |F 11|1/180 s|200"},
    {"Reconyx_HC500_Hyperfire.jpg",
     u"2048|1536|//|||||148/8160 s|100",
     u"2048|1536|<日期>|<时间>|<相机>|<品牌>|<光圈>|148/8160 s|100"},
    {"Ricoh_Caplio_RR330.jpg",
     u"100|75|2004/08/31|19:52:58|RR330      |Caplio |F 2.9|1/33 s|100",
     u"100|75|2004/08/31|19:52:58|RR330      |Caplio |F 2.9|1/33 s|100"},
    {"Samsung_Digimax_i50_MP3.jpg",
     u"100|75|2006/08/15|17:50:57|<Digimax i50 MP3, Samsung #1 MP3>|Samsung Techwin|F 3.5|"
         u"1/6 s|150",
     u"100|75|2006/08/15|17:50:57|<Digimax i50 MP3, Samsung #1 MP3>|Samsung Techwin|F 3.5|"
         u"1/6 s|150"},
    {"Sony_HDR-HC3.jpg",
     u"100|64|2007/06/15|04:42:32|HDR-HC3|SONY|F 4|1/60 s|",
     u"100|64|2007/06/15|04:42:32|HDR-HC3|SONY|F 4|1/60 s|<ISO>"},
    {"WWL_(Polaroid)_ION230.jpg",
     u"75|100|2026/11/24|14:41:16|ION230|WWL     |F 2.8|10/333 s|100",
     u"75|100|2026/11/24|14:41:16|ION230|WWL     |F 2.8|10/333 s|100"},
    {"corrupted.jpg",
     u"3648|2736|2015/09/08|11:02:17|u1020,S1020     |OLYMPUS IMAGING CORP.  |F 3.5|1/250 s|80",
     u"3648|2736|2015/09/08|11:02:17|u1020,S1020     |OLYMPUS IMAGING CORP.  |F 3.5|1/250 s|80"},
    {"canon-ixus.jpg",
     u"640|480|2001/06/09|15:17:32|Canon DIGITAL IXUS|Canon|F 4|1/350 s|",
     u"640|480|2001/06/09|15:17:32|Canon DIGITAL IXUS|Canon|F 4|1/350 s|<ISO>"},
    {"kodak-dc210.jpg",
     u"||2000/10/26|16:46:51|DC210 Zoom (V05.00)|Eastman Kodak Company|F 4|1/30 s|",
     u"<宽度>|<高度>|2000/10/26|16:46:51|DC210 Zoom (V05.00)|Eastman Kodak Company|F 4|1/30 s|<ISO>"},
    {"kodak-dc240.jpg",
     u"1280|960|1999/05/25|21:00:09|KODAK DC240 ZOOM DIGITAL CAMERA|EASTMAN KODAK COMPANY|F 4|"
         u"1/30 s|",
     u"1280|960|1999/05/25|21:00:09|KODAK DC240 ZOOM DIGITAL CAMERA|EASTMAN KODAK COMPANY|F 4|"
         u"1/30 s|<ISO>"},
    {"nikon-e950.jpg",
     u"1600|1200|2001/04/06|11:51:40|E950|NIKON|F 5.5|1/77 s|80",
     u"1600|1200|2001/04/06|11:51:40|E950|NIKON|F 5.5|1/77 s|80"},
    {"olympus-d320l.jpg",
     u"||//||||||",
     u"<宽度>|<高度>|<日期>|<时间>|<相机>|<品牌>|<光圈>|<快门>|<ISO>"},
    {"sony-powershota5.jpg",
     u"||//||||||",
     u"<宽度>|<高度>|<日期>|<时间>|<相机>|<品牌>|<光圈>|<快门>|<ISO>"},
    {"ricoh-rdc5300.jpg",
     u"1792|1200|2000/05/31|21:50:40|RDC-5300       |RICOH      |||",
     u"1792|1200|2000/05/31|21:50:40|RDC-5300       |RICOH      |<光圈>|<快门>|<ISO>"},
    {"sanyo-vpcg250.jpg",
     u"640|480|1998/01/01|00:00:00|SR6 |SANYO Electric Co.,Ltd.|F 8|1/171 s|",
     u"640|480|1998/01/01|00:00:00|SR6 |SANYO Electric Co.,Ltd.|F 8|1/171 s|<ISO>"},
    {"sony-d700.jpg",
     u"1344|1024|1998/12/01|14:22:36|DSC-D700|SONY|||200",
     u"1344|1024|1998/12/01|14:22:36|DSC-D700|SONY|<光圈>|<快门>|200"},
    {"DSCN0010.jpg",
     u"640|480|2008/10/22|16:28:39|COOLPIX P6000|NIKON|F 5.9|1/75 s|64",
     u"640|480|2008/10/22|16:28:39|COOLPIX P6000|NIKON|F 5.9|1/75 s|64"},
    {"iphone_hdr_NO.jpg",
     u"3264|2448|2015/04/10|20:12:23|iPhone 6|Apple|F 2.2|1/40 s|32",
     u"3264|2448|2015/04/10|20:12:23|iPhone 6|Apple|F 2.2|1/40 s|32"},
    {"HMD_Nokia_8.3_5G.jpg",
     u"||2022/08/14|14:12:31|Nokia 8.3 5G|HMD Global|F 2.2||100",
     u"<宽度>|<高度>|2022/08/14|14:12:31|Nokia 8.3 5G|HMD Global|F 2.2|<快门>|100"},
    {"jolla.jpg",
     u"||2014/09/21|16:00:56|Jolla|Jolla|F 2.4|1/25 s|320",
     u"<宽度>|<高度>|2014/09/21|16:00:56|Jolla|Jolla|F 2.4|1/25 s|320"},
    {"landscape_6.jpg",
     u"450|600|//||||||",
     u"450|600|<日期>|<时间>|<相机>|<品牌>|<光圈>|<快门>|<ISO>"},
    {"portrait_1.jpg",
     u"||//||||||",
     u"<宽度>|<高度>|<日期>|<时间>|<相机>|<品牌>|<光圈>|<快门>|<ISO>"},
    {"30-type_error.jpg",
     u"||//||||||",
     u"<宽度>|<高度>|<日期>|<时间>|<相机>|<品牌>|<光圈>|<快门>|<ISO>"},
    {"87_OSError.jpg",
     u"1488|2240|2005/12/14|14:39:47|NIKON D70s|NIKON CORPORATION|F 29|1/60 s|1000",
     u"1488|2240|2005/12/14|14:39:47|NIKON D70s|NIKON CORPORATION|F 29|1/60 s|1000"},
    {"32-lens_data.jpeg",
     u"0|0|2012/07/14|16:30:12|NIKON D300|NIKON CORPORATION|F 5.6|1/500 s|200",
     u"0|0|2012/07/14|16:30:12|NIKON D300|NIKON CORPORATION|F 5.6|1/500 s|200"},
    {"67-0_length_string.jpg",
     u"4032|2012|//||SM-G930F|samsung|||",
     u"4032|2012|<日期>|<时间>|SM-G930F|samsung|<光圈>|<快门>|<ISO>"},
    {"36-memory_error.jpg",
     u"1600|1200|2002/04/21|00:30:33|EX-M2  |CASIO COMPUTER CO.,LTD.|F 3.2|1/40 s|",
     u"1600|1200|2002/04/21|00:30:33|EX-M2  |CASIO COMPUTER CO.,LTD.|F 3.2|1/40 s|<ISO>"},
    {"no_exif.jpg",
     u"||//||||||",
     u"<宽度>|<高度>|<日期>|<时间>|<相机>|<品牌>|<光圈>|<快门>|<ISO>"},
    {"image01551.jpg",
     u"||//||||||",
     u"<宽度>|<高度>|<日期>|<时间>|<相机>|<品牌>|<光圈>|<快门>|<ISO>"},
};
// clang-format on

// The output of one run over many files, by file name: the lines under each "==> path <==".
std::map<QString, QStringList> RunOverFiles(const QStringList& args, const QStringList& files) {
  // Each run gets a fresh, empty program folder, so no settings or label files from another run
  // reach it. QTemporaryDir deletes the folder when this function returns.
  QTemporaryDir home;
  const test::CliResult r =
      test::RunCli(QStringList{QStringLiteral("exif")} + args + files, home.path());
  // ASSERT_* cannot be used in a function that returns a value. A failing exit is therefore only
  // recorded, and the output is still parsed, so the caller's size checks show what went wrong.
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  std::map<QString, QStringList> out;
  // Stays null until the first header, so any lines printed before the first "==> path <==" are
  // dropped.
  QStringList* current = nullptr;
  // Zero bytes inside camera strings become "␀", the mark the kShown texts use, so they compare as
  // visible text. The replacement works on a copy because r is const.
  const QString text = QString(r.out).replace(QChar(0), u'␀');
  for (const QString& line : text.split(QLatin1Char('\n'))) {
    if (line.startsWith(QLatin1String("==> ")) && line.endsWith(QLatin1String(" <=="))) {
      // Cuts off "==> " (4 characters) and " <==" (4). For "==> /s/a.jpg <==", size 16, mid(4, 8)
      // gives "/s/a.jpg". The key is the file name alone, so two listed paths with the same name
      // would share one list.
      current = &out[QFileInfo(line.mid(4, line.size() - 8)).fileName()];
    } else if (current && !line.isEmpty()) {
      // Empty lines are skipped, including the one that split leaves after a final newline.
      current->append(line);
    }
  }
  return out;
}

// The rows of reference.tsv by file name, each a map from column name to cell.
std::map<QString, std::map<QString, QString>> Reference(const QString& folder) {
  // An empty map comes back when the table cannot be opened. The caller's size check then fails on
  // it.
  std::map<QString, std::map<QString, QString>> rows;
  QFile table(folder + QStringLiteral("/reference.tsv"));
  if (!table.open(QIODevice::ReadOnly | QIODevice::Text)) return rows;
  // The first line names the columns. trimmed removes its line end.
  const QStringList header = QString::fromUtf8(table.readLine()).trimmed().split(QLatin1Char('\t'));
  while (!table.atEnd()) {
    const QStringList cells =
        QString::fromUtf8(table.readLine()).chopped(1).split(QLatin1Char('\t'));
    std::map<QString, QString> row;
    // A short row fills only the columns it has, and cells beyond the header are ignored.
    for (qsizetype i = 0; i < header.size() && i < cells.size(); ++i) row[header[i]] = cells[i];
    // Rows are keyed by the "file" column. A later row for the same file replaces the earlier one.
    rows[row["file"]] = row;
  }
  return rows;
}

// Runs the program twice, each time over all the pictures in one process. The first run has no
// options and gives the viewer's lines. The second uses --no-custom and applies kLabels as a mark
// text. Both results are then compared with kShown, picture by picture.
TEST(ExifSamples, ViewerLinesAndLabelsOfEveryCameraPicture) {
  const QString folder = test::ExifSamplesFolder();
  // Skips instead of failing when the sample pictures are not found.
  if (folder.isEmpty()) GTEST_SKIP() << "the camera pictures of ../shared/exif-samples are absent";
  QStringList files;
  for (const Shown& s : kShown) files << folder + QLatin1Char('/') + QLatin1String(s.file);
  const auto viewer = RunOverFiles({}, files);
  const auto labels =
      RunOverFiles({QStringLiteral("--no-custom"), QStringLiteral("--apply"), kLabels}, files);
  // Exactly one section per picture. A missing or merged section fails here, before the per-file
  // lookups with at() below.
  ASSERT_EQ(viewer.size(), std::size(kShown));
  ASSERT_EQ(labels.size(), std::size(kShown));
  for (const Shown& s : kShown) {
    SCOPED_TRACE(s.file);
    const QStringList lines = viewer.at(QLatin1String(s.file));
    // Ten lines: the file-name line, then one line per label in kLabels order.
    ASSERT_EQ(lines.size(), 10);
    QStringList values;
    // Keeps everything after the first colon of each line. A value that holds colons, such as the
    // time "15:56:01", therefore stays whole.
    for (const QString& line : lines.mid(1)) values << line.mid(line.indexOf(QLatin1Char(':')) + 1);
    EXPECT_EQ(values.join(QLatin1Char('|')), QString::fromUtf16(s.viewer));
    // With --apply, each file's output is a single line: the filled mark text.
    EXPECT_EQ(labels.at(QLatin1String(s.file)), QStringList{QString::fromUtf16(s.labels)});
  }
}

// Where the outside tools read a value, its label is filled; where they read none, it stays as
// typed. The exceptions, and why.
TEST(ExifSamples, ALabelIsFilledWhereThePictureHasItsValue) {
  const QString folder = test::ExifSamplesFolder();
  if (folder.isEmpty()) GTEST_SKIP() << "the camera pictures of ../shared/exif-samples are absent";
  // A known disagreement with reference.tsv: for this file and column, the expectation is
  // inverted.
  struct Exception {
    const char* file;
    const char* column;
    const char* why;
  };
  // The why text is for readers only. Matching uses file and column alone.
  const Exception exceptions[] = {
      {"HMD_Nokia_8.3_5G.jpg", "exposure_raw", "541/1000000 s is beyond 16 bits: no shutter text"},
      {"no_exif.jpg", "pixelx", "its first FF E1 segment is XMP, and only that one is looked at"},
      {"no_exif.jpg", "pixely", "the same"},
  };
  // The columns of reference.tsv and the labels they fill, in the order of kLabels.
  const char* const columns[] = {"pixelx",           "pixely",       "datetimeoriginal",
                                 "datetimeoriginal", "model",        "make",
                                 "fnumber_raw",      "exposure_raw", "iso"};
  // The nine labels as typed, one for each entry of columns.
  const QStringList typed = kLabels.split(QLatin1Char('|'));
  const auto reference = Reference(folder);
  // Every picture in kShown has a row, and the table has no other rows.
  ASSERT_EQ(reference.size(), std::size(kShown));
  for (const Shown& s : kShown) {
    const QStringList filled = QString::fromUtf16(s.labels).split(QLatin1Char('|'));
    ASSERT_EQ(filled.size(), typed.size()) << s.file;
    const auto& row = reference.at(QLatin1String(s.file));
    for (qsizetype i = 0; i < typed.size(); ++i) {
      // Date and time both read datetimeoriginal, so those two labels are expected to be filled or
      // typed together.
      const char* column = columns[i];
      // A "-" cell marks a value the outside tools did not read. Any other cell counts as present.
      bool hasValue = row.at(QLatin1String(column)) != QLatin1String("-");
      for (const Exception& e : exceptions)
        if (qstrcmp(e.file, s.file) == 0 && qstrcmp(e.column, column) == 0) hasValue = !hasValue;
      // A label counts as filled when its text differs from the typed one. For example,
      // Sony_HDR-HC3.jpg keeps "<ISO>", which must match a "-" in its iso column.
      EXPECT_EQ(filled[i] != typed[i], hasValue) << s.file << " " << column;
    }
  }
}

}  // namespace
}  // namespace ostrelay
