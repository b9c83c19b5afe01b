// The program on a real X server (Xvfb, no window manager): the window shows, every menu opens,
// a batch run over 20 pictures ends with its closing message, and the title bars carry the
// windows' captions as they are.

#include <xcb/xcb.h>

#include <QCheckBox>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include "app/Application.h"
#include "platform/ProgramFolder.h"
#include "support/TestFiles.h"
#include "support/WindowFixture.h"
#include "ui/main/MainWindow.h"

using namespace ostrelay;

namespace {

// The title a window manager shows for `window`: its _NET_WM_NAME property on the X server.
QString TitleOnTheServer(const QWidget& window) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11) return QString();
  xcb_connection_t* connection = x11->connection();
  const auto atom = [connection](const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, false, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return found;
  };
  const xcb_atom_t name = atom("_NET_WM_NAME");
  const xcb_atom_t utf8 = atom("UTF8_STRING");
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      connection,
      xcb_get_property(connection, false, xcb_window_t(window.winId()), name, utf8, 0, 1024),
      nullptr);
  if (!reply) return QString();
  const QString title = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply)),
                                          xcb_get_property_value_length(reply));
  free(reply);
  return title;
}

}  // namespace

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

  void titleBarsShowTheCaptionsAsTheyAre() {
    NameApplication();
    test::WindowFixture app;
    MainWindow& window = app.ShowMain();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(TitleOnTheServer(window), QStringLiteral("Ostrelay<奥斯特雷>"));
    QWidget& bars = app.OpenFromMenu("Mnu_PicBar", "FrmBars");
    QVERIFY(QTest::qWaitForWindowExposed(&bars));
    QTRY_COMPARE(TitleOnTheServer(bars), QStringLiteral("广告条设置"));
  }
};

QTEST_MAIN(FrmMainOnX11)
#include "tst_mainwindow_x11.moc"
