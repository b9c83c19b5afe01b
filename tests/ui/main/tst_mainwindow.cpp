// The main window, clicked as a user would.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileSystemModel>
#include <QImageReader>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

#include "app/Application.h"
#include "marking/MarkSettings.h"
#include "platform/ProgramFolder.h"
#include "platform/Startup.h"
#include "support/Controls.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"
#include "support/TestServices.h"
#include "support/WindowFixture.h"
#include "ui/main/MainWindow.h"

using namespace ostrelay;

namespace {

// Sets an environment variable while it lives, and puts back what was there.
class EnvironmentOverride {
 public:
  // Notes whether the variable was set and its old value before overwriting it, so the destructor
  // can put back even an empty value rather than removing the variable.
  EnvironmentOverride(const char* name, const QString& value)
      : name_(name), had_(qEnvironmentVariableIsSet(name)), previous_(qgetenv(name)) {
    // QFile::encodeName turns the path into the local 8-bit encoding used for file names.
    qputenv(name, QFile::encodeName(value));
  }
  ~EnvironmentOverride() {
    if (had_)
      qputenv(name_, previous_);
    else
      qunsetenv(name_);
  }
  // Copying is deleted, since two copies would each put the variable back when destroyed.
  EnvironmentOverride(const EnvironmentOverride&) = delete;
  EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the object; the slots pass string literals.
  const char* name_;
  bool had_;
  QByteArray previous_;
};

// Every window the program registers, by the menu entry that opens it.
const std::pair<const char*, const char*> kOwnedWindows[] = {
    {"Mnu_PicBar", "FrmBars"},
    {"Mnu_TxtLogo", "FrmTxtLogo"},
    {"Mnu_PicLogo", "FrmImgLogo"},
    {"Mnu_PicWM", "FrmImgWM"},
    {"Mnu_TxtWM", "FrmTxtWM"},
    {"Mnu_ReSize", "FrmResize"},
    {"Mnu_NameChanged", "FormNameChanged"},
    {"Mnu_t2p", "Form1"},
    {"Mnu_EXIF", "FrmExif"},
    {"Mnu_JPEGBatch", "FrmJPEG"},
    {"Mnu_JPEG", "DlgOption"},
    {"Mnu_About", "FrmAbout"},
};

}  // namespace

// init and cleanup give each slot a new WindowFixture, so settings, scripted dialogs and the
// pictures folder never carry over from one slot to the next.
class FrmMainTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<test::WindowFixture> app_;
  // Points into app_ and is set again in init each time app_ is rebuilt.
  QTemporaryDir* pictures_ = nullptr;

  // The fixture owns the main window, so the returned pointer holds only until cleanup.
  MainWindow* Open() { return &app_->ShowMain(); }
  test::ScriptedDialogs& Dialogs() { return app_->Dialogs(); }
  MarkSettings& Settings() { return app_->Settings(); }

 private Q_SLOTS:
  void init() {
    // Destroying the old fixture first matters: assigning the new one directly would build it
    // while the old one still held the program folder.
    app_.reset();  // the last program folder is given back before the next one is taken
    app_ = std::make_unique<test::WindowFixture>();
    pictures_ = &app_->Pictures();
  }
  void cleanup() { app_.reset(); }

  void startsInItsDefaultState() {
    // The label file must exist before Open so the window reads it at start; the list shows the
    // name without its brackets, "<shop>" as "shop".
    QDir().mkpath(LabelFolder());
    test::WriteAll(LabelFolder() + QStringLiteral("/shop.ini"),
                   "[Label]\r\nName=<shop>\r\nKey=Ostrelay\r\n");
    auto w = Open();
    QCOMPARE(w->windowTitle(), QStringLiteral("Ostrelay<奥斯特雷>"));
    // 818 is 0x300 | 50, the same word the JPEG options tests call kDefault.
    QCOMPARE(w->JPEGFlags(), 818);
    QCOMPARE(w->CurrentFileType(), QStringLiteral("jpg"));
    for (const char* box : {"BarChk", "TLChk", "ILChk", "IWMChk", "TWMChk"})
      QVERIFY2(!test::Find<QCheckBox>(*w, box)->isChecked(), box);
    QVERIFY(test::Find<QCheckBox>(*w, "LabelChk")->isChecked());
    QVERIFY(test::Find<QCheckBox>(*w, "EXIFChk")->isChecked());
    QVERIFY(test::Find<QRadioButton>(*w, "Option1")->isChecked());
    QVERIFY(!test::Find<QRadioButton>(*w, "Option2")->isChecked());
    // Option3 is a group of buttons; index 1 is the choice ticked at start.
    QVERIFY(test::FindIndexed<QRadioButton>(*w, "Option3", 1)->isChecked());
    QCOMPARE(test::FindIndexed<QRadioButton>(*w, "Option3", 1)->text(),
             QStringLiteral("temp目录下(&T)"));
    QCOMPARE(test::Find<QListWidget>(*w, "List1")->count(), 1);
    QCOMPARE(test::Find<QListWidget>(*w, "List1")->item(0)->text(), QStringLiteral("shop"));
    QVERIFY(QFileInfo(WorkFolder()).isDir());
    QCOMPARE(test::Find<QPushButton>(*w, "Command3")->text(), QStringLiteral("批量添加标记(&B)"));
    // The logo area shows the program's own picture.
    QVERIFY(!test::Find<QLabel>(*w, "PicLogo")->pixmap().isNull());
  }

  void marksWhoseSignIsOneAreTicked() {
    // Only a sign of exactly 1 ticks its box; 2 leaves BarChk clear.
    Settings().signs.textLogo = 1;
    Settings().signs.bar = 2;
    auto w = Open();
    QVERIFY(test::Find<QCheckBox>(*w, "TLChk")->isChecked());
    QVERIFY(!test::Find<QCheckBox>(*w, "BarChk")->isChecked());
  }

  void fileTypesChooseTheListedFiles() {
    for (const char* name : {"a.jpg", "B.JPEG", "c.bmp", "d.gif", "e.png", "f.dib"})
      test::WriteAll(pictures_->filePath(QLatin1String(name)), "x");
    auto w = Open();
    w->SelectFolder(pictures_->path());
    QCOMPARE(w->FilePath(), pictures_->path());
    // The opening type is jpg, which takes .jpg and .JPEG in any case; every file holds only "x",
    // so listing goes by name.
    QCOMPARE(w->FileNames(), (QStringList{QStringLiteral("a.jpg"), QStringLiteral("B.JPEG")}));
    const QList<QAction*> types = w->findChildren<QAction*>(QStringLiteral("Show_JPEG"));
    // Four actions share the name Show_JPEG and are told apart by their Index property, 0 to 3,
    // which also indexes expected and keys.
    QCOMPARE(types.size(), 4);
    const QStringList expected[] = {
        {QStringLiteral("a.jpg"), QStringLiteral("B.JPEG")},
        {QStringLiteral("c.bmp"), QStringLiteral("f.dib")},
        {QStringLiteral("d.gif")},
        {QStringLiteral("a.jpg"), QStringLiteral("B.JPEG"), QStringLiteral("c.bmp"),
         QStringLiteral("d.gif"), QStringLiteral("f.dib")},
    };
    const char* keys[] = {"jpg", "bmp", "gif", "allpic"};
    for (QAction* a : types) {
      const int i = a->property("Index").toInt();
      a->trigger();
      QCOMPARE(w->FileNames(), expected[i]);
      QCOMPARE(w->CurrentFileType(), QLatin1String(keys[i]));
    }
    // The fourth entry covers all supported files, and png is not among them, so e.png is never
    // listed.
    QCOMPARE(types[3]->text(), QStringLiteral("所有支持文件"));
    // A folder that cannot be listed leaves the list as it was.
    w->SelectFolder(pictures_->filePath(QStringLiteral("vanished")));
    QCOMPARE(w->FilePath(), pictures_->path());
  }

  void aFolderOfThousandsOfOddlyNamedPictures() {
    // Names mix spaces, quotes and Chinese and are padded to four digits, so sorting by name puts
    // 0000 first and 4999 last.
    for (int i = 0; i < 5000; ++i)
      test::WriteAll(pictures_->filePath(
                         QStringLiteral("照片 \"%1\" 'x'.jpg").arg(i, 4, 10, QLatin1Char('0'))),
                     "x");
    auto w = Open();
    w->SelectFolder(pictures_->path());
    const QStringList names = w->FileNames();
    QCOMPARE(names.size(), 5000);
    QCOMPARE(names.first(), QStringLiteral("照片 \"0000\" 'x'.jpg"));
    QCOMPARE(names.last(), QStringLiteral("照片 \"4999\" 'x'.jpg"));
  }

  void labelPanelAddsNavigatesAndDeletes() {
    auto w = Open();
    auto* txt1 = test::Find<QLineEdit>(*w, "Txt1");
    auto* txt2 = test::Find<QLineEdit>(*w, "Txt2");
    auto* list = test::Find<QListWidget>(*w, "List1");
    // keyClicks types the ASCII name as key presses; Chinese cannot be sent that way, hence the
    // input method event below.
    QTest::keyClicks(txt1, QStringLiteral("shop"));
    // Chinese comes through the input method, as it does for a user.
    QInputMethodEvent typed;
    typed.setCommitString(QStringLiteral("奥斯特雷"));
    QApplication::sendEvent(txt2, &typed);
    QCOMPARE(w->Labels().Value(), QStringLiteral("奥斯特雷"));
    // The name "shop" has no brackets, so adding it is refused with an error message and nothing
    // joins the list.
    QTest::mouseClick(test::Find<QToolButton>(*w, "CmdLAdd"), Qt::LeftButton);
    QCOMPARE(Dialogs().Messages().size(), size_t(1));
    QCOMPARE(Dialogs().Messages()[0].text, QStringLiteral("标签必须以<开始,以>结束"));
    QCOMPARE(Dialogs().Messages()[0].title, QStringLiteral("错误"));

    for (const auto& [tag, value] : {std::pair{"<a>", "1"}, std::pair{"<b>", "2"}}) {
      txt1->selectAll();  // typing replaces what the boxes show
      txt2->selectAll();
      QTest::keyClicks(txt1, QLatin1String(tag));
      QTest::keyClicks(txt2, QLatin1String(value));
      QTest::mouseClick(test::Find<QToolButton>(*w, "CmdLAdd"), Qt::LeftButton);
    }
    QCOMPARE(list->count(), 2);
    // Next moves to row 0 and fills both boxes from that label, the second Next reaches row 1, and
    // Pre goes back to row 0.
    QTest::mouseClick(test::Find<QToolButton>(*w, "CmdLNext"), Qt::LeftButton);
    QCOMPARE(list->currentRow(), 0);
    QCOMPARE(txt1->text(), QStringLiteral("<a>"));
    QTest::mouseClick(test::Find<QToolButton>(*w, "CmdLNext"), Qt::LeftButton);
    QCOMPARE(txt2->text(), QStringLiteral("2"));
    QTest::mouseClick(test::Find<QToolButton>(*w, "CmdLPre"), Qt::LeftButton);
    QCOMPARE(txt1->text(), QStringLiteral("<a>"));

    Dialogs().ClearMessages();
    // The answer is queued before the click that asks for it; the prompt names the current label a
    // without its brackets.
    Dialogs().AnswerNextMessage(MessageAnswer::Ok);
    QTest::mouseClick(test::Find<QToolButton>(*w, "CmdLDel"), Qt::LeftButton);
    QCOMPARE(Dialogs().Messages()[0].text, QStringLiteral("确定删除标签a吗?"));
    QCOMPARE(list->count(), 1);
    QCOMPARE(txt1->text(), QStringLiteral("<a>"));

    Dialogs().ClearMessages();
    // Command10 answers with a message, not a window.
    QTest::mouseClick(test::Find<QPushButton>(*w, "Command10"), Qt::LeftButton);
    QCOMPARE(Dialogs().Messages()[0].title, QStringLiteral("EXIF标签说明"));
  }

  void batchRunFromTheButton() {
    for (int i = 0; i < 3; ++i)
      test::SolidImage(40, 30, qRgb(90, 90, 90))
          .save(pictures_->filePath(QStringLiteral("p%1.jpg").arg(i)));
    // A text logo with a font size in range at position 9; TLChk is the only mark ticked.
    Settings().textLogo.text = QStringLiteral("x");
    Settings().textLogo.font.name = QStringLiteral("Arial");
    Settings().textLogo.font.sizePt = 9;
    Settings().textLogo.position = QStringLiteral("9");
    auto w = Open();
    w->SelectFolder(pictures_->path());
    test::Find<QCheckBox>(*w, "TLChk")->setChecked(true);
    QTest::mouseClick(test::Find<QPushButton>(*w, "Command3"), Qt::LeftButton);
    // The run goes on after the click returns, so QTRY_VERIFY turns the event loop until it ends.
    QTRY_VERIFY(!w->IsRunning());
    QCOMPARE(Dialogs().Messages().size(), size_t(1));
    QCOMPARE(Dialogs().Messages()[0].text, QStringLiteral("任务已完成！2026/12/7 10:15:30"));
    // The status line counts 3 files, 3 done and 0 failed.
    QCOMPARE(test::Find<QLabel>(*w, "StatusPanel1")->text(),
             QStringLiteral("共有文件 3个,完成 3个,失败0个"));
    for (int i = 0; i < 3; ++i)
      QVERIFY(QFileInfo::exists(pictures_->filePath(QStringLiteral("temp/p%1.jpg").arg(i))));
    QVERIFY(w->isVisible());  // no tray here: the window stayed in view
    // The run stores the ticked box's sign as 1 and writes the settings file into the program
    // folder.
    QCOMPARE(Settings().signs.textLogo, int16_t(1));
    QVERIFY(QFileInfo::exists(ProgramFolder() + QStringLiteral("/Ostrel.ini")));
    // The next start opens on this folder.
    QCOMPARE(LastRunFolder(SettingsFilePath()), QDir(pictures_->path()).absolutePath());
  }

  void aMarkThatCannotBeDrawnIsNamedAndNothingRuns() {
    const QString picture = pictures_->filePath(QStringLiteral("one.jpg"));
    test::SolidImage(40, 30, qRgb(90, 90, 90)).save(picture);
    Settings().textLogo.text = QStringLiteral("x");
    // Font size 0 is out of range, so both the batch button and the single button must report the
    // range before anything runs.
    Settings().textLogo.font = FontSpec{QStringLiteral("Arial"), 0};
    Settings().textLogo.position = QStringLiteral("1");
    auto w = Open();
    w->SelectFolder(pictures_->path());
    test::Find<QCheckBox>(*w, "TLChk")->setChecked(true);
    for (const char* button : {"Command3", "Command2"}) {
      Dialogs().ClearMessages();
      QTest::mouseClick(test::Find<QPushButton>(*w, button), Qt::LeftButton);
      QVERIFY(!w->IsRunning());
      QCOMPARE(Dialogs().Messages().size(), size_t(1));
      QCOMPARE(Dialogs().Messages()[0].text,
               QStringLiteral("[TxtLogo] TLfontsize=0 超出范围（1 到 1638）"));
    }
    // No temp folder means neither click wrote a picture.
    QVERIFY(!QFileInfo::exists(pictures_->filePath(QStringLiteral("temp"))));
  }

  void aBatchOverTheSourcesAsksFirst() {
    const QString picture = pictures_->filePath(QStringLiteral("one.jpg"));
    test::SolidImage(40, 30, qRgb(90, 90, 90)).save(picture);
    const QByteArray before = test::ReadAll(picture);
    Settings().textLogo.text = QStringLiteral("x");
    Settings().textLogo.font = FontSpec{QStringLiteral("Arial"), 9};
    Settings().textLogo.position = QStringLiteral("1");
    auto w = Open();
    w->SelectFolder(pictures_->path());
    test::Find<QCheckBox>(*w, "TLChk")->setChecked(true);
    // Option3 index 0 writes over the sources, which the batch asks about first.
    test::ClickMark(test::FindIndexed<QRadioButton>(*w, "Option3", 0));

    // Answering No ends the click before any run, leaving the source byte for byte.
    Dialogs().AnswerNextMessage(MessageAnswer::No);
    QTest::mouseClick(test::Find<QPushButton>(*w, "Command3"), Qt::LeftButton);
    QVERIFY(!w->IsRunning());
    QCOMPARE(Dialogs().Messages().size(), size_t(1));
    QCOMPARE(Dialogs().Messages()[0].text, QStringLiteral("将覆盖原文件，是否继续？"));
    QCOMPARE(Dialogs().Messages()[0].buttons, MessageButtons::YesNo);
    QCOMPARE(test::ReadAll(picture), before);

    Dialogs().AnswerNextMessage(MessageAnswer::Yes);
    QTest::mouseClick(test::Find<QPushButton>(*w, "Command3"), Qt::LeftButton);
    QTRY_VERIFY(!w->IsRunning());
    // Three messages: the refused question, the accepted one, and the closing message.
    QCOMPARE(Dialogs().Messages().size(), size_t(3));
    QVERIFY(Dialogs().Messages()[2].text.startsWith(QStringLiteral("任务已完成！")));
    QVERIFY(test::ReadAll(picture) != before);
  }

  void theWindowStaysAliveAndStopsWhenAsked() {
    // An unreadable picture first, so that the run asks the window to show a message while
    // the pictures after it are being marked.
    test::WriteAll(pictures_->filePath(QStringLiteral("a-broken.jpg")), "not a picture");
    // Forty larger pictures make the run long enough to be stopped partway through.
    for (int i = 0; i < 40; ++i)
      test::SolidImage(400, 300, qRgb(90, 90, 90))
          .save(pictures_->filePath(QStringLiteral("p%1.jpg").arg(i, 2, 10, QLatin1Char('0'))));
    const QByteArray source = test::ReadAll(pictures_->filePath(QStringLiteral("p00.jpg")));
    Settings().textWatermark.text = QStringLiteral("Ostrelay");
    Settings().textWatermark.font.name = QStringLiteral("Arial");
    Settings().textWatermark.font.sizePt = 30;
    Settings().textWatermark.position = QStringLiteral("9");
    Settings().textWatermark.blend = 128;
    auto w = Open();
    w->SelectFolder(pictures_->path());
    test::Find<QCheckBox>(*w, "TWMChk")->setChecked(true);

    // A zero-interval timer counts turns of the event loop; a count above zero inside the callback
    // shows the loop kept running during the run.
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(0);
    bool sawRun = false;
    // Called while a scripted message is up; only the message about the unreadable picture is
    // acted on, so the closing message later passes through untouched.
    Dialogs().whileShown = [&](const test::ScriptedDialogs::Shown& shown) {
      if (!shown.text.startsWith(QStringLiteral("无法读取图片"))) return;
      sawRun = true;
      // The run is on: the window turned its timer meanwhile, shows the progress and can stop.
      QVERIFY(w->IsRunning());
      QVERIFY(ticks > 0);
      QVERIFY(!test::Find<QPushButton>(*w, "Command3")->isEnabled());
      QVERIFY(test::Find<QProgressBar>(*w, "RunProgress")->isVisible());
      // Stop is clicked from inside that message, that is, in the middle of the run.
      QTest::mouseClick(test::Find<QPushButton>(*w, "CmdStop"), Qt::LeftButton);
    };
    QTest::mouseClick(test::Find<QPushButton>(*w, "Command3"), Qt::LeftButton);
    // Running right after the click shows Command3 returns before the run ends.
    QVERIFY(w->IsRunning());
    QTRY_VERIFY(!w->IsRunning());
    // Cleared because the callback holds the slot's locals by reference and must not be called
    // once they are gone.
    Dialogs().whileShown = nullptr;
    QVERIFY(sawRun);

    // Stopped after the pictures in progress: each written picture is whole, the rest untouched.
    const QStringList written =
        QDir(pictures_->filePath(QStringLiteral("temp"))).entryList(QDir::Files | QDir::Hidden);
    // Fewer than 40 written shows the stop took effect; each written file must read back whole at
    // 400×300.
    QVERIFY2(written.size() < 40, qPrintable(QString::number(written.size())));
    for (const QString& name : written) {
      QVERIFY2(name.startsWith(QLatin1Char('p')) && name.endsWith(QLatin1String(".jpg")),
               qPrintable(name));
      QImageReader reader(pictures_->filePath(QStringLiteral("temp/") + name));
      QCOMPARE(reader.read().size(), QSize(400, 300));
    }
    QCOMPARE(test::ReadAll(pictures_->filePath(QStringLiteral("p00.jpg"))), source);
    // The work folder is empty after the stop, so nothing half-written remains in it.
    QVERIFY(QDir(WorkFolder()).isEmpty());
    const QString closing = Dialogs().Messages().back().text;
    // The closing message counts the written files as done, the broken picture as failed and the
    // rest of the 40 as not processed; 12 written gives 28 not processed.
    QVERIFY2(closing.startsWith(QStringLiteral("任务已停止！完成 %1个,失败1个,未处理%2个。")
                                    .arg(written.size())
                                    .arg(40 - written.size())),
             qPrintable(closing));
    // The total of 41 includes the broken picture.
    QCOMPARE(test::Find<QLabel>(*w, "StatusPanel1")->text(),
             QStringLiteral("共有文件 41个,完成 %1个,失败1个").arg(written.size()));
    QVERIFY(test::Find<QPushButton>(*w, "Command3")->isEnabled());
    QVERIFY(!test::Find<QPushButton>(*w, "CmdStop")->isVisible());
  }

  void singleRunWithItsOpenDialogAndBmpOverTheSource() {
    const QString picture = pictures_->filePath(QStringLiteral("one.jpg"));
    test::SolidImage(40, 30, qRgb(90, 90, 90)).save(picture);
    Settings().textLogo.text = QStringLiteral("x");
    Settings().textLogo.font.name = QStringLiteral("Arial");
    Settings().textLogo.font.sizePt = 9;
    Settings().textLogo.position = QStringLiteral("1");
    auto w = Open();
    test::Find<QCheckBox>(*w, "TLChk")->setChecked(true);
    // Option2 chooses BMP output and Option3 index 0 writes over the source, so one.jpg ends up
    // starting with "BM"; a single run asks nothing, so no message appears.
    test::ClickMark(test::Find<QRadioButton>(*w, "Option2"));
    test::ClickMark(test::FindIndexed<QRadioButton>(*w, "Option3", 0));
    // Command2 takes its picture from the open file dialog, whose answer is queued before the
    // click.
    Dialogs().AnswerNextOpenFile(picture);
    QTest::mouseClick(test::Find<QPushButton>(*w, "Command2"), Qt::LeftButton);
    QVERIFY(test::ReadAll(picture).startsWith("BM"));
    QVERIFY(Dialogs().Messages().empty());
    QCOMPARE(test::Find<QLabel>(*w, "StatusPanel1")->text(),
             QStringLiteral("已添加标记：") + picture);
  }

  void menusCarryTheirCaptionsAndShortcuts() {
    auto w = Open();
    struct Entry {
      const char* name;
      const char* caption;
      QKeySequence key;
    };
    const Entry entries[] = {
        {"Mnu_Exit", "退出(F4)", QKeySequence(Qt::Key_F4)},
        {"Mnu_NameChanged", "文件批量更名(&N)...", QKeySequence(Qt::CTRL | Qt::Key_N)},
        {"Mnu_PicBar", "图象条设置(&C)", QKeySequence(Qt::CTRL | Qt::Key_C)},
        {"Mnu_JPEG", "JPEG输出设置(&J)", QKeySequence(Qt::CTRL | Qt::Key_J)},
        {"Mnu_Help", "帮助(&F1)", QKeySequence(Qt::Key_F1)},
        {"Mnu_About", "关于Ostrelay(&A)", QKeySequence(Qt::CTRL | Qt::Key_A)},
    };
    for (const Entry& e : entries) {
      auto* a = w->findChild<QAction*>(QLatin1String(e.name));
      QVERIFY2(a, e.name);
      QCOMPARE(a->text(), QString::fromUtf8(e.caption));
      QCOMPARE(a->shortcut(), e.key);
    }
    // The menu bar holds four top-level menus.
    QCOMPARE(w->menuBar()->actions().size(), 4);

    w->findChild<QAction*>(QStringLiteral("Mnu_HomePage"))->trigger();
    w->findChild<QAction*>(QStringLiteral("Mnu_BBS"))->trigger();
    w->findChild<QAction*>(QStringLiteral("Mnu_Help"))->trigger();
    // The scripted desktop records each address instead of opening it: the home page, then the
    // BBS, then the local help file.
    QCOMPARE(app_->Desktop().opened.size(), 3);
    QCOMPARE(app_->Desktop().opened[0], HomePageUrl());
    QVERIFY(app_->Desktop().opened[2].isLocalFile());
    QVERIFY(app_->Desktop().opened[2].toLocalFile().endsWith(QStringLiteral("help/index.html")));
  }

  void qtsOwnTextsAreInChinese() {
    // Installs the translations into the running application, so Qt's own button texts come out in
    // Chinese.
    InstallChineseTranslations(*QCoreApplication::instance());
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
  }

  void oneWindowOfAGroupAtATime() {
    auto w = Open();
    // Stand-in windows registered under the names of two settings windows.
    auto* bars = w->findChild<QAction*>(QStringLiteral("Mnu_PicBar"));
    // Both names are registered in the same group, "settings"; each factory makes a plain QWidget
    // named like the real window, so Children().Find locates it.
    for (const char* name : {"FrmBars", "FrmTxtWM"})
      w->RegisterWindow(QLatin1String(name), QStringLiteral("settings"), [name] {
        auto* window = new QWidget;
        window->setObjectName(QLatin1String(name));
        return window;
      });
    QVERIFY(bars->isEnabled());
    QVERIFY(test::Find<QPushButton>(*w, "Command8")->isEnabled());
    // Command8 opens FrmBars just as the Mnu_PicBar entry does.
    QTest::mouseClick(test::Find<QPushButton>(*w, "Command8"), Qt::LeftButton);
    QPointer<QWidget> barWindow = w->Children().Find(QStringLiteral("FrmBars"));
    QVERIFY(barWindow && barWindow->isVisible());
    w->findChild<QAction*>(QStringLiteral("Mnu_TxtWM"))->trigger();
    // Opening a second window of the group closes the first; the QPointer turns null only once the
    // widget is deleted, which may come later, hence the wait below.
    QVERIFY(!barWindow || !barWindow->isVisible());
    QVERIFY(w->Children().Find(QStringLiteral("FrmTxtWM"))->isVisible());
    QTRY_VERIFY(barWindow.isNull());  // closed windows are destroyed
  }

  // ---- The windows the main window opens ----

  // Every registered window, by the menu entry that opens it, over the main window in the middle
  // of the screen and pushed into a corner of it.
  void openedWindowsBelongToTheMainWindow_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("mainAt");
    // Three positions for each of the twelve windows give 36 rows.
    for (const char* at : {"middle", "bottom right", "top left"})
      for (const auto& [entry, window] : kOwnedWindows)
        QTest::addRow("%s, main window %s", window, at)
            << QString::fromLatin1(entry) << QString::fromLatin1(window) << QString::fromLatin1(at);
  }
  void openedWindowsBelongToTheMainWindow() {
    QFETCH(QString, entry);
    QFETCH(QString, window);
    QFETCH(QString, mainAt);
    MainWindow& main = *Open();
    QStringList names;
    for (const auto& [menuEntry, name] : kOwnedWindows) names << QLatin1String(name);
    names.sort();
    // Names() is compared with the sorted table, so it must come back sorted and hold every
    // registered window and no others.
    QCOMPARE(main.Children().Names(), names);  // the table names every registered window
    const QRect screen = main.screen()->availableGeometry();
    // Shrinks the main window to at most three quarters of the screen, so the corner positions
    // leave room around it.
    main.resize(std::min(main.width(), screen.width() * 3 / 4),
                std::min(main.height(), screen.height() * 3 / 4));
    QRect frame = main.frameGeometry();
    if (mainAt == QLatin1String("middle")) frame.moveCenter(screen.center());
    if (mainAt == QLatin1String("bottom right")) frame.moveBottomRight(screen.bottomRight());
    if (mainAt == QLatin1String("top left")) frame.moveTopLeft(screen.topLeft());
    // Moving by the frame's top-left puts the whole frame, title bar included, where chosen.
    main.move(frame.topLeft());

    QWidget& w = app_->OpenFromMenu(entry.toLatin1().constData(), window.toLatin1().constData());
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.parentWidget(), &main);
    QVERIFY(w.isWindow());
    // The parent is the main window, yet the widget is its own top-level window or dialog rather
    // than drawn inside it.
    QVERIFY(w.windowType() == Qt::Window || w.windowType() == Qt::Dialog);
    const QRect placed = w.frameGeometry();
    QVERIFY2(screen.contains(placed), qPrintable(QStringLiteral("%1 at %2,%3 %4x%5")
                                                     .arg(window)
                                                     .arg(placed.x())
                                                     .arg(placed.y())
                                                     .arg(placed.width())
                                                     .arg(placed.height())));
    // Centred over the main window wherever that keeps it on the screen.
    QRect centred = placed;
    // If a copy centred on the main window fits the screen, the real one must be within 2 pixels
    // of that; otherwise it had to be shifted, which only a corner position can cause.
    centred.moveCenter(main.frameGeometry().center());
    if (screen.contains(centred)) {
      const QPoint off = placed.center() - main.frameGeometry().center();
      QVERIFY2(off.manhattanLength() <= 2,
               qPrintable(QStringLiteral("%1 off by %2,%3").arg(window).arg(off.x()).arg(off.y())));
    } else {
      QVERIFY(mainAt != QLatin1String("middle"));
    }
  }

  void captionIsTheProgramsNameAlone() {
    // Names the application as the program does at start, before the window opens.
    NameApplication();
    auto w = Open();
    QCOMPARE(w->windowTitle(), QStringLiteral("Ostrelay<奥斯特雷>"));
    // No display name of the program's own: the toolkit adds none to any title bar.
    QCOMPARE(QGuiApplication::applicationDisplayName(), QGuiApplication::applicationName());
    QWidget& bars = app_->OpenFromMenu("Mnu_PicBar", "FrmBars");
    QCOMPARE(bars.windowTitle(), QStringLiteral("广告条设置"));
  }

  // ---- The folder tree ----

  // The folder the window opens on: the last run's, else the user's pictures, else home.
  void folderTreeOpensWhereTheUserWorks_data() {
    QTest::addColumn<bool>("lastRun");
    QTest::addColumn<bool>("lastRunStillThere");
    QTest::addColumn<bool>("pictures");
    QTest::addColumn<QString>("expected");
    QTest::addRow("the last run's folder") << true << true << true << "last run";
    QTest::addRow("the last run's folder without pictures") << true << true << false << "last run";
    QTest::addRow("the last run's folder is gone") << true << false << true << "home/Pictures";
    QTest::addRow("no run yet, pictures") << false << false << true << "home/Pictures";
    QTest::addRow("no run yet, no pictures") << false << false << false << "home";
  }
  void folderTreeOpensWhereTheUserWorks() {
    QFETCH(bool, lastRun);
    QFETCH(bool, lastRunStillThere);
    QFETCH(bool, pictures);
    QFETCH(QString, expected);
    QTemporaryDir user;
    const QString home = user.filePath(QStringLiteral("home"));
    QVERIFY(QDir().mkpath(home));
    QVERIFY(QDir().mkpath(user.filePath(QStringLiteral("config"))));
    // HOME and XDG_CONFIG_HOME point into a temporary folder, so the home folder and user
    // configuration the window reads are this slot's; both are put back, in reverse order, when
    // the slot ends.
    const EnvironmentOverride homeVar("HOME", home);
    const EnvironmentOverride configVar("XDG_CONFIG_HOME", user.filePath(QStringLiteral("config")));
    if (pictures) QVERIFY(QDir().mkpath(user.filePath(QStringLiteral("home/Pictures"))));
    if (lastRun) {
      const QString folder = user.filePath(QStringLiteral("last run"));
      if (lastRunStillThere) QVERIFY(QDir().mkpath(folder));
      // The folder is saved even when it was not made, to check the window falls back when it is
      // gone.
      SaveLastRunFolder(folder, SettingsFilePath());
    }
    // expected is a path under the temporary folder, such as "home/Pictures" or "last run".
    const QString start = user.filePath(expected);
    // Many folders beside it, ahead of it, so that the tree has to scroll to show it.
    for (int i = 0; i < 120; ++i)
      QVERIFY(
          QDir(QFileInfo(start).path()).mkdir(QStringLiteral("0 %1").arg(i, 3, 10, QChar(u'0'))));

    MainWindow& main = *Open();
    QCOMPARE(main.FilePath(), start);
    auto* tree = test::Find<QTreeView>(main, "ETree");
    const auto* folders = static_cast<QFileSystemModel*>(tree->model());
    QCOMPARE(folders->filePath(tree->currentIndex()), start);
    // Every ancestor of the current row must be expanded for the row to be reachable.
    for (QModelIndex above = tree->currentIndex().parent(); above.isValid(); above = above.parent())
      QVERIFY2(tree->isExpanded(above), qPrintable(folders->filePath(above)));
    // The folder model fills in over time, so scrolling to the row can come later; the wait lasts
    // until the row lies inside the viewport.
    QTRY_VERIFY(tree->viewport()->rect().contains(tree->visualRect(tree->currentIndex())));
  }
};

QTEST_MAIN(FrmMainTest)
#include "tst_mainwindow.moc"
