// The JPEG options dialog and the conversion window, clicked as a user would.

#include <QAction>
#include <QCheckBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

#include "jpeg/JpegEncoder.h"
#include "platform/PictureBox.h"
#include "support/Controls.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"
#include "support/WindowFixture.h"
#include "ui/jpeg/ConversionWindow.h"
#include "ui/jpeg/JpegOptionsDialog.h"
#include "ui/main/MainWindow.h"

using namespace ostrelay;

class JpegWindowsTest : public QObject {
  Q_OBJECT

 private:
  // The last word the dialog stored through its callbacks: the low part is the quality, ChkHy2 and
  // ChkVy2 set 0x100 and 0x200, and the second OptGray button sets 0x400, as the slots below show.
  int32_t flags_ = JpegFlag::kDefault;
  bool keep_ = true;

  // Stores flags and keep before building the dialog, so it opens showing them; the four callbacks
  // capture this, so the returned dialog must not outlive the test object, and each slot holds it
  // in a unique_ptr that ends with the slot.
  std::unique_ptr<JpegOptionsDialog> Open(int32_t flags, bool keep = true) {
    flags_ = flags;
    keep_ = keep;
    auto dialog = std::make_unique<JpegOptionsDialog>(
        [this] { return flags_; }, [this](int32_t f) { flags_ = f; }, [this] { return keep_; },
        [this](bool k) { keep_ = k; });
    dialog->show();
    return dialog;
  }

 private Q_SLOTS:
  void opensWithTheDefaultWord() {
    auto d = Open(JpegFlag::kDefault);
    QCOMPARE(d->windowTitle(), QStringLiteral("JPEG选项"));
    // The opening quality of 50 and both halvings come from kDefault, which the main window test
    // shows to be 818, that is 0x300 | 50.
    QCOMPARE(test::Find<QLineEdit>(*d, "TxtQuality")->text(), QStringLiteral("50"));
    QCOMPARE(test::Find<QScrollBar>(*d, "HSolQuality")->value(), 50);
    QCOMPARE(test::Find<QScrollBar>(*d, "HSolQuality")->maximum(), 100);
    QVERIFY(test::FindIndexed<QRadioButton>(*d, "OptGray", 0)->isChecked());
    for (const char* box : {"ChkHy2", "ChkVy2"}) {
      QVERIFY(test::Find<QCheckBox>(*d, box)->isChecked());
      QVERIFY(test::Find<QCheckBox>(*d, box)->isEnabled());
    }
    // Both halvings ticked read as YUV 411, and the Huffman box is shown but cannot be changed.
    QCOMPARE(test::Find<QLabel>(*d, "LblMCU")->text(), QStringLiteral("YUV 411"));
    QVERIFY(!test::Find<QCheckBox>(*d, "ChkAutoDHT")->isEnabled());
    QCOMPARE(test::Find<QCheckBox>(*d, "ChkAutoDHT")->text(), QStringLiteral("最优化H&uffman表"));
  }

  // Each row gives the typed text and the bar value expected after it: text that is not a number
  // or is over 100 leaves the opening 50, decimals round with halves to even (12.7 gives 13, 12.5
  // gives 12), and 0 is accepted.
  void typedQuality_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("bar");
    QTest::addRow("a number moves the bar") << "75" << 75;
    QTest::addRow("not a number leaves it") << "abc" << 50;
    QTest::addRow("above the range leaves it") << "150" << 50;
    QTest::addRow("rounded") << "12.7" << 13;
    QTest::addRow("halves to even") << "12.5" << 12;
    QTest::addRow("zero") << "0" << 0;
  }

  void typedQuality() {
    QFETCH(QString, typed);
    QFETCH(int, bar);
    auto d = Open(JpegFlag::kDefault);
    auto* text = test::Find<QLineEdit>(*d, "TxtQuality");
    // Selecting all makes the insert replace the opening "50" in one edit, so "75" is not read as
    // "5075".
    text->selectAll();
    text->insert(typed);  // pasted whole
    QCOMPARE(test::Find<QScrollBar>(*d, "HSolQuality")->value(), bar);
    QCOMPARE(text->text(), typed);  // the typed text stays as typed
    QTest::mouseClick(test::Find<QPushButton>(*d, "CmdOK"), Qt::LeftButton);
    // 0x300 stays because the halvings were not touched; for "abc" the stored word is 50 | 0x300,
    // which is 818.
    QCOMPARE(flags_, bar | 0x300);  // OK stores the bar, not the text
  }

  void greyscaleDisablesSamplingWithoutClearingIt() {
    auto d = Open(JpegFlag::kDefault);
    // Index 1 of the OptGray group is the grey choice.
    test::ClickMark(test::FindIndexed<QRadioButton>(*d, "OptGray", 1));
    QVERIFY(!test::Find<QCheckBox>(*d, "ChkHy2")->isEnabled());
    QVERIFY(test::Find<QCheckBox>(*d, "ChkHy2")->isChecked());
    QTest::mouseClick(test::Find<QPushButton>(*d, "CmdOK"), Qt::LeftButton);
    // Grey adds 0x400 and 0x300 stays, because the halving boxes keep their ticks while they are
    // disabled.
    QCOMPARE(flags_, 50 | 0x300 | 0x400);
  }

  void uncheckingOneHalvingGives422() {
    auto d = Open(JpegFlag::kDefault);
    // Clicking at (8, 8) hits the box itself; unticking the vertical halving gives 422, unticking
    // both gives 111, and ticking the horizontal one again leaves only 0x100 beside quality 50.
    QTest::mouseClick(test::Find<QCheckBox>(*d, "ChkVy2"), Qt::LeftButton, {}, QPoint(8, 8));
    QCOMPARE(test::Find<QLabel>(*d, "LblMCU")->text(), QStringLiteral("YUV 422"));
    QTest::mouseClick(test::Find<QCheckBox>(*d, "ChkHy2"), Qt::LeftButton, {}, QPoint(8, 8));
    QCOMPARE(test::Find<QLabel>(*d, "LblMCU")->text(), QStringLiteral("YUV 111"));
    QTest::mouseClick(test::Find<QCheckBox>(*d, "ChkHy2"), Qt::LeftButton, {}, QPoint(8, 8));
    QTest::mouseClick(test::Find<QPushButton>(*d, "CmdOK"), Qt::LeftButton);
    QCOMPARE(flags_, 50 | 0x100);
  }

  void cancelKeepsAndResetReturnsToTheOpenedWord() {
    // Opens on grey, horizontal halving only and quality 90; grey disables ChkHy2 while the label
    // still reads 422.
    auto d = Open(0x400 | 0x100 | 90);
    QCOMPARE(test::Find<QLabel>(*d, "LblMCU")->text(), QStringLiteral("YUV 422"));
    QVERIFY(!test::Find<QCheckBox>(*d, "ChkHy2")->isEnabled());
    test::ClickMark(test::FindIndexed<QRadioButton>(*d, "OptGray", 0));
    test::Find<QLineEdit>(*d, "TxtQuality")->setText(QStringLiteral("20"));
    // Reset goes back to the word the dialog opened with, undoing both the colour choice and the
    // typed 20.
    QTest::mouseClick(test::Find<QPushButton>(*d, "CmdReset"), Qt::LeftButton);
    QCOMPARE(test::Find<QScrollBar>(*d, "HSolQuality")->value(), 90);
    QVERIFY(test::FindIndexed<QRadioButton>(*d, "OptGray", 1)->isChecked());
    test::ClickMark(test::FindIndexed<QRadioButton>(*d, "OptGray", 0));
    QTest::mouseClick(test::Find<QPushButton>(*d, "CmdCancel"), Qt::LeftButton);
    // Cancel stores nothing, so the word stays as opened although colour was chosen again after
    // Reset, and the dialog hides.
    QCOMPARE(flags_, 0x400 | 0x100 | 90);
    QVERIFY(!d->isVisible());
  }

  void keepingMetadataIsOnFromTheStartAndStoredByOk() {
    // Runs against the real main window, so the keep choice is stored by MainWindow and not by
    // this object's fields.
    test::WindowFixture app;
    MainWindow& main = app.Main();
    QVERIFY(main.KeepMetadata());
    auto* options = qobject_cast<JpegOptionsDialog*>(&app.OpenFromMenu("Mnu_JPEG", "DlgOption"));
    QVERIFY(options);
    auto* keep = test::Find<QCheckBox>(*options, "ChkKeepMeta");
    QCOMPARE(keep->text(), QStringLiteral("保留EXIF等信息(&K)"));
    QVERIFY(keep->isChecked());
    QTest::mouseClick(keep, Qt::LeftButton, {}, QPoint(8, 8));
    QTest::mouseClick(test::Find<QPushButton>(*options, "CmdOK"), Qt::LeftButton);
    QVERIFY(!main.KeepMetadata());
    // OK stores the keep box apart from the options word, which stays at its default.
    QCOMPARE(main.JPEGFlags(), JpegFlag::kDefault);  // the options word is its own
    QVERIFY(!main.CurrentRunInputs().output.keepMetadata);

    // Read back when the dialog opens again; Cancel leaves the stored choice.
    QTRY_VERIFY(!options->isVisible());
    // The wait above makes sure the first dialog has hidden, so opening it again reads the stored
    // choice anew.
    options = qobject_cast<JpegOptionsDialog*>(&app.OpenFromMenu("Mnu_JPEG", "DlgOption"));
    QVERIFY(options);
    keep = test::Find<QCheckBox>(*options, "ChkKeepMeta");
    QVERIFY(!keep->isChecked());
    QTest::mouseClick(keep, Qt::LeftButton, {}, QPoint(8, 8));
    QTest::mouseClick(test::Find<QPushButton>(*options, "CmdCancel"), Qt::LeftButton);
    QVERIFY(!main.KeepMetadata());
  }

  void conversionWindowUsesTheWordItWasOpenedWith() {
    test::WindowFixture app;
    const QTemporaryDir& folder = app.Pictures();
    const QImage picture = test::SolidImage(33, 21, qRgb(200, 100, 50));
    picture.save(folder.filePath(QStringLiteral("a.bmp")));
    picture.save(folder.filePath(QStringLiteral("b.ico")));
    picture.save(folder.filePath(QStringLiteral("skip.png")));
    // skip.png is of a type the conversion does not list, while broken.bmp is listed by name
    // although its content is not a picture.
    test::WriteAll(folder.filePath(QStringLiteral("broken.bmp")), "not a picture");

    MainWindow& main = app.Main();
    RunLog& log = app.Log();
    main.SelectFolder(folder.path());
    // Grey with both halvings at quality 75; the dialog below clears the grey bit, leaving 0x300 |
    // 75.
    main.SetJPEGFlags(0x400 | 0x300 | 75);

    // The options dialog changes the main window's word...
    auto* options = qobject_cast<JpegOptionsDialog*>(&app.OpenFromMenu("Mnu_JPEG", "DlgOption"));
    QVERIFY(options);
    test::ClickMark(test::FindIndexed<QRadioButton>(*options, "OptGray", 0));
    QTest::mouseClick(test::Find<QPushButton>(*options, "CmdOK"), Qt::LeftButton);
    QCOMPARE(main.JPEGFlags(), 0x300 | 75);

    // ...which the conversion window copies when it opens, and keeps.
    auto* convert = qobject_cast<ConversionWindow*>(&app.OpenFromMenu("Mnu_JPEGBatch", "FrmJPEG"));
    QVERIFY(convert);
    QCOMPARE(convert->windowTitle(), QStringLiteral("批量JPEG压缩器"));
    QCOMPARE(convert->Folder(), folder.path());
    QCOMPARE(convert->Files(), (QStringList{QStringLiteral("a.bmp"), QStringLiteral("b.ico"),
                                            QStringLiteral("broken.bmp")}));
    // Changing the main window's word after the conversion window opened must not reach it; the
    // expected file below is encoded with 0x300 | 75.
    main.SetJPEGFlags(JpegFlag::kDefault);

    test::Find<QListWidget>(*convert, "File1")->setCurrentRow(0);
    // Command2 converts only the chosen row, writing into the jpeg subfolder with the extension
    // changed to .jpg.
    QTest::mouseClick(test::Find<QPushButton>(*convert, "Command2"), Qt::LeftButton);
    QCOMPARE(log.Text(), QStringLiteral("a.jpg保存完成\r\n"));
    const QString expected = folder.filePath(QStringLiteral("expected.jpg"));
    QVERIFY(SaveJpeg(LoadPicture(folder.filePath(QStringLiteral("a.bmp"))), expected, 0x300 | 75));
    // Byte equality with a fresh SaveJpeg of the same picture shows the word copied at opening was
    // used.
    QCOMPARE(test::ReadAll(folder.filePath(QStringLiteral("jpeg/a.jpg"))), test::ReadAll(expected));

    log.Clear();
    // Command1 converts the whole list; broken.bmp adds no log line and no message, and jpeg/a.jpg
    // from the click above is written again.
    QTest::mouseClick(test::Find<QPushButton>(*convert, "Command1"), Qt::LeftButton);
    QCOMPARE(log.Text(), QStringLiteral("a.jpg保存完成\r\nb.jpg保存完成\r\n"));
    QVERIFY(app.Dialogs().Messages().empty());
    QVERIFY(QFileInfo::exists(folder.filePath(QStringLiteral("jpeg/b.jpg"))));

    // One tool window at a time.
    main.findChild<QAction*>(QStringLiteral("Mnu_EXIF"))->trigger();
    QVERIFY(!convert->isVisible());
  }

  // a.bmp and a.ico both make jpeg/a.jpg: converting the list keeps the first and says so for
  // the second; a jpeg/a.jpg of an earlier conversion is replaced.
  void oneListNeverConvertsTwoPicturesToOneName() {
    test::WindowFixture app;
    const QTemporaryDir& folder = app.Pictures();
    test::SolidImage(33, 21, qRgb(200, 100, 50)).save(folder.filePath(QStringLiteral("a.bmp")));
    test::SolidImage(16, 16, qRgb(20, 30, 240)).save(folder.filePath(QStringLiteral("a.ico")));
    // A jpeg/a.jpg already exists, holding bytes that are not a picture.
    QDir().mkpath(folder.filePath(QStringLiteral("jpeg")));
    test::WriteAll(folder.filePath(QStringLiteral("jpeg/a.jpg")), "an earlier conversion");
    app.Main().SelectFolder(folder.path());
    auto* convert = qobject_cast<ConversionWindow*>(&app.OpenFromMenu("Mnu_JPEGBatch", "FrmJPEG"));
    QVERIFY(convert);
    const RunLog& log = app.Log();
    const test::ScriptedDialogs& dialogs = app.Dialogs();
    QTest::mouseClick(test::Find<QPushButton>(*convert, "Command1"), Qt::LeftButton);
    QCOMPARE(log.Text(), QStringLiteral("a.jpg保存完成\r\na.jpg已被占用,未保存\r\n"));
    QCOMPARE(dialogs.Messages().size(), size_t(1));
    QCOMPARE(dialogs.Messages()[0].text,
             QStringLiteral("目标文件名 a.jpg 已被占用，a.ico 未保存。"));
    // 33×21 is a.bmp's size, so the first picture won and replaced the earlier file, while a.ico
    // at 16×16 was not written.
    QCOMPARE(QImageReader(folder.filePath(QStringLiteral("jpeg/a.jpg"))).size(), QSize(33, 21));
  }

  void drivesAreTheHomeFolderAndRealFileSystems() {
    // Home comes first, the file system root is listed, and /proc is left out.
    const QStringList drives = ConversionWindow::Drives();
    QCOMPARE(drives.first(), QDir::homePath());
    QVERIFY(drives.contains(QDir::rootPath()));
    QVERIFY(!drives.contains(QStringLiteral("/proc")));
  }
};

// Creates the application and runs every private slot of the test object in order.
QTEST_MAIN(JpegWindowsTest)
#include "tst_jpegwindows.moc"
