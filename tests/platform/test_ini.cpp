/*
 * Checks ReadIniString and WriteIniString on real files in a temporary folder. Writes store values
 * in the code page, cut to 253 bytes without splitting a character, and flatten line breaks in a
 * value. Writes change only the line of the key or insert one line, and report "1" or "0". Reads
 * match section and key names without regard to case and trim blanks. They accept code-page or
 * UTF-8 files with any line break and give the default when the file, section or key is missing.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "platform/CodePage.h"
#include "platform/IniFile.h"
#include "support/TestFiles.h"

namespace ostrelay {
namespace {

using test::ReadAll;
using test::WriteAll;

// Each test gets its own temporary folder, removed with the fixture, so no file carries over
// between tests.
class Ini : public testing::Test {
 protected:
  QString Path(const QString& name = QStringLiteral("a.ini")) const { return dir_.filePath(name); }
  QTemporaryDir dir_;
};

TEST_F(Ini, AValueOf253BytesReadsBackWholeAndLongerOnesAreCutTo253) {
  // With ASCII, one character is one byte: 252 and 253 come back whole, while 254 and 300 both
  // come back as 253 characters.
  for (int length : {252, 253, 254, 300}) {
    const QString value(length, QLatin1Char('v'));
    WriteIniString(Path(), QStringLiteral("S"), QStringLiteral("k"), value);
    EXPECT_EQ(ReadIniString(Path(), QStringLiteral("S"), QStringLiteral("k"), QString()).size(),
              std::min(length, 253))
        << "length " << length;
  }
}

TEST_F(Ini, TheCutCountsCodePageBytesAndNeverSplitsACharacter) {
  // 126 Chinese characters are 252 bytes; one more would need bytes 253 and 254.
  const QString value(127, QChar(0x6C49));
  // 127 characters of two bytes need 254 bytes. A cut at 253 would fall inside the last one, so it
  // is dropped whole and 126 remain.
  WriteIniString(Path(), QStringLiteral("S"), QStringLiteral("k"), value);
  EXPECT_EQ(ReadIniString(Path(), QStringLiteral("S"), QStringLiteral("k"), QString()),
            QString(126, QChar(0x6C49)));
}

TEST_F(Ini, ChineseValuesAreStoredAsTheirGbkBytes) {
  // WriteIniString reports success as the text "1", not as a bool.
  EXPECT_EQ(WriteIniString(Path(), QStringLiteral("标签"), QStringLiteral("Key"),
                           QStringLiteral("奥斯特雷")),
            QStringLiteral("1"));
  // A new file gets the section line and the key line, each ended with CR LF, and the key keeps
  // the case it was written with.
  EXPECT_EQ(ReadAll(Path()),
            QByteArray("[\xB1\xEA\xC7\xA9]\r\nKey=\xB0\xC2\xCB\xB9\xCC\xD8\xC0\xD7\r\n"));
  EXPECT_EQ(ReadIniString(Path(), QStringLiteral("标签"), QStringLiteral("key"), QString()),
            QStringLiteral("奥斯特雷"));
}

TEST_F(Ini, WritingOneKeyLeavesEveryOtherLineByteForByte) {
  // A hand-written file: comments, blanks, odd spacing, LF-only and CR LF lines, a last line
  // without a line break.
  const QByteArray original =
      "; written by hand\n"
      "[First]\r\n"
      "  Alpha = one  \r\n"
      "beta=two\n"
      "\r\n"
      "[second]\n"
      "gamma=3\n"
      "odd line without equals\n"
      "delta=4";
  WriteAll(Path(), original);

  // The matching line is rewritten with the names as passed here, "BETA" rather than "beta", and
  // ends with CR LF although the old line ended with LF alone.
  WriteIniString(Path(), QStringLiteral("FIRST"), QStringLiteral("BETA"), QStringLiteral("zwei"));
  EXPECT_EQ(ReadAll(Path()), QByteArray(original).replace("beta=two\n", "BETA=zwei\r\n"));

  // A new key of an existing section goes after its last line, before the blank line.
  WriteAll(Path(), original);
  // The section is found regardless of case. The new line follows the section's last key line, so
  // the blank line still separates the sections.
  WriteIniString(Path(), QStringLiteral("first"), QStringLiteral("new"), QStringLiteral("x"));
  EXPECT_EQ(ReadAll(Path()), QByteArray(original).replace("beta=two\n", "beta=two\nnew=x\r\n"));

  // A new key at the end of the last section ends the unterminated last line first.
  WriteAll(Path(), original);
  // "delta=4" has no line break, so CR LF is added before the new key; otherwise the two would
  // join into one line.
  WriteIniString(Path(), QStringLiteral("Second"), QStringLiteral("epsilon"), QStringLiteral("5"));
  EXPECT_EQ(ReadAll(Path()), original + "\r\nepsilon=5\r\n");

  // A missing section is appended at the end of the file.
  WriteAll(Path(), original);
  // The missing section goes after a CR LF that ends the unterminated last line, then gets its own
  // key line.
  WriteIniString(Path(), QStringLiteral("Third"), QStringLiteral("k"), QStringLiteral("v"));
  EXPECT_EQ(ReadAll(Path()), original + "\r\n[Third]\r\nk=v\r\n");
}

TEST_F(Ini, ReadsCompareNamesWithoutCaseAndTrimBlanks) {
  // The blanks around "Name" and around "<tag>" are trimmed on read; the angle brackets belong to
  // the value.
  WriteAll(Path(), "[Label]\r\n  Name =  <tag>  \r\nKey=value\r\n[Other]\r\nName=other\r\n");
  EXPECT_EQ(ReadIniString(Path(), QStringLiteral("label"), QStringLiteral("NAME"), QString()),
            QStringLiteral("<tag>"));
  EXPECT_EQ(ReadIniString(Path(), QStringLiteral("LABEL"), QStringLiteral("key"), QString()),
            QStringLiteral("value"));
  // "Key" exists only in [Label], so a lookup in [Other] gives the default: the search stays
  // inside the section asked for.
  EXPECT_EQ(
      ReadIniString(Path(), QStringLiteral("Other"), QStringLiteral("Key"), QStringLiteral("d")),
      QStringLiteral("d"));
}

TEST_F(Ini, MissingFileSectionOrKeyGivesTheDefault) {
  const QString none = QStringLiteral("<none>");
  // A file that does not exist is no error on reading; the default comes back.
  EXPECT_EQ(ReadIniString(Path(QStringLiteral("missing.ini")), QStringLiteral("S"),
                          QStringLiteral("k"), none),
            none);
  WriteAll(Path(), "[S]\r\nk=v\r\n");
  EXPECT_EQ(ReadIniString(Path(), QStringLiteral("T"), QStringLiteral("k"), none), none);
  EXPECT_EQ(ReadIniString(Path(), QStringLiteral("S"), QStringLiteral("j"), none), none);
}

TEST_F(Ini, AFileThatCannotBeWrittenReportsZeroAndLosesNothing) {
  // A folder that does not exist, and a "folder" that is a file.
  EXPECT_EQ(WriteIniString(Path(QStringLiteral("no/such/folder.ini")), QStringLiteral("S"),
                           QStringLiteral("k"), QStringLiteral("v")),
            QStringLiteral("0"));
  // "plain" is a file, so "plain/a.ini" asks for a folder that is a file.
  WriteAll(Path(QStringLiteral("plain")), "x");
  EXPECT_EQ(WriteIniString(Path(QStringLiteral("plain/a.ini")), QStringLiteral("S"),
                           QStringLiteral("k"), QStringLiteral("v")),
            QStringLiteral("0"));
  // A path that exists but cannot be read as a file is never replaced.
  QDir(dir_.path()).mkdir(QStringLiteral("folder.ini"));
  // The path exists but is a folder, so it cannot be read as a file. The write reports "0", and
  // the folder stays a folder.
  EXPECT_EQ(WriteIniString(Path(QStringLiteral("folder.ini")), QStringLiteral("S"),
                           QStringLiteral("k"), QStringLiteral("v")),
            QStringLiteral("0"));
  EXPECT_TRUE(QFileInfo(Path(QStringLiteral("folder.ini"))).isDir());
}

TEST_F(Ini, LineBreaksInAValueCannotMakeNewKeys) {
  WriteIniString(Path(), QStringLiteral("S"), QStringLiteral("k"),
                 QStringLiteral("a\r\nevil=1\nb"));
  // Each line break, CR LF or LF alone, becomes one space. "evil=1" stays inside the value of k
  // and never starts a line.
  EXPECT_EQ(ReadAll(Path()), QByteArray("[S]\r\nk=a evil=1 b\r\n"));
  EXPECT_EQ(ReadIniString(Path(), QStringLiteral("S"), QStringLiteral("evil"), QStringLiteral("-")),
            QStringLiteral("-"));
}

TEST_F(Ini, EachEncodingAndEachLineBreakReadsTheSameValues) {
  // The same file, "[标签]", "Name=<店名>", "Key=奥斯特雷 ©", in the ways it may be found on disk.
  const QByteArray gbkSection = "[\xB1\xEA\xC7\xA9]";
  const QByteArray gbkName = "Name=<\xB5\xEA\xC3\xFB>";
  const QByteArray utf8Section = QStringLiteral("[标签]").toUtf8();
  const QByteArray utf8Name = QStringLiteral("Name=<店名>").toUtf8();
  const QByteArray bom = "\xEF\xBB\xBF";
  struct Case {
    const char* what;
    QByteArray file;
    const char16_t* key;  // the value of Key
  };
  // All seven cases must give the same Name value. A lone CR ends a line like LF or CR LF, a
  // missing last line break loses nothing, and a leading byte order mark is skipped.
  const Case cases[] = {
      {"GBK, CR LF", gbkSection + "\r\n" + gbkName + "\r\nKey=\xB0\xC2\xCB\xB9\xCC\xD8\xC0\xD7\r\n",
       u"奥斯特雷"},
      {"GB18030, LF",
       gbkSection + "\n" + gbkName + "\nKey=\xB0\xC2\xCB\xB9\xCC\xD8\xC0\xD7 \x81\x30\x84\x38\n",
       u"奥斯特雷 ©"},
      {"GBK, CR alone", gbkSection + "\r" + gbkName + "\rKey=\xB0\xC2\xCB\xB9\r", u"奥斯"},
      {"GBK, CR alone, no last break", gbkSection + "\r" + gbkName + "\rKey=x", u"x"},
      {"UTF-8, LF",
       utf8Section + "\n" + utf8Name + "\nKey=" + QStringLiteral("奥斯特雷 ©").toUtf8() + "\n",
       u"奥斯特雷 ©"},
      {"UTF-8 with a byte order mark, CR LF",
       bom + utf8Section + "\r\n" + utf8Name + "\r\nKey=" + QStringLiteral("奥斯特雷 ©").toUtf8(),
       u"奥斯特雷 ©"},
      {"UTF-8, CR alone",
       utf8Section + "\r" + utf8Name + "\rKey=" + QStringLiteral("©").toUtf8() + "\r", u"©"},
  };
  for (const Case& c : cases) {
    WriteAll(Path(), c.file);
    // The key is asked for in lower case while the file has "Name", so each case also checks name
    // matching without case.
    EXPECT_EQ(ReadIniString(Path(), QStringLiteral("标签"), QStringLiteral("name"), QString()),
              QStringLiteral("<店名>"))
        << c.what;
    EXPECT_EQ(ReadIniString(Path(), QStringLiteral("标签"), QStringLiteral("Key"), QString()),
              QString::fromUtf16(c.key))
        << c.what;
  }
}

TEST_F(Ini, OnlyATextThatIsValidUtf8BeyondAsciiIsReadAsUtf8) {
  struct Case {
    QByteArray value;
    const char16_t* read;
  };
  // UTF-8 is chosen only for valid UTF-8 that goes beyond ASCII; anything else is read in the code
  // page. Plain ASCII reads the same either way.
  const Case cases[] = {
      {"\xD6\xD0\xCE\xC4", u"中文"},          // GBK: not valid UTF-8
      {"\xE4\xB8\xAD\xE6\x96\x87", u"中文"},  // UTF-8
      {"\xB0\xC2\xCB\xB9\xCC\xD8\xC0\xD7\xC9\xE3\xD3\xB0", u"奥斯特雷摄影"},  // GBK
      {"plain ASCII", u"plain ASCII"},
      {"x\xEF\xBB\xBF", u"x\uFEFF"},  // a byte order mark after the start is a character
      // The rare GBK text that is also valid UTF-8 is read as UTF-8: "浣犲ソ" in GBK reads as
      // "你好".
      {"\xE4\xBD\xA0\xE5\xA5\xBD", u"你好"},
      {"\xE4\xBD\xA0\xE5\xA5", u"浣犲"},  // cut short, it is no UTF-8 and reads as GBK
  };
  for (const Case& c : cases) {
    WriteAll(Path(), "[S]\r\nk=" + c.value + "\r\n");
    EXPECT_EQ(ReadIniString(Path(), QStringLiteral("S"), QStringLiteral("k"), QString()),
              QString::fromUtf16(c.read))
        << c.value.toHex().constData();
  }
}

TEST_F(Ini, AUtf8FileIsWrittenBackWholeInTheCodePageWithItsLineBreaks) {
  WriteAll(Path(), "\xEF\xBB\xBF; " + QStringLiteral("备注 ©").toUtf8() +
                       "\r[S]\nk=" + QStringLiteral("甲").toUtf8() + "\r\nj=1");
  // Writing one key into a UTF-8 file rewrites the whole file in the code page and drops the byte
  // order mark. The lone CR and LF breaks of untouched lines stay as they were. The rewritten last
  // line, which had no break, gets CR LF.
  EXPECT_EQ(WriteIniString(Path(), QStringLiteral("S"), QStringLiteral("j"), QStringLiteral("乙")),
            QStringLiteral("1"));
  EXPECT_EQ(ReadAll(Path()),
            QByteArray("; \xB1\xB8\xD7\xA2 \x81\x30\x84\x38\r[S]\nk=\xBC\xD7\r\nj=\xD2\xD2\r\n"));
  // The untouched key is now stored as code-page bytes and still reads back as the same character.
  EXPECT_EQ(ReadIniString(Path(), QStringLiteral("S"), QStringLiteral("k"), QString()),
            QStringLiteral("甲"));
}

TEST_F(Ini, ACrOnlyFileKeepsItsLinesWhenAKeyIsWritten) {
  const QByteArray original = "[S]\rA=1\r\r[T]\rB=2";
  WriteAll(Path(), original);
  // The new key goes after the section's last key line and ends in CR LF. The blank CR line and
  // [T] stay byte for byte.
  WriteIniString(Path(), QStringLiteral("S"), QStringLiteral("C"), QStringLiteral("3"));
  EXPECT_EQ(ReadAll(Path()), QByteArray("[S]\rA=1\rC=3\r\n\r[T]\rB=2"));
  WriteIniString(Path(), QStringLiteral("T"), QStringLiteral("B"), QStringLiteral("two"));
  EXPECT_EQ(ReadAll(Path()), QByteArray("[S]\rA=1\rC=3\r\n\r[T]\rB=two\r\n"));
  // The file already ends in CR, so the new key follows directly, with no extra break before it.
  WriteAll(Path(), "[S]\rA=1\r");
  WriteIniString(Path(), QStringLiteral("S"), QStringLiteral("B"), QStringLiteral("2"));
  EXPECT_EQ(ReadAll(Path()), QByteArray("[S]\rA=1\rB=2\r\n"));
}

TEST_F(Ini, OnePairOfDoubleQuotesAroundAValueIsTakenOff) {
  struct Case {
    const char* line;
    const char* read;
  };
  // Quotes come off only when the trimmed value begins and ends with one and is at least two
  // characters long. So a lone quote, an open quote and single quotes stay, and blanks inside the
  // pair are kept.
  const Case cases[] = {
      {"k=\"quoted\"", "quoted"},
      {"k = \"  blanks kept inside  \"  ", "  blanks kept inside  "},
      {"k=\"\"", ""},
      {"k=\"\"\"\"", "\"\""},  // one pair only
      {"k=\"a\" b \"c\"", "a\" b \"c"},
      {"k=\"", "\""},
      {"k=\"open", "\"open"},
      {"k=close\"", "close\""},
      {"k='single'", "'single'"},
      {"k=in \"the\" middle", "in \"the\" middle"},
  };
  for (const Case& c : cases) {
    WriteAll(Path(), QByteArray("[S]\r\n") + c.line + "\r\n");
    EXPECT_EQ(ReadIniString(Path(), QStringLiteral("S"), QStringLiteral("k"), QString()),
              QString::fromUtf8(c.read))
        << c.line;
  }
}

}  // namespace
}  // namespace ostrelay
