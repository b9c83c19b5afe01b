// The program on a real X server (Xvfb, no window manager): the window shows, every menu opens,
// and a batch run over 20 pictures ends with its closing message.

#include <QCheckBox>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/ProgramFolder.h"
#include "support/TestFiles.h"
#include "support/WindowFixture.h"
#include "ui/main/MainWindow.h"

using namespace ostrelay;

class FrmMainOnX11 : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void showsOpensItsMenusAndRunsABatch() {
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    test::WindowFixture app;
    QTemporaryDir& pictures = app.Pictures();
    for (int i = 0; i < 20; ++i)
      test::SolidImage(640, 480, qRgb(20 * (i % 10), 120, 200))
          .save(pictures.filePath(QStringLiteral("照片 %1.jpg").arg(i, 2, 10, QLatin1Char('0'))));

    MarkSettings& settings = app.Settings();
    settings.textLogo.text = QStringLiteral("Ostrelay <日期>");
    settings.textLogo.font.name = QStringLiteral("宋体");
    settings.textLogo.font.sizePt = 14;
    settings.textLogo.colour = 0x00FFFFFF;
    settings.textLogo.position = QStringLiteral("8");
    MainWindow& window = app.ShowMain();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QList<QAction*> menus = window.menuBar()->actions();
    QCOMPARE(menus.size(), 4);
    for (QAction* entry : menus) {
      QMenu* menu = entry->menu();
      QVERIFY(menu);
      menu->popup(window.mapToGlobal(QPoint(20, 20)));
      QTRY_VERIFY(menu->isVisible());
      QVERIFY(!menu->actions().isEmpty());
      menu->hide();
    }

    window.SelectFolder(pictures.path());
    window.findChild<QCheckBox*>(QStringLiteral("TLChk"))->setChecked(true);
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("Command3")), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!window.IsRunning(), 30000);
    QCOMPARE(app.Dialogs().Messages().size(), size_t(1));
    QVERIFY(app.Dialogs().Messages()[0].text.startsWith(QStringLiteral("任务已完成！")));
    QCOMPARE(QDir(pictures.filePath(QStringLiteral("temp"))).entryList(QDir::Files).size(), 20);
    // Without a notification area the window stayed in view through the run.
    QVERIFY(window.isVisible());

    // A screenshot of the screen as the user sees it, kept beside the test.
    const QPixmap shot = window.screen()->grabWindow(0);
    QVERIFY(!shot.isNull());
    shot.save(QStringLiteral("main-window-x11.png"));
  }
};

QTEST_MAIN(FrmMainOnX11)
#include "tst_mainwindow_x11.moc"
