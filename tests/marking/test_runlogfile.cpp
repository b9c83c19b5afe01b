// The run log file the About window saves: its dated name and its content on disk.

#include <gtest/gtest.h>

#include <QDir>

#include "marking/RunLogFile.h"
#include "platform/ProgramFolder.h"
#include "support/TestFiles.h"

namespace ostrelay {
namespace {

// Only the month and day name the file, without leading zeros and joined by an underscore, so 7
// December gives "12_7.log"; the year takes no part.
TEST(RunLogFile, NamedAfterMonthAndDayWithoutLeadingZeros) {
  const test::TempProgramFolder home;
  struct Case {
    QDate day;
    const char* name;
  } cases[] = {{QDate(2026, 12, 7), "12_7.log"},
               {QDate(2026, 1, 31), "1_31.log"},
               {QDate(2027, 10, 10), "10_10.log"}};
  for (const Case& c : cases) EXPECT_EQ(RunLogFilePath(c.day), home.File(QLatin1String(c.name)));
}

// Each save of one day appends to the same file: its text, then CR LF. An empty text still adds a
// lone CR LF, and a CR LF inside the text is kept as written.
TEST(RunLogFile, EachSaveOfADayAppendsItsTextAndOneLineBreak) {
  const test::TempProgramFolder home;
  const QString path = RunLogFilePath(QDate(2026, 12, 7));
  struct Case {
    QString text;
    QByteArray file;
  } cases[] = {
      {QStringLiteral("10:15:30 a.jpg 保存完成\r\nmore"),
       QStringLiteral("10:15:30 a.jpg 保存完成\r\nmore\r\n").toUtf8()},
      {QStringLiteral("second"),
       QStringLiteral("10:15:30 a.jpg 保存完成\r\nmore\r\nsecond\r\n").toUtf8()},
      {QString(), QStringLiteral("10:15:30 a.jpg 保存完成\r\nmore\r\nsecond\r\n\r\n").toUtf8()},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(SaveRunLogFile(path, c.text));
    EXPECT_EQ(test::ReadAll(path), c.file);
  }
  // Snapshot of the day's file, taken to show that the failing saves below leave it as it was.
  const QByteArray day = test::ReadAll(path);
  // The day's log is a file, so a path beneath it cannot be created and the save reports false.
  EXPECT_FALSE(SaveRunLogFile(home.File(QStringLiteral("12_7.log/inside")), QStringLiteral("x")));
  // A day's "file" that is a folder is neither read nor replaced.
  QDir().mkpath(home.File(QStringLiteral("12_8.log")));
  EXPECT_FALSE(SaveRunLogFile(RunLogFilePath(QDate(2026, 12, 8)), QStringLiteral("x")));
  EXPECT_EQ(test::ReadAll(path), day);
}

TEST(VersionLine, MajorAndMinorAsPlainIntegers) {
  EXPECT_EQ(VersionLine(QStringLiteral("1.3.0")), QStringLiteral("Version 1.3"));
  EXPECT_EQ(VersionLine(QStringLiteral("0.10.2")), QStringLiteral("Version 0.10"));
}

}  // namespace
}  // namespace ostrelay
