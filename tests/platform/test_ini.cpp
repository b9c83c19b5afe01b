#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "platform/Gbk.h"
#include "platform/IniFile.h"
#include "support/TestFiles.h"

namespace ostrelay {
namespace {

using test::ReadAll;
using test::WriteAll;

class Ini : public testing::Test {
 protected:
  QString Path(const QString& name = QStringLiteral("a.ini")) const { return dir_.filePath(name); }
  QTemporaryDir dir_;
};

TEST_F(Ini, AValueOf253BytesReadsBackWholeAndLongerOnesAreCutTo253) {
  for (int length : {252, 253, 254, 300}) {
    const QString value(length, QLatin1Char('v'));
    WriteIniString(Path(), QStringLiteral("S"), QStringLiteral("k"), value);
    EXPECT_EQ(ReadIniString(Path(), QStringLiteral("S"), QStringLiteral("k"), QString()).size(),
              std::min(length, 253))
        << "length " << length;
  }
}

TEST_F(Ini, TheCutCountsGbkBytesAndNeverSplitsACharacter) {
  // 126 Chinese characters are 252 bytes; one more would need bytes 253 and 254.
  const QString value(127, QChar(0x6C49));
  WriteIniString(Path(), QStringLiteral("S"), QStringLiteral("k"), value);
  EXPECT_EQ(ReadIniString(Path(), QStringLiteral("S"), QStringLiteral("k"), QString()),
            QString(126, QChar(0x6C49)));
}

TEST_F(Ini, ChineseValuesAreStoredAsGbkBytes) {
  EXPECT_EQ(WriteIniString(Path(), QStringLiteral("标签"), QStringLiteral("Key"),
                           QStringLiteral("奥斯特雷")),
            QStringLiteral("1"));
  EXPECT_EQ(ReadAll(Path()), QByteArray("[") + ToAnsi(QStringLiteral("标签")) +
                                 "]\r\nKey=" + ToAnsi(QStringLiteral("奥斯特雷")) + "\r\n");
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

  WriteIniString(Path(), QStringLiteral("FIRST"), QStringLiteral("BETA"), QStringLiteral("zwei"));
  EXPECT_EQ(ReadAll(Path()), QByteArray(original).replace("beta=two\n", "BETA=zwei\r\n"));

  // A new key of an existing section goes after its last line, before the blank line.
  WriteAll(Path(), original);
  WriteIniString(Path(), QStringLiteral("first"), QStringLiteral("new"), QStringLiteral("x"));
  EXPECT_EQ(ReadAll(Path()), QByteArray(original).replace("beta=two\n", "beta=two\nnew=x\r\n"));

  // A new key at the end of the last section ends the unterminated last line first.
  WriteAll(Path(), original);
  WriteIniString(Path(), QStringLiteral("Second"), QStringLiteral("epsilon"), QStringLiteral("5"));
  EXPECT_EQ(ReadAll(Path()), original + "\r\nepsilon=5\r\n");

  // A missing section is appended at the end of the file.
  WriteAll(Path(), original);
  WriteIniString(Path(), QStringLiteral("Third"), QStringLiteral("k"), QStringLiteral("v"));
  EXPECT_EQ(ReadAll(Path()), original + "\r\n[Third]\r\nk=v\r\n");
}

TEST_F(Ini, ReadsCompareNamesWithoutCaseAndTrimBlanks) {
  WriteAll(Path(), "[Label]\r\n  Name =  <tag>  \r\nKey=value\r\n[Other]\r\nName=other\r\n");
  EXPECT_EQ(ReadIniString(Path(), QStringLiteral("label"), QStringLiteral("NAME"), QString()),
            QStringLiteral("<tag>"));
  EXPECT_EQ(ReadIniString(Path(), QStringLiteral("LABEL"), QStringLiteral("key"), QString()),
            QStringLiteral("value"));
  EXPECT_EQ(
      ReadIniString(Path(), QStringLiteral("Other"), QStringLiteral("Key"), QStringLiteral("d")),
      QStringLiteral("d"));
}

TEST_F(Ini, MissingFileSectionOrKeyGivesTheDefault) {
  const QString none = QStringLiteral("<none>");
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
  WriteAll(Path(QStringLiteral("plain")), "x");
  EXPECT_EQ(WriteIniString(Path(QStringLiteral("plain/a.ini")), QStringLiteral("S"),
                           QStringLiteral("k"), QStringLiteral("v")),
            QStringLiteral("0"));
  // A path that exists but cannot be read as a file is never replaced.
  QDir(dir_.path()).mkdir(QStringLiteral("folder.ini"));
  EXPECT_EQ(WriteIniString(Path(QStringLiteral("folder.ini")), QStringLiteral("S"),
                           QStringLiteral("k"), QStringLiteral("v")),
            QStringLiteral("0"));
  EXPECT_TRUE(QFileInfo(Path(QStringLiteral("folder.ini"))).isDir());
}

TEST_F(Ini, LineBreaksInAValueCannotMakeNewKeys) {
  WriteIniString(Path(), QStringLiteral("S"), QStringLiteral("k"),
                 QStringLiteral("a\r\nevil=1\nb"));
  EXPECT_EQ(ReadAll(Path()), QByteArray("[S]\r\nk=a evil=1 b\r\n"));
  EXPECT_EQ(ReadIniString(Path(), QStringLiteral("S"), QStringLiteral("evil"), QStringLiteral("-")),
            QStringLiteral("-"));
}

}  // namespace
}  // namespace ostrelay
