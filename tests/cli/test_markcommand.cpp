// ostrelay-cli mark runs the batch run of the main window: same files, same bytes.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <map>

#include "CliRun.h"
#include "jpeg/JpegEncoder.h"
#include "marking/MarkingRun.h"
#include "platform/CodePage.h"
#include "platform/ProgramFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"

namespace ostrelay {
namespace {

using test::CliResult;

// ostrelay-cli mark ARGS...
CliResult RunCli(const QStringList& args, const QString& home, const QByteArray& input = {}) {
  // Adds the mark subcommand and allows 60 s instead of the shared 120 s default.
  return test::RunCli(QStringList{QStringLiteral("mark")} + args, home, input, 60000);
}

// Sets up two folders, one and two, holding the same two pictures, an empty program folder "home",
// and marks.ini saved with a bar and a text logo. Tests run the program on one and compare its
// output with other runs.
class MarkCommand : public testing::Test {
 protected:
  void SetUp() override {
    // Both folders get identical pictures so their outputs can be compared byte for byte. b.JPG
    // has an upper-case extension, and its output is read below as temp/b.jpg.
    for (const char* f : {"one", "two"}) {
      QDir().mkpath(dir_.filePath(QLatin1String(f)));
      test::SolidImage(120, 90, qRgb(40, 90, 160))
          .save(dir_.filePath(QLatin1String(f) + QStringLiteral("/a.jpg")));
      test::SolidImage(50, 70, qRgb(200, 30, 60))
          .save(dir_.filePath(QLatin1String(f) + QStringLiteral("/b.JPG")));
    }
    // The program folder handed to each process through OSTRELAY_HOME.
    QDir().mkpath(dir_.filePath(QStringLiteral("home")));
    settings_.textLogo.text = QStringLiteral("<日期> 文字");
    settings_.textLogo.colour = 0x0000FFFF;
    settings_.textLogo.font.name = QStringLiteral("宋体");
    settings_.textLogo.font.sizePt = 10.5f;
    settings_.textLogo.position = QStringLiteral("8");
    settings_.bars.style = 2;
    settings_.bars.count = 2;
    settings_.bars.bottomText = QStringLiteral("bottom bar");
    settings_.bars.font.name = QStringLiteral("Arial");
    settings_.bars.font.sizePt = 9;
    settings_.bars.colour = 0x00FF00FF;
    settings_.bars.textPosition = QStringLiteral("1");
    settingsFile_ = dir_.filePath(QStringLiteral("marks.ini"));
    // Only the bar and text logo are checked in the saved file. Tests may rewrite settingsFile_ or
    // save their own copies of settings_.
    SaveMarkSettings(settings_, {.bar = true, .textLogo = true}, settingsFile_);
  }

  // Holds every input and output, and is deleted when the test ends.
  QTemporaryDir dir_;
  MarkSettings settings_;
  QString settingsFile_;
};

// Folder one is marked by the separate program. Folder two is marked in this process by MarkingRun
// with the same settings, quality 80 and the same checks. The outputs must match byte for byte.
TEST_F(MarkCommand, WritesTheSameBytesAsTheWindowsBatchRun) {
  const CliResult r =
      RunCli({QStringLiteral("--settings"), settingsFile_, QStringLiteral("--quality"),
              QStringLiteral("80"), dir_.filePath(QStringLiteral("one"))},
             dir_.filePath(QStringLiteral("home")));
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  // A progress line is printed before any picture and after each one, followed by the completion
  // line. Only the start of the output is checked.
  EXPECT_TRUE(
      r.out.startsWith(QStringLiteral("共有文件 2个,完成 0个,失败0个\n"
                                      "共有文件 2个,完成 1个,失败0个\n"
                                      "共有文件 2个,完成 2个,失败0个\n"
                                      "任务完成: 任务已完成！")))
      << r.out.toStdString();

  // The same run in this process.
  test::TempProgramFolder home;
  QDir().mkpath(WorkFolder());
  test::ScriptedDialogs dialogs;
  SilentView view;
  NoTray tray;
  Clock clock;
  RunLog log;
  LabelPanel labels(dialogs);
  // The class behind the window's batch run, given the same settings_ object that marks.ini was
  // saved from.
  MarkingRun run(settings_, labels, log, dialogs, view, tray, clock);
  // Keeps the settings file inside the temporary program folder.
  run.SetSettingsPath(home.File(QStringLiteral("Ostrel.ini")));
  RunInputs inputs;
  inputs.checks = {.bar = true, .textLogo = true};
  // Folder two's pictures, filtered by the pattern of the first file type.
  inputs.pictures = PictureList::Of(dir_.filePath(QStringLiteral("two")), FileTypes()[0].pattern);
  // Keeps every default flag except the low byte, which is set to 80 to match --quality 80 given
  // to the program.
  inputs.output.jpegFlags = (JpegFlag::kDefault & ~0xFF) | 80;
  run.RunBatch(inputs);

  // Both runs write into temp beside their pictures, and b.JPG comes out as b.jpg.
  for (const char* name : {"/temp/a.jpg", "/temp/b.jpg"}) {
    const QByteArray viaCli =
        test::ReadAll(dir_.filePath(QStringLiteral("one")) + QLatin1String(name));
    // Guards against two failed reads comparing equal as empty.
    ASSERT_FALSE(viaCli.isEmpty()) << name;
    EXPECT_EQ(viaCli, test::ReadAll(dir_.filePath(QStringLiteral("two")) + QLatin1String(name)))
        << name;
  }
}

TEST_F(MarkCommand, SettingsAndLabelsWrittenInUtf8BringTheirCopyrightSignsToThePicture) {
  // The settings as a Linux editor saves them: UTF-8 with a byte order mark, CR alone between
  // lines; and a label file in UTF-8.
  settings_.textLogo.text = QStringLiteral("© <店名>");
  settings_.textLogo.position = QStringLiteral("1");  // clear of the bar
  SaveMarkSettings(settings_, {.bar = true, .textLogo = true}, settingsFile_);
  // Reads the file back through the code page, so the © sign becomes text before it is encoded
  // again as UTF-8.
  QString text = FromAnsi(test::ReadAll(settingsFile_));
  // CRLF becomes a lone CR, the line ending described above.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
  // Puts the UTF-8 byte order mark in front.
  test::WriteAll(settingsFile_, "\xEF\xBB\xBF" + text.toUtf8());
  const QString home = dir_.filePath(QStringLiteral("home"));
  QDir().mkpath(home + QStringLiteral("/label"));
  // A UTF-8 label file with no byte order mark. It maps <店名> to a text that begins with ©.
  test::WriteAll(home + QStringLiteral("/label/店名.ini"),
                 QStringLiteral("[Label]\nName=<店名>\nKey=©奥斯特雷\n").toUtf8());
  const CliResult r =
      RunCli({QStringLiteral("--settings"), settingsFile_, QStringLiteral("--format"),
              QStringLiteral("bmp"), dir_.filePath(QStringLiteral("one"))},
             home);
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();

  // The same picture marked from a settings file in the code page, with no labels and the
  // text filled in as the labels should fill it.
  auto markedWith = [&](const QString& logo, const char* name) {
    const QString folder = dir_.filePath(QLatin1String(name));
    QDir().mkpath(folder + QStringLiteral("/home"));
    QFile::copy(dir_.filePath(QStringLiteral("one/a.jpg")), folder + QStringLiteral("/a.jpg"));
    MarkSettings settings = settings_;
    settings.textLogo.text = logo;
    SaveMarkSettings(settings, {.bar = true, .textLogo = true}, folder + QStringLiteral(".ini"));
    const CliResult run = RunCli({QStringLiteral("--settings"), folder + QStringLiteral(".ini"),
                                  QStringLiteral("--format"), QStringLiteral("bmp"), folder},
                                 folder + QStringLiteral("/home"));
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    return test::ReadAll(folder + QStringLiteral("/temp/a.jpg"));
  };
  const QByteArray viaCli = test::ReadAll(dir_.filePath(QStringLiteral("one/temp/a.jpg")));
  ASSERT_FALSE(viaCli.isEmpty());
  // Matches the run whose text was already filled with the signs, so both the settings and the
  // label were read as UTF-8.
  EXPECT_EQ(viaCli, markedWith(QStringLiteral("© ©奥斯特雷"), "copyright"));
  // Differs from the same mark with question marks in place of the signs, which shows the signs
  // change the picture.
  EXPECT_NE(viaCli, markedWith(QStringLiteral("? ?奥斯特雷"), "question"));
}

// A job split by list: every picture's output depends only on the picture and the settings, so
// pictures of several folders given on standard input, on any number of workers, come out as
// a folder run on one worker writes them; a picture that is missing fails alone.
TEST_F(MarkCommand, ListedPicturesOnManyWorkersComeOutAsAFolderRunOnOne) {
  const QString home = dir_.filePath(QStringLiteral("home"));
  // The reference run: folder one on a single worker.
  const CliResult single =
      RunCli({QStringLiteral("--settings"), settingsFile_, QStringLiteral("--jobs"),
              QStringLiteral("1"), dir_.filePath(QStringLiteral("one"))},
             home);
  ASSERT_EQ(single.exitCode, 0) << single.err.toStdString();

  // b.JPG is copied into a third folder, so the listed pictures come from two folders.
  QDir().mkpath(dir_.filePath(QStringLiteral("three")));
  QFile::copy(dir_.filePath(QStringLiteral("two/b.JPG")),
              dir_.filePath(QStringLiteral("three/b.JPG")));
  // The list has a line ending in CRLF, an empty line, a file that does not exist, and a picture
  // from folder three. The count line reports 3 files, so the empty line is not counted.
  const QByteArray list = dir_.filePath(QStringLiteral("two/a.jpg")).toUtf8() + "\r\n\n" +
                          dir_.filePath(QStringLiteral("missing.jpg")).toUtf8() + "\n" +
                          dir_.filePath(QStringLiteral("three/b.JPG")).toUtf8() + "\n";
  const CliResult listed =
      RunCli({QStringLiteral("--settings"), settingsFile_, QStringLiteral("--jobs"),
              QStringLiteral("3"), QStringLiteral("--files-from"), QStringLiteral("-")},
             home, list);
  // Exits with 1 when some pictures fail. The refused arguments below exit with 2 instead.
  EXPECT_EQ(listed.exitCode, 1);
  EXPECT_TRUE(listed.out.contains(QStringLiteral("共有文件 3个,完成 2个,失败1个")))
      << listed.out.toStdString();
  // The message names the missing picture by its file name, not its path.
  EXPECT_TRUE(listed.err.contains(QStringLiteral("无法读取图片：missing.jpg")))
      << listed.err.toStdString();
  // Each output lands in temp beside its own picture.
  EXPECT_EQ(test::ReadAll(dir_.filePath(QStringLiteral("two/temp/a.jpg"))),
            test::ReadAll(dir_.filePath(QStringLiteral("one/temp/a.jpg"))));
  EXPECT_EQ(test::ReadAll(dir_.filePath(QStringLiteral("three/temp/b.jpg"))),
            test::ReadAll(dir_.filePath(QStringLiteral("one/temp/b.jpg"))));
  // Only listed pictures are marked, so folder two's b.JPG gets no output.
  EXPECT_FALSE(QFileInfo::exists(dir_.filePath(QStringLiteral("two/temp/b.jpg"))));
}

// A name with an escape sequence in it reaches the terminal escaped.
TEST_F(MarkCommand, ControlCharactersInNamesArePrintedEscaped) {
  // The name contains ESC [2J, the ANSI sequence that clears a terminal screen. The file does not
  // exist, so the name shows up in the error message.
  const QByteArray list = dir_.filePath(QStringLiteral("no\x1b[2Jpe.jpg")).toUtf8() + "\n";
  const CliResult r = RunCli({QStringLiteral("--settings"), settingsFile_,
                              QStringLiteral("--files-from"), QStringLiteral("-")},
                             dir_.filePath(QStringLiteral("home")), list);
  EXPECT_EQ(r.exitCode, 1);
  // ESC is printed as the four characters \x1b.
  EXPECT_TRUE(r.err.contains(QStringLiteral("无法读取图片：no\\x1b[2Jpe.jpg")))
      << r.err.toStdString();
  // No raw ESC byte appears anywhere in standard error.
  EXPECT_FALSE(r.err.contains(QChar(0x1b)));
}

// Over the sources, a run that is killed midway or whose files cannot grow (as on a full disk)
// leaves every picture whole: the original or the marked one, never a part of either.
class MarkOverSources : public MarkCommand {
 protected:
  // Makes 24 JPEGs of 900 by 600 at quality 90, each a different colour so no two originals match.
  // originals_ keeps their bytes by path.
  void SetUp() override {
    MarkCommand::SetUp();
    folder_ = dir_.filePath(QStringLiteral("many"));
    QDir().mkpath(folder_);
    for (int i = 0; i < 24; ++i) {
      // Names run from p00 to p23, padded to two digits with '0'.
      const QString path = folder_ + QStringLiteral("/p%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
      ASSERT_TRUE(SaveJpeg(test::SolidImage(900, 600, qRgb(10 * i, 90, 160)), path, 90));
      originals_[path] = test::ReadAll(path);
    }
  }

  // --place source writes each output over its own picture, on two workers.
  QStringList Args() const {
    return {QStringLiteral("--settings"),
            settingsFile_,
            QStringLiteral("--place"),
            QStringLiteral("source"),
            QStringLiteral("--jobs"),
            QStringLiteral("2"),
            folder_};
  }

  // Every picture is its original or a whole marked picture; returns how many were marked.
  int CheckEveryPictureWhole() const {
    int marked = 0;
    for (const auto& [path, original] : originals_) {
      const QByteArray now = test::ReadAll(path);
      // Unchanged bytes count as the original.
      if (now == original) continue;
      ++marked;
      QImageReader reader(path);
      // A changed file must decode as a whole 900 by 600 picture.
      EXPECT_EQ(reader.read().size(), QSize(900, 600)) << path.toStdString();
    }
    // Nothing but the pictures: no part of an unfinished one under any name.
    for (const QString& name : QDir(folder_).entryList(QDir::Files | QDir::Hidden))
      EXPECT_TRUE(originals_.contains(folder_ + QLatin1Char('/') + name)) << name.toStdString();
    // Counts only pictures whose bytes changed.
    return marked;
  }

  QString folder_;
  std::map<QString, QByteArray> originals_;
};

// Starts the process directly instead of through RunCli, so it can be killed while it is still
// running.
TEST_F(MarkOverSources, AKilledRunDamagesNothing) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("OSTRELAY_HOME"), dir_.filePath(QStringLiteral("home")));
  p.setProcessEnvironment(env);
  p.start(QStringLiteral(OSTRELAY_CLI), QStringList{QStringLiteral("mark")} + Args());
  // Killed as soon as it says the first picture is done.
  QByteArray out;
  // Reads output in 100 ms slices until the count after the first picture appears or the process
  // ends.
  while (!out.contains("完成 1个") && p.state() != QProcess::NotRunning) {
    p.waitForReadyRead(100);
    out += p.readAllStandardOutput();
  }
  // Fails if the run ended before it reported a finished picture.
  ASSERT_TRUE(out.contains("完成 1个")) << out.toStdString();
  // On Unix this sends SIGKILL, so the program gets no chance to clean up.
  p.kill();
  p.waitForFinished();
  const int marked = CheckEveryPictureWhole();
  // At least the reported picture is marked, and not all 24 are.
  EXPECT_GE(marked, 1);
  EXPECT_LT(marked, 24);
}

TEST_F(MarkOverSources, FilesThatCannotGrowFailEachPictureAndDamageNone) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("OSTRELAY_HOME"), dir_.filePath(QStringLiteral("home")));
  p.setProcessEnvironment(env);
  // A file size limit far below a marked picture stands in for a full disk.
  p.setChildProcessModifier([] {
    struct rlimit limit {};
    // Reads the current limits so the hard limit is kept and only the soft limit is lowered.
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 2000;
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, SIG_IGN);
  });
  p.start(QStringLiteral(OSTRELAY_CLI), QStringList{QStringLiteral("mark")} + Args());
  ASSERT_TRUE(p.waitForFinished(60000));
  // Every picture fails, so the exit code is 1.
  EXPECT_EQ(p.exitCode(), 1);
  EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput())
                  .contains(QStringLiteral("共有文件 24个,完成 0个,失败24个")));
  // No picture is replaced, and the checks below find no leftover partial file.
  EXPECT_EQ(CheckEveryPictureWhole(), 0);
}

// A settings file with the keys of marks that fit the width: an image logo at 20 % of each
// picture's width is 200 pixels wide on a picture 1000 wide and 800 on one 4000 wide. Without the
// keys the same file draws the mark at its own size.
TEST_F(MarkCommand, MarksThatFitTheWidthScaleWithEachPicture) {
  const QString folder = dir_.filePath(QStringLiteral("wide"));
  QDir().mkpath(folder);
  const QRgb grey = qRgb(128, 128, 128);
  // Two grey pictures, the second four times as wide as the first.
  test::SolidImage(1000, 400, grey).save(folder + QStringLiteral("/a.jpg"));
  test::SolidImage(4000, 1600, grey).save(folder + QStringLiteral("/b.jpg"));
  const QString logo = dir_.filePath(QStringLiteral("logo.bmp"));
  // A red logo with a natural width of 50.
  test::SolidImage(50, 25, qRgb(255, 0, 0)).save(logo);
  MarkSettings s;
  s.imageLogo.picturePath = logo;
  s.imageLogo.position = QStringLiteral("1");
  s.imageLogo.maskColour = 0x00FFFFFF;
  s.imageLogo.fitWidth = true;
  // 20 % of 1000 is 200, and of 4000 is 800: the counts expected below.
  s.imageLogo.widthPercent = 20;
  const QString fitting = dir_.filePath(QStringLiteral("fitting.ini"));
  SaveMarkSettings(s, {.imageLogo = true}, fitting);
  // Checks the exact keys and CRLF line ends, so the replace below finds and removes them.
  ASSERT_TRUE(test::ReadAll(fitting).contains("ILFitWidth=True\r\nILWidthPercent=20\r\n"));
  QByteArray older = test::ReadAll(fitting);
  // The same file without the two keys, which must draw the logo at its natural 50 pixels.
  older.replace("ILFitWidth=True\r\nILWidthPercent=20\r\n", "");
  const QString fixed = dir_.filePath(QStringLiteral("fixed.ini"));
  test::WriteAll(fixed, older);

  // The red pixels of a row of the marked picture (a bitmap under the picture's own name).
  const auto redInRow = [&](const char* name, int row) {
    QImageReader reader(folder + QStringLiteral("/temp/") + QLatin1String(name));
    // Reads by content, because the bitmap carries a .jpg name.
    reader.setDecideFormatFromContent(true);
    const QImage out = reader.read().convertToFormat(QImage::Format_RGB32);
    int red = 0;
    for (int x = 0; x < out.width(); ++x)
      if (qRed(out.pixel(x, row)) > 200 && qGreen(out.pixel(x, row)) < 60) ++red;
    return red;
  };
  const struct {
    QString settings;
    int inA, inB;
  } cases[] = {{fitting, 200, 800}, {fixed, 50, 50}};
  for (const auto& c : cases) {
    // Each case overwrites the temp outputs left by the previous one.
    const CliResult r = RunCli({QStringLiteral("--settings"), c.settings,
                                QStringLiteral("--format"), QStringLiteral("bmp"), folder},
                               dir_.filePath(QStringLiteral("home")));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(redInRow("a.jpg", 10), c.inA) << c.settings.toStdString();
    EXPECT_EQ(redInRow("b.jpg", 10), c.inB) << c.settings.toStdString();
  }
}

TEST_F(MarkCommand, RefusesWhatItCannotRunWithAClearMessage) {
  const QString home = dir_.filePath(QStringLiteral("home"));
  const QString folder = dir_.filePath(QStringLiteral("one"));
  // Has BarSign but no TLSign key.
  test::WriteAll(dir_.filePath(QStringLiteral("bad.ini")), "[SIGN]\r\nBarSign=1\r\n");
  MarkSettings logo;
  // The logo file does not exist.
  logo.imageLogo.picturePath = dir_.filePath(QStringLiteral("no-logo.bmp"));
  logo.imageLogo.position = QStringLiteral("1");
  const QString logoSettings = dir_.filePath(QStringLiteral("logo.ini"));
  SaveMarkSettings(logo, {.imageLogo = true}, logoSettings);
  MarkSettings noText = settings_;
  // Text made only of spaces counts as no text.
  noText.textLogo.text = QStringLiteral("  ");
  SaveMarkSettings(noText, {.textLogo = true}, dir_.filePath(QStringLiteral("no-text.ini")));
  MarkSettings hugeBar = settings_;
  hugeBar.bars.font.sizePt = 12000;  // would make a picture 38760 pixels high
  SaveMarkSettings(hugeBar, {.bar = true}, dir_.filePath(QStringLiteral("huge-bar.ini")));
  MarkSettings noWidth = logo;
  noWidth.imageLogo.fitWidth = true;
  // 0 is below the allowed range of 1 to 100.
  noWidth.imageLogo.widthPercent = 0;
  SaveMarkSettings(noWidth, {.imageLogo = true}, dir_.filePath(QStringLiteral("no-width.ini")));

  struct Case {
    QStringList args;
    const char* message;
  };
  // Each case must exit with 2 and put its message on standard error. An empty argument list, and
  // a file list combined with a folder, both get the one-folder message.
  const Case cases[] = {
      {{dir_.filePath(QStringLiteral("nowhere"))}, "is not a folder"},
      {{}, "give one FOLDER"},
      {{QStringLiteral("--files-from"), dir_.filePath(QStringLiteral("no-list.txt"))},
       "no-list.txt\" cannot be read"},
      {{QStringLiteral("--files-from"), QStringLiteral("-"), folder}, "give one FOLDER"},
      {{QStringLiteral("--settings"), settingsFile_, QStringLiteral("--jobs"), QStringLiteral("0"),
        folder},
       "--jobs takes"},
      {{QStringLiteral("--settings"), dir_.filePath(QStringLiteral("none.ini")), folder},
       "none.ini is not a file"},
      {{QStringLiteral("--settings"), dir_.filePath(QStringLiteral("bad.ini")), folder},
       "[SIGN] has no key TLSign"},
      {{QStringLiteral("--settings"), logoSettings, folder}, "已勾选图片LOGO，但找不到它的图片"},
      {{QStringLiteral("--settings"), dir_.filePath(QStringLiteral("no-text.ini")), folder},
       "已勾选文字LOGO，但没有要添加的文字（[TxtLogo] TLStr 为空）"},
      {{QStringLiteral("--settings"), dir_.filePath(QStringLiteral("huge-bar.ini")), folder},
       "[MyBar] BarFontSize=12000 超出范围（1 到 1638）"},
      {{QStringLiteral("--settings"), dir_.filePath(QStringLiteral("no-width.ini")), folder},
       "[ImgLogo] ILWidthPercent=0 超出范围（1 到 100）"},
      {{QStringLiteral("--settings"), settingsFile_, QStringLiteral("--type"),
        QStringLiteral("png"), folder},
       "--type takes"},
      {{QStringLiteral("--settings"), settingsFile_, QStringLiteral("--sampling"),
        QStringLiteral("3x3"), folder},
       "--sampling takes"},
  };
  for (const Case& c : cases) {
    const CliResult r = RunCli(c.args, home);
    EXPECT_EQ(r.exitCode, 2) << c.message;
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
  }
  // No case starts a run, so temp is never created in the folder.
  EXPECT_FALSE(QDir(folder + QStringLiteral("/temp")).exists());
}

}  // namespace
}  // namespace ostrelay
