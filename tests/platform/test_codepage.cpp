#include <gtest/gtest.h>
#include <iconv.h>

#include "platform/CodePage.h"
#include "support/TestFiles.h"

namespace ostrelay {
namespace {

// The C library's own GBK, which the program read and wrote before it took up GB18030: one
// character, or nothing when the bytes are no GBK character.
class LibraryGbk {
 public:
  LibraryGbk() : decoder_(iconv_open("UTF-8", "GBK")) {}
  ~LibraryGbk() { iconv_close(decoder_); }
  LibraryGbk(const LibraryGbk&) = delete;
  LibraryGbk& operator=(const LibraryGbk&) = delete;

  std::optional<QString> Decode(QByteArray bytes) {
    char out[16];
    char* src = bytes.data();
    size_t left = static_cast<size_t>(bytes.size());
    char* dst = out;
    size_t room = sizeof out;
    iconv(decoder_, nullptr, nullptr, nullptr, nullptr);
    if (iconv(decoder_, &src, &left, &dst, &room) == static_cast<size_t>(-1) || dst == out)
      return std::nullopt;
    return QString::fromUtf8(out, dst - out);
  }

 private:
  iconv_t decoder_;
};

TEST(CodePage, EveryGbkCharacterKeepsItsGbkBytesBothWays) {
  LibraryGbk gbk;
  int characters = 0;
  QByteArray file;  // every GBK character, as one file of GBK text
  QString text;
  auto check = [&](const QByteArray& bytes) {
    const std::optional<QString> ch = gbk.Decode(bytes);
    if (!ch) return;
    ++characters;
    file += bytes;
    text += *ch;
    EXPECT_EQ(FromAnsi(bytes), *ch) << bytes.toHex().constData();
    EXPECT_EQ(ToAnsi(*ch), bytes) << bytes.toHex().constData();
    EXPECT_EQ(AnsiByteLength(*ch), bytes.size()) << bytes.toHex().constData();
  };
  // The one single byte above ASCII (the euro sign), then every double-byte code.
  check(QByteArray(1, char(0x80)));
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x00; trail <= 0xFF; ++trail) {
      const char code[] = {char(lead), char(trail)};
      check(QByteArray(code, 2));
    }
  }
  EXPECT_EQ(characters, 21792);
  // With ASCII between them, read and written whole.
  file += "ASCII 0123 \r\n";
  text += QStringLiteral("ASCII 0123 \r\n");
  EXPECT_EQ(FromAnsi(file), text);
  EXPECT_EQ(ToAnsi(text), file);
}

TEST(CodePage, CharactersBeyondGbkHaveBytesOfTheirOwnAndComeBack) {
  struct Case {
    const char16_t* text;
    QByteArray bytes;
  };
  const Case cases[] = {
      {u"©", "\x81\x30\x84\x38"},
      {u"€", "\x80"},  // as GBK writes it
      {u"\U0001F600", "\x94\x39\xFC\x36"},
      {u"\uD55C", "\x83\x36\x84\x33"},  // a Hangul syllable
      {u"\uE5E5", "\xA3\xA0"},          // a private-use character with a double-byte code
      {u"\u00AE \u2122", "\x81\x30\x85\x33 \x81\x36\xBE\x34"},
      {u"奥斯 © 2026", "\xB0\xC2\xCB\xB9 \x81\x30\x84\x38 2026"},
  };
  for (const Case& c : cases) {
    const QString text = QString::fromUtf16(c.text);
    EXPECT_EQ(ToAnsi(text), c.bytes) << text.toStdString();
    EXPECT_EQ(FromAnsi(c.bytes), text) << text.toStdString();
    EXPECT_EQ(AnsiByteLength(text), c.bytes.size()) << text.toStdString();
  }
  // GB18030's own double-byte euro sign reads as the euro sign too.
  EXPECT_EQ(FromAnsi("\xA2\xE3"), QStringLiteral("€"));
}

TEST(CodePage, OnlyALoneHalfOfASurrogatePairBecomesAQuestionMark) {
  const QString lone = QStringLiteral("a") + QChar(0xD83D) + QStringLiteral("b");
  EXPECT_EQ(ToAnsi(lone), QByteArray("a?b"));
  EXPECT_EQ(AnsiByteLength(lone), 3);
}

TEST(CodePage, BytesThatAreNoCharacterDecodeAsQuestionMarks) {
  struct Case {
    QByteArray bytes;
    const char16_t* text;
  };
  const Case cases[] = {
      {"A\xFF"
       "B",
       u"A?B"},
      // A lead byte followed by a byte that cannot trail it: the second byte is read on its own.
      {"\x81\x20x", u"? x"},
      {"\x81\x30x", u"?0x"},  // the start of a four-byte character, cut short
      {"\x81\x30\x84\x20", u"?0? "},
      {"ab\xB0", u"ab"},  // half a character at the end is dropped
      {"\x81\x30", u"?0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FromAnsi(c.bytes), QString::fromUtf16(c.text)) << c.bytes.toHex().constData();
}

TEST(CodePage, AnsiLeftTakesWholeCharactersAndKeepsTheTextAsItIs) {
  struct Case {
    const char16_t* text;
    int bytes;
    const char16_t* expected;
  };
  const Case cases[] = {
      {u"汉字1234", 0, u""},
      {u"汉字1234", 1, u""},
      {u"汉字1234", 2, u"汉"},
      {u"汉字1234", 3, u"汉"},
      {u"汉字1234", 4, u"汉字"},
      {u"汉字1234", 6, u"汉字12"},
      {u"汉字1234", 8, u"汉字1234"},
      {u"汉字1234", 50, u"汉字1234"},
      {u"汉字1234", -1, u""},
      {u"a©b", 4, u"a"},
      {u"a©b", 5, u"a©"},
      {u"a©b", 6, u"a©b"},
      {u"\U0001F600x", 3, u""},
      {u"\U0001F600x", 4, u"\U0001F600"},
      {u"€€x", 2, u"€€"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AnsiLeft(QString::fromUtf16(c.text), c.bytes), QString::fromUtf16(c.expected))
        << QString::fromUtf16(c.text).toStdString() << " bytes " << c.bytes;
  // A lone half of a surrogate pair is kept as it is; its one byte is counted.
  const QString lone = QStringLiteral("a") + QChar(0xDC00);
  EXPECT_EQ(AnsiLeft(lone, 2), lone);
}

TEST(CodePage, AnsiByteLengthBeyondSixteenBitsIsNoLength) {
  EXPECT_EQ(AnsiByteLength(QString(32767, QLatin1Char('a'))), 32767);
  EXPECT_EQ(AnsiByteLength(QString(32768, QLatin1Char('a'))), std::nullopt);
  EXPECT_EQ(AnsiByteLength(QString(16384, QChar(0x6C49))), std::nullopt);
  EXPECT_EQ(AnsiByteLength(QString(8191, QChar(0xA9))), 32764);
  EXPECT_EQ(AnsiByteLength(QString(8192, QChar(0xA9))), std::nullopt);
}

}  // namespace
}  // namespace ostrelay
