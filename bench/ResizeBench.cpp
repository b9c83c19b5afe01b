// Batch resize of 12-megapixel pictures to a file size, as the resize window's "批量处理" runs it:
// prints the time of the whole batch, per picture, and how many rounds each picture took.
//
//   resize_bench [--count N] [--size KB] [--width W --height H] [--quality Q] [--folder DIR]
//
// The pictures are generated (photo-like: shading, edges, texture and noise), written with the
// program's encoder at --quality (default 90) and copied N times into DIR (default a temporary
// folder, removed afterwards); only the resize itself is timed.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>

#include "jpeg/JpegEncoder.h"
#include "tools/BatchResize.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

QImage PhotoLike(int width, int height, uint32_t seed) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    const double fy = double(y) / height;
    for (int x = 0; x < width; ++x) {
      const double fx = double(x) / width;
      seed = seed * 1664525u + 1013904223u;
      const int noise = int(seed >> 28) - 8;
      const bool ground = fy > 0.55 + 0.08 * std::sin(fx * 9.0);
      const double texture = 18 * std::sin(x * 0.37 + std::sin(y * 0.11) * 3) * std::cos(y * 0.23);
      int r, g, b;
      if (ground) {
        r = int(90 + 60 * fx + texture);
        g = int(120 + 40 * std::sin(fy * 20) + texture);
        b = int(50 + texture / 2);
      } else {
        r = int(120 + 80 * fy);
        g = int(160 + 60 * fy);
        b = int(235 - 30 * fx);
      }
      row[x] = qRgb(std::clamp(r + noise, 0, 255), std::clamp(g + noise, 0, 255),
                    std::clamp(b + noise, 0, 255));
    }
  }
  return image;
}

int ArgValue(const QStringList& args, const QString& name, int fallback) {
  const qsizetype i = args.indexOf(name);
  return i >= 0 && i + 1 < args.size() ? args[i + 1].toInt() : fallback;
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  const int count = ArgValue(args, QStringLiteral("--count"), 100);
  const int targetKb = ArgValue(args, QStringLiteral("--size"), 500);
  const int width = ArgValue(args, QStringLiteral("--width"), 4000);
  const int height = ArgValue(args, QStringLiteral("--height"), 3000);
  const int quality = ArgValue(args, QStringLiteral("--quality"), 90);
  QTemporaryDir temp;
  const qsizetype folderArg = args.indexOf(QStringLiteral("--folder"));
  const QString folder =
      folderArg >= 0 && folderArg + 1 < args.size() ? args[folderArg + 1] : temp.path();
  QDir().mkpath(folder);

  // A few different pictures, so that the batch does not see one file a hundred times.
  constexpr int kVariants = 4;
  QStringList sources;
  for (int v = 0; v < kVariants && v < count; ++v) {
    const QString path = folder + QStringLiteral("/source%1.jpg").arg(v);
    if (!ostrelay::SaveJpeg(PhotoLike(width, height, 7 + v), path, quality | 0x300)) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
      return 1;
    }
    sources << path;
  }
  QStringList files;
  int64_t startBytes = 0;
  for (int i = 0; i < count; ++i) {
    const QString path = folder + QStringLiteral("/p%1.jpg").arg(i, 3, 10, QLatin1Char('0'));
    QFile::remove(path);
    QFile::copy(sources[i % sources.size()], path);
    startBytes += QFileInfo(path).size();
    files << path;
  }
  for (const QString& s : sources) QFile::remove(s);

  const ostrelay::ResizeTarget target{.mode = ostrelay::ResizeMode::FileSize,
                                      .kilobytes = targetKb};
  std::map<int, int> roundsSeen;
  std::map<ostrelay::ResizeOutcome, int> outcomes;
  int64_t endBytes = 0;
  int totalRounds = 0;
  const auto start = SteadyClock::now();
  for (const QString& file : files) {
    const ostrelay::ResizeResult r =
        ostrelay::ResizePicture(file, target, ostrelay::JpegFlag::kDefault);
    ++roundsSeen[r.rounds];
    ++outcomes[r.outcome];
    totalRounds += r.rounds;
    endBytes += r.bytes;
  }
  const double seconds = std::chrono::duration<double>(SteadyClock::now() - start).count();

  std::printf("%d pictures of %dx%d (%.0f MP), %.2f MB on average, to %d K with JPEGFlags 818\n",
              count, width, height, width * double(height) / 1e6, startBytes / 1048576.0 / count,
              targetKb);
  std::printf("batch: %.2f s, %.3f s a picture, %.2f rounds a picture on average\n", seconds,
              seconds / count, double(totalRounds) / count);
  for (const auto& [rounds, n] : roundsSeen) std::printf("  %d round(s): %d pictures\n", rounds, n);
  std::printf(
      "within the target: %d of %d; average result %.1f K\n",
      outcomes[ostrelay::ResizeOutcome::Resized] + outcomes[ostrelay::ResizeOutcome::LeftAlone],
      count, endBytes / 1024.0 / count);
  return 0;
}
