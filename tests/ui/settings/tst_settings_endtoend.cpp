// Each mark from start to end: set up through its settings window by clicking, run a batch from
// the main window, and find the mark in the output pictures.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>
#include <functional>

#include "platform/PictureBox.h"
#include "support/Controls.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"
#include "support/WindowFixture.h"
#include "ui/main/MainWindow.h"
#include "ui/settings/ImageMarkWindow.h"

using namespace ostrelay;
using namespace ostrelay::test;

namespace {

const QRgb kGrey = qRgb(128, 128, 128);
constexpr int kWidth = 160;
constexpr int kHeight = 120;

bool Near(QRgb a, QRgb b, int tolerance) {
  return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
         std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// The pixels of `image` inside `area` that satisfy `test`.
int Count(const QImage& image, QRect area, const std::function<bool(QRgb)>& test) {
  int n = 0;
  area &= image.rect();
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) n += test(image.pixel(x, y)) ? 1 : 0;
  return n;
}

}  // namespace

class SettingsEndToEndTest : public QObject {
  Q_OBJECT

  std::unique_ptr<WindowFixture> program_;
  MainWindow* main_ = nullptr;

  // Opens a settings window from its button on the main window.
  QWidget* OpenFromMain(const char* button, const char* window) {
    Click(Find<QPushButton>(*main_, button));
    QWidget* w = main_->Children().Find(QLatin1String(window));
    if (w && !QTest::qWaitForWindowExposed(w)) qWarning("%s not shown", window);
    return w;
  }

  // A mark picture: red with a white square in the middle.
  QString MarkPicture() {
    return SaveFramedMark(program_->Pictures().filePath(QStringLiteral("marks/mark.bmp")));
  }

  // Runs a batch over the folder with BMP output into "temp" and returns the two output pictures.
  QList<QImage> RunBatch() {
    ClickMark(Find<QRadioButton>(*main_, "Option2"));
    Click(Find<QPushButton>(*main_, "Command3"));
    if (!QTest::qWaitFor([this] { return !main_->IsRunning(); }, 20000))
      qWarning("the batch did not end");
    QList<QImage> out;
    for (const char* name : {"p0.jpg", "p1.jpg"})
      out << LoadPicture(
          program_->Pictures().filePath(QStringLiteral("temp/") + QLatin1String(name)));
    return out;
  }

  // Picks the colour of the mask picture's white square with the picker.
  void PickWhite(QWidget& window) {
    Click(Find<QPushButton>(window, "Command2"));
    MaskColourPicker* picker = static_cast<ImageMarkWindow&>(window).Picker();
    QVERIFY(picker);
    QTest::mouseClick(Find<QLabel>(*picker, "Picture1"), Qt::LeftButton, {},
                      QPoint(2 + 15, 2 + 10));
    QCOMPARE(static_cast<ImageMarkWindow&>(window).MaskColour(), WinColor(0xFFFFFF));
  }

 private Q_SLOTS:
  void init() {
    program_.reset();  // the last program gives its folder back before the next one takes it
    program_ = std::make_unique<WindowFixture>();
    for (int i = 0; i < 2; ++i)
      SolidImage(kWidth, kHeight, kGrey)
          .save(program_->Pictures().filePath(QStringLiteral("p%1.jpg").arg(i)));
    main_ = &program_->ShowMain();
    main_->SelectFolder(program_->Pictures().path());
  }
  void cleanup() {
    main_ = nullptr;
    program_.reset();
  }

  void advertisingBars() {
    QWidget* w = OpenFromMain("Command8", "FrmBars");
    QVERIFY(w);
    ClickMark(FindIndexed<QCheckBox>(*w, "Check1", 1));  // the top bar only
    TypeInto(Find<QLineEdit>(*w, "Text1"), QStringLiteral("Ostrelay"));
    program_->Dialogs().AnswerNextColour(0x0000FF);  // red bars
    Click(Find<QPushButton>(*w, "Command5"));
    Click(Find<QPushButton>(*w, "Command1"));
    QVERIFY(Find<QCheckBox>(*main_, "BarChk")->isChecked());
    QCOMPARE(program_->Settings().bars.count, int16_t(1));

    for (const QImage& out : RunBatch()) {
      QVERIFY(!out.isNull());
      // Outside the picture: the picture grew by the bar, red at the top, grey below it.
      QCOMPARE(out.width(), kWidth);
      QVERIFY(out.height() > kHeight);
      QVERIFY(Near(out.pixel(1, 1), qRgb(255, 0, 0), 8));
      QVERIFY(Near(out.pixel(kWidth / 2, out.height() - 5), kGrey, 8));
      // The white text on it.
      const int bar = out.height() - kHeight;
      QVERIFY(Count(out, QRect(0, 0, kWidth, bar), [](QRgb c) { return qGreen(c) > 200; }) > 10);
    }
  }

  void textLogo() {
    QWidget* w = OpenFromMain("Command5", "FrmTxtLogo");
    QVERIFY(w);
    TypeInto(Find<QLineEdit>(*w, "StrText"), QStringLiteral("LOGO"));
    program_->Dialogs().AnswerNextColour(0x0000FF);
    Click(Find<QPushButton>(*w, "Command4"));
    ClickMark(FindIndexed<QRadioButton>(*w, "Option1", 1));  // top left
    TypeInto(Find<QLineEdit>(*w, "Text3"), QStringLiteral("4"));
    TypeInto(Find<QLineEdit>(*w, "Text4"), QStringLiteral("4"));
    Click(Find<QPushButton>(*w, "Command1"));
    QVERIFY(Find<QCheckBox>(*main_, "TLChk")->isChecked());

    const auto red = [](QRgb c) { return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60; };
    for (const QImage& out : RunBatch()) {
      QCOMPARE(out.size(), QSize(kWidth, kHeight));
      QVERIFY(Count(out, QRect(0, 0, kWidth / 2, kHeight / 2), red) > 20);
      QCOMPARE(Count(out, QRect(0, kHeight / 2, kWidth, kHeight / 2), red), 0);
    }
  }

  void imageLogo() {
    QWidget* w = OpenFromMain("Command4", "FrmImgLogo");
    QVERIFY(w);
    program_->Dialogs().AnswerNextOpenFile(MarkPicture());
    Click(Find<QPushButton>(*w, "Command1"));
    PickWhite(*w);
    ClickMark(FindIndexed<QRadioButton>(*w, "Option1", 8));  // bottom right
    Click(Find<QPushButton>(*w, "Command3"));
    QVERIFY(Find<QCheckBox>(*main_, "ILChk")->isChecked());

    const auto red = [](QRgb c) { return Near(c, qRgb(255, 0, 0), 8); };
    for (const QImage& out : RunBatch()) {
      QCOMPARE(out.size(), QSize(kWidth, kHeight));
      // The red frame of the mark sits in the bottom-right corner; its white middle lets the
      // picture through.
      const QRect corner(kWidth - 40, kHeight - 30, 40, 30);
      QCOMPARE(Count(out, corner, red), 30 * 20 - 10 * 10);
      QCOMPARE(Count(out, QRect(0, 0, kWidth, kHeight), red), 30 * 20 - 10 * 10);
      QCOMPARE(Count(out, corner, [](QRgb c) { return qGreen(c) > 200; }), 0);
    }
  }

  // "按图片宽度缩放" ticked at 50 %: the mark is half as wide as each picture, keeping its aspect
  // (30 x 20 becomes 80 x 53 on a picture 160 wide), and the run keeps the choice in the settings
  // file.
  void imageLogoThatFitsTheWidth() {
    QWidget* w = OpenFromMain("Command4", "FrmImgLogo");
    QVERIFY(w);
    program_->Dialogs().AnswerNextOpenFile(MarkPicture());
    Click(Find<QPushButton>(*w, "Command1"));
    PickWhite(*w);
    ClickMark(FindIndexed<QRadioButton>(*w, "Option1", 1));  // top left
    TypeInto(Find<QLineEdit>(*w, "Text3"), QStringLiteral("0"));
    TypeInto(Find<QLineEdit>(*w, "Text4"), QStringLiteral("0"));
    ClickMark(Find<QCheckBox>(*w, "ChkFitWidth"));
    auto* width = Find<QSpinBox>(*w, "TxtWidthPercent");
    width->setFocus();
    width->selectAll();
    QTest::keyClicks(width, QStringLiteral("50"));
    Click(Find<QPushButton>(*w, "Command3"));
    QVERIFY(Find<QCheckBox>(*main_, "ILChk")->isChecked());

    // Mostly red: more than half the pixel is the mark's.
    const auto red = [](QRgb c) { return qRed(c) >= 192 && qGreen(c) < 96; };
    for (const QImage& out : RunBatch()) {
      QCOMPARE(out.size(), QSize(kWidth, kHeight));
      const int across = Count(out, QRect(0, 2, kWidth, 1), red);
      const int down = Count(out, QRect(2, 0, 1, kHeight), red);
      QVERIFY2(std::abs(across - 80) <= 1, qPrintable(QString::number(across)));
      QVERIFY2(std::abs(down - 53) <= 1, qPrintable(QString::number(down)));
    }
    QVERIFY(ReadAll(SettingsFilePath()).contains("ILFitWidth=True\r\nILWidthPercent=50\r\n"));
  }

  void imageWatermark() {
    QWidget* w = OpenFromMain("Command6", "FrmImgWM");
    QVERIFY(w);
    program_->Dialogs().AnswerNextOpenFile(MarkPicture());
    Click(Find<QPushButton>(*w, "Command1"));
    PickWhite(*w);
    ClickMark(FindIndexed<QRadioButton>(*w, "Option1", 9));  // centre
    TypeInto(Find<QLineEdit>(*w, "Text6"), QStringLiteral("128"));
    Click(Find<QPushButton>(*w, "Command3"));
    QVERIFY(Find<QCheckBox>(*main_, "IWMChk")->isChecked());
    QCOMPARE(program_->Settings().imageWatermark.blend, int16_t(128));

    // Red over grey at 128/255: (255*128 + 128*127 + 127) / 255 = 192, (128*127 + 127) / 255 = 64.
    const auto blended = [](QRgb c) { return Near(c, qRgb(192, 64, 64), 6); };
    for (const QImage& out : RunBatch()) {
      QCOMPARE(out.size(), QSize(kWidth, kHeight));
      const QRect middle(kWidth / 2 - 25, kHeight / 2 - 20, 50, 40);
      QCOMPARE(Count(out, middle, blended), 30 * 20 - 10 * 10);
      QCOMPARE(Count(out, out.rect(), [](QRgb c) { return Near(c, qRgb(255, 0, 0), 8); }), 0);
      QVERIFY(Near(out.pixel(kWidth / 2, kHeight / 2), kGrey, 8));
    }
  }

  void textWatermark() {
    QWidget* w = OpenFromMain("Command7", "FrmTxtWM");
    QVERIFY(w);
    TypeInto(Find<QLineEdit>(*w, "StrText"), QStringLiteral("WWW"));
    program_->Dialogs().AnswerNextColour(0x0000FF);
    Click(Find<QPushButton>(*w, "Command4"));
    program_->Dialogs().AnswerNextFont(FontSpec{QStringLiteral("Arial"), 28, true});
    Click(Find<QPushButton>(*w, "Command3"));
    ClickMark(FindIndexed<QRadioButton>(*w, "Option1", 9));
    TypeInto(Find<QLineEdit>(*w, "Text6"), QStringLiteral("128"));
    Click(Find<QPushButton>(*w, "Command1"));
    QVERIFY(Find<QCheckBox>(*main_, "TWMChk")->isChecked());

    const auto blended = [](QRgb c) { return Near(c, qRgb(192, 64, 64), 10); };
    for (const QImage& out : RunBatch()) {
      QCOMPARE(out.size(), QSize(kWidth, kHeight));
      QVERIFY(Count(out, QRect(20, 20, kWidth - 40, kHeight - 40), blended) > 30);
      QCOMPARE(Count(out, out.rect(), [](QRgb c) { return Near(c, qRgb(255, 0, 0), 8); }), 0);
      QVERIFY(Near(out.pixel(2, 2), kGrey, 8));
    }
  }
};

QTEST_MAIN(SettingsEndToEndTest)
#include "tst_settings_endtoend.moc"
