/*
 * Tests the label panel, which keeps each label as its own file in LabelFolder() and fills its tag
 * and value boxes from the entry chosen. Each test runs in a fresh test::TempProgramFolder and
 * acts as a user would: it types into the boxes and presses add, delete, next or previous. It then
 * checks the listed entries, the boxes, the files on disk and the messages that ScriptedDialogs
 * recorded instead of showing. ScriptedDialogs also gives the answer to each confirmation, so that
 * answer must be set before the delete it answers. Some tests write label files directly, call
 * RefreshLabelList so the panel reads them, and then substitute tags with ApplyCustomLabels.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "labels/LabelPanel.h"
#include "labels/Labels.h"
#include "platform/ProgramFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"

namespace ostrelay {
namespace {

using test::ReadAll;

class Labels : public testing::Test {
 protected:
  // Several tests write label files into this folder directly, so it must exist before the panel
  // is used.
  void SetUp() override { QDir().mkpath(LabelFolder()); }

  // Errors from adding come back only as recorded messages, not as a return value.
  void Add(const QString& tag, const QString& value) {
    panel_.SetTag(tag);
    panel_.SetValue(value);
    panel_.AddLabel();
  }

  test::TempProgramFolder home_;
  test::ScriptedDialogs dialogs_;
  // Declared after dialogs_, which it is constructed with, so the dialogs exist first.
  LabelPanel panel_{dialogs_};
};

TEST_F(Labels, AddedLabelsAreStoredOneFileEachAndListedInNameOrder) {
  Add(QStringLiteral("<店名>"), QStringLiteral("奥斯特雷摄影"));
  Add(QStringLiteral("<b>"), QStringLiteral("two"));
  Add(QStringLiteral("<A>"), QStringLiteral("one"));
  EXPECT_TRUE(dialogs_.Messages().empty());
  // An entry is the tag without its angle brackets, and entries are listed in name order rather
  // than in the order they were added.
  EXPECT_EQ(panel_.Entries(),
            (QStringList{QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("店名")}));
  EXPECT_EQ(panel_.SelectedIndex(), -1);
  // The file is named after the entry and holds a [Label] section with Name and Key lines, each
  // ending in CR LF.
  EXPECT_EQ(ReadAll(LabelFolder() + QStringLiteral("/A.ini")),
            QByteArray("[Label]\r\nName=<A>\r\nKey=one\r\n"));

  // Selecting an entry loads its tag and value into the boxes.
  panel_.SelectLabel(2);
  EXPECT_EQ(panel_.CurrentLabelName(), QStringLiteral("店名"));
  EXPECT_EQ(panel_.Tag(), QStringLiteral("<店名>"));
  EXPECT_EQ(panel_.Value(), QStringLiteral("奥斯特雷摄影"));

  // Adding a tag that exists replaces its value.
  Add(QStringLiteral("<b>"), QStringLiteral("zwei"));
  // Still three entries: the file for b was rewritten, not added; b is at index 1.
  EXPECT_EQ(panel_.Entries().size(), 3);
  panel_.SelectLabel(1);
  EXPECT_EQ(panel_.Value(), QStringLiteral("zwei"));
}

TEST_F(Labels, TagsAreCheckedOnTheirFirstAndLastCharacterOnly) {
  struct Case {
    const char16_t* tag;
    const char16_t* value;
    const char16_t* message;  // empty: stored
    const char* file;
  };
  // Only the first and last characters are checked, so the inner brackets of <a<b>c> stay in the
  // file name, and <> with a value is stored as .ini with an empty name. A lone < fails because
  // its last character is not >.
  const Case cases[] = {
      {u"abc", u"v", u"标签必须以<开始,以>结束", nullptr},
      {u"<abc", u"", u"标签必须以<开始,以>结束", nullptr},  // the bracket check comes first
      {u"", u"v", u"标签必须以<开始,以>结束", nullptr},
      {u"<", u"v", u"标签必须以<开始,以>结束", nullptr},
      {u"<abc>", u"", u"标签内容或名称不能为空", nullptr},
      {u"<a<b>c>", u"v", u"", "a<b>c.ini"},
      {u"<>", u"empty name", u"", ".ini"},
  };
  for (const Case& c : cases) {
    dialogs_.ClearMessages();
    Add(QString::fromUtf16(c.tag), QString::fromUtf16(c.value));
    const QString tag = QString::fromUtf16(c.tag);
    if (c.file) {
      EXPECT_TRUE(dialogs_.Messages().empty()) << tag.toStdString();
      EXPECT_TRUE(QFileInfo::exists(LabelFolder() + QLatin1Char('/') + QLatin1String(c.file)));
    } else {
      // ASSERT stops here on a wrong count, before Messages()[0] could be read from an empty list.
      ASSERT_EQ(dialogs_.Messages().size(), 1u) << tag.toStdString();
      EXPECT_EQ(dialogs_.Messages()[0].text, QString::fromUtf16(c.message));
      EXPECT_EQ(dialogs_.Messages()[0].title, QStringLiteral("错误"));
      // The boxes keep what was typed.
      EXPECT_EQ(panel_.Tag(), tag);
    }
  }
  // The tag made of two brackets is listed as an empty entry, before the others.
  EXPECT_EQ(panel_.Entries(), (QStringList{QString(), QStringLiteral("a<b>c")}));
}

TEST_F(Labels, ATagThatCannotBeAFileNameIsReportedAndNothingIsStored) {
  // Each of these would point outside the label folder, holds a path separator or a NUL, or is 300
  // characters long, beyond what common file systems take as a name.
  const QString unsafe[] = {
      QStringLiteral("<../../Ostrel>"), QStringLiteral("<a\\b>"), QStringLiteral("<a/b>"),
      QStringLiteral("<a") + QChar(0) + QStringLiteral("b>"),
      QStringLiteral("<") + QString(300, QLatin1Char('n')) + QStringLiteral(">")};
  for (const QString& tag : unsafe) {
    dialogs_.ClearMessages();
    Add(tag, QStringLiteral("x"));
    ASSERT_EQ(dialogs_.Messages().size(), 1u) << tag.toStdString();
    EXPECT_EQ(dialogs_.Messages()[0].text, QStringLiteral("标签名称不能用作文件名"));
    EXPECT_EQ(dialogs_.Messages()[0].title, QStringLiteral("错误"));
  }
  // Nothing may be listed or written: the label folder stays empty, hidden files included, and the
  // program folder gets no Ostrel.ini.
  EXPECT_TRUE(panel_.Entries().isEmpty());
  EXPECT_TRUE(QDir(LabelFolder()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
  EXPECT_FALSE(QFileInfo::exists(ProgramFolder() + QStringLiteral("/Ostrel.ini")));
}

TEST_F(Labels, DeleteAsksByNameAndTheBoxesKeepTheDeletedLabel) {
  Add(QStringLiteral("<one>"), QStringLiteral("1"));
  Add(QStringLiteral("<two>"), QStringLiteral("2"));
  panel_.SelectLabel(1);

  // The answer is queued before DeleteLabel, which asks with OK and Cancel and names the label in
  // its question.
  dialogs_.AnswerNextMessage(MessageAnswer::Cancel);
  panel_.DeleteLabel();
  ASSERT_EQ(dialogs_.Messages().size(), 1u);
  EXPECT_EQ(dialogs_.Messages()[0].text, QStringLiteral("确定删除标签two吗?"));
  EXPECT_EQ(dialogs_.Messages()[0].title, QStringLiteral("确认删除"));
  EXPECT_EQ(dialogs_.Messages()[0].buttons, MessageButtons::OkCancel);
  EXPECT_EQ(panel_.Entries().size(), 2);
  // Even a cancelled delete refreshes the list, so the selection is cleared.
  EXPECT_EQ(panel_.SelectedIndex(), -1);  // the list was refreshed

  dialogs_.AnswerNextMessage(MessageAnswer::Ok);
  panel_.DeleteLabel();
  EXPECT_EQ(panel_.Entries(), QStringList{QStringLiteral("one")});
  // After the delete the boxes still show the deleted label, which is why pressing add stores it
  // again.
  EXPECT_EQ(panel_.Tag(), QStringLiteral("<two>"));
  EXPECT_EQ(panel_.Value(), QStringLiteral("2"));
  // "+" stores it again.
  panel_.AddLabel();
  EXPECT_EQ(panel_.Entries().size(), 2);

  // With no label chosen yet, "-" asks nothing and deletes nothing, not even the file an
  // empty name stands for.
  test::WriteAll(LabelFolder() + QStringLiteral("/.ini"), "[Label]\r\nName=<>\r\nKey=x\r\n");
  dialogs_.ClearMessages();
  LabelPanel fresh(dialogs_);
  fresh.RefreshLabelList();
  // With no selection DeleteLabel neither asks nor removes any file, not even .ini, which an empty
  // name maps to.
  fresh.DeleteLabel();
  EXPECT_TRUE(dialogs_.Messages().empty());
  EXPECT_EQ(fresh.Entries().size(), 3);
  EXPECT_TRUE(QFileInfo::exists(LabelFolder() + QStringLiteral("/.ini")));
}

TEST_F(Labels, NextAndPreviousStopAtTheEnds) {
  for (const char* n : {"a", "b", "c"})
    Add(QStringLiteral("<%1>").arg(QLatin1String(n)), QLatin1String(n).toString());

  // Next always moves forward from the selection; with none, it goes to index 0. Previous on the
  // first entry and next on the last do nothing.
  panel_.NextLabel();  // nothing selected: the first entry
  EXPECT_EQ(panel_.SelectedIndex(), 0);
  EXPECT_EQ(panel_.Value(), QStringLiteral("a"));
  panel_.PreviousLabel();  // on the first entry: nothing
  EXPECT_EQ(panel_.SelectedIndex(), 0);
  panel_.NextLabel();
  panel_.NextLabel();
  EXPECT_EQ(panel_.SelectedIndex(), 2);
  panel_.NextLabel();  // on the last entry: nothing
  EXPECT_EQ(panel_.SelectedIndex(), 2);
  EXPECT_EQ(panel_.Tag(), QStringLiteral("<c>"));
  panel_.PreviousLabel();
  EXPECT_EQ(panel_.Tag(), QStringLiteral("<b>"));

  // With nothing selected "↑" reloads the current label into the boxes.
  panel_.RefreshLabelList();
  panel_.SetTag(QStringLiteral("typed"));
  panel_.PreviousLabel();
  EXPECT_EQ(panel_.SelectedIndex(), -1);
  EXPECT_EQ(panel_.Tag(), QStringLiteral("<b>"));
}

TEST_F(Labels, MissingKeysShowNoneAndLongValuesAreCut) {
  test::WriteAll(LabelFolder() + QStringLiteral("/hand.ini"), "[Label]\r\nkey=only a value\r\n");
  test::WriteAll(LabelFolder() + QStringLiteral("/long.ini"),
                 "[Label]\r\nName=<long>\r\nKey=" + QByteArray(300, 'x') + "\r\n");
  panel_.RefreshLabelList();
  // hand is listed before long, so index 0 is the file without a name.
  panel_.SelectLabel(0);
  EXPECT_EQ(panel_.Tag(), QStringLiteral("<none>"));
  EXPECT_EQ(panel_.Value(), QStringLiteral("only a value"));
  panel_.SelectLabel(1);
  // The 300-character value is cut to 253 characters when loaded.
  EXPECT_EQ(panel_.Value().size(), 253);
}

TEST_F(Labels, NamesKeepTheCaseOfTheirFilesAndEachCanBeOpenedAndDeleted) {
  const QString folder = LabelFolder() + QLatin1Char('/');
  // The .ini extension is accepted in any case, each name keeps the case of its file name, and
  // notes.txt is not listed.
  test::WriteAll(folder + QStringLiteral("Shop.INI"), "[Label]\r\nName=<Shop>\r\nKey=S\r\n");
  test::WriteAll(folder + QStringLiteral("MixedCase.ini"),
                 "[Label]\r\nName=<MixedCase>\r\nKey=M\r\n");
  test::WriteAll(folder + QStringLiteral("UPPER.Ini"), "[Label]\r\nName=<UPPER>\r\nKey=U\r\n");
  test::WriteAll(folder + QStringLiteral("notes.txt"), "not a label");
  panel_.RefreshLabelList();
  ASSERT_EQ(panel_.Entries(), (QStringList{QStringLiteral("MixedCase"), QStringLiteral("Shop"),
                                           QStringLiteral("UPPER")}));
  QString text = QStringLiteral("<Shop>/<MixedCase>/<UPPER>/<shop>");
  // Tags are matched with their case: <shop> is not the label <Shop> and stays as typed.
  ApplyCustomLabels(text, panel_);
  EXPECT_EQ(text, QStringLiteral("S/M/U/<shop>"));

  // Each is deleted by its own file, the one listed first last.
  for (const char* file : {"UPPER.Ini", "Shop.INI", "MixedCase.ini"}) {
    // The last entry is deleted each time, so files go in reverse list order and the count drops
    // by one on each pass.
    const int last = static_cast<int>(panel_.Entries().size()) - 1;
    panel_.SelectLabel(last);
    dialogs_.AnswerNextMessage(MessageAnswer::Ok);
    panel_.DeleteLabel();
    EXPECT_FALSE(QFileInfo::exists(folder + QLatin1String(file))) << file;
    EXPECT_EQ(panel_.Entries().size(), last) << file;
  }
  // A delete removes only the chosen label's file.
  EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("notes.txt")));
}

TEST_F(Labels, TheTagsOfOneAndTwoDotsAreLabelsLikeAnyOther) {
  const QString folder = LabelFolder() + QLatin1Char('/');
  // Written first so the end of the test can check that deleting the dot labels leaves this file,
  // and the label folder itself, untouched.
  test::WriteAll(ProgramFolder() + QStringLiteral("/Ostrel.ini"), "[SIGN]\r\n");
  Add(QStringLiteral("<.>"), QStringLiteral("one dot"));
  Add(QStringLiteral("<..>"), QStringLiteral("two dots"));
  Add(QStringLiteral("<x>"), QStringLiteral("x"));
  EXPECT_TRUE(dialogs_.Messages().empty());
  // The file name is the entry plus .ini, so <.> is stored as ..ini and <..> as ...ini, not as the
  // folder's own . and .. entries.
  EXPECT_EQ(ReadAll(folder + QStringLiteral("..ini")),
            QByteArray("[Label]\r\nName=<.>\r\nKey=one dot\r\n"));
  EXPECT_EQ(ReadAll(folder + QStringLiteral("...ini")),
            QByteArray("[Label]\r\nName=<..>\r\nKey=two dots\r\n"));
  const QStringList entries = panel_.Entries();
  ASSERT_EQ(entries.size(), 3);
  EXPECT_TRUE(entries.contains(QStringLiteral(".")) && entries.contains(QStringLiteral("..")));

  QString text = QStringLiteral("<.> <..> <x>");
  ApplyCustomLabels(text, panel_);
  EXPECT_EQ(text, QStringLiteral("one dot two dots x"));

  for (const QString& name : {QStringLiteral("."), QStringLiteral("..")}) {
    // indexOf is used because only the presence of . and .. is checked, not their place in the
    // order.
    panel_.SelectLabel(static_cast<int>(panel_.Entries().indexOf(name)));
    EXPECT_EQ(panel_.Tag(), QLatin1Char('<') + name + QLatin1Char('>'));
    dialogs_.AnswerNextMessage(MessageAnswer::Ok);
    panel_.DeleteLabel();
    EXPECT_FALSE(QFileInfo::exists(folder + name + QStringLiteral(".ini"))) << name.toStdString();
  }
  EXPECT_EQ(panel_.Entries(), QStringList{QStringLiteral("x")});
  EXPECT_TRUE(QFileInfo(LabelFolder()).isDir());
  EXPECT_EQ(ReadAll(ProgramFolder() + QStringLiteral("/Ostrel.ini")), QByteArray("[SIGN]\r\n"));
}

TEST_F(Labels, LabelFilesFillTheirTagsWhateverTheirEncodingAndLineBreaks) {
  struct Case {
    const char* file;
    QByteArray bytes;
    const char16_t* value;
  };
  const QByteArray bom = "\xEF\xBB\xBF";
  const QByteArray gbkName = "Name=<\xB5\xEA\xC3\xFB>";  // <店名>
  const QByteArray utf8Name = QStringLiteral("Name=<店名>").toUtf8();
  // Six files for the same tag: GBK, GB18030 with a four-byte sequence, UTF-8 with LF breaks,
  // UTF-8 with a byte order mark and no final line break, CR-only breaks, and quoted values, whose
  // quotes are dropped while the spaces inside them stay.
  const Case cases[] = {
      {"gbk", "[Label]\r\n" + gbkName + "\r\nKey=\xB0\xC2\xCB\xB9\r\n", u"奥斯"},
      {"gb18030", "[Label]\r\n" + gbkName + "\r\nKey=\x81\x30\x84\x38\xB0\xC2\r\n", u"©奥"},
      {"utf8", "[Label]\n" + utf8Name + "\nKey=" + QStringLiteral("©奥").toUtf8() + "\n", u"©奥"},
      {"utf8bom", bom + "[Label]\r\n" + utf8Name + "\r\nKey=" + QStringLiteral("©奥斯").toUtf8(),
       u"©奥斯"},
      {"cr", "[Label]\r" + gbkName + "\rKey=\xCC\xD8\r", u"特"},
      {"quoted", "[Label]\r\nName=\"<\xB5\xEA\xC3\xFB>\"\r\nKey=\" \xC0\xD7 \"\r\n", u" 雷 "},
  };
  for (const Case& c : cases) {
    // The folder is emptied for each case so only that case's file defines the tag.
    QDir(LabelFolder()).removeRecursively();
    QDir().mkpath(LabelFolder());
    test::WriteAll(
        LabelFolder() + QLatin1Char('/') + QLatin1String(c.file) + QStringLiteral(".ini"), c.bytes);
    panel_.RefreshLabelList();
    QString text = QStringLiteral("<店名>");
    ApplyCustomLabels(text, panel_);
    EXPECT_EQ(text, QString::fromUtf16(c.value)) << c.file;
  }
}

// The help is a single message of ten lines separated by CR LF: a heading, then one line per
// label, with the height label last.
TEST_F(Labels, ExifLabelHelpListsTheNineLabels) {
  panel_.ShowExifLabelHelp();
  ASSERT_EQ(dialogs_.Messages().size(), 1u);
  const auto& shown = dialogs_.Messages()[0];
  EXPECT_EQ(shown.title, QStringLiteral("EXIF标签说明"));
  const QStringList lines = shown.text.split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), 10);
  EXPECT_EQ(lines[0], QStringLiteral("目前本软件支持9个EXIF标签，分别是"));
  EXPECT_EQ(lines[9], QStringLiteral("<高度>返回照片高度"));
}

}  // namespace
}  // namespace ostrelay
