// The marking run on a folder of 12-megapixel photos with all five marks, JPEG output into
// "temp": pictures per second, time per picture by step (summed over the workers), and peak
// memory.
//
// Usage: mark_bench [pictures=20] [megapixels=12] [jobs=1]

#include <sys/resource.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>

#include "jpeg/JpegEncoder.h"
#include "marking/MarkingRun.h"
#include "platform/ConsoleDialogs.h"
#include "platform/FileOps.h"
#include "platform/ProgramFolder.h"

using namespace ostrelay;

namespace {

// A photo-like picture: smooth gradients, soft shapes and fine grain, the same for a seed.
QImage PhotoLike(int width, int height, uint32_t seed) {
  // Fills each pixel with a horizontal red ramp, a vertical green ramp and a diagonal blue ramp,
  // all shifted by the same grain, then paints twelve translucent ellipses over them.
  QImage image(width, height, QImage::Format_RGB32);
  // The multiplier is odd, so different seeds start the grain generator in different states.
  uint32_t noise = seed * 2654435761u + 1;
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      // This is one linear congruential step per pixel; its top four bits, less 8, give a grain
      // from -8 to 7.
      noise = noise * 1664525u + 1013904223u;
      const int grain = static_cast<int>((noise >> 28) & 0xF) - 8;
      // Masking with 0xFF wraps sums past 255 or below 0 round instead of clamping them, and seed
      // * 7 shifts the red ramp for each picture.
      const int r = (x * 255 / width + grain + static_cast<int>(seed) * 7) & 0xFF;
      const int g = (y * 255 / height + grain) & 0xFF;
      const int b = ((x + y) * 255 / (width + height) + grain) & 0xFF;
      row[x] = qRgb(r, g, b);
    }
  }
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  for (int i = 0; i < 12; ++i) {
    p.setBrush(QColor::fromHsv((static_cast<int>(seed) * 40 + i * 30) % 360, 120, 200, 140));
    p.setPen(Qt::NoPen);
    // Centres sit at fixed fractions of the sides: ellipse 3, for example, sits 111 mod 100 = 11%
    // across and 183 mod 100 = 83% down. The radii are an eighth of the width and a sixth of the
    // height.
    p.drawEllipse(QPointF(width * ((i * 37) % 100) / 100.0, height * ((i * 61) % 100) / 100.0),
                  width / 8.0, height / 6.0);
  }
  return image;
}

double Seconds(std::chrono::nanoseconds t) {
  return std::chrono::duration<double>(t).count();
}

template <typename F>
double TimeOnce(F&& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return Seconds(std::chrono::steady_clock::now() - start);
}

long PeakMemoryMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // ru_maxrss counts kilobytes on Linux, so this gives MiB. It is the peak of the whole process,
  // picture preparation included.
  return usage.ru_maxrss / 1024;
}

}  // namespace

int main(int argc, char** argv) {
  // The offscreen platform lets the bench run without a display, unless the caller has already
  // chosen a platform; QPainter needs the QGuiApplication made next.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const int count = argc > 1 ? std::atoi(argv[1]) : 20;
  const double megapixels = argc > 2 ? std::atof(argv[2]) : 12.0;
  // A 4:3 picture of MP megapixels is sqrt(MP * 1e6 * 4 / 3) wide, so 12 gives 4000 x 3000.
  const int width = static_cast<int>(std::sqrt(megapixels * 1e6 * 4 / 3));
  const int height = width * 3 / 4;

  QTemporaryDir home, pictures;
  // Both temporary folders are deleted when main returns; OSTRELAY_HOME points at one of them
  // before the work and label folders are created.
  qputenv("OSTRELAY_HOME", home.path().toLocal8Bit());
  CreateFolder(WorkFolder());
  CreateFolder(LabelFolder());

  std::printf("preparing %d pictures of %dx%d (%.1f MP)...\n", count, width, height,
              width * height / 1e6);
  // The names run photo000.jpg, photo001.jpg, and so on; the options word keeps the default's
  // upper bits and sets quality 90 in the low byte.
  for (int i = 0; i < count; ++i)
    SaveJpeg(PhotoLike(width, height, static_cast<uint32_t>(i)),
             pictures.filePath(QStringLiteral("photo%1.jpg").arg(i, 3, 10, QLatin1Char('0'))),
             (ostrelay::JpegFlag::kDefault & ~0xFF) | 90);
  // Mark pictures: a logo with a white background, a watermark.
  QImage logo(200, 120, QImage::Format_RGB32);
  logo.fill(Qt::white);
  {
    // The painter is scoped so that it has finished before logo.save reads the image.
    QPainter p(&logo);
    p.setBrush(QColor(200, 30, 30));
    p.drawEllipse(10, 10, 180, 100);
  }
  const QString logoPath = home.filePath(QStringLiteral("logo.bmp"));
  logo.save(logoPath);
  const QString wmPath = home.filePath(QStringLiteral("wm.bmp"));
  PhotoLike(280, 200, 99).save(wmPath);

  MarkSettings s;
  s.textLogo.text = QStringLiteral("<相机> 拍摄于 <日期>");
  s.textLogo.colour = 0x00FFFFFF;
  s.textLogo.font.name = QStringLiteral("宋体");
  s.textLogo.font.sizePt = 48;
  s.textLogo.position = QStringLiteral("8");
  s.textLogo.x = s.textLogo.y = 20;
  s.imageWatermark.picturePath = wmPath;
  s.imageWatermark.position = QStringLiteral("9");
  s.imageWatermark.maskColour = 0;
  s.imageWatermark.blend = 128;
  s.textWatermark.text = QStringLiteral("Ostrelay 奥斯特雷");
  s.textWatermark.colour = 0x00FFFFFF;
  s.textWatermark.font.name = QStringLiteral("Arial");
  s.textWatermark.font.sizePt = 96;
  s.textWatermark.position = QStringLiteral("9");
  s.textWatermark.blend = 100;
  s.imageLogo.picturePath = logoPath;
  s.imageLogo.position = QStringLiteral("1");
  s.imageLogo.x = s.imageLogo.y = 10;
  s.imageLogo.maskColour = 0x00FFFFFF;
  s.bars.topText = QStringLiteral("欢迎光临 www.example.com");
  s.bars.bottomText = QStringLiteral("<品牌> <相机> <快门> <光圈>");
  s.bars.colour = 0x00402020;
  s.bars.textColour = 0x00FFFFFF;
  s.bars.style = 1;
  s.bars.textPosition = QStringLiteral("2");
  s.bars.font.name = QStringLiteral("宋体");
  s.bars.font.sizePt = 36;
  s.bars.count = 3;

  ConsoleDialogs dialogs;
  SilentView view;
  NoTray tray;
  Clock clock;
  RunLog log;
  LabelPanel labels(dialogs);
  MarkingRun run(s, labels, log, dialogs, view, tray, clock);
  std::map<std::string, double> steps;
  std::mutex stepsMutex;
  // With several jobs the times are summed over the workers, and the lock keeps reports that
  // arrive at once from racing on the map.
  run.SetStepObserver([&](const char* step, std::chrono::nanoseconds t) {
    const std::lock_guard lock(stepsMutex);
    steps[step] += Seconds(t);
  });
  RunInputs in;
  in.checks = {true, true, true, true, true};
  in.pictures = PictureList::Of(pictures.path(), FileTypes()[0].pattern);
  in.output.place = 1;
  in.jobs = argc > 3 ? std::atoi(argv[3]) : 1;

  // Only the batch is timed; the source pictures were made and saved before it.
  const double total = TimeOnce([&] { run.RunBatch(in); });
  // For example, 20 pictures in 5 s print 4.00 pictures/s and 250 ms a picture.
  std::printf(
      "\nmarked %d pictures in %.2f s: %.2f pictures/s, %.0f ms a picture (%d saved, %d failed)\n",
      count, total, count / total, total * 1000 / count, run.Output().DoneCount,
      run.Output().FailCount);
  // A step's ms a picture is its summed time divided by count. Its share is taken of total * jobs,
  // so 8 s of a step in a 10 s run with 2 jobs reads 40 %.
  std::printf("\ntime per picture by step (%d job%s):\n", in.jobs, in.jobs == 1 ? "" : "s");
  for (const auto& [step, seconds] : steps)
    std::printf("  %-16s %7.1f ms  %5.1f %%\n", step.c_str(), seconds * 1000 / count,
                100 * seconds / (total * in.jobs));
  std::printf("\npeak memory: %ld MiB\n", PeakMemoryMiB());
  // Any failed picture makes the exit status 1.
  return run.Output().FailCount == 0 ? 0 : 1;
}
