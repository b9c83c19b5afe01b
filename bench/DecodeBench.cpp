// Decodes a 12-megapixel JPEG (a generated photo-like picture written by Qt's writer at quality
// 90, 2x2 chroma sampling, or a JPEG file given) into a surface picture both ways: Qt's reader as
// pictures were read before (QImageReader, no EXIF rotation, converted to 32-bit RGB) and
// DecodePicture (libjpeg-turbo's TurboJPEG API), in turns. Prints the best and the median time
// of each, their ratios and whether the pixels are the same.
//
//   decode_bench [--runs N] [--width W --height H] [FILE]

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>
#include <vector>

#include "BenchPictures.h"
#include "platform/PictureBox.h"

namespace {

using Clock = std::chrono::steady_clock;

QImage ReadWithQt(const QByteArray& file) {
  QBuffer buffer;
  buffer.setData(file);
  QImageReader reader(&buffer);
  reader.setAutoTransform(false);
  return ostrelay::ToSurfaceImage(reader.read());
}

struct Times {
  std::vector<double> ms;
  static double Best(std::vector<double> v) { return *std::min_element(v.begin(), v.end()); }
  static double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  }
};

// Decodes once, adding its time to `times`; the picture in `out`.
template <typename Decode>
void TimeOnce(const QByteArray& file, Decode decode, Times& times, QImage* out) {
  const auto start = Clock::now();
  QImage picture = decode(file);
  times.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  if (picture.isNull()) {
    std::fprintf(stderr, "the picture could not be decoded\n");
    std::exit(1);
  }
  *out = std::move(picture);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  int runs = 20, width = 4000, height = 3000;
  QString path;
  const QStringList args = app.arguments();
  for (int i = 1; i < args.size(); ++i) {
    if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
      runs = args[++i].toInt();
    else if (args[i] == QLatin1String("--width") && i + 1 < args.size())
      width = args[++i].toInt();
    else if (args[i] == QLatin1String("--height") && i + 1 < args.size())
      height = args[++i].toInt();
    else
      path = args[i];
  }
  runs = std::max(runs, 1);

  QByteArray file;
  if (path.isEmpty()) {
    QBuffer buffer(&file);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    if (!writer.write(bench::PhotoLike(width, height))) {
      std::fprintf(stderr, "the picture could not be written\n");
      return 1;
    }
    path = QStringLiteral("photo-like picture");
  } else {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
      std::fprintf(stderr, "%s cannot be read\n", qPrintable(path));
      return 1;
    }
    file = f.readAll();
  }

  QImageReader::setAllocationLimit(0);  // Qt's reader takes a file of any size here
  QImage byQt, byTurbo;
  Times qt, turbo;
  // One decode each first, so that neither pays for loading a plugin or the first page faults;
  // then the two in turns, so that both meet the same load of the machine.
  TimeOnce(file, ReadWithQt, qt, &byQt);
  TimeOnce(
      file, [](const QByteArray& f) { return ostrelay::DecodePicture(f); }, turbo, &byTurbo);
  qt = turbo = Times();
  for (int i = 0; i < runs; ++i) {
    TimeOnce(file, ReadWithQt, qt, &byQt);
    TimeOnce(
        file, [](const QByteArray& f) { return ostrelay::DecodePicture(f); }, turbo, &byTurbo);
  }
  const double megapixels = byQt.width() * static_cast<double>(byQt.height()) / 1e6;

  std::printf("%s: %d x %d (%.1f MP), %lld bytes, %d runs each\n", qPrintable(path), byQt.width(),
              byQt.height(), megapixels, static_cast<long long>(file.size()), runs);
  std::printf("                   best     median\n");
  for (const auto& [name, t] : {std::pair{"Qt's reader  ", &qt}, {"DecodePicture", &turbo}})
    std::printf("  %s  %6.1f ms  %6.1f ms\n", name, Times::Best(t->ms), Times::Median(t->ms));
  std::printf("  Qt / DecodePicture: %.2f (best)  %.2f (median)\n",
              Times::Best(qt.ms) / Times::Best(turbo.ms),
              Times::Median(qt.ms) / Times::Median(turbo.ms));
  std::printf("  same pixels: %s\n", byQt == byTurbo ? "yes" : "NO");
  return byQt == byTurbo ? 0 : 1;
}
