// What the program keeps from one start to the next, the mark presets, the preview, and the runs
// that refuse a ticked mark with nothing to draw: driven through the windows as a user would.

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <functional>

#include "marking/MarkSettings.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"
#include "platform/PictureBox.h"
#include "support/Controls.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"
#include "support/ToolTestPictures.h"
#include "support/WindowFixture.h"
#include "ui/main/MainWindow.h"
#include "ui/main/PreviewWindow.h"
#include "ui/settings/BlendControl.h"

using namespace ostrelay;
using namespace ostrelay::test;

namespace {

// The size of the pictures init writes into the folder; the preview test writes larger ones over
// them, and the watermark test replaces p0.jpg with a solid one of this size.
constexpr int kWidth = 640;
constexpr int kHeight = 480;

// True when the red, green and blue channels of a and b each differ by at most tolerance; alpha is
// not compared. For example qRgb(10, 0, 250) and qRgb(0, 0, 255) differ by 10, 0 and 5, so they
// are near at tolerance 24 but not at 8.
bool Near(QRgb a, QRgb b, int tolerance) {
  return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
         std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// The bytes of every file of a folder, by name.
std::map<QString, QByteArray> FilesOf(const QString& folder) {
  // Keyed by file name, with subfolders left out by QDir::Files, so two runs' output folders
  // compare with == by names and bytes, whatever order the listing gives.
  std::map<QString, QByteArray> files;
  for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files))
    files[f.fileName()] = ReadAll(f.filePath());
  return files;
}

}  // namespace

// Each test gets a fresh program over a folder of two noisy pictures from init and drops it in
// cleanup; program_ owns the program and main_ points at its current main window, which every
// Restart replaces.
class RememberedTest : public QObject {
  Q_OBJECT

  std::unique_ptr<WindowFixture> program_;
  // Not owning; each test reassigns it from Restart, and the helpers below read it, so it must be
  // updated after every restart before a helper is used.
  MainWindow* main_ = nullptr;

  QString PicturesPath(const QString& name) const { return program_->Pictures().filePath(name); }
  // Asked of the running program rather than fixed, so it names the file that program reads and
  // writes.
  QString SettingsFile() const { return main_->Run().SettingsPath(); }

  // A mark picture: red with a white square in the middle.
  QString MarkPicture() { return SaveFramedMark(PicturesPath(QStringLiteral("marks/mark.bmp"))); }

  // Clicks a main window button, then looks the opened window up by its name among the main
  // window's children; callers check the result before using it.
  QWidget* OpenFromMain(const char* button, const char* window) {
    Click(Find<QPushButton>(*main_, button));
    return main_->Children().Find(QLatin1String(window));
  }

  // The text watermark and the image logo, set up through their windows.
  void ConfigureTwoMarks() {
    QWidget* text = OpenFromMain("Command7", "FrmTxtWM");
    QVERIFY(text);
    TypeInto(Find<QLineEdit>(*text, "StrText"), QStringLiteral("Ostrelay © <相机>"));
    // The scripted answer is queued before the click, because the click asks for the font; the
    // same order holds for the colour and file answers below.
    program_->Dialogs().AnswerNextFont(
        FontSpec{QStringLiteral("Liberation Sans"), 28, true, true, false, false});
    Click(Find<QPushButton>(*text, "Command3"));
    program_->Dialogs().AnswerNextColour(0x0000FF);
    Click(Find<QPushButton>(*text, "Command4"));
    // Member 3 of the Option1 radio array; the broken-key test expects this as the stored
    // watermark position "3".
    ClickMark(FindIndexed<QRadioButton>(*text, "Option1", 3));
    TypeInto(Find<QLineEdit>(*text, "Text3"), QStringLiteral("12"));
    TypeInto(Find<QLineEdit>(*text, "Text4"), QStringLiteral("7"));
    // Becomes the watermark blend of 200 that the restart test checks after reloading.
    TypeInto(Find<QLineEdit>(*text, "Text6"), QStringLiteral("200"));
    Click(Find<QPushButton>(*text, "Command1"));
    // The OK click must have closed the window.
    QVERIFY(!text->isVisible());

    QWidget* logo = OpenFromMain("Command4", "FrmImgLogo");
    QVERIFY(logo);
    program_->Dialogs().AnswerNextOpenFile(MarkPicture());
    Click(Find<QPushButton>(*logo, "Command1"));
    // Member 8 here is the logo position "8" that the later tests expect.
    ClickMark(FindIndexed<QRadioButton>(*logo, "Option1", 8));
    Click(Find<QPushButton>(*logo, "Command3"));
    QVERIFY(!logo->isVisible());
  }

  // Runs a batch of the folder and waits for its end.
  void RunBatch() {
    Click(Find<QPushButton>(*main_, "Command3"));
    // Polls for up to 30 s; a timeout only warns, so the test goes on and its checks on the output
    // then report the problem.
    if (!QTest::qWaitFor([this] { return !main_->IsRunning(); }, 30000))
      qWarning("the batch did not end");
  }

  // The folder is chosen after showing the window, so runs and previews work on the test's
  // pictures.
  void StartProgram() {
    main_ = &program_->ShowMain();
    main_->SelectFolder(program_->Pictures().path());
  }

 private Q_SLOTS:
  void init() {
    program_.reset();  // the last program gives its folder back before the next one takes it
    program_ = std::make_unique<WindowFixture>();
    // Two 640x480 pictures, p0.jpg and p1.jpg, so each run writes two outputs.
    for (int i = 0; i < 2; ++i)
      NoisyPicture(kWidth, kHeight, 7 + i).save(PicturesPath(QStringLiteral("p%1.jpg").arg(i)));
    StartProgram();
  }
  void cleanup() {
    // Cleared before the program that owns the window is released.
    main_ = nullptr;
    program_.reset();
  }

  // Two marks configured, the program closed and started again: ticks, texts, fonts, places and
  // the window's choices are as they were, the windows open on them, and a run gives the same
  // pictures.
  void aRestartKeepsTheMarksAndTheChoices() {
    ConfigureTwoMarks();
    ClickMark(Find<QRadioButton>(*main_, "Option2"));  // BMP
    // 3 selects every picture, which the restart later reads back as "allpic".
    main_->ShowFileType(3);                            // every picture
    // The value is only stored and compared after the restart.
    main_->SetJPEGFlags(0x300 | 90);
    main_->SetKeepMetadata(false);
    RunBatch();
    // The first run's outputs are kept by name and bytes, then the temp folder is deleted so the
    // second run's files can only come from that run.
    const std::map<QString, QByteArray> before = FilesOf(PicturesPath(QStringLiteral("temp")));
    QCOMPARE(before.size(), size_t(2));
    // A copy by value, so the checks after Restart compare with what was configured, not with the
    // reloaded settings.
    const MarkSettings configured = program_->Settings();
    QVERIFY(QDir(PicturesPath(QStringLiteral("temp"))).removeRecursively());

    main_ = &program_->Restart();
    main_->show();
    const MarkSettings& back = program_->Settings();
    QVERIFY(back.textWatermark == configured.textWatermark);
    QVERIFY(back.imageLogo == configured.imageLogo);
    // The two marks are compared first so a mismatch shows which one, before the whole settings
    // are compared.
    QVERIFY(back == configured);
    QCOMPARE(back.textWatermark.font.name, QStringLiteral("Liberation Sans"));
    QCOMPARE(back.textWatermark.blend, int16_t(200));
    // Only the two marks configured through their windows are expected ticked: the text watermark
    // and the image logo.
    for (const auto& [box, ticked] :
         {std::pair{"BarChk", false}, std::pair{"TLChk", false}, std::pair{"ILChk", true},
          std::pair{"IWMChk", false}, std::pair{"TWMChk", true}})
      QCOMPARE(Find<QCheckBox>(*main_, box)->isChecked(), ticked);
    QVERIFY(Find<QRadioButton>(*main_, "Option2")->isChecked());
    QVERIFY(FindIndexed<QRadioButton>(*main_, "Option3", 1)->isChecked());
    QCOMPARE(main_->CurrentFileType(), QStringLiteral("allpic"));
    QCOMPARE(main_->JPEGFlags(), 0x300 | 90);
    QCOMPARE(main_->KeepMetadata(), false);
    // The folder comes back as an absolute path.
    QCOMPARE(main_->FilePath(), QDir(program_->Pictures().path()).absolutePath());

    // The windows open on what was stored.
    QWidget* text = OpenFromMain("Command7", "FrmTxtWM");
    QVERIFY(text);
    QCOMPARE(Find<QLineEdit>(*text, "StrText")->text(), QStringLiteral("Ostrelay © <相机>"));
    QVERIFY(FindIndexed<QRadioButton>(*text, "Option1", 3)->isChecked());
    QCOMPARE(Find<QLineEdit>(*text, "Text6")->text(), QStringLiteral("200"));
    Click(Find<QPushButton>(*text, "Command2"));
    QWidget* logo = OpenFromMain("Command4", "FrmImgLogo");
    QVERIFY(logo);
    QVERIFY(FindIndexed<QRadioButton>(*logo, "Option1", 8)->isChecked());
    program_->Dialogs().ClearMessages();
    Click(Find<QPushButton>(*logo, "Command3"));  // OK without choosing the picture again
    // No message means the stored picture path was accepted without choosing it again.
    QVERIFY(program_->Dialogs().Messages().empty());

    RunBatch();
    // After the restart the same settings must give byte-identical files under the same names.
    QVERIFY(FilesOf(PicturesPath(QStringLiteral("temp"))) == before);

    // A tick the user takes off is remembered without a run.
    ClickMark(Find<QCheckBox>(*main_, "TWMChk"));
    main_ = &program_->Restart();
    QVERIFY(!Find<QCheckBox>(*main_, "TWMChk")->isChecked());
    QVERIFY(Find<QCheckBox>(*main_, "ILChk")->isChecked());
    QVERIFY(program_->Settings().textWatermark == configured.textWatermark);
  }

  // A settings file with a malformed or missing key keeps that key's default; the rest loads.
  void aBrokenKeyKeepsItsDefaultAndTheRestLoads() {
    ConfigureTwoMarks();
    const QString ini = SettingsFile();
    std::optional<IniDocument> doc = IniDocument::Load(ini);
    QVERIFY(doc);
    // Three values are broken: a blend that is not a number, a bold that is not a boolean, and an
    // OutputPlace of 7.
    doc->SetValue(QStringLiteral("TxtWM"), QStringLiteral("TxtWMblend"), QStringLiteral("lots"));
    doc->SetValue(QStringLiteral("TxtWM"), QStringLiteral("TxtWMfontbold"), QStringLiteral("yes"));
    doc->SetValue(QStringLiteral("Options"), QStringLiteral("OutputPlace"), QStringLiteral("7"));
    QVERIFY(doc->Save(ini));
    // The file is read in the ANSI code page, the ILY line cut out whole and written back, so that
    // key is missing rather than empty; the pattern needs CRLF line ends, as the saved files use.
    QString text = FromAnsi(ReadAll(ini));
    text.remove(QRegularExpression(QStringLiteral("ILY=[^\r\n]*\r\n")));
    WriteAll(ini, ToAnsi(text));

    main_ = &program_->Restart();
    const MarkSettings& back = program_->Settings();
    // The broken blend and bold fall back to 0 and false while the text and position of the same
    // section still load.
    QCOMPARE(back.textWatermark.blend, int16_t(0));
    QCOMPARE(back.textWatermark.font.bold, false);
    QCOMPARE(back.textWatermark.text, QStringLiteral("Ostrelay © <相机>"));
    QCOMPARE(back.textWatermark.position, QStringLiteral("3"));
    // The logo keeps its position even with its ILY line gone.
    QCOMPARE(back.imageLogo.position, QStringLiteral("8"));
    QVERIFY(Find<QCheckBox>(*main_, "TWMChk")->isChecked());
    // The same Option3 member as after configuring is still checked despite the OutputPlace of 7.
    QVERIFY(FindIndexed<QRadioButton>(*main_, "Option3", 1)->isChecked());
  }

  // A preset saved and loaded gives back every key of every section.
  void aPresetRoundTripsEveryKey() {
    // A reference into the live settings, so these assignments are what the preset is saved from;
    // every field gets a value away from its default.
    MarkSettings& s = program_->Settings();
    s.bars = {QStringLiteral("上 <日期>"),
              QStringLiteral("下"),
              0x00FF8000,
              0x0000FF00,
              2,
              QStringLiteral("1"),
              FontSpec{QStringLiteral("AR PL UMing CN"), 10.5f, true, false, true, true},
              3};
    s.textLogo = {QStringLiteral("LOGO"),
                  255,
                  FontSpec{QStringLiteral("Liberation Serif"), 9, false, true, false, true},
                  QStringLiteral("4"),
                  -3,
                  12,
                  0};
    s.textWatermark = {QStringLiteral("© 2026"),
                       0x00808080,
                       FontSpec{QStringLiteral("Liberation Sans"), 30, true, true, true, false},
                       QStringLiteral("9"),
                       5,
                       -6,
                       77};
    s.imageLogo = {MarkPicture(), 0x00FFFFFF, QStringLiteral("2"), 8, 9, 0};
    s.imageWatermark = {MarkPicture(), 0x000000FF, QStringLiteral("7"), -1, 2, 190};
    s.bars.fitWidth = true;
    s.textWatermark.fitWidth = true;
    s.imageLogo.fitWidth = true;
    s.imageLogo.widthPercent = 35;
    s.imageWatermark.widthPercent = 60;
    s.held = {true, true, true, true, true};
    for (const char* box : {"BarChk", "TLChk", "ILChk", "TWMChk"})
      Find<QCheckBox>(*main_, box)->setChecked(true);
    Find<QCheckBox>(*main_, "IWMChk")->setChecked(false);
    // The ticks are read from the main window so the loaded preset can be compared with them.
    const MarkChecks ticks = main_->CurrentRunInputs().checks;
    const MarkSettings saved = s;

    // Saved over an older file, which it replaces whole.
    const QString preset = PicturesPath(QStringLiteral("方案.ini"));
    // An older file with an unrelated section is written first; the checks below show the save
    // replaces it rather than merging into it.
    WriteAll(preset, "[Old]\r\nkey=1\r\n");
    program_->Dialogs().AnswerNextSaveFile(preset);
    main_->findChild<QAction*>(QStringLiteral("Mnu_SavePreset"))->trigger();
    QVERIFY(ReadAll(preset).startsWith("[SIGN]\r\n"));
    QVERIFY(!ReadAll(preset).contains("[Old]"));

    // A fresh program, every mark unticked and at its defaults, loads it.
    QFile::remove(SettingsFile());
    main_ = &program_->Restart();
    QVERIFY(!Find<QCheckBox>(*main_, "BarChk")->isChecked());
    program_->Dialogs().AnswerNextOpenFile(preset);
    main_->findChild<QAction*>(QStringLiteral("Mnu_LoadPreset"))->trigger();
    QVERIFY(program_->Dialogs().Messages().empty());
    QVERIFY(main_->CurrentRunInputs().checks == ticks);

    // A section of the preset: the keys that must appear in it, and how that section's part of the
    // settings is compared.
    struct Section {
      const char* name;
      std::vector<const char*> keys;
      std::function<bool(const MarkSettings&, const MarkSettings&)> same;
    };
    const Section sections[] = {
        {"SIGN",
         {"BarSign", "TLSign", "ImgWMSign", "TxtWMSign", "ILSign"},
         [&ticks](const MarkSettings& a, const MarkSettings&) {
           // The SIGN section is judged by the ticks alone, so the second settings argument is
           // unused.
           return ChecksFromSigns(a) == ticks;
         }},
        {"MyBar",
         {"strBar1", "strBar2", "BarColor", "BarFontColor", "BarStyle", "BarFontPos", "BarFontName",
          "BarFontSize", "BarFontBold", "BarFontItalic", "BarFontStrikeThrough", "BarFontUnderLine",
          "Barnum", "BarFitWidth"},
         [](const MarkSettings& a, const MarkSettings& b) { return a.bars == b.bars; }},
        {"ImgLogo",
         {"ILPos", "ILX", "ILY", "ILFileName", "ILMaskColor", "ILFitWidth", "ILWidthPercent"},
         [](const MarkSettings& a, const MarkSettings& b) { return a.imageLogo == b.imageLogo; }},
        {"TxtLogo",
         {"TLStr", "TLcolor", "TLfontname", "TLpos", "TLfontsize", "TLfontbold", "TLfontitalic",
          "TLfontstrikethrough", "TLfontunderline", "TLx", "TLy", "TLfitwidth"},
         [](const MarkSettings& a, const MarkSettings& b) { return a.textLogo == b.textLogo; }},
        {"ImgWM",
         {"ImgWMpos", "ImgWMx", "ImgWMy", "ImgWMfilename", "ImgWMmaskcolor", "ImgWMblend",
          "ImgWMfitwidth", "ImgWMwidthpercent"},
         [](const MarkSettings& a, const MarkSettings& b) {
           return a.imageWatermark == b.imageWatermark;
         }},
        {"TxtWM",
         {"TxtWMblend", "TxtWMx", "TxtWMy", "TxtWMstr", "TxtWMcolor", "TxtWMfontname", "TxtWMpos",
          "TxtWMfontsize", "TxtWMfontbold", "TxtWMfontitalic", "TxtWMfontstrikethrough",
          "TxtWMfontunderline", "TxtWMfitwidth"},
         [](const MarkSettings& a, const MarkSettings& b) {
           return a.textWatermark == b.textWatermark;
         }},
    };
    const std::optional<IniDocument> file = IniDocument::Load(preset);
    QVERIFY(file);
    // For every section each key must have a value in the file, named in the failure text, and the
    // loaded settings must equal the saved ones.
    for (const Section& section : sections) {
      for (const char* key : section.keys)
        QVERIFY2(file->Value(QLatin1String(section.name), QLatin1String(key)),
                 qPrintable(QStringLiteral("%1 %2").arg(section.name, key)));
      QVERIFY2(section.same(program_->Settings(), saved), section.name);
    }
    // The program's own settings file took the preset over.
    MarkSettings stored;
    // Reads the program's own settings file directly, showing that loading the preset also wrote
    // it.
    QVERIFY(LoadMarkSettings(stored, SettingsFile()));
    QVERIFY(stored.textWatermark == saved.textWatermark);
    QVERIFY(ChecksFromSigns(stored) == ticks);

    // Loaded while a picture is missing: the rest loads, and the missing picture is named.
    QVERIFY(QFile::remove(saved.imageLogo.picturePath));
    main_ = &program_->Restart();
    program_->Dialogs().AnswerNextOpenFile(preset);
    main_->findChild<QAction*>(QStringLiteral("Mnu_LoadPreset"))->trigger();
    // Exactly one message, and it names the missing picture with native separators.
    QCOMPARE(program_->Dialogs().Messages().size(), size_t(1));
    QVERIFY(program_->Dialogs().Messages()[0].text.contains(
        QDir::toNativeSeparators(saved.imageLogo.picturePath)));
    QVERIFY(program_->Settings().textWatermark == saved.textWatermark);
    // The logo still loads whole, path included, though its picture is gone.
    QVERIFY(program_->Settings().imageLogo == saved.imageLogo);
  }

  // The preview marks the selected picture in memory: what it shows is the marked output of a
  // run, scaled to the window; nothing is written.
  void thePreviewShowsTheMarkedPicture() {
    // 2400x1800 pictures replace the small ones, so the preview has to scale them down.
    for (int i = 0; i < 2; ++i)
      NoisyPicture(2400, 1800, 3 + i).save(PicturesPath(QStringLiteral("p%1.jpg").arg(i)));
    ConfigureTwoMarks();
    ClickMark(Find<QRadioButton>(*main_, "Option2"));  // BMP, so that the output is exact
    auto* list = Find<QListWidget>(*main_, "File1");
    // Row 1 is p1.jpg, as the next check confirms.
    list->setCurrentRow(1);
    QCOMPARE(main_->SelectedPicture(), PicturesPath(QStringLiteral("p1.jpg")));
    Click(Find<QPushButton>(*main_, "CmdPreview"));
    PreviewWindow* preview = main_->PreviewShown();
    QVERIFY(preview);
    QVERIFY(QTest::qWaitForWindowExposed(preview));
    // No temp folder: the preview wrote nothing.
    QVERIFY(!QDir(PicturesPath(QStringLiteral("temp"))).exists());
    const QImage shown = preview->Shown();
    QVERIFY(shown.width() < 2400);

    RunBatch();
    const QImage output = LoadPicture(PicturesPath(QStringLiteral("temp/p1.jpg")));
    QVERIFY(!output.isNull());
    // Picture() is the full-size marked image; both sides are converted to RGB32 so only pixels
    // are compared, not formats.
    QCOMPARE(preview->Picture().convertToFormat(QImage::Format_RGB32),
             output.convertToFormat(QImage::Format_RGB32));
    // What is shown is exactly Fitted applied to the run's output at the shown size.
    QCOMPARE(shown.convertToFormat(QImage::Format_RGB32),
             PreviewWindow::Fitted(output, shown.size()).convertToFormat(QImage::Format_RGB32));
    const QImage unmarked =
        PreviewWindow::Fitted(LoadPicture(PicturesPath(QStringLiteral("p1.jpg"))), shown.size());
    // and it differs from the unmarked original fitted the same way, so marks were drawn.
    QVERIFY(shown.convertToFormat(QImage::Format_RGB32) !=
            unmarked.convertToFormat(QImage::Format_RGB32));

    // Nothing selected: the first picture of the list.
    list->clearSelection();
    Click(Find<QPushButton>(*main_, "CmdPreview"));
    QVERIFY(preview->windowTitle().endsWith(QStringLiteral("p0.jpg")));
  }

  // The watermark windows preview the user's own text or picture on the selected photo.
  void theWatermarkWindowsPreviewOnTheSelectedPhoto() {
    // A solid blue p0.jpg makes the preview's background testable against blue.
    SolidImage(kWidth, kHeight, qRgb(0, 0, 255)).save(PicturesPath(QStringLiteral("p0.jpg")));
    main_->SelectFolder(program_->Pictures().path());
    Find<QListWidget>(*main_, "File1")->setCurrentRow(0);

    QWidget* text = OpenFromMain("Command7", "FrmTxtWM");
    QVERIFY(text);
    auto* blend = text->findChild<BlendControl*>();
    QVERIFY(blend);
    // The tolerance of 24 allows for JPEG changing the solid colour.
    const auto blue = [](QRgb c) { return Near(c, qRgb(0, 0, 255), 24); };
    // Pixel (1, 1), a corner, shows the selected photo before any text is set.
    QVERIFY(blue(blend->Preview().pixel(1, 1)));
    program_->Dialogs().AnswerNextColour(0x0000FF);  // red
    Click(Find<QPushButton>(*text, "Command4"));
    TypeInto(Find<QLineEdit>(*text, "StrText"), QStringLiteral("WWW"));
    const QImage withText = blend->Preview();
    // Counts pixels with red above 80; more than 50 of them means the typed text was drawn in the
    // chosen colour.
    int reddish = 0;
    for (int y = 0; y < withText.height(); ++y)
      for (int x = 0; x < withText.width(); ++x) reddish += qRed(withText.pixel(x, y)) > 80;
    QVERIFY(reddish > 50);
    Click(Find<QPushButton>(*text, "Command2"));

    QWidget* image = OpenFromMain("Command6", "FrmImgWM");
    QVERIFY(image);
    blend = image->findChild<BlendControl*>();
    program_->Dialogs().AnswerNextOpenFile(MarkPicture());
    Click(Find<QPushButton>(*image, "Command1"));
    const QImage withPicture = blend->Preview();
    const QPoint middle(withPicture.width() / 2, withPicture.height() / 2);
    QVERIFY(blue(withPicture.pixel(1, 1)));
    // The middle itself is the mark's white square, so the point 7 pixels below it is checked.
    QVERIFY(!blue(withPicture.pixel(middle + QPoint(0, 7))));  // the red frame, half blended
    QVERIFY(qRed(withPicture.pixel(middle + QPoint(0, 7))) > 80);

    // No photo selected: the window's own sample.
    Find<QListWidget>(*main_, "File1")->clearSelection();
    Click(Find<QPushButton>(*image, "Command4"));
    // Runs pending deleteLater calls, so the closed window is gone before the text window is
    // opened again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QWidget* again = OpenFromMain("Command7", "FrmTxtWM");
    // With no photo selected the corner is not blue: the window draws its own sample instead.
    QVERIFY(!blue(again->findChild<BlendControl*>()->Preview().pixel(1, 1)));
  }

  // A ticked mark with nothing to draw stops the run before anything is written, and says which.
  void aTickedMarkWithNothingToDrawIsRefused() {
    // One mark to refuse: its box, a change that leaves it nothing to draw, and how the expected
    // message begins.
    struct Case {
      const char* box;
      std::function<void(MarkSettings&)> set;
      const char* message;
    };
    const Case cases[] = {
        {"TWMChk",
         [](MarkSettings& s) {
           s.textWatermark = {
               QString(), 0, FontSpec{QStringLiteral("Arial"), 18}, QStringLiteral("9"), 0, 0, 128};
         },
         "已勾选文字水印，但没有要添加的文字"},
        {"TLChk",
         [](MarkSettings& s) {
           // Three blanks count as no text, like the empty text above.
           s.textLogo = {QStringLiteral("   "),
                         0,
                         FontSpec{QStringLiteral("Arial"), 18},
                         QStringLiteral("1"),
                         0,
                         0,
                         0};
         },
         "已勾选文字LOGO，但没有要添加的文字"},
        {"IWMChk",
         [](MarkSettings& s) {
           s.imageWatermark = {
               QStringLiteral("/nowhere/wm.bmp"), 0, QStringLiteral("9"), 0, 0, 128};
         },
         "已勾选图片水印，但找不到它的图片“/nowhere/wm.bmp”"},
        {"ILChk", [](MarkSettings& s) { s.imageLogo = {}; }, "已勾选图片LOGO，但没有选择图片"},
    };
    for (const Case& c : cases) {
      program_->Dialogs().ClearMessages();
      // The live settings are changed before the box is ticked.
      c.set(program_->Settings());
      auto* box = Find<QCheckBox>(*main_, c.box);
      box->setChecked(true);
      // The settings file is read before the clicks, so a refused start shows it wrote nothing.
      const QByteArray settingsBefore = ReadAll(SettingsFile());
      // Both the run and the preview must refuse with exactly one message; messages are cleared
      // between them.
      for (const char* button : {"Command3", "CmdPreview"}) {
        Click(Find<QPushButton>(*main_, button));
        QCOMPARE(program_->Dialogs().Messages().size(), size_t(1));
        QVERIFY2(program_->Dialogs().Messages()[0].text.startsWith(QString::fromUtf8(c.message)),
                 qPrintable(program_->Dialogs().Messages()[0].text));
        program_->Dialogs().ClearMessages();
      }
      // Neither a run nor a preview started, no temp folder was made, and the settings file is
      // byte for byte unchanged.
      QVERIFY(!main_->IsRunning());
      QVERIFY(!main_->PreviewShown());
      QVERIFY(!QDir(PicturesPath(QStringLiteral("temp"))).exists());
      QCOMPARE(ReadAll(SettingsFile()), settingsBefore);
      // Unticked again so the next case refuses only because of its own mark.
      box->setChecked(false);
    }
  }
};

// Creates the application and runs the test slots in order, with init before and cleanup after
// each one.
QTEST_MAIN(RememberedTest)
#include "tst_remembered.moc"
