// Encodes a generated 12-megapixel photo-like picture with the program's encoder and, on the
// same pixels, with libjpeg-turbo's TurboJPEG API at the same quality and subsampling, and prints
// the throughput of both, their ratio and the peak memory of the program's encoder.
//
//   jpeg_bench [--runs N] [--width W --height H] [--only ours|turbo] [--save PATH]

#include <turbojpeg.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "BenchPictures.h"
#include "jpeg/JpegEncoder.h"

namespace {

using Clock = std::chrono::steady_clock;

long StatusKiB(const char* field) {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return -1;
  char line[256];
  long value = -1;
  const size_t n = std::strlen(field);
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, field, n) == 0) value = std::atol(line + n);
  std::fclose(f);
  return value;
}

// Resets the peak resident size to the present one, so that VmHWM afterwards is the peak of
// what ran in between.
void ResetPeak() {
  if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
}

struct Result {
  double seconds = 1e9;  // best of the runs
  qsizetype bytes = 0;
  QByteArray digest;
};

// Takes the encoder's output without keeping it (unless asked), so that the memory measured is
// the encoder's own: counts it, hashes it.
class Sink : public QIODevice {
 public:
  explicit Sink(QByteArray* keep) : keep_(keep), hash_(QCryptographicHash::Sha256) {
    open(QIODevice::WriteOnly);
  }
  qint64 size() const override { return bytes_; }
  QByteArray Digest() const { return hash_.result().toHex().left(16); }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 len) override {
    hash_.addData(QByteArrayView(data, len));
    if (keep_) keep_->append(data, len);
    bytes_ += len;
    return len;
  }

 private:
  QByteArray* keep_;
  QCryptographicHash hash_;
  qint64 bytes_ = 0;
};

Result RunOurs(const QImage& picture, int32_t flags, int runs, QByteArray* keep) {
  Result result;
  for (int i = 0; i < runs; ++i) {
    if (keep) keep->clear();
    Sink sink(keep);
    const auto start = Clock::now();
    const bool ok = ostrelay::EncodeJpeg(picture, flags, sink);
    const double s = std::chrono::duration<double>(Clock::now() - start).count();
    if (!ok) {
      std::fprintf(stderr, "encoding failed\n");
      std::exit(1);
    }
    result.seconds = std::min(result.seconds, s);
    result.bytes = sink.size();
    result.digest = sink.Digest();
  }
  return result;
}

Result RunTurbo(const QImage& picture, int quality, int subsampling, int runs) {
  Result result;
  tjhandle handle = tjInitCompress();
  const unsigned long capacity = tjBufSize(picture.width(), picture.height(), subsampling);
  unsigned char* out = tjAlloc(static_cast<int>(capacity));
  for (int i = 0; i < runs; ++i) {
    unsigned long size = capacity;
    const auto start = Clock::now();
    const int rc = tjCompress2(handle, picture.constBits(), picture.width(),
                               static_cast<int>(picture.bytesPerLine()), picture.height(),
                               TJPF_BGRX, &out, &size, subsampling, quality, TJFLAG_NOREALLOC);
    const double s = std::chrono::duration<double>(Clock::now() - start).count();
    if (rc != 0) {
      std::fprintf(stderr, "TurboJPEG failed: %s\n", tjGetErrorStr2(handle));
      std::exit(1);
    }
    result.seconds = std::min(result.seconds, s);
    result.bytes = static_cast<qsizetype>(size);
  }
  tjFree(out);
  tjDestroy(handle);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  int runs = 5, width = 4000, height = 3000;
  QString only, save;
  const QStringList args = app.arguments();
  for (int i = 1; i + 1 < args.size(); ++i) {
    if (args[i] == QLatin1String("--runs"))
      runs = args[++i].toInt();
    else if (args[i] == QLatin1String("--width"))
      width = args[++i].toInt();
    else if (args[i] == QLatin1String("--height"))
      height = args[++i].toInt();
    else if (args[i] == QLatin1String("--only"))
      only = args[++i];
    else if (args[i] == QLatin1String("--save"))
      save = args[++i];
  }
  runs = std::max(runs, 1);

  const QImage picture = bench::PhotoLike(width, height);
  const double megapixels = width * static_cast<double>(height) / 1e6;
  std::printf("picture %d x %d (%.1f MP), best of %d runs\n", width, height, megapixels, runs);

  struct Setting {
    const char* name;
    int32_t flags;
    int quality;
    int subsampling;
  };
  const Setting settings[] = {{"818 (q50, 2x2)", ostrelay::JpegFlag::kDefault, 50, TJSAMP_420},
                              {"q90, 1x1", 90, 90, TJSAMP_444}};
  for (const Setting& s : settings) {
    Result ours, turbo;
    long peakKiB = -1;
    if (only != QLatin1String("turbo")) {
      ResetPeak();
      const long before = StatusKiB("VmRSS:");
      QByteArray kept;
      ours = RunOurs(picture, s.flags, runs, save.isEmpty() ? nullptr : &kept);
      // The peak above the resident size before: the encoder's working memory.
      peakKiB = StatusKiB("VmHWM:") - before;
      if (!save.isEmpty()) {
        QFile f(save + QStringLiteral("-%1.jpg").arg(s.flags));
        if (f.open(QIODevice::WriteOnly)) f.write(kept);
      }
    }
    if (only != QLatin1String("ours")) turbo = RunTurbo(picture, s.quality, s.subsampling, runs);
    std::printf("%s\n", s.name);
    if (only != QLatin1String("turbo"))
      std::printf("  ours       %7.1f MP/s  %6.1f ms  %9lld bytes  peak +%ld KiB  sha256 %s\n",
                  megapixels / ours.seconds, ours.seconds * 1e3, static_cast<long long>(ours.bytes),
                  peakKiB, ours.digest.constData());
    if (only != QLatin1String("ours"))
      std::printf("  turbojpeg  %7.1f MP/s  %6.1f ms  %9lld bytes\n", megapixels / turbo.seconds,
                  turbo.seconds * 1e3, static_cast<long long>(turbo.bytes));
    if (only.isEmpty())
      std::printf("  ours / turbojpeg throughput: %.2f\n", turbo.seconds / ours.seconds);
  }
  return 0;
}
