// The five mark settings windows, clicked as a user would: what they show when they open, what
// "确定" stores, the messages they refuse with, and the transparent-colour picker of the two
// image windows.

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "support/Controls.h"
#include "support/ScriptedDialogs.h"
#include "ui/settings/BarsWindow.h"
#include "ui/settings/ImageMarkWindow.h"
#include "ui/settings/MaskColourPicker.h"
#include "ui/settings/TextMarkWindow.h"

using namespace ostrelay;
using namespace ostrelay::test;

// init() rebuilds every member before each test function and each data row, so no test sees
// another's store, messages, ticks or files.
class SettingsWindowsTest : public QObject {
  Q_OBJECT

  std::unique_ptr<ScriptedDialogs> dialogs_;
  // This is the store the windows read when they open and write on OK, reached through the
  // reference that Services() hands them.
  MarkSettings settings_;
  // Counts calls of the callback given in Services(). A successful OK adds one, and refusals,
  // Cancel and closing add none, as refusals() and cancelAndClosingCloseThePicker() check.
  int ticks_ = 0;
  // Holds the mark pictures. It is recreated in init(), so the mark.bmp and second.bmp paths never
  // collide across tests.
  std::unique_ptr<QTemporaryDir> dir_;

  // Returns references to settings_ and *dialogs_, so it must only be called after init() has
  // created dialogs_.
  SettingsWindowServices Services() {
    return {settings_, *dialogs_, [this] { ++ticks_; }};
  }

  // Builds the window whose object name is given and shows it, so isVisible() later tells whether
  // OK or Cancel closed it. An unknown name returns null. The caller owns the window, and it is
  // destroyed when that pointer leaves scope.
  std::unique_ptr<QWidget> Open(const QString& name) {
    std::unique_ptr<QWidget> w;
    if (name == QLatin1String("FrmBars")) w = std::make_unique<BarsWindow>(Services());
    if (name == QLatin1String("FrmTxtWM")) w = std::make_unique<TextWatermarkWindow>(Services());
    if (name == QLatin1String("FrmTxtLogo")) w = std::make_unique<TextLogoWindow>(Services());
    if (name == QLatin1String("FrmImgWM")) w = std::make_unique<ImageWatermarkWindow>(Services());
    if (name == QLatin1String("FrmImgLogo")) w = std::make_unique<ImageLogoWindow>(Services());
    if (w) w->show();
    return w;
  }

  // A small mark picture: red with a white square in the middle.
  QString MarkPicture() {
    // The picture is 30×20, red, with white at x 10..19 and y 5..14. Pixel (15,10) is therefore
    // white and pixel (1,1) is red, and the tests compare the red pixel as WinColor(0x0000FF).
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(qRgb(255, 0, 0));
    for (int y = 5; y < 15; ++y)
      for (int x = 10; x < 20; ++x) image.setPixel(x, y, qRgb(255, 255, 255));
    // The save result is not checked. A failed save would surface later as a picture that cannot
    // be loaded.
    const QString path = dir_->filePath(QStringLiteral("mark.bmp"));
    image.save(path);
    return path;
  }

  // The OK and Cancel buttons of a window.
  static const char* OkName(const QString& window) {
    // The image windows keep Command1 for opening the picture and Command2 for the picker, so
    // their OK is Command3. The other windows use Command1 for OK.
    return window.startsWith(QLatin1String("FrmImg")) ? "Command3" : "Command1";
  }

 private Q_SLOTS:
  void init() {
    dialogs_ = std::make_unique<ScriptedDialogs>();
    settings_ = MarkSettings();
    ticks_ = 0;
    dir_ = std::make_unique<QTemporaryDir>();
  }

  void captionsAndStartValues() {
    auto bars = Open(QStringLiteral("FrmBars"));
    QCOMPARE(bars->windowTitle(), QStringLiteral("广告条设置"));
    QCOMPARE(Find<QLineEdit>(*bars, "Text1")->text(), QStringLiteral("上部广告条内容"));
    QCOMPARE(Find<QLineEdit>(*bars, "Text2")->text(), QStringLiteral("下部广告条内容"));
    QCOMPARE(Find<QLineEdit>(*bars, "TxtExample")->text(), QStringLiteral("示例"));
    // Index 0 of Check1 is the top bar and index 1 the bottom bar. Both are ticked in a fresh
    // window.
    QVERIFY(FindIndexed<QCheckBox>(*bars, "Check1", 0)->isChecked());
    QVERIFY(FindIndexed<QCheckBox>(*bars, "Check1", 1)->isChecked());
    QVERIFY(FindIndexed<QRadioButton>(*bars, "Option4", 1)->isChecked());
    QCOMPARE(FindIndexed<QRadioButton>(*bars, "Option4", 2)->text(), QStringLiteral("图片内侧"));
    QVERIFY(FindIndexed<QRadioButton>(*bars, "Option1", 2)->isChecked());
    QCOMPARE(Find<QPushButton>(*bars, "Command5")->text(), QStringLiteral("背景颜色"));
    QCOMPARE(Find<QPushButton>(*bars, "Command3")->text(), QStringLiteral("文字色彩"));

    // Besides each caption, the object name must equal the name Open() uses. The screenshot test
    // also names its files by this object name.
    const std::pair<const char*, const char*> captions[] = {{"FrmTxtWM", "文字水印设置"},
                                                            {"FrmTxtLogo", "文字LOGO设置"},
                                                            {"FrmImgWM", "图片水印设置"},
                                                            {"FrmImgLogo", "图片LOGO设置"}};
    for (const auto& [name, caption] : captions) {
      auto w = Open(QLatin1String(name));
      QCOMPARE(w->windowTitle(), QString::fromUtf8(caption));
      QCOMPARE(w->objectName(), QLatin1String(name));
    }
    // A fresh text watermark shows the blend 128 both on the slider and in its box.
    auto txtWM = Open(QStringLiteral("FrmTxtWM"));
    QCOMPARE(Find<QSlider>(*txtWM, "Slider1")->value(), 128);
    QCOMPARE(Find<QLineEdit>(*txtWM, "Text6")->text(), QStringLiteral("128"));
    QCOMPARE(Find<QPushButton>(*txtWM, "Command4")->text(), QStringLiteral("文字颜色"));
    auto imgWM = Open(QStringLiteral("FrmImgWM"));
    QCOMPARE(Find<ColourSwatch>(*imgWM, "Shape1")->Colour(), kWhite);
    QCOMPARE(Find<QPushButton>(*imgWM, "Command1")->text(), QStringLiteral("打开LOGO图片"));
    QCOMPARE(Find<QPushButton>(*imgWM, "Command2")->text(), QStringLiteral("设置透明色"));
    // The logo windows have no centre button and no blend.
    for (const char* name : {"FrmTxtLogo", "FrmImgLogo"}) {
      auto w = Open(QLatin1String(name));
      // The logo windows have nine position buttons, while position "9" selects index 9 in the
      // watermark windows.
      QCOMPARE(w->findChildren<QRadioButton*>(QStringLiteral("Option1")).size(), 9);
      QVERIFY(!w->findChild<QSlider*>(QStringLiteral("Slider1")));
    }
  }

  // Opened on a stored mark, OK without touching anything stores the mark as it was: the
  // window works on the stored font, colours, texts and place.
  void okKeepsTheStoredMark_data() {
    QTest::addColumn<QString>("window");
    QTest::addRow("bars") << "FrmBars";
    QTest::addRow("text watermark") << "FrmTxtWM";
    QTest::addRow("text logo") << "FrmTxtLogo";
  }
  // With signs at 1 the windows open on the stored values. An accepted OK adds one to the sign of
  // its own mark only, so that sign goes from 1 to 2.
  void okKeepsTheStoredMark() {
    QFETCH(QString, window);
    MarkSettings& s = settings_;
    s.signs.bar = s.signs.textWatermark = s.signs.textLogo = 1;
    s.bars.topText = QStringLiteral("上");
    s.bars.bottomText = QStringLiteral("下");
    // The count works as a bit set: 1 is the top bar, 2 the bottom bar, 3 both. This matches
    // barsKeepWhatWasStoredAndCountEveryOk().
    s.bars.count = 3;
    s.bars.colour = 0x00FF00;
    s.bars.textColour = 0x0000FF;
    // Style 2 is the third Option4 button, and text position "1" is the second Option1 button, the
    // text on the right.
    s.bars.style = 2;
    s.bars.textPosition = QStringLiteral("1");
    s.bars.font.name = QStringLiteral("Courier");
    s.bars.font.sizePt = 20;
    s.bars.font.bold = true;
    s.textWatermark.text = s.textLogo.text = QStringLiteral("水印");
    s.textWatermark.colour = s.textLogo.colour = 0x123456;
    s.textWatermark.font.name = s.textLogo.font.name = QStringLiteral("Courier");
    s.textWatermark.font.sizePt = s.textLogo.font.sizePt = 30;
    s.textWatermark.font.italic = s.textLogo.font.italic = true;
    s.textWatermark.position = QStringLiteral("9");
    s.textLogo.position = QStringLiteral("8");
    s.textWatermark.x = s.textLogo.x = 11;
    s.textWatermark.y = s.textLogo.y = 12;
    s.textWatermark.blend = 77;
    // This copy is taken before opening, so any stored value the window rewrites differently fails
    // the final whole-store comparison.
    MarkSettings expected = s;
    auto w = Open(window);
    Click(Find<QPushButton>(*w, "Command1"));
    QVERIFY(!w->isVisible());
    // One tick means exactly one accepted OK.
    QCOMPARE(ticks_, 1);
    QVERIFY(dialogs_->Messages().empty());
    // Font and colours are compared on their own first, so a mismatch names the field before the
    // coarser whole-store check runs.
    if (window == QLatin1String("FrmBars")) {
      expected.signs.bar = 2;
      QCOMPARE(s.bars.font, expected.bars.font);
      QCOMPARE(s.bars.colour, WinColor(0x00FF00));
      QCOMPARE(s.bars.textColour, WinColor(0x0000FF));
    } else if (window == QLatin1String("FrmTxtWM")) {
      expected.signs.textWatermark = 2;
      QCOMPARE(s.textWatermark.font, expected.textWatermark.font);
      QCOMPARE(s.textWatermark.colour, WinColor(0x123456));
    } else {
      expected.signs.textLogo = 2;
      QCOMPARE(s.textLogo.font, expected.textLogo.font);
      QCOMPARE(s.textLogo.colour, WinColor(0x123456));
    }
    // Comparing the whole store also proves that the marks of the other windows were left
    // untouched.
    QVERIFY(s == expected);
  }

  // Each window set up through its buttons and dialogs, OK, opened again, one thing changed, OK:
  // the mark keeps every other value.
  void reopenedWindowChangesOnlyWhatIsChanged_data() {
    QTest::addColumn<QString>("window");
    QTest::addRow("bars: the top text") << "FrmBars";
    QTest::addRow("text watermark: the text") << "FrmTxtWM";
    QTest::addRow("text logo: the text") << "FrmTxtLogo";
    QTest::addRow("image watermark: the picture") << "FrmImgWM";
    QTest::addRow("image logo: the picture") << "FrmImgLogo";
  }
  void reopenedWindowChangesOnlyWhatIsChanged() {
    QFETCH(QString, window);
    // The size of 20 is a whole number, so it is stored without the rounding that 10.5 and 11.5 go
    // through in the later tests.
    const FontSpec font{QStringLiteral("Liberation Serif"), 20, true, false, false, true};
    const QString firstPicture = MarkPicture();
    const QString secondPicture = dir_->filePath(QStringLiteral("second.bmp"));
    // The copy has the same pixels under another path, so only picturePath should change when it
    // replaces the first picture.
    QVERIFY(QFile::copy(firstPicture, secondPicture));
    {
      // This scope destroys the first window before the second one opens on the stored values.
      auto w = Open(window);
      if (window == QLatin1String("FrmBars")) {
        TypeInto(Find<QLineEdit>(*w, "Text1"), QStringLiteral("上部"));
        TypeInto(Find<QLineEdit>(*w, "Text2"), QStringLiteral("下部"));
        // Option4 index 2 stores style 2, and Option1 index 0 stores text position "0".
        ClickMark(FindIndexed<QRadioButton>(*w, "Option4", 2));
        ClickMark(FindIndexed<QRadioButton>(*w, "Option1", 0));
        // Each AnswerNext call queues the answer for the next dialog the window asks for, so it
        // must come before the click that opens that dialog.
        dialogs_->AnswerNextColour(0x00FF00);
        Click(Find<QPushButton>(*w, "Command5"));
        dialogs_->AnswerNextColour(0x0000FF);
        Click(Find<QPushButton>(*w, "Command3"));
        dialogs_->AnswerNextFont(font);
        Click(Find<QPushButton>(*w, "Command4"));
      } else if (window.startsWith(QLatin1String("FrmTxt"))) {
        TypeInto(Find<QLineEdit>(*w, "StrText"), QStringLiteral("第一"));
        dialogs_->AnswerNextFont(font);
        Click(Find<QPushButton>(*w, "Command3"));
        dialogs_->AnswerNextColour(0x123456);
        Click(Find<QPushButton>(*w, "Command4"));
      } else {
        // The picker draws the picture 2 pixels in from its edge. Clicking at (3,3) therefore
        // picks picture pixel (1,1), which is red.
        dialogs_->AnswerNextOpenFile(firstPicture);
        Click(Find<QPushButton>(*w, "Command1"));
        Click(Find<QPushButton>(*w, "Command2"));
        QTest::mouseClick(
            Find<QLabel>(*static_cast<ImageMarkWindow*>(w.get())->Picker(), "Picture1"),
            Qt::LeftButton, {}, QPoint(2 + 1, 2 + 1));
      }
      // Option1 index 3 stores position "3", with Text3 and Text4 as the offsets. Only the
      // watermark windows have the Text6 blend box, which holds 60.
      if (window != QLatin1String("FrmBars")) {
        ClickMark(FindIndexed<QRadioButton>(*w, "Option1", 3));
        TypeInto(Find<QLineEdit>(*w, "Text3"), QStringLiteral("21"));
        TypeInto(Find<QLineEdit>(*w, "Text4"), QStringLiteral("22"));
        if (auto* strength = w->findChild<QLineEdit*>(QStringLiteral("Text6")))
          TypeInto(strength, QStringLiteral("60"));
      }
      Click(Find<QPushButton>(*w, OkName(window)));
      QVERIFY(!w->isVisible());
    }
    QVERIFY(dialogs_->Messages().empty());
    // This snapshot after the first OK is the baseline. The second session may change only the one
    // value noted below plus its sign.
    MarkSettings expected = settings_;

    auto again = Open(window);
    if (window == QLatin1String("FrmBars")) {
      TypeInto(Find<QLineEdit>(*again, "Text1"), QStringLiteral("新的上部"));
      expected.bars.topText = QStringLiteral("新的上部");
      // The second OK adds one more to the sign, so 1 becomes 2.
      ++expected.signs.bar;
      QCOMPARE(expected.bars.font, font);
      QCOMPARE(expected.bars.colour, WinColor(0x00FF00));
      QCOMPARE(expected.bars.textColour, WinColor(0x0000FF));
    } else if (window.startsWith(QLatin1String("FrmTxt"))) {
      TypeInto(Find<QLineEdit>(*again, "StrText"), QStringLiteral("第二"));
      const bool watermark = window == QLatin1String("FrmTxtWM");
      TextMarkSettings& mark = watermark ? expected.textWatermark : expected.textLogo;
      mark.text = QStringLiteral("第二");
      ++(watermark ? expected.signs.textWatermark : expected.signs.textLogo);
      QCOMPARE(mark.font, font);
      QCOMPARE(mark.colour, WinColor(0x123456));
      QCOMPARE(mark.position, QStringLiteral("3"));
      // Logo windows have no blend, so theirs stays 0, while the watermark window stores the 60
      // typed earlier.
      QCOMPARE(mark.blend, int16_t(watermark ? 60 : 0));
    } else {
      dialogs_->AnswerNextOpenFile(secondPicture);
      Click(Find<QPushButton>(*again, "Command1"));
      const bool watermark = window == QLatin1String("FrmImgWM");
      ImageMarkSettings& mark = watermark ? expected.imageWatermark : expected.imageLogo;
      mark.picturePath = secondPicture;
      ++(watermark ? expected.signs.imageWatermark : expected.signs.imageLogo);
      // The colour picked from the first picture carries over even though the picture path
      // changes.
      QCOMPARE(mark.maskColour, WinColor(0x0000FF));
      QCOMPARE(mark.position, QStringLiteral("3"));
      QCOMPARE(mark.blend, int16_t(watermark ? 60 : 0));
    }
    Click(Find<QPushButton>(*again, OkName(window)));
    QVERIFY(!again->isVisible());
    QVERIFY(dialogs_->Messages().empty());
    QCOMPARE(settings_.bars.font, expected.bars.font);
    QCOMPARE(settings_.textWatermark.font, expected.textWatermark.font);
    QCOMPARE(settings_.textLogo.font, expected.textLogo.font);
    QCOMPARE(settings_.bars.colour, expected.bars.colour);
    QCOMPARE(settings_.textLogo.colour, expected.textLogo.colour);
    QCOMPARE(settings_.textWatermark.colour, expected.textWatermark.colour);
    QVERIFY(settings_ == expected);
    // Two sessions with one OK each give two ticks.
    QCOMPARE(ticks_, 2);
  }

  // The messages that keep a window open (or only notify), with their titles.
  void refusals_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("staysOpen");
    // The tests compare message titles either with this application title or with "Error".
    const QString app = ApplicationTitle();
    // The message text appears twice because the second untick already warns, and refusals() drops
    // that first copy during setup.
    QTest::addRow("bars: none chosen")
        << "FrmBars"
        << "untick both"
        << "Command1" << QStringList{msg::AtLeastOneBar(), msg::AtLeastOneBar()} << " Error"
        << true;
    // The three empty-bar-text rows only notify: the window still closes, stores, and ticks once,
    // as the else branch of refusals() checks.
    QTest::addRow("bars: empty top bar")
        << "FrmBars"
        << "top only, empty"
        << "Command1" << QStringList{msg::TopBarText()} << "Error" << false;
    QTest::addRow("bars: empty bottom bar")
        << "FrmBars"
        << "bottom only, empty"
        << "Command1" << QStringList{msg::BottomBarText()} << "Error" << false;
    QTest::addRow("bars: both, one empty")
        << "FrmBars"
        << "empty bottom text"
        << "Command1" << QStringList{msg::BarTexts()} << "Error" << false;
    QTest::addRow("text watermark: no text")
        << "FrmTxtWM"
        << "empty text"
        << "Command1" << QStringList{msg::MarkTextMissing()} << app << true;
    QTest::addRow("text logo: no text")
        << "FrmTxtLogo"
        << "empty text"
        << "Command1" << QStringList{msg::MarkTextMissing()} << app << true;
    QTest::addRow("text watermark: empty offset")
        << "FrmTxtWM"
        << "empty offset"
        << "Command1" << QStringList{msg::OffsetRange()} << "Error" << true;
    // 32768 is one past the largest int16 value. The offsets are stored as int16_t.
    QTest::addRow("text logo: offset above 32767")
        << "FrmTxtLogo"
        << "big offset"
        << "Command1" << QStringList{msg::OffsetRange()} << "Error" << true;
    // Both image windows refuse the colour picker until a picture is chosen.
    QTest::addRow("image watermark: colour without picture")
        << "FrmImgWM"
        << ""
        << "Command2" << QStringList{msg::ChoosePictureFirst()} << "Error" << true;
    // Without a picture, OK gives a watermark-specific message in this window, while the logo row
    // below expects ChoosePictureFirst.
    QTest::addRow("image watermark: OK without picture")
        << "FrmImgWM"
        << ""
        << "Command3" << QStringList{msg::WatermarkPictureMissing()} << "Error" << true;
    // 40000 is typed into Text3 after choosing a relative position, so that box is the one that is
    // checked.
    QTest::addRow("image watermark: offset above 32767")
        << "FrmImgWM"
        << "picture, big offset"
        << "Command3" << QStringList{msg::OffsetRange()} << "Error" << true;
    QTest::addRow("image logo: colour without picture")
        << "FrmImgLogo"
        << ""
        << "Command2" << QStringList{msg::ChoosePictureFirst()} << "Error" << true;
    QTest::addRow("image logo: OK without picture")
        << "FrmImgLogo"
        << ""
        << "Command3" << QStringList{msg::ChoosePictureFirst()} << "Error" << true;
    QTest::addRow("image logo: empty offset")
        << "FrmImgLogo"
        << "picture, empty offset"
        << "Command3" << QStringList{msg::OffsetRange()} << "Error" << true;
  }
  // Each row opens a window, prepares it as setup says, presses one button, and checks the exact
  // messages, their titles, the OK-only buttons, and whether the store moved.
  void refusals() {
    QFETCH(QString, window);
    QFETCH(QString, setup);
    QFETCH(QString, button);
    QFETCH(QStringList, texts);
    QFETCH(QString, title);
    QFETCH(bool, staysOpen);
    auto w = Open(window);
    // Taken after opening, so only the button press and the setup can change the store.
    const MarkSettings before = settings_;
    // Unticking the first bar is silent. Unticking the second warns at once under the application
    // title, and that message is cleared so only the one from the button is compared.
    if (setup == QLatin1String("untick both")) {
      ClickMark(FindIndexed<QCheckBox>(*w, "Check1", 0));
      QVERIFY(dialogs_->Messages().empty());
      ClickMark(FindIndexed<QCheckBox>(*w, "Check1", 1));
      QCOMPARE(dialogs_->Messages().size(), size_t(1));
      QCOMPARE(dialogs_->Messages()[0].title, ApplicationTitle());
      dialogs_->ClearMessages();
      texts.removeFirst();
    }
    if (setup == QLatin1String("top only, empty")) {
      ClickMark(FindIndexed<QCheckBox>(*w, "Check1", 1));
      TypeInto(Find<QLineEdit>(*w, "Text1"), QString());
    }
    if (setup == QLatin1String("bottom only, empty")) {
      ClickMark(FindIndexed<QCheckBox>(*w, "Check1", 0));
      TypeInto(Find<QLineEdit>(*w, "Text2"), QString());
    }
    if (setup == QLatin1String("empty bottom text"))
      TypeInto(Find<QLineEdit>(*w, "Text2"), QString());
    // Text is filled in so the missing-text refusal does not fire first and the offset check is
    // reached.
    if (setup == QLatin1String("empty offset") || setup == QLatin1String("big offset")) {
      TypeInto(Find<QLineEdit>(*w, "StrText"), QStringLiteral("标记"));
      TypeInto(Find<QLineEdit>(*w, "Text2"),
               setup.startsWith(QLatin1String("big")) ? QStringLiteral("32768") : QString());
    }
    // Choosing a picture avoids the missing-picture refusal. The relative position at index 4
    // makes the Text3 offset count.
    if (setup.startsWith(QLatin1String("picture"))) {
      dialogs_->AnswerNextOpenFile(MarkPicture());
      Click(Find<QPushButton>(*w, "Command1"));
      ClickMark(FindIndexed<QRadioButton>(*w, "Option1", 4));
      TypeInto(Find<QLineEdit>(*w, "Text3"),
               setup.endsWith(QLatin1String("big offset")) ? QStringLiteral("40000") : QString());
    }
    // The button name comes from the data row as a QString and is turned into the char* that Find
    // takes.
    Click(Find<QPushButton>(*w, button.toLatin1().constData()));
    QCOMPARE(int(dialogs_->Messages().size()), texts.size());
    for (int i = 0; i < texts.size(); ++i) {
      QCOMPARE(dialogs_->Messages()[i].text, texts[i]);
      QCOMPARE(dialogs_->Messages()[i].title, title);
      QCOMPARE(dialogs_->Messages()[i].buttons, MessageButtons::Ok);
    }
    QCOMPARE(w->isVisible(), staysOpen);
    // A refusal that keeps the window open must leave the store equal and tick nothing.
    if (staysOpen) {
      QVERIFY(settings_ == before);
      QCOMPARE(ticks_, 0);
    } else {
      // The rows that only notify are all bar rows, so a new sign of 1 shows the bars mark was
      // stored once from 0.
      QCOMPARE(ticks_, 1);
      QCOMPARE(settings_.signs.bar, int16_t(1));
    }
    // Nothing opened beside the window.
    QVERIFY(!w->findChild<MaskColourPicker*>());
  }

  // Stored count 1 means only the top bar. Style 2 and text position "0" must show as Option4
  // index 2, Option1 index 0, and a left-aligned sample.
  void barsKeepWhatWasStoredAndCountEveryOk() {
    settings_.signs.bar = 1;
    settings_.bars.count = 1;
    settings_.bars.topText = QStringLiteral("顶部");
    settings_.bars.style = 2;
    settings_.bars.textPosition = QStringLiteral("0");
    {
      auto w = Open(QStringLiteral("FrmBars"));
      QVERIFY(FindIndexed<QCheckBox>(*w, "Check1", 0)->isChecked());
      QVERIFY(!FindIndexed<QCheckBox>(*w, "Check1", 1)->isChecked());
      QCOMPARE(Find<QLineEdit>(*w, "Text1")->text(), QStringLiteral("顶部"));
      QVERIFY(FindIndexed<QRadioButton>(*w, "Option4", 2)->isChecked());
      QVERIFY(FindIndexed<QRadioButton>(*w, "Option1", 0)->isChecked());
      QCOMPARE(Find<QLineEdit>(*w, "TxtExample")->alignment() & Qt::AlignHorizontal_Mask,
               Qt::AlignLeft);
      // Both bars again, the text on the right, a colour, and a font of 10.5 points.
      ClickMark(FindIndexed<QCheckBox>(*w, "Check1", 1));
      // Option1 index 1 puts the text on the right and is stored as "1".
      ClickMark(FindIndexed<QRadioButton>(*w, "Option1", 1));
      // 0x00FFFF shows as QColor(255,255,0), yellow. Red sits in the low byte of these values, the
      // same way red is 0x0000FF for the picked pixel.
      dialogs_->AnswerNextColour(0x00FFFF);
      Click(Find<QPushButton>(*w, "Command5"));
      // The size 10.5 is stored as 10, while 11.5 in the text test becomes 12, so halves go to the
      // even whole number.
      dialogs_->AnswerNextFont(FontSpec{QStringLiteral("Liberation Serif"), 10.5f, false, true});
      Click(Find<QPushButton>(*w, "Command4"));
      QCOMPARE(Find<QLineEdit>(*w, "TxtExample")->palette().color(QPalette::Base),
               QColor(255, 255, 0));
      QVERIFY(Find<QLineEdit>(*w, "TxtExample")->font().italic());
      Click(Find<QPushButton>(*w, "Command1"));
    }
    QCOMPARE(settings_.signs.bar, int16_t(2));
    // Both bars ticked give count 3, which is 1 for the top plus 2 for the bottom.
    QCOMPARE(settings_.bars.count, int16_t(3));
    QCOMPARE(settings_.bars.textPosition, QStringLiteral("1"));
    QCOMPARE(settings_.bars.colour, WinColor(0x00FFFF));
    QCOMPARE(settings_.bars.font.sizePt, 10.0f);
    QVERIFY(settings_.bars.font.italic);
    auto again = Open(QStringLiteral("FrmBars"));
    QVERIFY(FindIndexed<QCheckBox>(*again, "Check1", 0)->isChecked());
    QVERIFY(FindIndexed<QCheckBox>(*again, "Check1", 1)->isChecked());
    // The window's own state also reports both sides as 3 when it reopens on that count.
    QCOMPARE(static_cast<BarsWindow*>(again.get())->State().sides, int16_t(3));
    // Cancel stores nothing.
    const MarkSettings before = settings_;
    // The style is changed before Cancel, so a store written on Cancel would show here.
    ClickMark(FindIndexed<QRadioButton>(*again, "Option4", 1));
    Click(Find<QPushButton>(*again, "Command2"));
    QVERIFY(!again->isVisible());
    QVERIFY(settings_ == before);
  }

  void textColourKeepsTheBoxReadable_data() {
    QTest::addColumn<QString>("window");
    QTest::addRow("text watermark") << "FrmTxtWM";
    QTest::addRow("text logo") << "FrmTxtLogo";
  }
  // For a white text colour the text box turns black with white text, and for black it turns white
  // again, so the typed text stays readable.
  void textColourKeepsTheBoxReadable() {
    QFETCH(QString, window);
    auto w = Open(window);
    auto* strText = Find<QLineEdit>(*w, "StrText");
    // This rereads the palette on every call, so each comparison sees the current colour.
    const auto background = [strText] { return strText->palette().color(QPalette::Base); };
    QCOMPARE(background(), QColor(Qt::white));
    dialogs_->AnswerNextColour(kWhite);
    Click(Find<QPushButton>(*w, "Command4"));
    QCOMPARE(background(), QColor(Qt::black));
    QCOMPARE(strText->palette().color(QPalette::Text), QColor(Qt::white));
    dialogs_->AnswerNextColour(kBlack);
    Click(Find<QPushButton>(*w, "Command4"));
    QCOMPARE(background(), QColor(Qt::white));
    // A strikethrough chosen in the font dialog shows and is stored; the size in whole points.
    dialogs_->AnswerNextFont(
        FontSpec{QStringLiteral("Liberation Sans"), 11.5f, false, false, true, false});
    // Strikethrough shows in the box at once. 11.5 points is stored as 12.
    Click(Find<QPushButton>(*w, "Command3"));
    QVERIFY(strText->font().strikeOut());
    // White is chosen again so the reopened window must restore the black box from the stored
    // colour.
    dialogs_->AnswerNextColour(kWhite);
    Click(Find<QPushButton>(*w, "Command4"));
    TypeInto(strText, QStringLiteral("奥斯特雷"));
    Click(Find<QPushButton>(*w, "Command1"));
    QVERIFY(!w->isVisible());
    const bool watermark = window == QLatin1String("FrmTxtWM");
    const FontSpec stored = watermark ? settings_.textWatermark.font : settings_.textLogo.font;
    QVERIFY(stored.strikeThrough);
    QCOMPARE(stored.sizePt, 12.0f);
    QCOMPARE(watermark ? settings_.textWatermark.text : settings_.textLogo.text,
             QStringLiteral("奥斯特雷"));
    // A stored white colour shows a black box on reopening.
    auto again = Open(window);
    QCOMPARE(Find<QLineEdit>(*again, "StrText")->palette().color(QPalette::Base),
             QColor(Qt::black));
    QCOMPARE(Find<QLineEdit>(*again, "StrText")->text(), QStringLiteral("奥斯特雷"));
    QVERIFY(Find<QLineEdit>(*again, "StrText")->font().strikeOut());
  }

  // Typing 300 in the blend box neither moves the slider from 128 nor stops OK. The stored blend
  // is the slider value.
  void textWatermarkStoresTheSliderNotTheBox() {
    auto w = Open(QStringLiteral("FrmTxtWM"));
    TypeInto(Find<QLineEdit>(*w, "StrText"), QStringLiteral("水印"));
    TypeInto(Find<QLineEdit>(*w, "Text6"), QStringLiteral("300"));
    QCOMPARE(Find<QSlider>(*w, "Slider1")->value(), 128);
    // With "绝对位置" chosen, the relative boxes do not count.
    Find<QLineEdit>(*w, "Text3")->setText(QStringLiteral("55"));
    TypeInto(Find<QLineEdit>(*w, "Text1"), QStringLiteral("7"));
    Click(Find<QPushButton>(*w, "Command1"));
    QCOMPARE(settings_.textWatermark.blend, int16_t(128));
    QCOMPARE(settings_.textWatermark.position, QStringLiteral("0"));
    QCOMPARE(settings_.textWatermark.x, int16_t(7));
    QCOMPARE(settings_.textWatermark.y, int16_t(0));
    // Reopened: the stored strength and place are shown.
    settings_.textWatermark.blend = 60;
    settings_.textWatermark.position = QStringLiteral("9");
    settings_.textWatermark.x = 3;
    settings_.textWatermark.y = 4;
    auto again = Open(QStringLiteral("FrmTxtWM"));
    QCOMPARE(Find<QSlider>(*again, "Slider1")->value(), 60);
    QCOMPARE(Find<QLineEdit>(*again, "Text6")->text(), QStringLiteral("60"));
    // Position "9" selects Option1 index 9, and the offsets 3 and 4 go to the relative boxes.
    QVERIFY(FindIndexed<QRadioButton>(*again, "Option1", 9)->isChecked());
    QCOMPARE(Find<QLineEdit>(*again, "Text3")->text(), QStringLiteral("3"));
    QCOMPARE(Find<QLineEdit>(*again, "Text4")->text(), QStringLiteral("4"));
    // The absolute box shows 0 because the stored position is relative.
    QCOMPARE(Find<QLineEdit>(*again, "Text1")->text(), QStringLiteral("0"));
  }

  // The two image windows: the picture, the picker and what reopening shows.
  void imageWindowsPickTheMaskColour_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("mode");
    // The mode is the number the picker reports: 1 for the watermark, 2 for the logo.
    QTest::addRow("image watermark") << "FrmImgWM" << 1;
    QTest::addRow("image logo") << "FrmImgLogo" << 2;
  }
  void imageWindowsPickTheMaskColour() {
    QFETCH(QString, window);
    QFETCH(int, mode);
    const QString picture = MarkPicture();
    auto w = Open(window);
    auto* iw = static_cast<ImageMarkWindow*>(w.get());
    // An empty answer stands for a cancelled file dialog. The window must keep no path.
    dialogs_->AnswerNextOpenFile(std::nullopt);
    Click(Find<QPushButton>(*w, "Command1"));  // cancelled: nothing chosen
    QVERIFY(iw->MarkPicturePath().isEmpty());
    dialogs_->AnswerNextOpenFile(picture);
    Click(Find<QPushButton>(*w, "Command1"));
    QCOMPARE(iw->MarkPicturePath(), picture);

    Click(Find<QPushButton>(*w, "Command2"));
    MaskColourPicker* picker = iw->Picker();
    QVERIFY(picker && picker->isVisible());
    QCOMPARE(int(picker->PickerMode()), mode);
    // 34×24 is the 30×20 picture plus 2 pixels on each side, the same 2 that the click points add.
    QCOMPARE(picker->size(), QSize(34, 24));
    // The picker sits just right of the window's frame, with the tops aligned.
    QCOMPARE(picker->frameGeometry().left(), w->frameGeometry().right() + 1);
    QCOMPARE(picker->frameGeometry().top(), w->frameGeometry().top());
    auto* box = Find<QLabel>(*picker, "Picture1");
    // Left clicks pick; the last pick wins.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(2 + 15, 2 + 10));
    QCOMPARE(iw->MaskColour(), kWhite);
    // The point (3,3) is picture pixel (1,1), red. The pick replaces the white one and leaves the
    // picker open.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(2 + 1, 2 + 1));
    QCOMPARE(iw->MaskColour(), WinColor(0x0000FF));
    QVERIFY(picker->isVisible());

    // Option1 index 6 is stored as position "6", and 9 goes to x.
    ClickMark(FindIndexed<QRadioButton>(*w, "Option1", 6));
    TypeInto(Find<QLineEdit>(*w, "Text3"), QStringLiteral("9"));
    Click(Find<QPushButton>(*w, "Command3"));
    QVERIFY(!w->isVisible());
    // QTRY_VERIFY keeps processing events until Picker() returns null or the timeout runs out.
    QTRY_VERIFY(!iw->Picker());  // OK closed the picker
    QCOMPARE(ticks_, 1);
    const bool watermark = mode == 1;
    if (watermark) {
      // A sign of 0 becomes 1 on the first OK. The blend keeps its default of 128 because it was
      // never touched.
      QCOMPARE(settings_.signs.imageWatermark, int16_t(1));
      QCOMPARE(settings_.imageWatermark.picturePath, picture);
      QCOMPARE(settings_.imageWatermark.maskColour, WinColor(0x0000FF));
      QCOMPARE(settings_.imageWatermark.position, QStringLiteral("6"));
      QCOMPARE(settings_.imageWatermark.x, int16_t(9));
      QCOMPARE(settings_.imageWatermark.blend, int16_t(128));
    } else {
      QCOMPARE(settings_.signs.imageLogo, int16_t(1));
      QCOMPARE(settings_.imageLogo.picturePath, picture);
      QCOMPARE(settings_.imageLogo.maskColour, WinColor(0x0000FF));
      QCOMPARE(settings_.imageLogo.position, QStringLiteral("6"));
      QCOMPARE(settings_.imageLogo.x, int16_t(9));
    }

    // Reopened: picture, position, offsets and colour as stored.
    auto again = Open(window);
    auto* ia = static_cast<ImageMarkWindow*>(again.get());
    QVERIFY(FindIndexed<QRadioButton>(*again, "Option1", 6)->isChecked());
    QCOMPARE(Find<QLineEdit>(*again, "Text3")->text(), QStringLiteral("9"));
    QCOMPARE(ia->MaskColour(), WinColor(0x0000FF));
    // OK on the reopened window without choosing the picture again must pass, because the stored
    // path is enough.
    dialogs_->ClearMessages();
    Click(Find<QPushButton>(*again, "Command3"));
    QVERIFY(dialogs_->Messages().empty());
    QVERIFY(!again->isVisible());
    QCOMPARE(watermark ? settings_.signs.imageWatermark : settings_.signs.imageLogo, int16_t(2));
  }

  // Besides Cancel (Command4), closing the settings window and a right click on the picture must
  // each make the picker go away.
  void cancelAndClosingCloseThePicker_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("how");
    QTest::addRow("watermark, cancel") << "FrmImgWM"
                                       << "Command4";
    QTest::addRow("logo, cancel") << "FrmImgLogo"
                                  << "Command4";
    QTest::addRow("logo, window closed") << "FrmImgLogo"
                                         << "close";
    QTest::addRow("watermark, right click") << "FrmImgWM"
                                            << "right";
  }
  // After each way of closing, the picker is gone, no tick happened, and neither image sign moved
  // from 0.
  void cancelAndClosingCloseThePicker() {
    QFETCH(QString, window);
    QFETCH(QString, how);
    auto w = Open(window);
    auto* iw = static_cast<ImageMarkWindow*>(w.get());
    dialogs_->AnswerNextOpenFile(MarkPicture());
    Click(Find<QPushButton>(*w, "Command1"));
    Click(Find<QPushButton>(*w, "Command2"));
    QVERIFY(iw->Picker()->isVisible());
    if (how == QLatin1String("close")) {
      w->close();
    } else if (how == QLatin1String("right")) {
      QTest::mouseClick(Find<QLabel>(*iw->Picker(), "Picture1"), Qt::RightButton, {}, QPoint(5, 5));
      // A right click ends only the picker. The settings window stays open.
      QVERIFY(w->isVisible());
    } else {
      Click(Find<QPushButton>(*w, how.toLatin1().constData()));
    }
    QTRY_VERIFY(!iw->Picker());
    QCOMPARE(ticks_, 0);
    QCOMPARE(settings_.signs.imageWatermark + settings_.signs.imageLogo, 0);
  }

  // "按图片宽度缩放": off in a fresh window; OK stores what the box says (and for an image mark
  // the width in % beside it, which counts only while the box is ticked); opened again, the
  // window shows what was stored.
  void fitWidthIsShownAndStored_data() {
    QTest::addColumn<QString>("window");
    QTest::addRow("bars") << "FrmBars";
    QTest::addRow("text watermark") << "FrmTxtWM";
    QTest::addRow("text logo") << "FrmTxtLogo";
    QTest::addRow("image watermark") << "FrmImgWM";
    QTest::addRow("image logo") << "FrmImgLogo";
  }
  void fitWidthIsShownAndStored() {
    QFETCH(QString, window);
    const bool image = window.startsWith(QLatin1String("FrmImg"));
    const QString picture = MarkPicture();
    // Returns the stored tick and the width in percent. The width is -1 for marks that have no
    // width.
    const auto stored = [&]() -> std::pair<bool, int> {
      const MarkSettings& s = settings_;
      if (window == QLatin1String("FrmBars")) return {s.bars.fitWidth, -1};
      if (window == QLatin1String("FrmTxtWM")) return {s.textWatermark.fitWidth, -1};
      if (window == QLatin1String("FrmTxtLogo")) return {s.textLogo.fitWidth, -1};
      if (window == QLatin1String("FrmImgWM"))
        return {s.imageWatermark.fitWidth, s.imageWatermark.widthPercent};
      return {s.imageLogo.fitWidth, s.imageLogo.widthPercent};
    };
    // Opens the window, checks what it shows, sets the box (and the width) and takes OK.
    const auto session = [&](bool shown, int shownPercent, bool fit, int percent) {
      auto w = Open(window);
      auto* box = Find<QCheckBox>(*w, "ChkFitWidth");
      QVERIFY(box);
      QCOMPARE(box->text(), QStringLiteral("按图片宽度缩放(&Z)"));
      QCOMPARE(box->isChecked(), shown);
      auto* width = w->findChild<QSpinBox*>(QStringLiteral("TxtWidthPercent"));
      // Only the image windows have the width box, limited to 1..100 and enabled only while the
      // tick box is ticked.
      QCOMPARE(width != nullptr, image);
      if (image) {
        QCOMPARE(width->value(), shownPercent);
        QCOMPARE(width->minimum(), 1);
        QCOMPARE(width->maximum(), 100);
        QCOMPARE(width->isEnabled(), shown);
      }
      if (box->isChecked() != fit) ClickMark(box);
      QCOMPARE(box->isChecked(), fit);
      if (image) QCOMPARE(width->isEnabled(), fit);
      if (image && fit) {
        // Selecting all first makes the typed digits replace the old value instead of adding to
        // it.
        width->setFocus();
        width->selectAll();
        QTest::keyClicks(width, QString::number(percent));
        QCOMPARE(width->value(), percent);
      }
      // Text windows need a text and image windows need a picture, or OK would be refused and the
      // session would end with the window open.
      if (window.startsWith(QLatin1String("FrmTxt")))
        TypeInto(Find<QLineEdit>(*w, "StrText"), QStringLiteral("文字"));
      if (image) {
        dialogs_->AnswerNextOpenFile(picture);
        Click(Find<QPushButton>(*w, "Command1"));
      }
      Click(Find<QPushButton>(*w, OkName(window)));
      QVERIFY(!w->isVisible());
    };
    // A fresh window shows the box unticked with kDefaultWidthPercent. This session ticks it and
    // types 35.
    session(false, kDefaultWidthPercent, true, 35);
    // A failed QCOMPARE inside the lambda returns only from the lambda, so the test stops here on
    // its own.
    if (QTest::currentTestFailed()) return;
    QCOMPARE(stored(), std::make_pair(true, image ? 35 : -1));
    // Unticked, the width stays as it was.
    session(true, 35, false, 35);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(stored(), std::make_pair(false, image ? 35 : -1));
    // The third window must show the box unticked with 35 kept. Three accepted OKs make three
    // ticks.
    session(false, 35, false, 35);
    if (QTest::currentTestFailed()) return;
    QVERIFY(dialogs_->Messages().empty());
    QCOMPARE(ticks_, 3);
  }

  // A mark ticked on the main window and run without ever being set up: the load copes.
  void imageWindowsLoadAMarkNeverSetUp_data() {
    QTest::addColumn<QString>("window");
    QTest::addRow("image watermark") << "FrmImgWM";
    QTest::addRow("image logo") << "FrmImgLogo";
  }
  void imageWindowsLoadAMarkNeverSetUp() {
    QFETCH(QString, window);
    // Signs of 1 with a default store stand for a mark that was ticked but never set up, which the
    // window must still load.
    settings_.signs.imageWatermark = settings_.signs.imageLogo = 1;
    auto w = Open(window);
    QVERIFY(FindIndexed<QRadioButton>(*w, "Option1", 0)->isChecked());
    // The never-set-up mark opens at position index 0 with a black mask colour.
    QCOMPARE(static_cast<ImageMarkWindow*>(w.get())->MaskColour(), kBlack);
    if (window == QLatin1String("FrmImgWM")) {
      // Only the watermark has a blend. Loading the unset value shows one range message and falls
      // back to 128 on both the slider and the box.
      QCOMPARE(dialogs_->Messages().size(), size_t(1));
      QCOMPARE(dialogs_->Messages()[0].text, QStringLiteral("必须输入1~255的整数"));
      QCOMPARE(dialogs_->Messages()[0].title, QStringLiteral("Error"));
      QCOMPARE(Find<QSlider>(*w, "Slider1")->value(), 128);
      QCOMPARE(Find<QLineEdit>(*w, "Text6")->text(), QStringLiteral("128"));
    } else {
      QVERIFY(dialogs_->Messages().empty());
    }
  }
};

QTEST_MAIN(SettingsWindowsTest)
#include "tst_settings_windows.moc"
