// ostrelay-cli resize, rename and t2p, run as a separate process on real folders.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include "CliRun.h"
#include "support/TestFiles.h"
#include "support/ToolTestPictures.h"
#include "tools/BatchResize.h"

namespace ostrelay {
namespace {

using test::CliResult;

// Each test gets its own temporary home folder for the CLI and a separate folder for the files it
// works on, and QTemporaryDir deletes both when the test ends.
class ToolCommands : public testing::Test {
 protected:
  // Passes the fixture's home folder on each run, so output written under it, as t2p's pages are,
  // stays within this test.
  CliResult Run(const QStringList& args) { return test::RunCli(args, home_.path()); }
  QString Path(const QString& name) const { return dir_.filePath(name); }

  QTemporaryDir home_;
  QTemporaryDir dir_;
};

// A pipe, a device and a folder given where a file is wanted are refused at once with a
// message, never read: a pipe would block for ever and /dev/zero never end. Each run has a time
// limit, so that a hang fails the test instead of blocking the test run.
TEST_F(ToolCommands, SpecialFilesAreRefusedNotRead) {
  const QString fifo = Path(QStringLiteral("pipe.jpg"));
  const QString fifoText = Path(QStringLiteral("pipe.txt"));
  // One pipe has a picture name and one has a text name, so both the picture commands and t2p meet
  // a pipe whose name gives no sign of what it is.
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  ASSERT_EQ(mkfifo(QFile::encodeName(fifoText).constData(), 0600), 0);
  // A folder named like a JPEG checks that an image extension alone does not let a folder through.
  const QString folder = Path(QStringLiteral("x.jpg"));
  QDir().mkpath(folder);
  // Each command ends within ten seconds, refused with its message.
  auto refused = [this](const QStringList& args, const char* message) {
    // Runs the CLI with its own QProcess so that the wait can be capped at ten seconds and a hung
    // child killed.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // OSTRELAY_HOME points this run at the fixture's home folder.
    env.insert(QStringLiteral("OSTRELAY_HOME"), home_.path());
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(OSTRELAY_CLI), args);
    const bool ended = p.waitForFinished(10000);
    if (!ended) p.kill();
    // The joined arguments label each failed expectation, so the failing case in the loop below
    // can be told apart.
    const std::string shown = args.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(ended) << shown;
    EXPECT_NE(p.exitCode(), 0) << shown;
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains(QString::fromUtf8(message)))
        << shown;
  };
  const QString settings = Path(QStringLiteral("marks.ini"));
  const QStringList mark = {QStringLiteral("mark"), QStringLiteral("--settings")};
  // Each special path goes to convert directly, to mark as its settings file, and to mark as the
  // logo picture named inside a real settings file.
  for (const QString& special : {fifo, QStringLiteral("/dev/zero"), folder}) {
    refused({QStringLiteral("convert"), special}, "cannot be read as a picture");
    refused(mark + QStringList{special, dir_.path()}, "is not a file");
    // The same as the image logo's picture.
    test::WriteAll(settings,
                   "[SIGN]\r\nBarSign=0\r\nTLSign=0\r\nImgWMSign=0\r\nTxtWMSign=0\r\nILSign=1\r\n"
                   "[ImgLogo]\r\nILPos=1\r\nILX=0\r\nILY=0\r\nILFileName=" +
                       special.toUtf8() + "\r\nILMaskColor=0\r\n");
    refused(mark + QStringList{settings, dir_.path()}, "已勾选图片LOGO，但它的图片");
  }
  // t2p is tried with the text-named pipe and the folder only.
  refused({QStringLiteral("t2p"), fifoText}, "cannot be read");
  refused({QStringLiteral("t2p"), folder}, "cannot be read");
}

TEST_F(ToolCommands, ResizeShrinksAFolderInPlace) {
  ASSERT_TRUE(test::WriteJpeg(test::NoisyPicture(1200, 800), Path(QStringLiteral("wide.jpg"))));
  // The upper-case .JPG extension is still expected to be resized, so files are matched without
  // regard to case.
  ASSERT_TRUE(test::WriteJpeg(test::NoisyPicture(800, 1200), Path(QStringLiteral("tall.JPG"))));
  ASSERT_TRUE(test::WriteJpeg(test::NoisyPicture(300, 200), Path(QStringLiteral("small.jpg"))));
  const CliResult r =
      Run({QStringLiteral("resize"), QStringLiteral("--width"), QStringLiteral("600"),
           QStringLiteral("--height"), QStringLiteral("600"), dir_.path()});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(test::DecodedSize(Path(QStringLiteral("wide.jpg"))), QSize(600, 400));
  EXPECT_EQ(test::DecodedSize(Path(QStringLiteral("tall.JPG"))), QSize(400, 600));
  // A picture already inside the box is not enlarged.
  EXPECT_EQ(test::DecodedSize(Path(QStringLiteral("small.jpg"))), QSize(300, 200));
  EXPECT_TRUE(r.out.contains(QStringLiteral("任务完成: 图象尺寸批处理完成")))
      << r.out.toStdString();

  // The second run gives a single file instead of a folder and a target size in kilobytes instead
  // of pixels.
  const CliResult bySize = Run({QStringLiteral("resize"), QStringLiteral("--size"),
                                QStringLiteral("20"), Path(QStringLiteral("wide.jpg"))});
  ASSERT_EQ(bySize.exitCode, 0) << bySize.err.toStdString();
  EXPECT_LE(WholeKilobytes(QFileInfo(Path(QStringLiteral("wide.jpg"))).size()), 20);
}

// Aimed at a small file size, a photo lands near it rather than as a speck; what cannot be
// brought down without falling below 16 pixels a side, or read, is left as it is and named in
// the closing message.
TEST_F(ToolCommands, ResizeToAFileSizeLandsNearItAndNamesWhatItLeft) {
  ASSERT_TRUE(
      test::WriteJpeg(test::NoisyPicture(1200, 900), Path(QStringLiteral("photo.jpg")), 90));
  const CliResult photo = Run({QStringLiteral("resize"), QStringLiteral("--size"),
                               QStringLiteral("20"), Path(QStringLiteral("photo.jpg"))});
  EXPECT_EQ(photo.exitCode, 0) << photo.err.toStdString();
  const int64_t kb = WholeKilobytes(QFileInfo(Path(QStringLiteral("photo.jpg"))).size());
  EXPECT_LE(kb, 20);
  // Grain smooths away as a picture shrinks, so it undershoots more than a photo would.
  EXPECT_GE(kb, 5);
  EXPECT_GE(test::DecodedSize(Path(QStringLiteral("photo.jpg"))).width(), 100);

  // A separate folder keeps the photo above out of this run.
  QDir().mkpath(Path(QStringLiteral("left")));
  const QString strip = Path(QStringLiteral("left/strip.jpg"));
  // Only 18 pixels high, the strip drops below 16 pixels after shrinking by about 11%. Padded to
  // 60 KB, it cannot reach 1 KB without falling under that limit.
  ASSERT_TRUE(test::WriteJpeg(test::NoisyPicture(400, 18), strip, 100));
  ASSERT_TRUE(test::PadFileTo(strip, 60 * 1024));
  // 60 KB of the letter x is not a JPEG, so it cannot be decoded.
  test::WriteAll(Path(QStringLiteral("left/broken.jpg")), QByteArray(60 * 1024, 'x'));
  const QByteArray before = test::ReadAll(strip);
  const CliResult r = Run({QStringLiteral("resize"), QStringLiteral("--size"), QStringLiteral("1"),
                           Path(QStringLiteral("left"))});
  // Status 1, not 0, when files were left unchanged, with each one named in the output.
  EXPECT_EQ(r.exitCode, 1);
  // The strip must be byte for byte what it was, not rewritten.
  EXPECT_EQ(test::ReadAll(strip), before);
  EXPECT_TRUE(r.out.contains(QStringLiteral("缩小到目标大小会使图片过小，未修改：strip.jpg")))
      << r.out.toStdString();
  EXPECT_TRUE(r.out.contains(QStringLiteral("无法读取，未修改：broken.jpg")))
      << r.out.toStdString();
}

// Pixel mode needs only the side a picture is driven by.
TEST_F(ToolCommands, ResizeByWidthAloneLeavesTallPicturesAsTheyAre) {
  ASSERT_TRUE(test::WriteJpeg(test::NoisyPicture(1200, 800), Path(QStringLiteral("wide.jpg"))));
  ASSERT_TRUE(test::WriteJpeg(test::NoisyPicture(800, 1200), Path(QStringLiteral("tall.jpg"))));
  const QByteArray tall = test::ReadAll(Path(QStringLiteral("tall.jpg")));
  const CliResult r = Run(
      {QStringLiteral("resize"), QStringLiteral("--width"), QStringLiteral("600"), dir_.path()});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(test::DecodedSize(Path(QStringLiteral("wide.jpg"))), QSize(600, 400));
  // The tall picture is 800 wide, more than 600, yet it stays byte for byte the same: its longer
  // side is the height, and no --height was given.
  EXPECT_EQ(test::ReadAll(Path(QStringLiteral("tall.jpg"))), tall);
}

TEST_F(ToolCommands, ResizeTakesA108MegapixelPhoto) {
  // Far above what Qt's readers take by default (128 MB, 33.5 megapixels): 12000 x 9000, plain
  // grey with a red top-left quarter, written by Qt's writer.
  QImage photo(12000, 9000, QImage::Format_RGB32);
  photo.fill(qRgb(128, 128, 128));
  QPainter(&photo).fillRect(0, 0, 6000, 4500, qRgb(200, 20, 20));
  const QString path = Path(QStringLiteral("big.jpg"));
  ASSERT_TRUE(photo.save(path, "JPEG", 90));
  // Frees the 12000 x 9000 x 4 = 432,000,000-byte image before the CLI runs.
  photo = QImage();

  const CliResult r =
      Run({QStringLiteral("resize"), QStringLiteral("--width"), QStringLiteral("1200"),
           QStringLiteral("--height"), QStringLiteral("1200"), path});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  const QImage shrunk = QImageReader(path).read();
  // 12000x9000 fits a 1200 box by a factor of 0.1, giving 1200x900.
  ASSERT_EQ(shrunk.size(), QSize(1200, 900));
  // After shrinking, the red quarter covers 0..600 by 0..450, so (100,100) is red and (1100,800)
  // grey. A margin of 4 allows for JPEG error.
  EXPECT_LE(std::abs(qRed(shrunk.pixel(100, 100)) - 200), 4);
  EXPECT_LE(std::abs(qRed(shrunk.pixel(1100, 800)) - 128), 4);
}

TEST_F(ToolCommands, RenameNumbersTheFilesOfAType) {
  for (int i = 0; i < 12; ++i)
    test::WriteAll(Path(QStringLiteral("p%1.jpeg").arg(i, 2, 10, QLatin1Char('0'))), "x");
  test::WriteAll(Path(QStringLiteral("keep.gif")), "g");
  const CliResult r = Run(
      {QStringLiteral("rename"), QStringLiteral("--prefix"), QStringLiteral("img"), dir_.path()});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  const QStringList names = QDir(dir_.path()).entryList(QDir::Files, QDir::Name);
  // Sorted by name, img01.jpg comes before keep.gif: numbering starts at 01 and .jpeg becomes
  // .jpg.
  EXPECT_EQ(names.first(), QStringLiteral("img01.jpg"));
  EXPECT_TRUE(names.contains(QStringLiteral("img12.jpg")));
  // A file of another type is left as it is.
  EXPECT_TRUE(names.contains(QStringLiteral("keep.gif")));
  EXPECT_TRUE(r.out.contains(QStringLiteral("更名完成"))) << r.out.toStdString();
}

TEST_F(ToolCommands, T2pWritesThePagesOfATextFile) {
  QStringList lines;
  for (int i = 1; i <= 30; ++i) lines << QStringLiteral("第%1行").arg(i);
  test::WriteAll(Path(QStringLiteral("notes.txt")), lines.join(QLatin1Char('\n')).toUtf8());
  const CliResult r = Run({QStringLiteral("t2p"), Path(QStringLiteral("notes.txt"))});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  // The pages go under the home folder, in t2p/ followed by the text file's name without its
  // extension.
  const QString folder = home_.filePath(QStringLiteral("t2p/notes"));
  EXPECT_EQ(
      QDir(folder).entryList(QDir::Files, QDir::Name),
      (QStringList{QStringLiteral("1.jpg"), QStringLiteral("2.jpg"), QStringLiteral("3.jpg")}));
  // The last page is shorter than the others, holding only the lines left over.
  EXPECT_EQ(test::DecodedSize(folder + QStringLiteral("/3.jpg")), QSize(600, 248));
}

TEST_F(ToolCommands, UsageErrorsAreExplained) {
  test::WriteAll(Path(QStringLiteral("empty.txt")), "");
  // Each case holds the arguments, the expected exit status and a piece of text the output must
  // contain.
  struct Case {
    QStringList args;
    int exitCode;
    const char* says;
  } cases[] = {
      {{"resize", dir_.path()}, 2, "give either --size KB or --width X --height Y"},
      {{"resize", "--size", "0", dir_.path()},
       2,
       "--size takes a whole number of kilobytes of at least 1"},
      {{"resize", "--width", "0", dir_.path()}, 2, "--width takes a whole number"},
      {{"resize", "--size", "50"}, 2, "give at least one PATH"},
      {{"rename", "--type", "allpic", dir_.path()}, 2, "请先选择文件类型"},
      {{"rename", Path(QStringLiteral("none"))}, 2, "is not a folder"},
      {{"t2p", "--lines", "0", Path(QStringLiteral("empty.txt"))},
       2,
       "--lines takes a number from 1 to 3000"},
      {{"t2p", "--name", "..", Path(QStringLiteral("empty.txt"))}, 2, "cannot name a folder"},
      {{"t2p", Path(QStringLiteral("empty.txt"))}, 1, "请选将文本拷贝入文本框或剪贴板内"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
    const CliResult r = Run(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode);
    // The message is searched in standard error and standard output together, so a case passes
    // whichever stream carries it.
    EXPECT_TRUE((r.err + r.out).contains(QString::fromUtf8(c.says)))
        << (r.err + r.out).toStdString();
  }
  // --help is not a usage error and exits 0.
  EXPECT_EQ(Run({QStringLiteral("resize"), QStringLiteral("--help")}).exitCode, 0);
}

// Every subcommand reads its command line the same way and reports a mistake in one line on
// standard error with exit status 2, in the wording its help page goes with.
TEST_F(ToolCommands, CommandLineMistakesAreOneLineWithStatus2) {
  const QString text = Path(QStringLiteral("a.txt"));
  test::WriteAll(text, "x");
  struct Case {
    QStringList args;
    QString err;
  } cases[] = {
      {{"mark", "--bogus", dir_.path()}, "ostrelay-cli mark: Unknown option 'bogus'.\n"},
      {{"mark", "--help", "-x", "--y"}, "ostrelay-cli mark: Unknown options: x, y.\n"},
      {{"rename", "--type"}, "ostrelay-cli rename: Missing value after '--type'.\n"},
      {{"resize", "--grey=1", dir_.path()},
       "ostrelay-cli resize: Unexpected value after '--grey'.\n"},
      {{"t2p", "--lines", "x", text},
       "ostrelay-cli t2p: --lines takes a number from 1 to 3000, not \"x\"\n"},
      {{"t2p"}, "ostrelay-cli t2p: give one text FILE; see ostrelay-cli t2p --help\n"},
      {{"convert", "-x", text},
       "ostrelay-cli convert: unknown option \"-x\"; see ostrelay-cli convert --help\n"},
      {{"convert", "--quality", "x", text},
       "ostrelay-cli convert: quality \"x\" is not a number from 0 to 100; see ostrelay-cli "
       "convert --help\n"},
      {{"exif", "--apply"},
       "ostrelay-cli exif: --apply needs a TEXT; see ostrelay-cli exif --help\n"},
      {{"exif", "--no-exif"}, "ostrelay-cli exif: no FILE given; see ostrelay-cli exif --help\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
    const CliResult r = Run(c.args);
    EXPECT_EQ(r.exitCode, 2);
    // The whole of standard error must match exactly, including the trailing newline, and standard
    // output must stay empty.
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, QString());
  }
}

}  // namespace
}  // namespace ostrelay
