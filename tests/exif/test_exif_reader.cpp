/*
 * Checks ExifReader against JPEG files built from an ExifFixture in a temporary folder, often
 * after patching single bytes of a known-good picture. Each test writes the bytes with Write,
 * calls Load, then asks Tag for tags. Tag 0 (exif_tag::kEntryCount) answers with the number of
 * directory entries walked. File positions are computed from TiffLayout, which holds the TIFF
 * offsets of IFD0, IFD1 and the Exif sub-IFD, plus kTiffStart, the file position of TIFF offset 0.
 * The tests pin down which inputs fail the load, which only empty one value, and that entries read
 * before a fault are kept.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <functional>

#include "ExifFixture.h"
#include "exif/ExifReader.h"
#include "support/TestFiles.h"

namespace ostrelay::test {
namespace {

// A picture with the usual layout: IFD0 (4 entries with the Exif pointer), IFD1 (2 entries) and
// the Exif sub-IFD (6 entries), 12 entries in all.
ExifFixture Camera(ByteOrder order = ByteOrder::kIntel) {
  ExifFixture f;
  f.order = order;
  // IFD0 gets three fixture entries here, and the Exif pointer is added as its fourth when the
  // TIFF is built. That is why other tests find the pointer at entry index 3.
  f.ifd0 = {Ascii(271, "Canon"), Ascii(272, "Canon EOS 40D"), Rational(282, 72, 1)};
  // Tag 282 also sits in IFD0 with 72/1, so a lookup can show which directory answers first.
  f.ifd1 = {Rational(282, 180, 1), Short(259, 6)};
  f.exifIfd = {Rational(33434, 1, 160), Rational(33437, 71, 10),
               Short(34855, 100),       Ascii(36867, "2008:05:30 15:56:01"),
               Long(40962, 100),        Long(40963, 68)};
  return f;
}

// File position of the link of a directory with `entries` entries at TIFF offset `ifd`.
qsizetype LinkAt(uint32_t ifd, int entries) {
  // A directory is a 2-byte entry count, then 12-byte entries, then the 4-byte link. Example: a
  // directory at TIFF offset 8 with 4 entries has its link at kTiffStart + 8 + 2 + 48 = kTiffStart
  // + 58.
  return kTiffStart + ifd + 2 + 12 * entries;
}

// Each test gets its own temporary folder, removed along with the fixture, so written pictures
// never outlive the test.
class ExifReaderTest : public ::testing::Test {
 protected:
  // With the default name, repeated calls overwrite one file;
  // WithoutExifEveryTagReadsThePictureAgain relies on this to change a picture under a loaded
  // reader. A failed write is recorded as a test failure, but the path is still returned.
  QString Write(const QByteArray& bytes, const QString& name = QStringLiteral("picture.jpg")) {
    const QString path = dir_.filePath(name);
    EXPECT_TRUE(WriteAll(path, bytes));
    return path;
  }
  QTemporaryDir dir_;
};

// The value of a tag that must be readable without failure.
ExifValue Read(ExifReader& reader, int32_t tag) {
  // A failed status is reported against the tag, yet the value is still returned, so the caller's
  // comparison runs as well.
  const ExifTagResult r = reader.Tag(tag);
  EXPECT_TRUE(r.ok()) << "tag " << tag;
  return r.value;
}

TEST_F(ExifReaderTest, FilesWithoutAnExifSegmentLoadCleanlyAndAnswerEmpty) {
  const QByteArray exif = JpegWithExif(Camera().Tiff());
  struct Case {
    const char* what;
    QByteArray bytes;
  };
  // Every case must load with kOk and answer empty, even the ones whose bytes contain a whole EXIF
  // block behind the first FF E1 pair or behind a non-JPEG header. exif.mid(2) drops the built
  // picture's leading FF D8, so its segments follow the inserted bytes.
  const Case cases[] = {
      {"an empty file has no start of image", {}},
      {"one byte is shorter than the start of image marker", Hex("FF")},
      {"three bytes end after the start of image, before any FF E1", Hex("FF D8 FF")},
      {"an FF E1 pair in the last two bytes leaves no room for the name Exif", Hex("FF D8 FF E1")},
      {"the name stops two bytes short of Exif at the end of the file",
       Hex("FF D8 FF E1 00 06 45 78")},
      {"a text file does not start with FF D8", "hello, world\n"},
      {"a BMP holding a whole EXIF block after its header is not a JPEG",
       Hex("42 4D 00 00") + exif},
      {"a JPEG with only a JFIF segment has no FF E1 pair",
       Hex("FF D8 FF E0 00 10 4A 46 49 46 00 01 01 00 00 01 00 01 00 00 FF D9")},
      {"the first FF E1 segment is XMP, so the EXIF segment after it is never seen",
       Hex("FF D8 FF E1 00 0C") + "http://ns.a" + exif.mid(2)},
      {"an FF E1 pair inside a comment comes first and is not followed by Exif",
       Hex("FF D8 FF FE 00 06 FF E1 00 00") + exif.mid(2)},
      {"the name check is case-sensitive: exif is not Exif",
       Hex("FF D8 FF E1 00 10") + "exif" + exif.mid(10)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExifReader reader;
    EXPECT_EQ(reader.Load(Write(c.bytes)), ExifStatus::kOk);
    EXPECT_FALSE(reader.HasExif());
    // Tag 0 must read empty too, not Int(0), when no EXIF block was found.
    EXPECT_EQ(Read(reader, exif_tag::kMake), ExifValue());
    EXPECT_EQ(Read(reader, exif_tag::kEntryCount), ExifValue());
  }
}

// Every case breaks one field of the good Camera picture, and the load must report
// kBrokenStructure. When hasExif is true, the entries counted and the values read before the fault
// must still be answered.
TEST_F(ExifReaderTest, ABrokenStructureFailsTheLoadAndKeepsTheEntriesReadBeforeIt) {
  TiffLayout at;
  const ExifFixture camera = Camera();
  const QByteArray good = JpegWithExif(camera.Tiff(&at));
  using Edit = std::function<void(QByteArray&)>;
  // Returns an edit that overwrites the link after the table of `entries` entries of the directory
  // at TIFF offset `ifd`. It writes in Intel order, since Camera() defaults to it.
  const auto link = [&](uint32_t ifd, int entries, uint32_t to) -> Edit {
    return [=](QByteArray& b) { Patch32(b, LinkAt(ifd, entries), to, ByteOrder::kIntel); };
  };
  struct Case {
    const char* what;
    Edit edit;
    bool hasExif;
    ExifValue entries;  // Tag(0) afterwards
    ExifValue make;     // from IFD0
    ExifValue iso;      // from the Exif sub-IFD
  };
  // An empty ExifValue, standing for a tag that yields no value.
  const ExifValue none;
  // An IFD0 offset past the end of the file still leaves HasExif true with nothing read, while one
  // with its top bit set leaves it false. For a table claiming 65535 entries, the count is the
  // whole 12-byte records from the table to the end of the file. For example, 100 bytes after
  // IFD0's count give 100 / 12 = 8. For the Exif sub-IFD, the 6 entries of IFD0 and IFD1 are added
  // to its own.
  const Case cases[] = {
      {"the segment ends after Exif, where the TIFF header should start",
       [](QByteArray& b) { b = Hex("FF D8 FF E1 00 08") + "Exif"; }, false, none, none, none},
      {"the IFD0 offset is cut off by the end of the file",
       [](QByteArray& b) { b.truncate(kTiffStart + 6); }, false, none, none, none},
      {"the IFD0 offset has its top bit set",
       [](QByteArray& b) { Patch32(b, kTiffStart + 4, 0xFFFFFFF0, ByteOrder::kIntel); }, false,
       none, none, none},
      {"the IFD0 offset points past the end of the file",
       [](QByteArray& b) { Patch32(b, kTiffStart + 4, 0x7FFFFFF0, ByteOrder::kIntel); }, true, none,
       none, none},
      {"IFD0's link has its top bit set", link(at.ifd0, 4, 0x80000000), true, Int(4), Text("Canon"),
       none},
      {"IFD0's link points past the end of the file", link(at.ifd0, 4, 0x7FFF0000), true, Int(4),
       Text("Canon"), none},
      {"IFD1's link points into the middle of IFD0", link(at.ifd1, 2, at.ifd0 + 2), true, Int(6),
       Text("Canon"), none},
      {"the file ends inside IFD1, after its first entry",
       [&](QByteArray& b) { b.truncate(kTiffStart + at.ifd1 + 2 + 12); }, true, Int(5), none, none},
      {"IFD0 claims 65535 entries: it reads on through what follows (the Exif sub-IFD's records "
       "happen to line up with its own) until the file ends",
       [&](QByteArray& b) { Patch16(b, kTiffStart + at.ifd0, 0xFFFF, ByteOrder::kIntel); }, true,
       Int((good.size() - kTiffStart - at.ifd0 - 2) / 12), Text("Canon"), Int(100)},
      {"the Exif sub-IFD claims 65535 entries and runs off the end of the file",
       [&](QByteArray& b) { Patch16(b, kTiffStart + at.exifIfd, 0xFFFF, ByteOrder::kIntel); }, true,
       Int(6 + (good.size() - kTiffStart - at.exifIfd - 2) / 12), Text("Canon"), Int(100)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QByteArray bytes = good;
    // Each case edits its own copy, so the good picture stays intact for the next one.
    c.edit(bytes);
    ExifReader reader;
    EXPECT_EQ(reader.Load(Write(bytes)), ExifStatus::kBrokenStructure);
    EXPECT_EQ(reader.HasExif(), c.hasExif);
    if (!c.hasExif) {
      // Without a walk begun, each Tag loads again and passes the failure on.
      EXPECT_EQ(reader.Tag(exif_tag::kMake).status, ExifStatus::kBrokenStructure);
      continue;
    }
    EXPECT_EQ(Read(reader, exif_tag::kEntryCount), c.entries);
    EXPECT_EQ(Read(reader, exif_tag::kMake), c.make);
    EXPECT_EQ(Read(reader, exif_tag::kIsoSpeedRatings), c.iso);
  }
}

TEST_F(ExifReaderTest, ADirectoryRunningIntoOneAlreadyWalkedIsBroken) {
  // IFD0 links straight to the Exif sub-IFD's directory, and the Exif pointer names IFD1, which
  // is therefore walked last. IFD1 now claims 65535 entries: after two of them its table would
  // read the directory walked just before it a second time.
  TiffLayout at;
  QByteArray bytes = JpegWithExif(Camera().Tiff(&at));
  Patch32(bytes, LinkAt(at.ifd0, 4), at.exifIfd, ByteOrder::kIntel);
  // The Exif pointer is IFD0's entry at index 3; the +8 skips its tag, type and count to reach the
  // 4-byte value field.
  Patch32(bytes, kTiffStart + at.ifd0 + 2 + 12 * 3 + 8, at.ifd1, ByteOrder::kIntel);
  Patch16(bytes, kTiffStart + at.ifd1, 0xFFFF, ByteOrder::kIntel);
  ExifReader reader;
  EXPECT_EQ(reader.Load(Write(bytes)), ExifStatus::kBrokenStructure);
  // 4 from IFD0, 6 from the Exif sub-IFD walked as the chained directory, and IFD1's 2 before its
  // table overlaps. They are kept even though the load failed.
  EXPECT_EQ(Read(reader, exif_tag::kEntryCount), Int(4 + 6 + 2));
  EXPECT_EQ(Read(reader, exif_tag::kIsoSpeedRatings), Int(100));
}

// A link or pointer naming a directory that is already walked, or queued, ends that chain quietly.
// The load stays kOk and no directory's entries are counted twice.
TEST_F(ExifReaderTest, LinksBackToAWalkedDirectoryEndTheChainWithoutFailing) {
  TiffLayout at;
  const ExifFixture camera = Camera();
  const QByteArray good = JpegWithExif(camera.Tiff(&at));
  struct Case {
    const char* what;
    qsizetype field;  // the link or pointer to rewrite
    uint32_t to;
    int entries;
    bool exifIfdRead;
  };
  // When IFD0 links to itself, IFD1 is never reached (4 + 6). When the Exif pointer names IFD0, no
  // sub-IFD entries are added (4 + 2), so ISO is empty.
  const Case cases[] = {
      {"IFD0 links to itself; the Exif sub-IFD is still walked after it", LinkAt(at.ifd0, 4),
       at.ifd0, 4 + 6, true},
      {"IFD1 links back to IFD0", LinkAt(at.ifd1, 2), at.ifd0, 4 + 2 + 6, true},
      {"IFD1 links to the Exif sub-IFD, which is then not walked a second time", LinkAt(at.ifd1, 2),
       at.exifIfd, 4 + 2 + 6, true},
      {"the Exif pointer names IFD0", kTiffStart + at.ifd0 + 2 + 12 * 3 + 8, at.ifd0, 4 + 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QByteArray bytes = good;
    Patch32(bytes, c.field, c.to, ByteOrder::kIntel);
    ExifReader reader;
    EXPECT_EQ(reader.Load(Write(bytes)), ExifStatus::kOk);
    EXPECT_EQ(Read(reader, exif_tag::kEntryCount), Int(c.entries));
    EXPECT_EQ(Read(reader, exif_tag::kMake), Text("Canon"));
    EXPECT_EQ(Read(reader, exif_tag::kIsoSpeedRatings), c.exifIfdRead ? Int(100) : ExifValue());
  }
}

// How each type and count decodes, in both byte orders.
TEST_F(ExifReaderTest, ValuesDecodeByTypeAndCountInBothByteOrders) {
  // Differs from tags 100 and 101 placed around the case's entry, so Read(reader, kTag) finds that
  // entry alone.
  constexpr uint16_t kTag = 700;
  struct Case {
    const char* what;
    FixtureEntry entry;
    ExifValue intel;
    ExifValue motorola;
  };
  // The explicit length keeps the seven zero bytes; QByteArray built from a bare char pointer
  // would stop at the first zero.
  const QByteArray padded("E950\0\0\0\0\0\0\0", 11);
  // Braced entries give tag, type, count, data and, where set, a value offset. Three SHORTs 1, 2,
  // 3 in Intel order store bytes 01 00 02 …, whose first three in decimal give "102"; Motorola
  // order stores 00 01 00, giving "010". Likewise, LONGs 258 and 3 give bytes 02 01 in Intel
  // order, so "21", and 00 00 in Motorola order, so "00".
  const Case cases[] = {
      {"ASCII ends at its final zero byte", Ascii(kTag, "Canon"), Text("Canon"), Text("Canon")},
      {"ASCII padded with zeros ends at the first", Ascii(kTag, padded), Text("E950"),
       Text("E950")},
      {"ASCII with a zero byte inside ends there", Ascii(kTag, QByteArray("Canon\0EOS 40D", 13)),
       Text("Canon"), Text("Canon")},
      {"ASCII without a final zero keeps its last character",
       {kTag, 2, 19, BytesOf("2005:08:13 09:47:23")},
       Text("2005:08:13 09:47:23"),
       Text("2005:08:13 09:47:23")},
      {"ASCII ends at its count: the data after it is no part of the text",
       {kTag, 2, 6, BytesOf("SONY  junk")},
       Text("SONY  "),
       Text("SONY  ")},
      {"a short ASCII value is its count of bytes from the field, up to a zero",
       {kTag, 2, 2, BytesOf(QByteArray("A\0", 2))},
       Text("A"),
       Text("A")},
      {"a short ASCII value without a final zero",
       {kTag, 2, 3, BytesOf("abcd")},
       Text("abc"),
       Text("abc")},
      {"ASCII of count 0 is no value", {kTag, 2, 0, BytesOf("abcd")}, {}, {}},
      {"ASCII of zero bytes only is no value", {kTag, 2, 8, BytesOf(QByteArray(8, '\0'))}, {}, {}},
      {"UNDEFINED ExifVersion of count 4",
       {kTag, 7, 4, BytesOf("0220")},
       Text("0220"),
       Text("0220")},
      {"UNDEFINED FileSource of one byte 3",
       {kTag, 7, 1, BytesOf("\x03")},
       Text(QByteArray("\x03\0\0\0", 4)),
       Text(QByteArray("\x03\0\0\0", 4))},
      {"bytes of 0x80 and above are GBK", Ascii(kTag, "\xBC\xD1\xC4\xDC"), Utf8Text("佳能"),
       Utf8Text("佳能")},
      {"one SHORT", Short(kTag, 100), Int(100), Int(100)},
      {"two SHORTs give their sum", {kTag, 3, 2, Shorts({3, 4})}, Int(7), Int(7)},
      {"two SHORTs stored as 100 0", {kTag, 3, 2, Shorts({100, 0})}, Int(100), Int(100)},
      {"one SHORT is its own half only, whatever padding the unused half holds",
       {kTag, 3, 1, Shorts({1488, 0xC1DB})},
       Int(1488),
       Int(1488)},
      {"a SHORT of count 0 adds both halves of the field",
       {kTag, 3, 0, Shorts({5, 6})},
       Int(11),
       Int(11)},
      {"SSHORT reads unsigned", {kTag, 8, 1, Shorts({0xFFFF})}, Int(65535), Int(65535)},
      {"three SHORTs are the decimal text of their first three bytes",
       {kTag, 3, 3, Shorts({1, 2, 3})},
       Text("102"),
       Text("010")},
      {"one LONG", Long(kTag, 1600), Int(1600), Int(1600)},
      {"the largest LONG that can be held", Long(kTag, 0x7FFFFFFF), Int(0x7FFFFFFF),
       Int(0x7FFFFFFF)},
      {"a LONG of 2^31 cannot be held", Long(kTag, 0x80000000), {}, {}},
      {"a negative SLONG cannot be held", {kTag, 9, 1, Longs({0xFFFFFFFF})}, {}, {}},
      {"two LONGs are the decimal text of their first two bytes",
       {kTag, 4, 2, Longs({258, 3})},
       Text("21"),
       Text("00")},
      {"RATIONAL as stored, unreduced", Rational(kTag, 28, 10), Text("28/10"), Text("28/10")},
      {"only the first of two RATIONALs",
       {kTag, 5, 2, Longs({28, 10, 56, 10})},
       Text("28/10"),
       Text("28/10")},
      {"a zero denominator stays as stored", Rational(kTag, 1, 0), Text("1/0"), Text("1/0")},
      {"a negative SRATIONAL cannot be held", {kTag, 10, 1, Longs({0xFFFFFFFF, 3})}, {}, {}},
      {"a RATIONAL denominator of 2^31 cannot be held", Rational(kTag, 1, 0x80000000), {}, {}},
      {"four BYTEs are hex digits of the field read as one number",
       {kTag, 1, 4, BytesOf(QByteArray("\x02\x02\0\0", 4))},
       Text("00000202"),
       Text("02020000")},
      {"one BYTE is hex digits of the whole field",
       {kTag, 1, 1, BytesOf("\x07")},
       Text("00000007"),
       Text("07000000")},
      {"six SBYTEs are the decimal text of each byte",
       {kTag, 6, 6, BytesOf("\x01\x02\x03\x04\x05\xFF")},
       Text("12345255"),
       Text("12345255")},
      {"FLOAT is not decoded", {kTag, 11, 1, Longs({0x3F800000})}, {}, {}},
      {"DOUBLE is not decoded", {kTag, 12, 1, Longs({0, 0x3FF00000})}, {}, {}},
      {"type 0 is not decoded", {kTag, 0, 1, Longs({5})}, {}, {}},
      {"an unknown type 13 is not decoded", {kTag, 13, 1, Longs({5})}, {}, {}},
      {"a count with its top bit set cannot be held",
       {kTag, 2, 0x80000005, BytesOf("abcd")},
       {},
       {}},
      {"a text whose offset has its top bit set", {kTag, 2, 8, {}, 0x80000000}, {}, {}},
      {"a text whose offset points past the end of the file", {kTag, 2, 8, {}, 0x7FFFFFF0}, {}, {}},
      {"a RATIONAL whose offset points past the end of the file",
       {kTag, 5, 1, {}, 0x7FFFFFF0},
       {},
       {}},
      {"SHORTs whose offset points past the end of the file", {kTag, 3, 9, {}, 0x7FFFFFF0}, {}, {}},
  };
  // Every case runs in both byte orders, against an IFD0 of three entries with the case's entry in
  // the middle.
  for (const ByteOrder order : {ByteOrder::kIntel, ByteOrder::kMotorola}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(order == ByteOrder::kIntel ? "II: " : "MM: ") + c.what);
      ExifFixture f;
      f.order = order;
      f.ifd0 = {Short(100, 1), c.entry, Short(101, 2)};
      ExifReader reader;
      // ASSERT, since after a failed load the decoded value checked below would mean nothing.
      ASSERT_EQ(reader.Load(Write(JpegWithExif(f.Tiff()))), ExifStatus::kOk);
      EXPECT_EQ(reader.IsIntelOrder(), order == ByteOrder::kIntel);
      EXPECT_EQ(Read(reader, kTag), order == ByteOrder::kIntel ? c.intel : c.motorola);
      // A value that cannot be decoded does not stop the walk.
      EXPECT_EQ(Read(reader, 101), Int(2));
    }
  }
}

TEST_F(ExifReaderTest, AValueRunningPastTheEndOfTheFileKeepsWhatWasRead) {
  struct Case {
    uint16_t type;
    ExifValue expected;
  };
  // A text of 49 characters and 50 SHORTs read as decimal bytes, whose data starts at the last
  // three bytes of the file, "abc".
  for (const Case& c : {Case{2, Text("abc")}, Case{3, Text("979899")}}) {
    SCOPED_TRACE(c.type);
    ExifFixture f;
    // Count 50 with value offset 0; the offset is patched below, once the file's size is known.
    f.ifd0 = {{700, c.type, 50, {}, 0}, Short(101, 2)};
    QByteArray bytes = JpegWithExif(f.Tiff()) + "abc";
    // IFD0 sits at TIFF offset 8, so +2 for its count and +8 inside the first entry reach its
    // value offset. bytes.size() - 3 - kTiffStart turns the file position of "abc" into a TIFF
    // offset.
    Patch32(bytes, kTiffStart + 8 + 2 + 8, bytes.size() - 3 - kTiffStart, ByteOrder::kIntel);
    ExifReader reader;
    ASSERT_EQ(reader.Load(Write(bytes)), ExifStatus::kOk);
    // Only the three bytes present are kept: "abc" as text, and their decimal values 97, 98 and 99
    // joined for the SHORTs.
    EXPECT_EQ(Read(reader, 700), c.expected);
    EXPECT_EQ(Read(reader, 101), Int(2));
  }
}

TEST_F(ExifReaderTest, TheWalkReadsIfd0ThenTheChainedIfdsThenTheExifSubIfd) {
  TiffLayout at;
  ExifFixture f = Camera();
  f.ifd0.push_back(Long(34853, 0));  // a GPS pointer, set below to a directory holding Make
  const QByteArray good = JpegWithExif(f.Tiff(&at));
  using Edit = std::function<void(QByteArray&)>;
  struct Case {
    const char* what;
    Edit edit;
    int32_t tag;
    ExifValue expected;
  };
  // The GPS pointer is IFD0's entry at index 3 and the Exif pointer the one at index 4. The +8
  // reaches each entry's value field, so exifPointerField - 8 is its tag and exifPointerField - 6
  // is its type.
  const qsizetype gpsField = kTiffStart + at.ifd0 + 2 + 12 * 3 + 8;
  const qsizetype exifPointerField = kTiffStart + at.ifd0 + 2 + 12 * 4 + 8;
  // Cases without an edit read the unaltered picture. IFD0's 5 are its four fixture entries plus
  // the Exif pointer; the GPS pointer holds 0 there and adds nothing.
  const Case cases[] = {
      {"Tag 0 counts the entries of IFD0, IFD1 and the Exif sub-IFD", {}, 0, Int(5 + 2 + 6)},
      {"a tag in both IFD0 and IFD1 answers with IFD0's value", {}, 282, Text("72/1")},
      {"a tag only in IFD1 is found", {}, 259, Int(6)},
      {"a tag in the Exif sub-IFD is found", {}, 33434, Text("1/160")},
      {"a tag that is nowhere is empty", {}, 37500, {}},
      {"the GPS pointer names IFD1, unlinked from IFD0: the GPS directory is not entered",
       [&](QByteArray& b) {
         // IFD1 is now reachable only through the GPS pointer, so tag 259 reading empty shows the
         // GPS directory was not entered.
         Patch32(b, gpsField, at.ifd1, ByteOrder::kIntel);
         Patch32(b, LinkAt(at.ifd0, 5), 0, ByteOrder::kIntel);
       },
       259,
       {}},
      {"without an Exif pointer only IFD0 and IFD1 are walked",
       [&](QByteArray& b) { Patch16(b, exifPointerField - 8, 999, ByteOrder::kIntel); }, 0,
       Int(5 + 2)},
      {"an Exif pointer stored as ASCII is not followed",
       [&](QByteArray& b) { Patch16(b, exifPointerField - 6, 2, ByteOrder::kIntel); },
       33434,
       {}},
      {"an Exif pointer stored as a SHORT is followed",
       [&](QByteArray& b) {
         // Type 3 with the sub-IFD's offset written across the whole 4-byte field; the reader must
         // still follow it.
         Patch16(b, exifPointerField - 6, 3, ByteOrder::kIntel);
         Patch32(b, exifPointerField, at.exifIfd, ByteOrder::kIntel);
       },
       33434, Text("1/160")},
      {"the Exif sub-IFD's own link is not followed",
       [&](QByteArray& b) {
         // IFD1 is now reachable only through the Exif sub-IFD's link.
         Patch32(b, LinkAt(at.ifd0, 5), 0, ByteOrder::kIntel);
         Patch32(b, LinkAt(at.exifIfd, 6), at.ifd1, ByteOrder::kIntel);
       },
       259,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QByteArray bytes = good;
    // An empty std::function stands for the unaltered picture.
    if (c.edit) c.edit(bytes);
    ExifReader reader;
    EXPECT_EQ(reader.Load(Write(bytes)), ExifStatus::kOk);
    EXPECT_EQ(Read(reader, c.tag), c.expected);
  }
}

TEST_F(ExifReaderTest, AReaderServesTheFirstPictureItIsGiven) {
  ExifFixture canon = Camera();
  ExifFixture nikon = Camera(ByteOrder::kMotorola);
  nikon.ifd0[0] = Ascii(271, "NIKON");
  const QString first = Write(JpegWithExif(canon.Tiff()), QStringLiteral("a.jpg"));
  const QString second = Write(JpegWithExif(nikon.Tiff()), QStringLiteral("b.jpg"));

  ExifReader reader;
  ASSERT_EQ(reader.Load(first), ExifStatus::kOk);
  ASSERT_EQ(reader.Load(second), ExifStatus::kOk);  // loads the first path again
  EXPECT_EQ(Read(reader, exif_tag::kMake), Text("Canon"));
  // The second load appended a second copy of every entry; the answers stay the same.
  EXPECT_EQ(Read(reader, exif_tag::kEntryCount), Int(24));

  ExifReader other;
  EXPECT_EQ(Read(other, exif_tag::kMake), ExifValue()) << "no path: nothing to load";
  // Load without a path reports kOk rather than a failure.
  EXPECT_EQ(other.Load(), ExifStatus::kOk);
  other.SetPicFile(second);
  EXPECT_EQ(Read(other, exif_tag::kMake), Text("NIKON")) << "Tag loads on demand";
}

TEST_F(ExifReaderTest, UnreadablePathsFailTheLoadAndEveryTag) {
  // A folder named like a picture, so the path exists but cannot be read as a file.
  const QString folder = dir_.filePath(QStringLiteral("folder.jpg"));
  ASSERT_TRUE(QDir().mkpath(folder));
  for (const QString& path : {dir_.filePath(QStringLiteral("missing.jpg")), folder}) {
    SCOPED_TRACE(path.toStdString());
    ExifReader reader;
    EXPECT_EQ(reader.Load(path), ExifStatus::kUnreadableFile);
    // Each Tag repeats the load's failure, tag 0 included.
    EXPECT_EQ(reader.Tag(exif_tag::kModel).status, ExifStatus::kUnreadableFile);
    EXPECT_EQ(reader.Tag(exif_tag::kEntryCount).status, ExifStatus::kUnreadableFile);
  }
}

TEST_F(ExifReaderTest, WithoutExifEveryTagReadsThePictureAgain) {
  // A JPEG of only start and end markers: it loads with kOk but has no EXIF block.
  const QString path = Write(Hex("FF D8 FF D9"));
  ExifReader reader;
  ASSERT_EQ(reader.Load(path), ExifStatus::kOk);
  EXPECT_EQ(Read(reader, exif_tag::kMake), ExifValue());
  // The picture changes on disk: the next Tag sees it, since no EXIF block was found before.
  Write(JpegWithExif(Camera().Tiff()));
  EXPECT_EQ(Read(reader, exif_tag::kMake), Text("Canon"));
}

}  // namespace
}  // namespace ostrelay::test
