// The About window: the run log shown, saved to its dated file, emptied.

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "marking/RunLog.h"
#include "platform/ProgramFolder.h"
#include "support/Controls.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"
#include "support/TestServices.h"
#include "ui/shell/AboutWindow.h"

using namespace ostrelay;

// Each test opens a fresh AboutWindow over the same log, dialogs and clock that init() resets, so
// every test starts from one log line and no messages.
class FrmAboutTest : public QObject {
  Q_OBJECT

 private:
  // A new program folder for each test, so the folder that aFailedSaveShowsNothingAndStaysOpen
  // makes under the dated name does not block a later save.
  std::unique_ptr<test::TempProgramFolder> home_;
  test::ScriptedDialogs dialogs_;
  // The save test expects the fixed name "12_7.log" because the window takes its date from this
  // clock, not from the real time.
  test::FixedClock clock_;
  RunLog log_;

  // Each call builds a new window over the same log_, so a window opened after the log changes
  // shows the new text, as clearEmptiesTheRunLog relies on.
  std::unique_ptr<AboutWindow> Open() {
    auto w = std::make_unique<AboutWindow>(log_, dialogs_, clock_);
    w->show();
    return w;
  }

 private Q_SLOTS:
  void init() {
    home_.reset();  // the last folder gives the variable back before the next one takes it
    home_ = std::make_unique<test::TempProgramFolder>();
    dialogs_.ClearMessages();
    log_.Clear();
    // The box shows this line ending in "\n", while log_.Text() ends it with "\r\n".
    log_.AppendLine(QStringLiteral("10:00:00 a.jpg 保存完成"));
  }

  void showsTheProgramAndTheLog() {
    auto w = Open();
    QCOMPARE(w->windowTitle(), QStringLiteral("关于Ostrelay"));
    QCOMPARE(test::Find<QLabel>(*w, "Label1")->text(),
             QStringLiteral("tst_aboutwindow"));  // the program's name: this test's executable
    QCOMPARE(test::Find<QLabel>(*w, "Label2")->text(),
             QStringLiteral("Version %1.%2").arg(PROJECT_MAJOR).arg(PROJECT_MINOR));
    QVERIFY(!test::Find<QLabel>(*w, "Label3")->text().isEmpty());
    QCOMPARE(test::Find<QPlainTextEdit>(*w, "Text1")->toPlainText(),
             QStringLiteral("10:00:00 a.jpg 保存完成\n"));
    // Command1 closes the window.
    QTest::mouseClick(test::Find<QPushButton>(*w, "Command1"), Qt::LeftButton);
    QVERIFY(!w->isVisible());
  }

  void savesTheBoxToTheDatedFile() {
    auto w = Open();
    auto* text1 = test::Find<QPlainTextEdit>(*w, "Text1");
    // Typing at the end adds to the box's text only; the check after the save shows the run log is
    // untouched.
    text1->moveCursor(QTextCursor::End);
    QTest::keyClicks(text1, QStringLiteral("typed"));
    QTest::mouseClick(test::Find<QPushButton>(*w, "Command2"), Qt::LeftButton);
    const QString path = ProgramFolder() + QStringLiteral("/12_7.log");
    // Line ends become CR LF when saved, with one added at the end: "…完成\ntyped" is written as
    // "…完成\r\ntyped\r\n".
    QCOMPARE(test::ReadAll(path), QStringLiteral("10:00:00 a.jpg 保存完成\r\ntyped\r\n").toUtf8());
    QCOMPARE(dialogs_.Messages().size(), size_t(1));
    QCOMPARE(dialogs_.Messages()[0].text, QStringLiteral("文件  %1已保存").arg(path));
    QCOMPARE(dialogs_.Messages()[0].title, QStringLiteral("Log Saved"));
    // A successful save also closes the window.
    QVERIFY(!w->isVisible());
    // What was typed is saved, not put into the run log.
    QCOMPARE(log_.Text(), QStringLiteral("10:00:00 a.jpg 保存完成\r\n"));
  }

  // The contrast with the save test: on failure there is no message and the window stays open.
  void aFailedSaveShowsNothingAndStaysOpen() {
    // The dated name is taken by a folder: the file cannot be written.
    QDir().mkpath(ProgramFolder() + QStringLiteral("/12_7.log"));
    auto w = Open();
    QTest::mouseClick(test::Find<QPushButton>(*w, "Command2"), Qt::LeftButton);
    QVERIFY(dialogs_.Messages().empty());
    QVERIFY(w->isVisible());
  }

  void clearEmptiesTheRunLog() {
    auto w = Open();
    // Command4 empties both the box and the run log itself.
    QTest::mouseClick(test::Find<QPushButton>(*w, "Command4"), Qt::LeftButton);
    QVERIFY(test::Find<QPlainTextEdit>(*w, "Text1")->toPlainText().isEmpty());
    QVERIFY(log_.Text().isEmpty());
    log_.AppendLine(QStringLiteral("later"));
    // A second window on the same log shows only what was added after the clear.
    auto again = Open();
    QCOMPARE(test::Find<QPlainTextEdit>(*again, "Text1")->toPlainText(), QStringLiteral("later\n"));
    // Command3 closes the window as well.
    QTest::mouseClick(test::Find<QPushButton>(*again, "Command3"), Qt::LeftButton);
    QVERIFY(!again->isVisible());
  }
};

QTEST_MAIN(FrmAboutTest)
#include "tst_aboutwindow.moc"
