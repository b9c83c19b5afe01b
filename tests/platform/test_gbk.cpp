#include <gtest/gtest.h>

#include "platform/Gbk.h"
#include "support/TestFiles.h"

namespace ostrelay {
namespace {

TEST(Gbk, ChineseTextRoundTripsThroughItsGbkBytes) {
  const QString text = QStringLiteral("奥斯特雷 Ostrelay 宋体 €");
  const QByteArray gbk = ToAnsi(text);
  EXPECT_EQ(gbk.left(4), QByteArray("\xB0\xC2\xCB\xB9"));  // 奥斯 in GBK
  EXPECT_EQ(FromAnsi(gbk), text);
}

TEST(Gbk, CharactersGbkCannotHoldBecomeOneQuestionMarkEach) {
  // A Hangul syllable and an emoji outside the BMP (a surrogate pair) are not in GBK.
  EXPECT_EQ(ToAnsi(QStringLiteral("a\uD55C\U0001F600b")), QByteArray("a??b"));
}

TEST(Gbk, BytesThatAreNotGbkDecodeAsQuestionMarks) {
  EXPECT_EQ(FromAnsi(QByteArray("A\xFF"
                                "B")),
            QStringLiteral("A?B"));
  // A lead byte followed by a byte that cannot trail it: the second byte is read on its own.
  EXPECT_EQ(FromAnsi(QByteArray("\x81\x20x")), QStringLiteral("? x"));
  // Half a character at the end is dropped.
  EXPECT_EQ(FromAnsi(QByteArray("ab\xB0")), QStringLiteral("ab"));
}

TEST(Gbk, AnsiLeftNeverCutsACharacterInHalf) {
  const QString text = QStringLiteral("汉字1234");
  struct Case {
    int bytes;
    const char16_t* expected;
  };
  const Case cases[] = {{0, u""},         {1, u""},          {2, u"汉"},
                        {3, u"汉"},       {4, u"汉字"},      {6, u"汉字12"},
                        {8, u"汉字1234"}, {50, u"汉字1234"}, {-1, u""}};
  for (const Case& c : cases)
    EXPECT_EQ(AnsiLeft(text, c.bytes), QString::fromUtf16(c.expected)) << "bytes " << c.bytes;
}

TEST(Gbk, AnsiByteLengthCountsTwoForEveryCharacterThatIsNotSingleByte) {
  struct Case {
    const char16_t* text;
    int expected;
  };
  const Case cases[] = {
      {u"abc", 3},      {u"汉字", 4}, {u"a汉", 3},
      {u"汉字1234", 8}, {u"", 0},     {u"€", 1},  // GBK's single byte 0x80
      {u"\uD55C", 2},  // not in GBK: still counted as a double-byte character
  };
  for (const Case& c : cases)
    EXPECT_EQ(AnsiByteLength(QString::fromUtf16(c.text)), c.expected)
        << QString::fromUtf16(c.text).toStdString();
}

TEST(Gbk, AnsiByteLengthBeyondSixteenBitsIsNoLength) {
  EXPECT_EQ(AnsiByteLength(QString(32767, QLatin1Char('a'))), 32767);
  EXPECT_EQ(AnsiByteLength(QString(32768, QLatin1Char('a'))), std::nullopt);
  EXPECT_EQ(AnsiByteLength(QString(16384, QChar(0x6C49))), std::nullopt);
}

}  // namespace
}  // namespace ostrelay
