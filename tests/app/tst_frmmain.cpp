/*
 * Opens the main window under Qt Test, waits until it is shown on screen, then checks its object
 * name and its title.
 */
#include <QtTest>

#include "app/FrmMain.h"

using namespace ostrelay;

class FrmMainTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void opensWithItsCaption() {
    FrmMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.objectName(), QStringLiteral("FrmMain"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Ostrelay<奥斯特雷>"));
  }
};

QTEST_MAIN(FrmMainTest)
#include "tst_frmmain.moc"
