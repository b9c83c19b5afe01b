// The EXIF viewer window.

#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"
#include "ui/exif/ExifWindow.h"

using namespace ostrelay;

class FrmExifTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void listsJpgFilesOnlyAndShowsEachOnItsOwn() {
    const QString samples = test::ExifSamplesFolder();
    // QSKIP ends this slot when the sample folder is not found, so the copies below never run
    // against a missing source.
    if (samples.isEmpty()) QSKIP("../shared/exif-samples is not beside the project");
    QTemporaryDir folder;
    QFile::copy(samples + QStringLiteral("/Canon_40D.jpg"),
                folder.filePath(QStringLiteral("a.JPG")));
    QFile::copy(samples + QStringLiteral("/no_exif.jpg"), folder.filePath(QStringLiteral("b.jpg")));
    QFile::copy(samples + QStringLiteral("/Nikon_D70.jpg"),
                folder.filePath(QStringLiteral("c.jpeg")));

    test::ScriptedDialogs dialogs;
    ExifWindow window(folder.path(), dialogs);
    window.show();
    QCOMPARE(window.windowTitle(), QStringLiteral("Exif信息查看器"));
    // Only a.JPG and b.jpg are listed, so the match on ".jpg" ignores case but does not take
    // c.jpeg's ".jpeg".
    QCOMPARE(window.Files(), (QStringList{QStringLiteral("a.JPG"), QStringLiteral("b.jpg")}));

    auto* list = window.findChild<QListWidget*>(QStringLiteral("File1"));
    // Choosing a row is what fills Text(); row 0 is a.JPG, the copy of the sample that carries
    // EXIF data.
    list->setCurrentRow(0);
    QVERIFY(window.Text().startsWith(
        QStringLiteral("文件名称:   a.JPG\n宽度:100\n高度:68\n日期:2008/05/30")));
    QVERIFY(window.Text().contains(QStringLiteral("相机型号:Canon EOS 40D\n")));
    list->setCurrentRow(1);
    // A picture without EXIF still gets every field name, each left empty, and the date keeps its
    // two separators.
    QCOMPARE(window.Text(),
             QStringLiteral("文件名称:   b.jpg\n宽度:\n高度:\n日期://\n时间:\n相机型号:\n"
                            "相机品牌:\n光圈F:\n快门速度:\nISO:\n"));
  }

  void theFolderDialogChoosesTheFolder() {
    QTemporaryDir first, second;
    // x.jpg holds only "x", so the second folder is listed by name alone, not by whether the file
    // decodes.
    test::WriteAll(second.filePath(QStringLiteral("x.jpg")), "x");
    test::ScriptedDialogs dialogs;
    ExifWindow window(first.path(), dialogs);
    QVERIFY(window.Files().isEmpty());
    // A nullopt answer acts as a cancelled folder dialog, so the folder must stay the first one.
    dialogs.AnswerNextFolder(std::nullopt);
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    QCOMPARE(window.Folder(), first.path());
    dialogs.AnswerNextFolder(second.path());
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    // The second answer replaces the folder, and the file list is read again from it.
    QCOMPARE(window.Files(), QStringList{QStringLiteral("x.jpg")});
  }
};

QTEST_MAIN(FrmExifTest)
#include "tst_exifwindow.moc"
