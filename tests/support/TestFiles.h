#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <ostream>

namespace ostrelay::test {

// A program folder of its own for one test: OSTRELAY_HOME points into a fresh temporary folder
// while the object lives, and back where it was afterwards.
class TempProgramFolder {
 public:
  TempProgramFolder();
  ~TempProgramFolder();
  TempProgramFolder(const TempProgramFolder&) = delete;
  TempProgramFolder& operator=(const TempProgramFolder&) = delete;

  QString Path() const { return dir_.path(); }
  // A path inside the folder.
  QString File(const QString& name) const { return dir_.filePath(name); }

 private:
  QTemporaryDir dir_;
  QByteArray previous_;
  bool hadPrevious_;
};

QByteArray ReadAll(const QString& path);
bool WriteAll(const QString& path, const QByteArray& bytes);

// A picture of one colour, saved where asked (format from the extension); the path on success.
QImage SolidImage(int width, int height, QRgb colour);

// The smallest rectangle that holds every pixel of `picture` whose colour is not `background`
// (alpha left out); empty when there is none.
QRect InkBox(const QImage& picture, QRgb background);

// A mark picture saved as a BMP file at `path` (its folder made): 30 x 20, red, with a white
// square of 10 x 10 in its middle for a mask colour to leave out. The path.
QString SaveFramedMark(const QString& path);

// Where a JPEG file's frame header (SOF0 or SOF2) starts, or -1.
qsizetype FrameHeader(const QByteArray& jpeg);
// A JPEG file whose frame header claims another size; empty when it has no SOF0 or SOF2.
QByteArray WithClaimedSize(QByteArray jpeg, int width, int height);

// The folder of real camera pictures and their readings by outside tools beside the project,
// or empty when it is not there (tests then skip with a message).
QString ExifSamplesFolder();

}  // namespace ostrelay::test

// GoogleTest shows texts as text, not as arrays of UTF-16 units.
inline void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QByteArray& b, std::ostream* os) {
  *os << '"' << b.toStdString() << '"';
}
