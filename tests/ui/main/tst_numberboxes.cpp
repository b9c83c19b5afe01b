// The number boxes of the windows the main window opens: keys clicked into each kind of box, and
// what they do there. Only a typed character other than a digit is refused.

#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QtTest>
#include <memory>

#include "support/WindowFixture.h"
#include "ui/main/MainWindow.h"

using namespace ostrelay;

namespace {

// A kind of number box: the window that holds it (by its menu entry) and whether a refused
// character is told.
struct NumberBox {
  const char* kind;
  const char* menuEntry;
  const char* window;
  const char* box;
  bool tells;
};

const NumberBox kBoxes[] = {
    {"settings offset", "Mnu_TxtLogo", "FrmTxtLogo", "Text1", true},
    {"resize size", "Mnu_ReSize", "FrmResize", "Text1", true},
    {"text pages lines", "Mnu_t2p", "Form1", "Text7", false},
};

// What a key sequence does to a box that holds "12" with the cursor at its end.
struct KeyCase {
  const char* name;
  const char* keys;  // keys as QKeySequence names them, one after another
  const char* text;  // the box afterwards
  bool refused;      // a character was dropped
  bool movesFocus;
  int cursor;  // the cursor afterwards
};

const KeyCase kCases[] = {
    {"a digit", "7", "127", false, false, 3},
    {"a letter", "A", "12", true, false, 2},
    {"a point", ".", "12", true, false, 2},
    {"a minus", "-", "12", true, false, 2},
    {"a blank", "Space", "12", true, false, 2},
    {"Tab", "Tab", "12", false, true, 2},
    {"Shift+Tab", "Shift+Tab", "12", false, true, 2},
    {"Left", "Left", "12", false, false, 1},
    {"Home then Right", "Home, Right", "12", false, false, 1},
    {"Home then End", "Home, End", "12", false, false, 2},
    {"Backspace", "Backspace", "1", false, false, 1},
    {"Home then Delete", "Home, Del", "2", false, false, 0},
    {"copy and paste", "Home, Shift+Right, Ctrl+C, End, Ctrl+V", "121", false, false, 3},
    {"cut", "Home, Shift+Right, Ctrl+X", "2", false, false, 0},
    {"select all and type", "Ctrl+A, 5", "5", false, false, 1},
    {"undo", "9, Ctrl+Z", "12", false, false, 2},
};

}  // namespace

class NumberBoxesTest : public QObject {
  Q_OBJECT

  std::unique_ptr<test::WindowFixture> app_;

 private Q_SLOTS:
  void init() {
    app_.reset();  // the last program folder is given back before the next one is taken
    app_ = std::make_unique<test::WindowFixture>();
    app_->ShowMain();
  }
  void cleanup() { app_.reset(); }

  void keys_data() {
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("movesFocus");
    QTest::addColumn<int>("cursor");
    for (int b = 0; b < int(std::size(kBoxes)); ++b)
      for (const KeyCase& c : kCases)
        QTest::addRow("%s: %s", kBoxes[b].kind, c.name)
            << b << QString::fromLatin1(c.keys) << QString::fromLatin1(c.text) << c.refused
            << c.movesFocus << c.cursor;
  }
  void keys() {
    QFETCH(int, box);
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(bool, refused);
    QFETCH(bool, movesFocus);
    QFETCH(int, cursor);
    const NumberBox& kind = kBoxes[box];
    QWidget& window = app_->OpenFromMenu(kind.menuEntry, kind.window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto* numbers = window.findChild<QLineEdit*>(QLatin1String(kind.box));
    QVERIFY(numbers && numbers->isEnabled());
    numbers->setText(QStringLiteral("12"));
    numbers->setFocus();
    QVERIFY(numbers->hasFocus());
    numbers->end(false);
    QGuiApplication::clipboard()->clear();
    app_->Dialogs().ClearMessages();

    for (const QString& name : keys.split(QStringLiteral(", "))) {
      const QKeySequence key = QKeySequence::fromString(name);
      QCOMPARE(key.count(), 1);
      QTest::keyClick(numbers, key[0].key(), key[0].keyboardModifiers());
    }

    QCOMPARE(numbers->text(), text);
    QCOMPARE(numbers->hasFocus(), !movesFocus);
    QCOMPARE(numbers->cursorPosition(), cursor);
    const auto& messages = app_->Dialogs().Messages();
    QCOMPARE(int(messages.size()), refused && kind.tells ? 1 : 0);
    if (!messages.empty()) QCOMPARE(messages[0].text, QStringLiteral("只能输入数字"));
  }
};

QTEST_MAIN(NumberBoxesTest)
#include "tst_numberboxes.moc"
