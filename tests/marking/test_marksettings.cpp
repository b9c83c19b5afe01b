/*
 * Tests that mark settings saved to the program's settings file come out section by section, in a
 * fixed key order and in code-page bytes, read back into an equal record, and are refused with a
 * named reason when malformed or out of range. Most tests build one fully filled record with
 * AllFiveMarks, save it with a set of ticked marks, then compare the file's bytes or what
 * ReadMarkSettings, LoadMarkSettings or CheckMarkSettings return. Which mark sections a save
 * writes depends on the ticks and on the record's held set, while the SIGN section is rewritten
 * every time. The file tests run inside a TempProgramFolder, where the save without a path writes,
 * as the later reads of SettingsFilePath show. The window's remembered choices, kept in the same
 * file, are tested too.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <cmath>

#include "marking/MarkSettings.h"
#include "marking/WindowChoices.h"
#include "platform/CodePage.h"
#include "support/TestFiles.h"

namespace ostrelay {
namespace {

using test::ReadAll;
using test::TempProgramFolder;
using test::WriteAll;

// Builds a record with every mark's fields off their defaults: non-ASCII text, negative offsets, a
// colour with its top bit set and fractional font sizes, so each value format and each code-page
// conversion is exercised by one save.
MarkSettings AllFiveMarks() {
  MarkSettings s;
  s.signs.bar = 3;  // configured three times since the start; the run resets it
  s.held = {true, true, true, true, true};
  s.bars.topText = QStringLiteral("欢迎光临 <相机>");
  s.bars.bottomText = QStringLiteral("www.example.com");
  // Written as a signed decimal: 0x00FF8000 is 255*65536 + 128*256 = 16744448, which is what the
  // file's BarColor shows.
  s.bars.colour = 0x00FF8000;
  s.bars.textColour = 0x8000000F;  // a system colour keeps its top bit: negative in the file
  s.bars.style = 1;
  s.bars.textPosition = QStringLiteral("2");
  s.bars.font.name = QStringLiteral("宋体");
  s.bars.font.sizePt = 10.5f;
  s.bars.font.bold = true;
  s.bars.count = 3;

  s.imageLogo.position = QStringLiteral("8");
  s.imageLogo.x = 10;
  s.imageLogo.y = -5;
  s.imageLogo.picturePath = QStringLiteral("/home/user/图片/logo.bmp");
  s.imageLogo.maskColour = 0x00FFFFFF;
  s.imageLogo.fitWidth = true;
  // The image logo fits its width, so this percent counts and is range-checked; the watermark
  // leaves fitWidth and widthPercent at their defaults, which the first save writes as False and
  // 20.
  s.imageLogo.widthPercent = 35;

  s.textLogo.text = QStringLiteral("拍摄于<日期>");
  s.textLogo.colour = 255;
  s.textLogo.font.name = QStringLiteral("Arial");
  s.textLogo.position = QStringLiteral("3");
  s.textLogo.font.sizePt = 9.0f;
  s.textLogo.font.italic = true;
  s.textLogo.font.underline = true;
  s.textLogo.x = 0;
  s.textLogo.y = 12;
  s.textLogo.fitWidth = true;

  s.imageWatermark.position = QStringLiteral("9");
  s.imageWatermark.x = 1;
  s.imageWatermark.y = 2;
  s.imageWatermark.picturePath = QStringLiteral("/srv/wm.gif");
  s.imageWatermark.maskColour = 0;
  s.imageWatermark.blend = 128;

  s.textWatermark.blend = 255;
  s.textWatermark.x = -3;
  s.textWatermark.y = 4;
  s.textWatermark.text = QStringLiteral("© 2026");
  s.textWatermark.colour = 0x00123456;
  s.textWatermark.font.name = QStringLiteral("SimSun");
  s.textWatermark.position = QStringLiteral("0");
  // 10.3f is not exact in binary, yet the file must show 10.3, so the float is written in its
  // shortest form rather than at full precision.
  s.textWatermark.font.sizePt = 10.3f;
  s.textWatermark.font.strikeThrough = true;
  return s;
}

TEST(MarkSettings, AllFiveMarksAreWrittenSectionBySectionKeyByKey) {
  TempProgramFolder home;
  MarkSettings s = AllFiveMarks();
  // All five ticked, so every section is written; the SIGN lines come first, in the order bar,
  // text logo, image watermark, text watermark, image logo, which differs from the order of the
  // sections after them.
  SaveMarkSettings(s, {true, true, true, true, true});

  const QString expected = QStringLiteral(
      "[SIGN]\r\n"
      "BarSign=1\r\n"
      "TLSign=1\r\n"
      "ImgWMSign=1\r\n"
      "TxtWMSign=1\r\n"
      "ILSign=1\r\n"
      "[MyBar]\r\n"
      "strBar1=欢迎光临 <相机>\r\n"
      "strBar2=www.example.com\r\n"
      "BarColor=16744448\r\n"
      "BarFontColor=-2147483633\r\n"
      "BarStyle=1\r\n"
      "BarFontPos=2\r\n"
      "BarFontName=宋体\r\n"
      "BarFontSize=10.5\r\n"
      "BarFontBold=True\r\n"
      "BarFontItalic=False\r\n"
      "BarFontStrikeThrough=False\r\n"
      "BarFontUnderLine=False\r\n"
      "Barnum=3\r\n"
      "BarFitWidth=False\r\n"
      "[ImgLogo]\r\n"
      "ILPos=8\r\n"
      "ILX=10\r\n"
      "ILY=-5\r\n"
      "ILFileName=/home/user/图片/logo.bmp\r\n"
      "ILMaskColor=16777215\r\n"
      "ILFitWidth=True\r\n"
      "ILWidthPercent=35\r\n"
      "[TxtLogo]\r\n"
      "TLStr=拍摄于<日期>\r\n"
      "TLcolor=255\r\n"
      "TLfontname=Arial\r\n"
      "TLpos=3\r\n"
      "TLfontsize=9\r\n"
      "TLfontbold=False\r\n"
      "TLfontitalic=True\r\n"
      "TLfontstrikethrough=False\r\n"
      "TLfontunderline=True\r\n"
      "TLx=0\r\n"
      "TLy=12\r\n"
      "TLfitwidth=True\r\n"
      "[ImgWM]\r\n"
      "ImgWMpos=9\r\n"
      "ImgWMx=1\r\n"
      "ImgWMy=2\r\n"
      "ImgWMfilename=/srv/wm.gif\r\n"
      "ImgWMmaskcolor=0\r\n"
      "ImgWMblend=128\r\n"
      "ImgWMfitwidth=False\r\n"
      "ImgWMwidthpercent=20\r\n"
      "[TxtWM]\r\n"
      "TxtWMblend=255\r\n"
      "TxtWMx=-3\r\n"
      "TxtWMy=4\r\n"
      "TxtWMstr=© 2026\r\n"
      "TxtWMcolor=1193046\r\n"
      "TxtWMfontname=SimSun\r\n"
      "TxtWMpos=0\r\n"
      "TxtWMfontsize=10.3\r\n"
      "TxtWMfontbold=False\r\n"
      "TxtWMfontitalic=False\r\n"
      "TxtWMfontstrikethrough=True\r\n"
      "TxtWMfontunderline=False\r\n"
      "TxtWMfitwidth=False\r\n");
  // Compared as raw bytes: the file is in the code page with CRLF line ends, not UTF-8.
  const QByteArray written = ReadAll(home.File(QStringLiteral("Ostrel.ini")));
  // The colour 0x8000000F becomes 15 - 2^31 = -2147483633, as a 32-bit signed value.
  EXPECT_EQ(written, ToAnsi(expected));
  // Chinese as its GBK bytes, the copyright sign as its four bytes of GB18030.
  EXPECT_TRUE(written.contains("TLStr=\xC5\xC4\xC9\xE3\xD3\xDA<\xC8\xD5\xC6\xDA>\r\n"));
  EXPECT_TRUE(written.contains("TxtWMstr=\x81\x30\x84\x38 2026\r\n"));
  // Saving sets each sign from the ticks, so the 3 set in AllFiveMarks becomes 1.
  EXPECT_EQ(s.signs.bar, 1);
}

TEST(MarkSettings, WithNoMarkTickedOnlyTheSignsAreRewritten) {
  TempProgramFolder home;
  const QString ini = home.File(QStringLiteral("Ostrel.ini"));
  MarkSettings s = AllFiveMarks();
  s.held = {};  // set here, not through a window or a file
  SaveMarkSettings(s, {true, true, true, true, true});
  const QByteArray before = ReadAll(ini);

  s.bars.topText = QStringLiteral("changed since");
  // With no ticks and an empty held set, no section is written: the old sections stay byte for
  // byte, so the changed top text never reaches the file and only the five sign values flip to 0.
  SaveMarkSettings(s, {});
  QByteArray expected = before;
  expected.replace("BarSign=1", "BarSign=0")
      .replace("TLSign=1", "TLSign=0")
      .replace("ImgWMSign=1", "ImgWMSign=0")
      .replace("TxtWMSign=1", "TxtWMSign=0")
      .replace("ILSign=1", "ILSign=0");
  EXPECT_EQ(ReadAll(ini), expected);
  EXPECT_EQ(s.signs.bar, 0);
  EXPECT_EQ(s.signs.imageLogo, 0);
}

TEST(MarkSettings, AnUntickedMarkKeepsItsOldSectionAndAFreshFileHoldsOnlySigns) {
  TempProgramFolder home;
  const QString ini = home.File(QStringLiteral("Ostrel.ini"));
  MarkSettings s;
  // A default record saved with no ticks into a missing file gives only the SIGN section, every
  // sign 0.
  SaveMarkSettings(s, {});
  EXPECT_EQ(ReadAll(ini), QByteArray("[SIGN]\r\nBarSign=0\r\nTLSign=0\r\nImgWMSign=0\r\n"
                                     "TxtWMSign=0\r\nILSign=0\r\n"));

  s = AllFiveMarks();
  s.held = {};
  // A ticked mark is written even though the record holds none, and the MyBar section stays absent
  // because the bar is neither ticked nor held.
  SaveMarkSettings(s, {.textLogo = true});
  const QByteArray file = ReadAll(ini);
  EXPECT_TRUE(file.contains("[TxtLogo]\r\nTLStr="));
  EXPECT_FALSE(file.contains("[MyBar]"));
  EXPECT_TRUE(file.contains("TLSign=1\r\n"));
}

TEST(MarkSettings, ValueFormats) {
  EXPECT_EQ(IniBool(true), QStringLiteral("True"));
  EXPECT_EQ(IniBool(false), QStringLiteral("False"));
  // Colours are written as signed 32-bit decimals: 0x80000005 is 5 - 2^31 = -2147483643.
  EXPECT_EQ(IniColor(0x00FFFFFF), QStringLiteral("16777215"));
  EXPECT_EQ(IniColor(0x80000005), QStringLiteral("-2147483643"));
  struct Case {
    float value;
    const char* text;
  };
  // Whole values lose their fraction (9.0 to "9", 0.0 to "0") and fractions keep only the digits
  // that name the float (10.3f to "10.3", not its binary expansion).
  for (const Case& c : {Case{9.0f, "9"}, Case{10.5f, "10.5"}, Case{10.3f, "10.3"}, Case{0.0f, "0"},
                        Case{72.0f, "72"}, Case{7.25f, "7.25"}})
    EXPECT_EQ(IniFloat(c.value), QLatin1String(c.text));
}

TEST(MarkSettings, AnUnwritableProgramFolderIsNotReported) {
  TempProgramFolder home;
  MarkSettings s = AllFiveMarks();
  // The settings path is a folder: nothing can be written, nothing crashes, the signs are set.
  QDir(home.Path()).mkdir(QStringLiteral("Ostrel.ini"));
  SaveMarkSettings(s, {.bar = true});
  EXPECT_EQ(s.signs.bar, 1);
  EXPECT_EQ(s.signs.textLogo, 0);
  // The failed save must not replace the folder with a file.
  EXPECT_TRUE(QFileInfo(home.File(QStringLiteral("Ostrel.ini"))).isDir());
}

TEST(MarkSettings, WhatIsWrittenReadsBackAsTheSameSettings) {
  TempProgramFolder home;
  MarkSettings s = AllFiveMarks();  // the copyright sign included
  SaveMarkSettings(s, {true, true, true, true, true});
  QString error;
  // Reads the file the two-argument save just wrote; the optional is empty on failure and the
  // reason goes to error.
  const std::optional<MarkSettings> back = ReadMarkSettings(SettingsFilePath(), &error);
  ASSERT_TRUE(back) << error.toStdString();
  // Equality covers every field, so the non-ASCII text must survive the round trip through the
  // code page.
  EXPECT_EQ(*back, s);
  EXPECT_EQ(ChecksFromSigns(*back).textWatermark, true);

  // Only the sections in use are read: an unticked mark comes back at its defaults.
  SaveMarkSettings(s, {.bar = true});
  const std::optional<MarkSettings> barOnly = ReadMarkSettings(SettingsFilePath(), &error);
  ASSERT_TRUE(barOnly) << error.toStdString();
  EXPECT_EQ(barOnly->bars.topText, s.bars.topText);
  EXPECT_TRUE(barOnly->textLogo.text.isEmpty());
  EXPECT_FALSE(ChecksFromSigns(*barOnly).textLogo);
}

// Files written before marks could fit the picture's width lack the keys of that choice: they
// read as marks of fixed size, as the command line and older settings files need.
TEST(MarkSettings, FilesWithoutTheFitKeysReadAsFixedSizes) {
  TempProgramFolder home;
  const QString ini = SettingsFilePath();
  MarkSettings s = AllFiveMarks();
  // Fit is turned on for marks that had it off, and the watermark percent set to 100, so fitting
  // values differ from the defaults on every mark.
  s.bars.fitWidth = s.textWatermark.fitWidth = s.imageWatermark.fitWidth = true;
  s.imageWatermark.widthPercent = 100;
  SaveMarkSettings(s, {true, true, true, true, true});
  QString error;
  const std::optional<MarkSettings> fitting = ReadMarkSettings(ini, &error);
  ASSERT_TRUE(fitting) << error.toStdString();
  EXPECT_EQ(*fitting, s);
  // The program's own loader at start takes the choice the same way.
  MarkSettings loaded;
  // LoadMarkSettings fills a record in place and returns whether it could read the file.
  ASSERT_TRUE(LoadMarkSettings(loaded, ini));
  EXPECT_TRUE(loaded.bars.fitWidth);
  EXPECT_TRUE(loaded.imageWatermark.fitWidth);
  EXPECT_EQ(loaded.imageWatermark.widthPercent, 100);
  EXPECT_EQ(loaded.imageLogo.widthPercent, 35);

  const QByteArray file = ReadAll(ini);
  QByteArray older;
  // split('\n') leaves an empty piece after the last line break; skipping empty pieces keeps the
  // count of rebuilt lines exact.
  for (const QByteArray& line : file.split('\n'))
    if (!line.isEmpty() && !line.toLower().contains("fitwidth") &&
        !line.toLower().contains("widthpercent"))
      older += line + '\n';
  // Seven keys hold the fit choice: BarFitWidth, ILFitWidth, ILWidthPercent, TLfitwidth,
  // ImgWMfitwidth, ImgWMwidthpercent and TxtWMfitwidth, so the rebuilt file has seven fewer lines.
  ASSERT_EQ(older.count('\n'), file.count('\n') - 7);
  WriteAll(ini, older);
  const std::optional<MarkSettings> fixed = ReadMarkSettings(ini, &error);
  ASSERT_TRUE(fixed) << error.toStdString();
  MarkSettings expected = s;
  // Without the keys, every mark reads with fit off and every percent at kDefaultWidthPercent,
  // whatever was saved before.
  expected.bars.fitWidth = expected.textLogo.fitWidth = expected.textWatermark.fitWidth = false;
  expected.imageLogo.fitWidth = expected.imageWatermark.fitWidth = false;
  expected.imageLogo.widthPercent = expected.imageWatermark.widthPercent = kDefaultWidthPercent;
  EXPECT_EQ(*fixed, expected);

  // A width that only counts with the choice made is not looked at without it.
  s.imageWatermark.fitWidth = false;
  // A percent of 0 would be refused if fit were on; with fit off it is written and read back as it
  // stands.
  s.imageWatermark.widthPercent = 0;
  SaveMarkSettings(s, {true, true, true, true, true});
  const std::optional<MarkSettings> unticked = ReadMarkSettings(ini, &error);
  ASSERT_TRUE(unticked) << error.toStdString();
  EXPECT_EQ(*unticked, s);
}

TEST(MarkSettings, ASettingsFileReadsTheSameInUtf8AndWithEachLineBreak) {
  TempProgramFolder home;
  MarkSettings s = AllFiveMarks();
  SaveMarkSettings(s, {true, true, true, true, true});
  const QString ini = SettingsFilePath();
  // FromAnsi decodes the saved code-page bytes, so each case below re-encodes the same text in
  // another way.
  const QString text = FromAnsi(ReadAll(ini));
  QString crOnly = text;
  crOnly.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
  QString lfQuoted = text;
  lfQuoted.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
      .replace(QStringLiteral("TLStr=拍摄于<日期>"), QStringLiteral("TLStr=\"拍摄于<日期>\""));
  struct Case {
    const char* what;
    QByteArray file;
  };
  const Case cases[] = {
      {"UTF-8", text.toUtf8()},
      {"UTF-8 with a byte order mark", "\xEF\xBB\xBF" + text.toUtf8()},
      {"UTF-8, CR alone", crOnly.toUtf8()},
      {"GB18030, CR alone", ToAnsi(crOnly)},
      {"GB18030, LF, a quoted value", ToAnsi(lfQuoted)},
  };
  for (const Case& c : cases) {
    WriteAll(ini, c.file);
    QString error;
    const std::optional<MarkSettings> read = ReadMarkSettings(ini, &error);
    ASSERT_TRUE(read) << c.what << ": " << error.toStdString();
    // Every encoding and each kind of line break (CRLF, CR alone, LF alone) must give a record
    // equal to the one saved.
    EXPECT_EQ(*read, s) << c.what;
  }

  // Saved over a UTF-8 file, the settings are written in the code page, every line of them.
  WriteAll(ini, "\xEF\xBB\xBF" + text.toUtf8());
  // Saving over a UTF-8 file with a byte order mark rewrites every line, the kept signs too, in
  // the code page with CRLF, so the result equals a fresh code-page save.
  SaveMarkSettings(s, {true, true, true, true, true});
  EXPECT_EQ(ReadAll(ini), ToAnsi(text));
}

TEST(MarkSettings, MalformedSettingsFilesAreRefusedWithTheReason) {
  TempProgramFolder home;
  const QString ini = home.File(QStringLiteral("marks.ini"));
  struct Case {
    QByteArray file;
    const char* reason;
  };
  // Only the text logo is ticked here, so the cases below test the reading of the TxtLogo section
  // alone.
  const QByteArray signs =
      "[SIGN]\r\nBarSign=0\r\nTLSign=1\r\nImgWMSign=0\r\nTxtWMSign=0\r\nILSign=0\r\n";
  // Keys are read in their written order and the first problem ends the read, so each case cuts
  // the file just after the bad key; an empty file fails on the first sign key.
  const Case cases[] = {
      {"", "[SIGN] has no key BarSign"},
      {"[SIGN]\r\nBarSign=yes\r\n", "[SIGN] BarSign=yes is not a valid value"},
      {signs, "[TxtLogo] has no key TLStr"},
      {signs + "[TxtLogo]\r\nTLStr=x\r\nTLcolor=red\r\n",
       "[TxtLogo] TLcolor=red is not a valid value"},
      {signs + "[TxtLogo]\r\nTLStr=x\r\nTLcolor=1\r\nTLfontname=Arial\r\nTLpos=3\r\n"
               "TLfontsize=9\r\nTLfontbold=yes\r\n",
       "[TxtLogo] TLfontbold=yes is not a valid value"},
      {signs + "[TxtLogo]\r\nTLStr=x\r\nTLcolor=1\r\nTLfontname=Arial\r\nTLpos=3\r\n"
               "TLfontsize=9\r\nTLfontbold=False\r\nTLfontitalic=False\r\n"
               "TLfontstrikethrough=False\r\nTLfontunderline=False\r\nTLx=0\r\nTLy=0\r\n"
               "TLfitwidth=yes\r\n",
       "[TxtLogo] TLfitwidth=yes is not a valid value"},
      {"[SIGN]\r\nBarSign=40000\r\n", "[SIGN] BarSign=40000 is not a valid value"},
  };
  for (const Case& c : cases) {
    WriteAll(ini, c.file);
    QString error;
    EXPECT_FALSE(ReadMarkSettings(ini, &error)) << c.reason;
    // The reason names the section and the key, and shows the value exactly as it stood in the
    // file.
    EXPECT_EQ(error, QLatin1String(c.reason));
  }
  QString error;
  // A missing file is refused with a reason that ends in its name.
  EXPECT_FALSE(ReadMarkSettings(home.File(QStringLiteral("none.ini")), &error));
  EXPECT_TRUE(error.endsWith(QStringLiteral("none.ini is not a file")));
}

// A value a ticked mark cannot be drawn with is refused, named with its section and key, instead
// of dropping the mark from every picture unsaid or making a picture of a gigabyte.
TEST(MarkSettings, ValuesOutsideTheirRangeAreNamed) {
  TempProgramFolder home;
  const QString ini = home.File(QStringLiteral("marks.ini"));
  // Every mark ticked, so each mark's values are checked.
  const MarkChecks all{true, true, true, true, true};
  struct Case {
    void (*change)(MarkSettings&);
    const char* problem;
  };
  const Case cases[] = {
      {[](MarkSettings& s) { s.textLogo.font.sizePt = 0; },
       "[TxtLogo] TLfontsize=0 超出范围（1 到 1638）"},
      {[](MarkSettings& s) { s.textLogo.font.sizePt = -12; },
       "[TxtLogo] TLfontsize=-12 超出范围（1 到 1638）"},
      {[](MarkSettings& s) { s.textLogo.font.sizePt = std::nanf(""); },
       "[TxtLogo] TLfontsize=nan 超出范围（1 到 1638）"},
      {[](MarkSettings& s) { s.textWatermark.font.sizePt = 1e30f; },
       "[TxtWM] TxtWMfontsize=1e+30 超出范围（1 到 1638）"},
      {[](MarkSettings& s) { s.bars.font.sizePt = 20000; },
       "[MyBar] BarFontSize=20000 超出范围（1 到 1638）"},
      {[](MarkSettings& s) { s.bars.count = 4; }, "[MyBar] Barnum=4 超出范围（1 到 3）"},
      {[](MarkSettings& s) { s.textWatermark.position = QStringLiteral("nan"); },
       "[TxtWM] TxtWMpos=nan 超出范围（0 到 9）"},
      {[](MarkSettings& s) { s.imageLogo.position = QStringLiteral("10"); },
       "[ImgLogo] ILPos=10 超出范围（0 到 9）"},
      {[](MarkSettings& s) { s.imageWatermark.blend = 0; },
       "[ImgWM] ImgWMblend=0 超出范围（1 到 255）"},
      {[](MarkSettings& s) { s.textWatermark.blend = 256; },
       "[TxtWM] TxtWMblend=256 超出范围（1 到 255）"},
      {[](MarkSettings& s) { s.imageWatermark.picturePath.clear(); },
       "已勾选图片水印，但没有选择图片（[ImgWM] ImgWMfilename 为空）"},
      {[](MarkSettings& s) { s.imageLogo.widthPercent = 0; },
       "[ImgLogo] ILWidthPercent=0 超出范围（1 到 100）"},
      {[](MarkSettings& s) {
         s.imageWatermark.fitWidth = true;
         s.imageWatermark.widthPercent = 101;
       },
       "[ImgWM] ImgWMwidthpercent=101 超出范围（1 到 100）"},
  };
  // The unchanged record must pass, or every case below could fail for another reason.
  EXPECT_EQ(CheckMarkSettings(AllFiveMarks(), all), QString());
  for (const Case& c : cases) {
    MarkSettings s = AllFiveMarks();
    c.change(s);
    EXPECT_EQ(CheckMarkSettings(s, all), QString::fromUtf8(c.problem));
    // Read from a file, the same; an unticked mark's values are not looked at.
    SaveMarkSettings(s, all, ini);
    QString error;
    EXPECT_FALSE(ReadMarkSettings(ini, &error)) << c.problem;
    EXPECT_EQ(error, QString::fromUtf8(c.problem));
    // With nothing ticked, no value is checked and the same record passes.
    EXPECT_EQ(CheckMarkSettings(s, {}), QString());
  }
}

}  // namespace
}  // namespace ostrelay

namespace ostrelay {
namespace {

// What the main window remembers: each choice on its own, a malformed one at its default.
TEST(WindowChoices, EachChoiceReadsBackOrKeepsItsDefault) {
  TempProgramFolder home;
  const QString ini = home.File(QStringLiteral("Ostrel.ini"));
  MarkSettings s = AllFiveMarks();
  // Only the bar is ticked, so the file holds the SIGN and MyBar sections before the window's
  // choices are saved into it.
  SaveMarkSettings(s, {.bar = true});
  const QByteArray marks = ReadAll(ini);
  // The JPEG flags combine the bit 0x400 with 75, giving 1099; among the malformed cases below,
  // 2048, 101 and -1 are each refused.
  const WindowChoices chosen{0,
                             OutputFormat::Bmp,
                             QStringLiteral("gif"),
                             0x400 | 75,
                             false,
                             QStringLiteral("/home/user/图片")};
  ASSERT_TRUE(SaveWindowChoices(chosen, ini));
  EXPECT_EQ(LoadWindowChoices(ini), chosen);
  // The window's choices are added after the marks' lines, which stay unchanged at the start of
  // the file.
  EXPECT_TRUE(ReadAll(ini).startsWith(marks));  // the marks' lines are kept

  struct Case {
    const char* key;
    const char* value;
  };
  const WindowChoices defaults;
  for (const Case& c :
       {Case{"OutputPlace", "2"}, Case{"OutputPlace", "x"}, Case{"OutputFormat", "PNG"},
        Case{"FileType", "tiff"}, Case{"JPEGFlags", "2048"}, Case{"JPEGFlags", "101"},
        Case{"JPEGFlags", "-1"}, Case{"KeepMetadata", "maybe"}}) {
    // Each case writes a file with one malformed key and nothing else, so the whole result must
    // equal a default WindowChoices.
    WriteAll(ini, QByteArray("[Options]\r\n") + c.key + "=" + c.value + "\r\n");
    EXPECT_EQ(LoadWindowChoices(ini), defaults) << c.key << "=" << c.value;
  }
}

// A held mark the user unticked keeps its section up to date; a ticked mark the record does not
// hold leaves the file's section alone when the settings are stored outside a run.
TEST(MarkSettings, StoringWritesHeldMarksAndLoadingReadsThemBack) {
  TempProgramFolder home;
  const QString ini = home.File(QStringLiteral("Ostrel.ini"));
  MarkSettings s = AllFiveMarks();
  s.held = {.textLogo = true, .imageWatermark = true};
  // Bar and text logo are ticked, text logo and image watermark are held: the sections written are
  // those ticked or held, except the bar, whose section is absent because this store leaves the
  // sections of marks not held alone.
  ASSERT_TRUE(StoreMarkSettings(s, {.bar = true, .textLogo = true}, ini));
  const QByteArray file = ReadAll(ini);
  EXPECT_TRUE(file.contains("BarSign=1\r\nTLSign=1\r\nImgWMSign=0\r\n"));
  EXPECT_FALSE(file.contains("[MyBar]"));
  EXPECT_TRUE(file.contains("[TxtLogo]"));
  EXPECT_TRUE(file.contains("[ImgWM]"));
  // Storing writes the ticks to the file's signs but does not change the record's signs.
  EXPECT_EQ(s.signs.bar, 3);  // the record is left as it is

  MarkSettings back;
  ASSERT_TRUE(LoadMarkSettings(back, ini));
  EXPECT_EQ(back.textLogo, s.textLogo);
  EXPECT_EQ(back.imageWatermark, s.imageWatermark);
  EXPECT_EQ(back.bars, BarSettings());
  // Loading sets held from the sections found in the file, and the ticks come from the signs.
  EXPECT_EQ(back.held, (MarkChecks{.textLogo = true, .imageWatermark = true}));
  EXPECT_EQ(ChecksFromSigns(back), (MarkChecks{.bar = true, .textLogo = true}));
  // Only the watermark's picture path is listed, although the image watermark is held but not
  // ticked; the image logo, neither ticked nor held, is not listed.
  EXPECT_EQ(MissingMarkPictures(back, ChecksFromSigns(back)),
            QStringList{s.imageWatermark.picturePath});

  MarkSettings untouched = AllFiveMarks();
  // A failed load leaves the given record unchanged in every field.
  EXPECT_FALSE(LoadMarkSettings(untouched, home.File(QStringLiteral("none.ini"))));
  EXPECT_EQ(untouched, AllFiveMarks());
}

}  // namespace
}  // namespace ostrelay
