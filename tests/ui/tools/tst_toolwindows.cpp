// The tool windows, opened from the main window's menu and clicked as a user would.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

#include "jpeg/JpegEncoder.h"
#include "platform/CodePage.h"
#include "platform/ProgramFolder.h"
#include "support/Controls.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"
#include "support/TestServices.h"
#include "support/ToolTestPictures.h"
#include "support/WindowFixture.h"
#include "ui/main/MainWindow.h"

using namespace ostrelay;

namespace {

// Finds any QAbstractButton, so the same helper clicks push buttons, check boxes and the Image1
// button.
void Click(QWidget& window, const char* button) {
  QTest::mouseClick(test::Find<QAbstractButton>(window, button), Qt::LeftButton);
}

// Delivers the text as one committed input-method string, not key by key, so the box receives
// Chinese text as a user's input method would send it.
void Type(QWidget* box, const QString& text) {
  QInputMethodEvent typed;
  typed.setCommitString(text);
  QApplication::sendEvent(box, &typed);
}

// Only files, sorted by name, so first() and last() are the lowest and highest names.
QStringList Names(const QString& folder) {
  return QDir(folder).entryList(QDir::Files, QDir::Name);
}

}  // namespace

// Each test gets a fresh fixture with the main window shown and a temporary picture folder, and
// opens tool windows through the main window's menu entries.
class ToolWindowsTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<test::WindowFixture> app_;
  // Both pointers point into app_ and are valid only until app_ is reset in init() or cleanup().
  QTemporaryDir* pictures_ = nullptr;
  MainWindow* main_ = nullptr;

  // The menu entry's object name opens the tool; the window is then found by its own object name.
  QWidget& Open(const char* menuEntry, const char* window) {
    return app_->OpenFromMenu(menuEntry, window);
  }
  QString Picture(const QString& name) const { return pictures_->filePath(name); }
  test::ScriptedDialogs& Dialogs() { return app_->Dialogs(); }
  RunLog& Log() { return app_->Log(); }

 private Q_SLOTS:
  void init() {
    app_.reset();  // the last program folder is given back before the next one is taken
    app_ = std::make_unique<test::WindowFixture>();
    pictures_ = &app_->Pictures();
    main_ = &app_->ShowMain();
  }
  // Destroys the windows and the fixture right after each test rather than at the next init().
  void cleanup() { app_.reset(); }

  void resizeWindowShrinksInPixelMode() {
    QVERIFY(test::WriteJpeg(test::NoisyPicture(1200, 800), Picture(QStringLiteral("a.jpg"))));
    QVERIFY(test::WriteJpeg(test::NoisyPicture(800, 1200), Picture(QStringLiteral("b.jpg"))));
    QVERIFY(test::WriteJpeg(test::NoisyPicture(400, 300), Picture(QStringLiteral("c.jpg"))));
    main_->SetJPEGFlags(90 | JpegFlag::kHorizontal2);
    QWidget& w = Open("Mnu_ReSize", "FrmResize");
    QCOMPARE(w.windowTitle(), QStringLiteral("图片批量修改尺寸"));
    QVERIFY(test::Find<QRadioButton>(w, "Option1")->isChecked());
    QVERIFY(!test::Find<QLineEdit>(w, "Text2")->isEnabled());

    // The scripted answer stands in for the folder prompt that Command1 opens.
    Dialogs().AnswerNextFolder(pictures_->path());
    Click(w, "Command1");
    QCOMPARE(test::Find<QComboBox>(w, "Combo1")->currentText(), pictures_->path());
    QCOMPARE(test::Find<QListWidget>(w, "File1")->count(), 3);

    // Option2 switches the boxes: Text2 is enabled and Text1 disabled.
    test::ClickMark(test::Find<QRadioButton>(w, "Option2"));
    QVERIFY(test::Find<QLineEdit>(w, "Text2")->isEnabled());
    QVERIFY(!test::Find<QLineEdit>(w, "Text1")->isEnabled());
    QTest::keyClicks(test::Find<QLineEdit>(w, "Text2"), QStringLiteral("600"));
    QTest::keyClicks(test::Find<QLineEdit>(w, "Text3"), QStringLiteral("600"));
    // Only digits reach the boxes; Backspace edits.
    QTest::keyClick(test::Find<QLineEdit>(w, "Text3"), Qt::Key_Backspace);
    // After "600" and a Backspace the box holds "60"; "x" and "." are each refused with a message,
    // and "0" makes it "600" again.
    QTest::keyClicks(test::Find<QLineEdit>(w, "Text3"), QStringLiteral("x."));
    QTest::keyClicks(test::Find<QLineEdit>(w, "Text3"), QStringLiteral("0"));
    QCOMPARE(test::Find<QLineEdit>(w, "Text3")->text(), QStringLiteral("600"));
    // Two messages, one for each refused character.
    QCOMPARE(Dialogs().Messages().size(), size_t(2));
    QCOMPARE(Dialogs().Messages()[0].text, QStringLiteral("只能输入数字"));

    Dialogs().ClearMessages();
    // With 600 for both sides: 1200×800 is wide and becomes 600×400; 800×1200 is tall, so its
    // height gives 400×600; 400×300 would grow and is left alone.
    Click(w, "Command2");
    QCOMPARE(test::DecodedSize(Picture(QStringLiteral("a.jpg"))), QSize(600, 400));
    QCOMPARE(test::DecodedSize(Picture(QStringLiteral("b.jpg"))), QSize(400, 600));
    QCOMPARE(test::DecodedSize(Picture(QStringLiteral("c.jpg"))), QSize(400, 300));
    QCOMPARE(Dialogs().Messages().size(), size_t(1));
    QCOMPARE(Dialogs().Messages()[0].text, QStringLiteral("图象尺寸批处理完成"));
    QCOMPARE(Dialogs().Messages()[0].title, QStringLiteral("任务完成"));
  }

  void resizeWindowExplainsWhatIsMissing() {
    // The folder is still empty here.
    main_->SelectFolder(pictures_->path());
    QWidget& w = Open("Mnu_ReSize", "FrmResize");
    // An empty folder ends the batch at once.
    Click(w, "Command2");
    QCOMPARE(Dialogs().Messages().back().text, QStringLiteral("图象尺寸批处理完成"));
    // With no file selected, Command3 only asks for one.
    Click(w, "Command3");
    QCOMPARE(Dialogs().Messages().back().text, QStringLiteral("请先选择文件"));

    QVERIFY(test::WriteJpeg(test::NoisyPicture(600, 400), Picture(QStringLiteral("a.jpg")), 90));
    const QByteArray before = test::ReadAll(Picture(QStringLiteral("a.jpg")));
    test::Find<QComboBox>(w, "Combo1")->setEditText(pictures_->path());
    // Emitting activated makes the window list the folder again, so the newly written a.jpg
    // appears.
    test::Find<QComboBox>(w, "Combo1")->activated(0);
    test::Find<QListWidget>(w, "File1")->setCurrentRow(0);
    // A target of 0 K is refused, and the byte comparison below shows the file was not rewritten.
    QTest::keyClicks(test::Find<QLineEdit>(w, "Text1"), QStringLiteral("0"));
    Click(w, "Command3");
    QCOMPARE(Dialogs().Messages().back().text, QStringLiteral("请输入大于0的目标文件大小(K)"));
    QCOMPARE(test::ReadAll(Picture(QStringLiteral("a.jpg"))), before);
  }

  // Twelve files alternating ".jfif" (even i) and ".JPEG" (odd i); the window lists all 12.
  void renameWindowNumbersTheFolder() {
    for (int i = 0; i < 12; ++i)
      test::WriteAll(Picture(QStringLiteral("DSC_%1.%2")
                                 .arg(i, 4, 10, QLatin1Char('0'))
                                 .arg(i % 2 ? "JPEG" : "jfif")),
                     "x");
    // The rename's log line must end up in front of this earlier line.
    Log().AppendLine(QStringLiteral("earlier"));
    main_->SelectFolder(pictures_->path());
    QWidget& w = Open("Mnu_NameChanged", "FormNameChanged");
    QCOMPARE(w.windowTitle(), QStringLiteral("批量更名FIF文件"));
    QCOMPARE(test::Find<QListWidget>(w, "File1")->count(), 12);
    // Checking Check1 fills in the type prefix; unchecking it empties the box again.
    Click(w, "Check1");
    QCOMPARE(test::Find<QLineEdit>(w, "Text1")->text(), QStringLiteral("fif"));
    Click(w, "Check1");
    QCOMPARE(test::Find<QLineEdit>(w, "Text1")->text(), QString());
    QTest::keyClicks(test::Find<QLineEdit>(w, "Text1"), QStringLiteral("img"));
    // Twelve files need two digits, so the prefix "img" gives "img" + "0" + "1" + ".jpg" =
    // img01.jpg, while img12.jpg gets no zero.
    Click(w, "Command1");

    const QStringList names = Names(pictures_->path());
    QCOMPARE(names.size(), 12);
    QCOMPARE(names.first(), QStringLiteral("img01.jpg"));
    QCOMPARE(names.last(), QStringLiteral("img12.jpg"));
    // The progress bar ends at the number of files.
    QCOMPARE(test::Find<QProgressBar>(w, "ProBar")->value(), 12);
    QCOMPARE(test::Find<QLabel>(w, "Panel2")->text(), QStringLiteral("完成"));
    QCOMPARE(
        Log().Text(),
        QStringLiteral("10:15:30  文件夹 (%1) 更名完成\r\nearlier\r\n").arg(pictures_->path()));
    QCOMPARE(Dialogs().Messages().back().text, QStringLiteral("已更名 12 个文件，未更名 0 个"));
    QCOMPARE(Dialogs().Messages().back().title, QStringLiteral("任务完成"));
    // The main window's file list and the rename window's own list both show the new names.
    QCOMPARE(main_->FileNames().first(), QStringLiteral("img01.jpg"));
    QCOMPARE(test::Find<QListWidget>(w, "File1")->item(0)->text(), QStringLiteral("img01.jpg"));

    // Again, with the main window's type changed meanwhile: the names are taken (by the files
    // themselves) and the extension stays that of the files the window listed.
    main_->ShowFileType(1);
    // Every new name now equals the file's current name, so each rename is refused as taken: 0
    // renamed, 12 skipped, and the reason given is for img01.jpg.
    Click(w, "Command1");
    QCOMPARE(Dialogs().Messages().back().text,
             QStringLiteral("已更名 0 个文件，未更名 12 个。第一个未更名的是 img01.jpg：新文件名 "
                            "img01.jpg 已被占用"));
    QCOMPARE(Names(pictures_->path()).first(), QStringLiteral("img01.jpg"));

    // Opening the resize tool closes this one.
    QPointer<QWidget> rename(&w);
    // A QPointer, because the closed rename window may also have been deleted.
    Open("Mnu_ReSize", "FrmResize");
    QVERIFY(!rename || !rename->isVisible());
  }

  // With this file type chosen, Command1 refuses with one message; no file is renamed and nothing
  // is logged.
  void renameWindowRefusesAllSupportedFiles() {
    test::WriteAll(Picture(QStringLiteral("a.jpg")), "x");
    main_->SelectFolder(pictures_->path());
    main_->ShowFileType(3);
    QWidget& w = Open("Mnu_NameChanged", "FormNameChanged");
    Click(w, "Command1");
    QCOMPARE(Dialogs().Messages().size(), size_t(1));
    QCOMPARE(Dialogs().Messages()[0].text, QStringLiteral("请先选择文件类型"));
    QCOMPARE(Names(pictures_->path()), QStringList{QStringLiteral("a.jpg")});
    QVERIFY(Log().Text().isEmpty());

    // Choosing a folder of the combo shows that folder.
    QTemporaryDir other;
    test::WriteAll(other.filePath(QStringLiteral("z.gif")), "x");
    Dialogs().AnswerNextFolder(other.path());
    // Image1 asks for a folder; the scripted answer makes the list show the other folder's z.gif.
    Click(w, "Image1");
    QCOMPARE(test::Find<QListWidget>(w, "File1")->item(0)->text(), QStringLiteral("z.gif"));
    auto* combo = test::Find<QComboBox>(w, "Combo1");
    combo->setCurrentIndex(0);
    // Choosing entry 0 and emitting activated lists the first folder again.
    combo->activated(0);
    QCOMPARE(test::Find<QListWidget>(w, "File1")->item(0)->text(), QStringLiteral("a.jpg"));
  }

  void textToPictureWritesPages() {
    QWidget& w = Open("Mnu_t2p", "Form1");
    QCOMPARE(w.windowTitle(), QStringLiteral("Duv2Ivu"));
    QCOMPARE(test::Find<QLineEdit>(w, "Text7")->text(), QStringLiteral("13"));
    QCOMPARE(test::Find<QLineEdit>(w, "Text8")->text(), QStringLiteral("600"));
    // These defaults fit Text9 = 18 × lines + 14: 18 × 13 + 14 = 248, and after Command9 18 × 14 +
    // 14 = 266.
    QCOMPARE(test::Find<QLineEdit>(w, "Text9")->text(), QStringLiteral("248"));
    Click(w, "Command9");
    QCOMPARE(test::Find<QLineEdit>(w, "Text7")->text(), QStringLiteral("14"));
    QCOMPARE(test::Find<QLineEdit>(w, "Text9")->text(), QStringLiteral("266"));
    // Command10 lowers the lines per page back to 13.
    Click(w, "Command10");
    // Backspace edits; letters are dropped without a word.
    QTest::keyClick(test::Find<QLineEdit>(w, "Text7"), Qt::Key_Backspace);
    // Backspace leaves "1"; "a" is dropped silently and "3" gives "13", with no message.
    QTest::keyClicks(test::Find<QLineEdit>(w, "Text7"), QStringLiteral("a3"));
    QCOMPARE(test::Find<QLineEdit>(w, "Text7")->text(), QStringLiteral("13"));
    QVERIFY(Dialogs().Messages().empty());

    QGuiApplication::clipboard()->clear();
    Click(w, "Command1");
    // An empty box and an empty clipboard give this error.
    QCOMPARE(Dialogs().Messages().back().text, QStringLiteral("请选将文本拷贝入文本框或剪贴板内"));
    QCOMPARE(Dialogs().Messages().back().title, QStringLiteral("error"));

    QStringList lines;
    for (int i = 1; i <= 30; ++i) lines << QStringLiteral("第%1行").arg(i);
    QGuiApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
    Dialogs().ClearMessages();
    Click(w, "Command1");  // the empty box takes the clipboard's text
    QVERIFY(Dialogs().Messages().empty());
    // Thirty lines at 13 per page make three pages (13 + 13 + 4), each 600×248 as Text8 and Text9
    // set.
    const QString folder = ProgramFolder() + QStringLiteral("/t2p/新建文档");
    QCOMPARE(Names(folder), (QStringList{QStringLiteral("1.jpg"), QStringLiteral("2.jpg"),
                                         QStringLiteral("3.jpg")}));
    QCOMPARE(test::DecodedSize(folder + QStringLiteral("/1.jpg")), QSize(600, 248));

    // A text file names the folder after itself (read in the code page, since it is not UTF-8).
    const QString notes = pictures_->filePath(QStringLiteral("notes.txt"));
    // The CR LF line ends come back as "\n" in the box, and the three lines fit one page.
    test::WriteAll(notes, ToAnsi(QStringLiteral("甲\r\n\r\n乙\r\n")));
    Dialogs().AnswerNextOpenFile(notes);
    Click(w, "Command4");
    QCOMPARE(test::Find<QTextEdit>(w, "Text1")->toPlainText(), QStringLiteral("甲\n\n乙\n"));
    QCOMPARE(Names(ProgramFolder() + QStringLiteral("/t2p/notes")),
             QStringList{QStringLiteral("1.jpg")});

    // A later conversion takes the name from Text4 again.
    auto* text4 = test::Find<QLineEdit>(w, "Text4");
    text4->clear();
    // Text2 follows what is typed into Text4.
    Type(text4, QStringLiteral("第二篇"));
    QCOMPARE(test::Find<QLineEdit>(w, "Text2")->text(), QStringLiteral("第二篇"));
    Click(w, "Command1");
    QCOMPARE(Names(ProgramFolder() + QStringLiteral("/t2p/第二篇")),
             QStringList{QStringLiteral("1.jpg")});

    // A name that would leave the folder is refused.
    text4->setText(QStringLiteral(".."));
    Click(w, "Command1");
    QVERIFY(Dialogs().Messages().back().text.startsWith(QStringLiteral("文章名称不能含有")));
    // Nothing is written one level up, where ".." would have led.
    QVERIFY(!QFileInfo::exists(ProgramFolder() + QStringLiteral("/1.jpg")));
  }

  // Typing 0 over the whole box sets it to 1 with an error, and Command10 at 1 is refused; for one
  // line Text9 is 18 × 1 + 14 = 32.
  void linesPerPageStayAtLeastOne() {
    QWidget& w = Open("Mnu_t2p", "Form1");
    auto* text7 = test::Find<QLineEdit>(w, "Text7");
    text7->selectAll();
    QTest::keyClicks(text7, QStringLiteral("0"));
    QCOMPARE(text7->text(), QStringLiteral("1"));
    QCOMPARE(Dialogs().Messages().back().text, QStringLiteral("该值不可小于1"));
    QCOMPARE(Dialogs().Messages().back().title, QStringLiteral("Error"));
    Click(w, "Command10");
    QCOMPARE(Dialogs().Messages().back().text, QStringLiteral("该值必须大于1"));
    QCOMPARE(text7->text(), QStringLiteral("1"));
    QCOMPARE(test::Find<QLineEdit>(w, "Text9")->text(), QStringLiteral("32"));
  }
};

QTEST_MAIN(ToolWindowsTest)
#include "tst_toolwindows.moc"
