// The pieces the five mark settings windows share: the rules they read their boxes by, the
// position frame, the digit-only offset boxes, the blend strength with its preview, and the
// font and colour dialog steps.

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QtTest>

#include "marking/MarkEdits.h"
#include "support/Controls.h"
#include "support/ScriptedDialogs.h"
#include "ui/settings/BlendControl.h"
#include "ui/settings/PositionFrame.h"

using namespace ostrelay;
using namespace ostrelay::test;

// QTest data columns need a registered metatype, so BlendEntry::Kind must be declared before
// blendEntry_data can use it as a column.
Q_DECLARE_METATYPE(ostrelay::BlendEntry::Kind)

class SettingsPiecesTest : public QObject {
  Q_OBJECT

  ScriptedDialogs dialogs_;

 private Q_SLOTS:
  // init runs before every test function and data row, so scripted answers and recorded messages
  // never carry over between cases.
  void init() { dialogs_ = ScriptedDialogs(); }

  // ---- The font dialog step: sizes in whole points, halves to even ----
  void fontDialogRoundsTheSize_data() {
    // The rows show halves going to the even neighbour: 10.5 goes down to 10 and 11.5 goes up to
    // 12, while other fractions round to the nearest whole point.
    QTest::addColumn<float>("chosen");
    QTest::addColumn<float>("kept");
    QTest::addRow("10.5 to 10") << 10.5f << 10.0f;
    QTest::addRow("11.5 to 12") << 11.5f << 12.0f;
    QTest::addRow("12.4 to 12") << 12.4f << 12.0f;
    QTest::addRow("12.6 to 13") << 12.6f << 13.0f;
    QTest::addRow("whole stays") << 9.0f << 9.0f;
  }
  void fontDialogRoundsTheSize() {
    QFETCH(float, chosen);
    QFETCH(float, kept);
    FontSpec font{QStringLiteral("Liberation Serif"), chosen, true, false, true, false};
    dialogs_.AnswerNextFont(font);
    // The starting font, Arial at 14, differs from the scripted answer, so the checks below show
    // the answer replaces it and only its size is rounded.
    const std::optional<FontSpec> got =
        ChooseWorkingFont(dialogs_, FontSpec{QStringLiteral("Arial"), 14});
    QVERIFY(got);
    QCOMPARE(got->sizePt, kept);
    QCOMPARE(got->name, font.name);
    QVERIFY(got->bold && got->strikeThrough && !got->italic && !got->underline);
  }

  void cancelledDialogsChangeNothing() {
    // No answer is scripted, so both dialogs come back cancelled and both helpers return nothing;
    // DialogsShown of 2 shows that each still opened its dialog.
    QVERIFY(!ChooseWorkingFont(dialogs_, FontSpec{}));
    QVERIFY(!ChooseWorkingColour(dialogs_, kBlack));
    QCOMPARE(dialogs_.DialogsShown(), 2);
  }

  // ---- The readable background of a text box ----
  void readableBackground_data() {
    // The background changes only when it equals the text colour: white becomes black and black
    // becomes white. Differing pairs such as red on white keep their background.
    QTest::addColumn<uint>("text");
    QTest::addColumn<uint>("background");
    QTest::addColumn<uint>("expected");
    QTest::addRow("white on white turns black") << 0xFFFFFFu << 0xFFFFFFu << 0u;
    QTest::addRow("black on black turns white") << 0u << 0u << 0xFFFFFFu;
    QTest::addRow("black on white stays") << 0u << 0xFFFFFFu << 0xFFFFFFu;
    QTest::addRow("white on black stays") << 0xFFFFFFu << 0u << 0u;
    QTest::addRow("red on white stays") << 0x0000FFu << 0xFFFFFFu << 0xFFFFFFu;
  }
  void readableBackground() {
    QFETCH(uint, text);
    QFETCH(uint, background);
    QFETCH(uint, expected);
    QCOMPARE(ReadableBackground(text, background), WinColor(expected));
  }

  // ---- Blend entries ----
  void blendEntry_data() {
    // The leading number is read and rounded half to even. 1 to 255 gives Set, and a number
    // outside that range gives Ignore. A literal 0 or no number at all gives Reset to 128, but 0.4
    // rounds to 0 and is ignored instead of reset.
    QTest::addColumn<QString>("text");
    QTest::addColumn<BlendEntry::Kind>("kind");
    QTest::addColumn<int>("value");
    QTest::addRow("whole number") << "200" << BlendEntry::Kind::Set << 200;
    QTest::addRow("12.7 rounds to 13") << "12.7" << BlendEntry::Kind::Set << 13;
    QTest::addRow("12.5 to even") << "12.5" << BlendEntry::Kind::Set << 12;
    QTest::addRow("number then letters") << "77ab" << BlendEntry::Kind::Set << 77;
    QTest::addRow("leading blanks") << "  9" << BlendEntry::Kind::Set << 9;
    QTest::addRow("300 is refused") << "300" << BlendEntry::Kind::Ignore << 0;
    QTest::addRow("negative is refused") << "-5" << BlendEntry::Kind::Ignore << 0;
    QTest::addRow("0.4 rounds below the range") << "0.4" << BlendEntry::Kind::Ignore << 0;
    QTest::addRow("huge is refused") << "1e300" << BlendEntry::Kind::Ignore << 0;
    QTest::addRow("zero resets") << "0" << BlendEntry::Kind::Reset << 128;
    QTest::addRow("empty resets") << "" << BlendEntry::Kind::Reset << 128;
    QTest::addRow("letters reset") << "abc" << BlendEntry::Kind::Reset << 128;
  }
  void blendEntry() {
    QFETCH(QString, text);
    QFETCH(BlendEntry::Kind, kind);
    QFETCH(int, value);
    const BlendEntry entry = ReadBlendEntry(text);
    QCOMPARE(entry.kind, kind);
    // An ignored entry carries no meaningful value, so its value is not compared.
    if (kind != BlendEntry::Kind::Ignore) QCOMPARE(entry.value, value);
  }

  // The box and the slider together: what the user sees after typing into `Text6`.
  void blendControl_data() {
    // Each case starts with the control at 40. An ignored entry leaves the slider at 40 and the
    // typed text in the box. A reset puts 128 into both and shows one message.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("slider");
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("message");
    QTest::addRow("300 leaves the slider") << "300" << 40 << "300" << false;
    QTest::addRow("12.7 sets 13") << "12.7" << 13 << "13" << false;
    QTest::addRow("empty puts 128 back") << "" << 128 << "128" << true;
    QTest::addRow("letters put 128 back") << "x" << 128 << "128" << true;
    QTest::addRow("255 is the top") << "255" << 255 << "255" << false;
  }
  void blendControl() {
    QFETCH(QString, typed);
    QFETCH(int, slider);
    QFETCH(QString, box);
    QFETCH(bool, message);
    QWidget window;
    // The control is parented to the local window, which deletes it when the test returns.
    auto* blend = new BlendControl(dialogs_, QStringLiteral("Error"), &window);
    window.show();
    QCOMPARE(blend->Value(), 128);
    // Moving off the default of 128 first lets the ignore row show that the slider keeps its
    // earlier value, 40, and does not fall back to 128.
    QVERIFY(blend->SetValue(40));
    auto* text6 = Find<QLineEdit>(window, "Text6");
    QCOMPARE(text6->text(), QStringLiteral("40"));
    TypeInto(text6, typed);
    QCOMPARE(Find<QSlider>(window, "Slider1")->value(), slider);
    QCOMPARE(blend->Value(), slider);
    QCOMPARE(text6->text(), box);
    QCOMPARE(dialogs_.Messages().size(), size_t(message ? 1 : 0));
    if (message) {
      QCOMPARE(dialogs_.Messages()[0].text, QStringLiteral("必须输入1~255的整数"));
      // The message title is the one passed to the constructor.
      QCOMPARE(dialogs_.Messages()[0].title, QStringLiteral("Error"));
    }
  }

  void blendSliderRefusesValuesOutsideItsRange() {
    QWidget window;
    auto* blend = new BlendControl(dialogs_, ApplicationTitle(), &window);
    // 0 and 256 lie just outside 1 to 255, so both are refused and the default of 128 stays.
    QVERIFY(!blend->SetValue(0));
    QVERIFY(!blend->SetValue(256));
    QCOMPARE(blend->Value(), 128);
  }

  // The preview shows the text sample over the background at the slider's strength.
  void blendPreviewFollowsTheSlider_data() {
    QTest::addColumn<int>("strength");
    // The two ends of the range and the default are checked.
    QTest::addRow("faint") << 1;
    QTest::addRow("half") << 128;
    QTest::addRow("opaque") << 255;
  }
  void blendPreviewFollowsTheSlider() {
    QFETCH(int, strength);
    QWidget window;
    auto* blend = new BlendControl(dialogs_, ApplicationTitle(), &window);
    // The preview is built once before the slider moves; setting the slider must then redraw it.
    blend->UpdateBlendPreview();  // as the window's load does
    Find<QSlider>(window, "Slider1")->setValue(strength);
    const QImage back = BlendSampleBackground();
    const QImage text = BlendSampleText();
    QCOMPARE(back.size(), text.size());
    const QImage& shown = blend->Preview();
    QCOMPARE(shown, BlendPreview(back, text, strength));
    // One pixel worked out by hand: (src * a + dst * (255 - a) + 127) / 255 per channel.
    const QPoint at(90, 36);
    const QRgb s = text.pixel(at), d = back.pixel(at);
    const auto mix = [strength](int src, int dst) {
      // For example, strength 128 with source 255 and destination 0 gives (32640 + 0 + 127) / 255
      // = 128 in integer division.
      return (src * strength + dst * (255 - strength) + 127) / 255;
    };
    QCOMPARE(qRed(shown.pixel(at)), mix(qRed(s), qRed(d)));
    QCOMPARE(qBlue(shown.pixel(at)), mix(qBlue(s), qBlue(d)));
    // Picture1 shows the preview image itself, converted to RGB32 so it can be compared with the
    // computed image.
    QCOMPARE(
        Find<QLabel>(window, "Picture1")->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
        shown);
    QVERIFY(!Find<QLabel>(window, "Picture2")->pixmap().isNull());
  }

  // ---- Offsets and positions ----
  void offsets_data() {
    // Choice 0 reads Text1 and Text2, and any other choice reads Text3 and Text4. Each value must
    // be 0 to 32767, and an empty box in the chosen pair is refused. Boxes outside the chosen pair
    // are not checked at all, so 99999 there still passes.
    QTest::addColumn<int>("choice");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addRow("absolute uses Text1 and Text2")
        << 0 << QStringList{"5", "6", "70", "80"} << true << 5 << 6;
    QTest::addRow("relative uses Text3 and Text4")
        << 3 << QStringList{"5", "6", "70", "80"} << true << 70 << 80;
    QTest::addRow("32767 is the largest")
        << 0 << QStringList{"32767", "0", "", ""} << true << 32767 << 0;
    QTest::addRow("above 32767 is refused")
        << 0 << QStringList{"32768", "0", "0", "0"} << false << 0 << 0;
    QTest::addRow("an empty box is refused")
        << 9 << QStringList{"0", "0", "", "4"} << false << 0 << 0;
    QTest::addRow("boxes not chosen do not count")
        << 0 << QStringList{"1", "2", "", "99999"} << true << 1 << 2;
  }
  void offsets() {
    QFETCH(int, choice);
    QFETCH(QStringList, boxes);
    QFETCH(bool, ok);
    QFETCH(int, x);
    QFETCH(int, y);
    // The four box texts are passed in the order Text1, Text2, Text3, Text4.
    const std::optional<Offsets> got =
        ChosenOffsets(choice, {boxes[0], boxes[1], boxes[2], boxes[3]});
    QCOMPARE(got.has_value(), ok);
    if (ok) {
      QCOMPARE(int(got->x), x);
      QCOMPARE(int(got->y), y);
    }
  }

  void storedPositions_data() {
    // A stored code is kept only if it is a whole number from 0 to `highest`; anything else,
    // including 9 when the highest is 8, loads as 0.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("highest");
    QTest::addColumn<int>("shown");
    QTest::addRow("a code") << "7" << 8 << 7;
    QTest::addRow("the centre of a watermark") << "9" << 9 << 9;
    QTest::addRow("no centre for a logo") << "9" << 8 << 0;
    QTest::addRow("never set up") << "" << 9 << 0;
    QTest::addRow("not a number") << "x" << 9 << 0;
    QTest::addRow("a fraction") << "2.5" << 9 << 0;
    QTest::addRow("negative") << "-1" << 9 << 0;
  }
  void storedPositions() {
    QFETCH(QString, stored);
    QFETCH(int, highest);
    QFETCH(int, shown);
    QCOMPARE(LoadedPositionCode(stored, highest), shown);
  }

  // The frame itself, with and without the centre button.
  void positionFrame_data() {
    QTest::addColumn<bool>("withCentre");
    QTest::addColumn<int>("code");
    QTest::addRow("watermark, absolute") << true << 0;
    QTest::addRow("watermark, top right") << true << 3;
    QTest::addRow("watermark, centre") << true << 9;
    QTest::addRow("logo, absolute") << false << 0;
    QTest::addRow("logo, bottom right") << false << 8;
  }
  void positionFrame() {
    QFETCH(bool, withCentre);
    QFETCH(int, code);
    QWidget window;
    // With the centre button the frame has 10 Option1 buttons, indexes 0 to 9, where 9 is the
    // centre. Without it there are 9, indexes 0 to 8.
    auto* frame = new PositionFrame(dialogs_, withCentre, &window);
    window.show();
    QCOMPARE(frame->title(), QStringLiteral("位置设置"));
    QCOMPARE(frame->objectName(), QStringLiteral("Frame1"));
    const auto options = window.findChildren<QRadioButton*>(QStringLiteral("Option1"));
    QCOMPARE(options.size(), withCentre ? 10 : 9);
    QCOMPARE(FindIndexed<QRadioButton>(window, "Option1", 0)->text(), QStringLiteral("绝对位置"));
    // A new frame starts on the absolute button 0, with all four boxes set to 0 and the relative
    // pair disabled.
    QVERIFY(FindIndexed<QRadioButton>(window, "Option1", 0)->isChecked());
    for (const char* name : {"Text1", "Text2", "Text3", "Text4"})
      QCOMPARE(Find<QLineEdit>(window, name)->text(), QStringLiteral("0"));
    QVERIFY(!Find<QLineEdit>(window, "Text3")->isEnabled());
    QCOMPARE(frame->PositionChoice(), 0);

    if (code != 0) {
      // The grid stands for the places: top right above middle right above bottom right.
      if (code == 3) {
        // The checks compare on-screen positions: button 3 sits above button 5 and to the right of
        // button 1.
        auto* topRight = FindIndexed<QRadioButton>(window, "Option1", 3);
        auto* middleRight = FindIndexed<QRadioButton>(window, "Option1", 5);
        auto* topLeft = FindIndexed<QRadioButton>(window, "Option1", 1);
        QVERIFY(topRight->y() < middleRight->y());
        QVERIFY(topLeft->x() < topRight->x());
      }
      ClickMark(FindIndexed<QRadioButton>(window, "Option1", code));
    }
    QCOMPARE(frame->PositionChoice(), code);
    const bool absolute = code == 0;
    // Only the pair that the choice reads is enabled, so the user can type only into boxes that
    // count.
    QCOMPARE(Find<QLineEdit>(window, "Text1")->isEnabled(), absolute);
    QCOMPARE(Find<QLineEdit>(window, "Text2")->isEnabled(), absolute);
    QCOMPARE(Find<QLineEdit>(window, "Text3")->isEnabled(), !absolute);
    QCOMPARE(Find<QLineEdit>(window, "Text4")->isEnabled(), !absolute);
    // The values are typed into whichever pair is enabled, and ChosenOffsets must read them back
    // from that pair.
    TypeInto(Find<QLineEdit>(window, absolute ? "Text1" : "Text3"), QStringLiteral("12"));
    TypeInto(Find<QLineEdit>(window, absolute ? "Text2" : "Text4"), QStringLiteral("34"));
    const std::optional<Offsets> got = frame->ChosenOffsets();
    QVERIFY(got);
    QCOMPARE(int(got->x), 12);
    QCOMPARE(int(got->y), 34);

    // Showing stored offsets fills the boxes of the stored place.
    frame->ShowOffsets(code, 7, 8);
    QCOMPARE(Find<QLineEdit>(window, absolute ? "Text1" : "Text3")->text(), QStringLiteral("7"));
    QCOMPARE(Find<QLineEdit>(window, absolute ? "Text2" : "Text4")->text(), QStringLiteral("8"));
  }

  // ---- The digit-only offset boxes ----
  void digitBoxes_data() {
    // Text1 starts as "0", so the kept text is that 0 followed by the digits. Each refused key
    // adds one message, and a key with nothing to refuse adds none.
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<int>("messages");
    QTest::addRow("digits") << "123"
                            << "0123" << 0;
    QTest::addRow("a letter is dropped") << "1a2"
                                         << "012" << 1;
    QTest::addRow("a minus is dropped") << "-5"
                                        << "05" << 1;
    QTest::addRow("a point is dropped") << "1.5"
                                        << "015" << 1;
    QTest::addRow("a blank is dropped") << " "
                                        << "0" << 1;
  }
  void digitBoxes() {
    QFETCH(QString, keys);
    QFETCH(QString, kept);
    QFETCH(int, messages);
    QWidget window;
    new PositionFrame(dialogs_, true, &window);
    window.show();
    auto* text1 = Find<QLineEdit>(window, "Text1");
    text1->setFocus();
    // Passing false moves the cursor to the end without selecting, so typed keys go after the
    // existing 0 and do not replace it.
    text1->end(false);
    QTest::keyClicks(text1, keys);
    QCOMPARE(text1->text(), kept);
    QCOMPARE(int(dialogs_.Messages().size()), messages);
    for (const auto& shown : dialogs_.Messages()) {
      QCOMPARE(shown.text, QStringLiteral("只能输入数字"));
      QCOMPARE(shown.title, QStringLiteral("error"));
    }
    // Backspace and Chinese through the input method.
    QTest::keyClick(text1, Qt::Key_Backspace);
    // Backspace is not refused and removes the last character.
    QCOMPARE(text1->text(), kept.chopped(1));
    // The earlier messages are cleared so the count below holds only the input-method commit.
    dialogs_.ClearMessages();
    QInputMethodEvent typed;
    typed.setCommitString(QStringLiteral("五"));
    // Text committed through an input method is checked like a key: the non-digit is dropped and
    // one message is shown.
    QApplication::sendEvent(text1, &typed);
    QCOMPARE(text1->text(), kept.chopped(1));
    QCOMPARE(dialogs_.Messages().size(), size_t(1));
  }

  // ---- Bar notices ----
  void barNotices_data() {
    // Per the rows, 1 uses the top bar, 2 the bottom bar and 3 both. Only the bars in use are
    // checked for empty text, and a single notice comes back.
    QTest::addColumn<int>("barnum");
    QTest::addColumn<QString>("top");
    QTest::addColumn<QString>("bottom");
    QTest::addColumn<QString>("notice");
    const QString none;
    QTest::addRow("top only, empty") << 1 << ""
                                     << "x" << msg::TopBarText();
    QTest::addRow("top only, filled") << 1 << "x"
                                      << "" << none;
    QTest::addRow("bottom only, empty") << 2 << "x"
                                        << "" << msg::BottomBarText();
    QTest::addRow("both, one empty") << 3 << "x"
                                     << "" << msg::BarTexts();
    QTest::addRow("both filled") << 3 << "x"
                                 << "y" << none;
  }
  void barNotices() {
    QFETCH(int, barnum);
    QFETCH(QString, top);
    QFETCH(QString, bottom);
    QFETCH(QString, notice);
    const QStringList got = BarNotices(int16_t(barnum), top, bottom);
    // An empty expected notice means the list must be empty, not a list holding one empty string.
    QCOMPARE(got, notice.isEmpty() ? QStringList() : QStringList{notice});
  }
};

QTEST_MAIN(SettingsPiecesTest)
#include "tst_settings_pieces.moc"
