// Batch rename: numbered names with their leading zeros, on real folders; nothing overwritten.

#include <gtest/gtest.h>

#include <QDir>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "marking/PictureList.h"
#include "support/TestFiles.h"
#include "tools/BatchRename.h"

namespace ostrelay {
namespace {

// Lists only the folder's regular files, sorted by name, so each test sees the folder's final
// state in a fixed order; the "sub" folder made later is left out.
QStringList Names(const QString& folder) {
  return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// Each case gives the file count, one file's number and the zeros that go before that number. For
// count 1200 and number 45, the count has four digits and 45 has two, so "00". For count 12000 and
// number 1 the case still expects only "000", so the padding never goes past four digits.
TEST(LeadingZeros, GiveEveryNumberTheDigitsOfTheCountUpToFour) {
  struct Case {
    int count, number;
    const char* zeros;
  } cases[] = {
      {7, 1, ""},       {9, 9, ""},       {10, 1, "0"},     {10, 10, ""},      {12, 9, "0"},
      {12, 12, ""},     {100, 5, "00"},   {100, 42, "0"},   {100, 100, ""},    {1200, 1, "000"},
      {1200, 45, "00"}, {1200, 999, "0"}, {1200, 1200, ""}, {12000, 1, "000"}, {12000, 12000, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LeadingZeros(c.count, c.number), QLatin1String(c.zeros))
        << c.count << " " << c.number;
}

TEST(RenameTexts, PrefixCaptionPercentAndLogLine) {
  struct Type {
    const char* pattern;
    const char* prefix;
    const char* caption;
  } types[] = {
      {"*.jpg;*.jpeg;*.jpe;*.jfif", "fif", "批量更名FIF文件"},
      {"*.bmp;*.dib", "dib", "批量更名DIB文件"},
      {"*.gif", "gif", "批量更名GIF文件"},
  };
  for (const Type& t : types) {
    // The same pattern string gives both the short prefix and the caption, so both are checked for
    // each pattern.
    EXPECT_EQ(TypePrefix(QLatin1String(t.pattern)), QLatin1String(t.prefix));
    EXPECT_EQ(RenameCaption(QLatin1String(t.pattern)), QString::fromUtf8(t.caption));
  }
  // One of three gives "33%". A run with no files must give "0%" rather than dividing by zero.
  EXPECT_EQ(PercentText(1, 3), QStringLiteral("33%"));
  EXPECT_EQ(PercentText(12, 12), QStringLiteral("100%"));
  EXPECT_EQ(PercentText(0, 0), QStringLiteral("0%"));
  // The expected line has the time as H:MM:SS with no leading zero on the hour and no date, then
  // the folder in parentheses, and it ends with CR LF.
  EXPECT_EQ(RenameLogLine(QDateTime(QDate(2026, 12, 7), QTime(9, 5, 3)), QStringLiteral("/p/q")),
            QStringLiteral("9:05:03  文件夹 (/p/q) 更名完成\r\n"));
}

TEST(RenameFiles, NumbersTheFilesInListOrder) {
  // Takes the pattern at index 0 of FileTypes(), so this test relies on the JPEG entry coming
  // first.
  const QString jpegPattern = FileTypes()[0].pattern;
  struct Case {
    int count;
    const char* first;
    const char* last;
  } cases[] = {{12, "img01.jpg", "img12.jpg"},
               {7, "img1.jpg", "img7.jpg"},
               {1200, "img0001.jpg", "img1200.jpg"}};
  // Mixed spellings and upper case must all match the JPEG pattern. Otherwise ListFiles would
  // return fewer than c.count names and the renamed count would not match.
  const char* extensions[] = {".jpg", ".jpeg", ".JPE", ".jfif", ".JPG"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    QTemporaryDir dir;
    // Names run f00000.jpg, f00001.jpeg and so on, padded to five digits so that name order is
    // creation order. Each file holds its own index as text.
    for (int i = 0; i < c.count; ++i)
      test::WriteAll(dir.filePath(QStringLiteral("f%1%2")
                                      .arg(i, 5, 10, QLatin1Char('0'))
                                      .arg(QLatin1String(extensions[i % 5]))),
                     QByteArray::number(i));
    const QStringList names = ListFiles(dir.path(), jpegPattern);
    int calls = 0;
    // The progress callback must fire once per file. Its done count runs from 1 upward and its
    // total stays at c.count.
    const RenameSummary s = RenameFiles(
        dir.path(), names, {.prefix = QStringLiteral("img"), .extension = QStringLiteral("jpg")},
        *QRandomGenerator::global(), [&](int done, int count) {
          EXPECT_EQ(done, ++calls);
          EXPECT_EQ(count, c.count);
        });
    EXPECT_EQ(s.renamed, c.count);
    EXPECT_EQ(s.skipped, 0);
    const QStringList after = Names(dir.path());
    ASSERT_EQ(after.size(), c.count);
    // With 7 files the numbers get one digit (img1 to img7), with 12 two, and with 1200 four.
    EXPECT_EQ(after.first(), QLatin1String(c.first));
    EXPECT_EQ(after.last(), QLatin1String(c.last));
    // Each file keeps its content under its number: list order is name order.
    EXPECT_EQ(test::ReadAll(dir.filePath(QLatin1String(c.last))), QByteArray::number(c.count - 1));
  }
}

TEST(RenameFiles, TailsWithRandomLettersAndTheOldName) {
  struct Case {
    bool letters, keep;
    const char* pattern;
  } cases[] = {
      {false, true, "^img01_DSC_0001\\.JPG$"},
      {true, false, "^img01[a-z]{4}\\.jpg$"},
      {true, true, "^img01[a-z]{4}_DSC_0001\\.JPG$"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    QTemporaryDir dir;
    QStringList names;
    for (int i = 1; i <= 10; ++i)
      names << QStringLiteral("DSC_%1.JPG").arg(i, 4, 10, QLatin1Char('0'));
    for (const QString& n : names) test::WriteAll(dir.filePath(n), "x");
    // The new name is the prefix and number, then four lowercase letters if randomLetters is set,
    // then "_" and the old base name if keepOldName is set. The cases show that keeping the old
    // name also keeps its ".JPG" case, while otherwise the given "jpg" is used.
    RenameFiles(dir.path(), names,
                {.prefix = QStringLiteral("img"),
                 .randomLetters = c.letters,
                 .keepOldName = c.keep,
                 .extension = QStringLiteral("jpg")},
                *QRandomGenerator::global());
    // With ten files the number takes two digits, so img01 sorts first.
    const QStringList after = Names(dir.path());
    ASSERT_EQ(after.size(), 10);
    EXPECT_TRUE(QRegularExpression(QLatin1String(c.pattern)).match(after.first()).hasMatch())
        << after.first().toStdString();
  }
}

TEST(RenameFiles, NeverOverwritesAFile) {
  QTemporaryDir dir;
  // a.jpg's new name img1.jpg is taken by a later file, which is renamed when its turn comes.
  test::WriteAll(dir.filePath(QStringLiteral("a.jpg")), "A");
  test::WriteAll(dir.filePath(QStringLiteral("b.jpg")), "B");
  test::WriteAll(dir.filePath(QStringLiteral("img1.jpg")), "I");
  // A file that already carries its new name keeps it.
  const QStringList names = {QStringLiteral("a.jpg"), QStringLiteral("b.jpg"),
                             QStringLiteral("img1.jpg")};
  // Numbers follow list position. a.jpg would become img1.jpg, which exists, so it is skipped.
  // b.jpg becomes img2.jpg and the third file becomes img3.jpg, which gives 2 renamed and 1
  // skipped.
  const RenameSummary s = RenameFiles(
      dir.path(), names, {.prefix = QStringLiteral("img"), .extension = QStringLiteral("jpg")},
      *QRandomGenerator::global());
  EXPECT_EQ(s.renamed, 2);
  EXPECT_EQ(s.skipped, 1);
  // The closing text gives both counts and names the first skipped file with its reason.
  EXPECT_EQ(
      RenameText::Closing(s),
      QStringLiteral(
          "已更名 2 个文件，未更名 1 个。第一个未更名的是 a.jpg：新文件名 img1.jpg 已被占用"));
  EXPECT_EQ(Names(dir.path()), (QStringList{QStringLiteral("a.jpg"), QStringLiteral("img2.jpg"),
                                            QStringLiteral("img3.jpg")}));
  EXPECT_EQ(test::ReadAll(dir.filePath(QStringLiteral("a.jpg"))), "A");
  EXPECT_EQ(test::ReadAll(dir.filePath(QStringLiteral("img2.jpg"))), "B");
  EXPECT_EQ(test::ReadAll(dir.filePath(QStringLiteral("img3.jpg"))), "I");

  // Fails when the target exists, and also when source and target are the same path; the check
  // after shows img2.jpg still holds "B".
  EXPECT_FALSE(RenameWithoutReplacing(dir.filePath(QStringLiteral("a.jpg")),
                                      dir.filePath(QStringLiteral("img2.jpg"))));
  EXPECT_FALSE(RenameWithoutReplacing(dir.filePath(QStringLiteral("a.jpg")),
                                      dir.filePath(QStringLiteral("a.jpg"))));
  EXPECT_EQ(test::ReadAll(dir.filePath(QStringLiteral("img2.jpg"))), "B");

  // A prefix with "/" would move files into a sub-folder: such names are skipped.
  QDir(dir.path()).mkdir(QStringLiteral("sub"));
  // "sub" exists, so the rename could succeed as a move. The skip must therefore come from the
  // prefix check, and a.jpg stays where it is.
  const RenameSummary moved =
      RenameFiles(dir.path(), {QStringLiteral("a.jpg")},
                  {.prefix = QStringLiteral("sub/x"), .extension = QStringLiteral("jpg")},
                  *QRandomGenerator::global());
  EXPECT_EQ(moved.skipped, 1);
  EXPECT_EQ(moved.firstReason, QStringLiteral("前缀不能用作文件名"));
  EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("a.jpg"))));
}

}  // namespace
}  // namespace ostrelay
