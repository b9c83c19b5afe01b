// Pictures of the five mark settings windows for the documentation. Skipped unless
// OSTRELAY_SCREENSHOT_DIR names the folder to write them to (see take_screenshots.sh).

#include <QDir>
#include <QLineEdit>
#include <QtTest>

#include "support/ScriptedDialogs.h"
#include "ui/settings/BarsWindow.h"
#include "ui/settings/ImageMarkWindow.h"
#include "ui/settings/TextMarkWindow.h"

using namespace ostrelay;

// Test object with a single slot that writes one PNG picture for each of the five settings
// windows.
class SettingsScreenshots : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void windows() {
    const QString folder = qEnvironmentVariable("OSTRELAY_SCREENSHOT_DIR");
    if (folder.isEmpty()) QSKIP("OSTRELAY_SCREENSHOT_DIR is not set");
    // mkpath also creates any missing parent folders. Its result is not checked, but a later
    // failed save reports the path.
    QDir().mkpath(folder);
    test::ScriptedDialogs dialogs;
    MarkSettings settings;
    // The third member is left default-constructed here. The other test passes a tick counter in
    // its place.
    const SettingsWindowServices services{settings, dialogs, {}};
    BarsWindow bars(services);
    TextWatermarkWindow txtWM(services);
    ImageWatermarkWindow imgWM(services);
    TextLogoWindow txtLogo(services);
    ImageLogoWindow imgLogo(services);
    // Sample texts are typed in first so that the two text windows are not pictured empty.
    txtWM.findChild<QLineEdit*>(QStringLiteral("StrText"))
        ->setText(QStringLiteral("奥斯特雷摄影 <日期>"));
    txtLogo.findChild<QLineEdit*>(QStringLiteral("StrText"))->setText(QStringLiteral("Ostrelay"));
    // Each window is shown and waited on until exposed before grab(). The file takes the window's
    // object name, so the bars window gives FrmBars.png.
    for (QWidget* w : std::initializer_list<QWidget*>{&bars, &txtWM, &imgWM, &txtLogo, &imgLogo}) {
      w->show();
      QVERIFY(QTest::qWaitForWindowExposed(w));
      const QString path = folder + QLatin1Char('/') + w->objectName() + QStringLiteral(".png");
      // QVERIFY2 prints the path that failed to save.
      QVERIFY2(w->grab().save(path), qPrintable(path));
    }
  }
};

QTEST_MAIN(SettingsScreenshots)
#include "tst_settings_screenshots.moc"
