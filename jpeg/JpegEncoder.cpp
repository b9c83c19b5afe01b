#include "jpeg/JpegEncoder.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QtEndian>
#include <algorithm>
#include <new>
#include <vector>

#include "jpeg/JpegKernels.h"
#include "jpeg/JpegTables.h"
#include "jpeg/JpegWriter.h"
#include "platform/FileOps.h"

namespace ostrelay {
namespace {

constexpr int kMaxSide = 65535;

// The pixels of a picture, row 0 at the top: `top` is row 0 and `step` the distance from one row
// to the next (negative for a bottom-up bitmap). Bytes B, G, R at the start of every pixel.
struct PixelRows {
  const uint8_t* top = nullptr;
  qsizetype step = 0;
  int bytesPerPixel = 3;
  int width = 0;
  int height = 0;
  const uint8_t* Row(int y) const { return top + static_cast<qsizetype>(y) * step; }
};

// What the headers of one file set up for its scan.
struct Frame {
  int32_t width = 0;
  int32_t height = 0;
  int32_t flags = 0;           // the options word, normalised by WriteJpegHeader
  int32_t componentCount = 0;  // 1 (greyscale) or 3
  std::array<int32_t, 3> dcPredictor{};
  // 1 / quantiser as float [table][natural position], for quantising without division.
  alignas(16) std::array<std::array<float, 64>, 2> reciprocals{};
};

ColourWeights Weights() {
  const auto& w = Tables().colourWeights;
  return {w[0][0], w[0][1], w[0][2], w[1][0], w[1][1], w[1][2], w[2][0], w[2][1], w[2][2]};
}

// Picture row y as packed 32-bit pixels (B | G << 8 | R << 16): the row itself when it has that
// form already, else a copy in `scratch`.
template <int kBpp>
const uint8_t* PackedRow(const PixelRows& px, int y, std::vector<uint32_t>& scratch) {
  const uint8_t* row = px.Row(y);
  if constexpr (kBpp == 4 && std::endian::native == std::endian::little) {
    return row;
  } else {
    for (int x = 0; x < px.width; ++x) {
      const uint8_t* p = row + kBpp * x;
      scratch[x] = p[0] | (p[1] << 8) | (p[2] << 16);
    }
    return reinterpret_cast<const uint8_t*>(scratch.data());
  }
}

// The scan of one picture: MCU row by MCU row, each row's luminance and chroma samples worked
// out once into planes as wide as the MCUs cover, then the blocks coded in MCU order. The
// samples are those of the whole picture, zero outside it, so the blocks and their order are
// those of a full luminance pass followed by the MCU pass.
template <int kBpp>
bool EncodeScan(const PixelRows& px, Frame& f, JpegWriter& w) {
  const bool colour = f.componentCount == 3;
  const int h = colour && (f.flags & JpegFlag::kHorizontal2) ? 2 : 1;
  const int v = colour && (f.flags & JpegFlag::kVertical2) ? 2 : 1;
  const int width = px.width, height = px.height;
  const int mcuCols = (width + 8 * h - 1) / (8 * h);
  const int mcuRows = (height + 8 * v - 1) / (8 * v);
  const int lumaStride = mcuCols * 8 * h;
  const int chromaStride = mcuCols * 8;
  // Chroma works on the picture halved in each subsampled direction, rounded up.
  const int chromaWidth = (width + h - 1) / h;
  const int chromaHeight = (height + v - 1) / v;
  const ColourWeights k = Weights();
  const JpegKernels& kernels = ActiveJpegKernels();

  std::vector<float> luma(static_cast<size_t>(lumaStride) * 8 * v);
  std::vector<float> cb, cr;
  std::vector<uint32_t> scratch(static_cast<size_t>(width));
  std::vector<uint32_t> upper, lower;
  if (colour) {
    cb.resize(static_cast<size_t>(chromaStride) * 8);
    cr.resize(cb.size());
    upper.resize(static_cast<size_t>(chromaWidth));
    lower.resize(upper.size());
  }
  const McuRowPlanes planes{{f.reciprocals[0].data(), f.reciprocals[1].data()},
                            luma.data(),
                            lumaStride,
                            cb.data(),
                            cr.data(),
                            chromaStride,
                            h,
                            v,
                            colour};
  // The quantised blocks of a few MCUs at a time, few enough to stay in the first-level cache
  // between the transform and the coding.
  constexpr int kMcusAtOnce = 16;
  const int lumaBlocks = h * v;
  std::vector<int16_t> blocks(static_cast<size_t>(kMcusAtOnce) * (lumaBlocks + 2) * 64);
  // One picture row as packed chroma pixels, halved across when subsampled.
  const auto chromaRow = [&](int y, std::vector<uint32_t>& out) {
    const uint8_t* row = PackedRow<kBpp>(px, y, scratch);
    if (h == 2)
      kernels.halveAcross(row, width, out.data());
    else
      std::memcpy(out.data(), row, static_cast<size_t>(width) * 4);
  };

  for (int mcuRow = 0; mcuRow < mcuRows; ++mcuRow) {
    for (int i = 0; i < 8 * v; ++i) {
      const int y = mcuRow * 8 * v + i;
      float* out = luma.data() + static_cast<size_t>(i) * lumaStride;
      if (y < height)
        kernels.lumaRow(PackedRow<kBpp>(px, y, scratch), width, lumaStride, k, out);
      else
        std::fill(out, out + lumaStride, 0.0f);
    }
    if (colour) {
      for (int i = 0; i < 8; ++i) {
        const int cy = mcuRow * 8 + i;
        float* cbRow = cb.data() + static_cast<size_t>(i) * chromaStride;
        float* crRow = cr.data() + static_cast<size_t>(i) * chromaStride;
        if (cy >= chromaHeight) {
          std::fill(cbRow, cbRow + chromaStride, 0.0f);
          std::fill(crRow, crRow + chromaStride, 0.0f);
          continue;
        }
        // Halved across first, then each pair of rows averaged; an odd last row stays.
        const int y = cy * v;
        chromaRow(y, upper);
        if (v == 2 && y + 1 < height) {
          chromaRow(y + 1, lower);
          kernels.meanRows(upper.data(), lower.data(), chromaWidth);
        }
        kernels.chromaRow(reinterpret_cast<const uint8_t*>(upper.data()), chromaWidth, chromaStride,
                          k, cbRow, crRow);
      }
    }
    for (int first = 0; first < mcuCols; first += kMcusAtOnce) {
      const int count = std::min(kMcusAtOnce, mcuCols - first);
      kernels.transformMcus(planes, first, count, blocks.data());
      const int16_t* block = blocks.data();
      for (int m = 0; m < count; ++m) {
        for (int a = 0; a < lumaBlocks; ++a, block += 64) w.CodeBlock(block, 0, f.dcPredictor[0]);
        if (!colour) continue;
        w.CodeBlock(block, 1, f.dcPredictor[1]);
        w.CodeBlock(block + 64, 1, f.dcPredictor[2]);
        block += 128;
      }
    }
    if (w.Failed()) return false;
  }
  return true;
}

bool SidesAcceptable(int width, int height) {
  // A side of 0 would need a DNL marker or give a file no decoder reads; such a picture is
  // refused like one too large for the 16-bit sizes.
  return width >= 1 && width <= kMaxSide && height >= 1 && height <= kMaxSide;
}

// Normalises f.flags (greyscale clears the sampling bits, quality is capped at 100), scales the
// quantisers and writes SOI, APP0, SOF0, DQT, DHT and SOS. False when the reserved bit is set.
bool WriteJpegHeader(Frame& f, JpegWriter& w) {
  if (f.flags & JpegFlag::kGreyscale) f.flags &= ~(JpegFlag::kHorizontal2 | JpegFlag::kVertical2);
  if ((f.flags & JpegFlag::kQualityMask) > 100) f.flags = (f.flags & ~JpegFlag::kQualityMask) | 100;
  if (f.flags & JpegFlag::kReserved) return false;
  const int quality = f.flags & JpegFlag::kQualityMask;
  const JpegTables& t = Tables();

  // SOI and APP0: JFIF 1.1, no units, aspect 1:1, no thumbnail.
  static const uint8_t kHead[] = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F',
                                  0,    1,    1,    0,    0, 1,  0,   1,   0,   0};
  w.WriteBytes(kHead, sizeof kHead);

  // SOF0: baseline, 8-bit samples.
  const bool grey = f.flags & JpegFlag::kGreyscale;
  f.componentCount = grey ? 1 : 3;
  const int h = f.flags & JpegFlag::kHorizontal2 ? 2 : 1;
  const int v = f.flags & JpegFlag::kVertical2 ? 2 : 1;
  w.WriteByte(0xFF);
  w.WriteByte(0xC0);
  w.WriteBigEndian16(8 + 3 * f.componentCount);
  w.WriteByte(8);
  w.WriteBigEndian16(f.height);
  w.WriteBigEndian16(f.width);
  w.WriteByte(static_cast<uint8_t>(f.componentCount));
  for (int c = 1; c <= f.componentCount; ++c) {
    w.WriteByte(static_cast<uint8_t>(c));
    w.WriteByte(c == 1 && !grey ? static_cast<uint8_t>(h * 16 + v) : 0x11);
    w.WriteByte(c == 1 ? 0 : 1);
    f.dcPredictor[c - 1] = 0;
  }

  // DQT: both tables in one segment, scaled from the base tables by the quality.
  const int tableCount = f.componentCount == 1 ? 1 : 2;
  w.WriteByte(0xFF);
  w.WriteByte(0xDB);
  w.WriteBigEndian16(2 + 65 * tableCount);
  for (int table = 0; table < tableCount; ++table) {
    w.WriteByte(static_cast<uint8_t>(table));
    for (int z = 0; z < 64; ++z) {
      const int q = ((t.baseQuantisers[table][z] - 1) * (100 - quality) + 50) / 100 + 1;
      w.WriteByte(static_cast<uint8_t>(q));
      f.reciprocals[table][t.zigzagNatural[z]] = 1.0f / static_cast<float>(q);
    }
  }

  // DHT: the four tables, also in a greyscale file.
  w.WriteByte(0xFF);
  w.WriteByte(0xC4);
  w.WriteBigEndian16(2 + static_cast<int32_t>(t.huffmanSpec.size()));
  w.WriteBytes(t.huffmanSpec.constData(), static_cast<size_t>(t.huffmanSpec.size()));

  // SOS: all components in one sequential scan.
  w.WriteByte(0xFF);
  w.WriteByte(0xDA);
  w.WriteBigEndian16(6 + 2 * f.componentCount);
  w.WriteByte(static_cast<uint8_t>(f.componentCount));
  for (int c = 1; c <= f.componentCount; ++c) {
    w.WriteByte(static_cast<uint8_t>(c));
    w.WriteByte(c == 1 ? 0x00 : 0x11);
  }
  w.WriteByte(0);
  w.WriteByte(63);
  w.WriteByte(0);
  return true;
}

bool EncodePixels(const PixelRows& px, int32_t jpegFlags, QIODevice& out) {
  if (!SidesAcceptable(px.width, px.height)) return false;
  JpegWriter w(out);
  Frame f;
  f.width = px.width;
  f.height = px.height;
  f.flags = jpegFlags;
  if (!WriteJpegHeader(f, w)) return false;
  const bool scanned = px.bytesPerPixel == 4 ? EncodeScan<4>(px, f, w) : EncodeScan<3>(px, f, w);
  return scanned && w.Finish();
}

bool SaveToFile(const PixelRows& px, int32_t jpegFlags, const QString& path) {
  if (path.isEmpty() || !SidesAcceptable(px.width, px.height)) return false;
  if (jpegFlags & JpegFlag::kReserved) return false;
  if (!FileCanBeCreated(path)) return false;
  try {
    return WriteFileAtomically(
        path, [&](QIODevice& device) { return EncodePixels(px, jpegFlags, device); });
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// The surface's image as pixel rows; `holder` keeps a converted copy alive when one is needed.
PixelRows RowsOf(const QImage& picture, QImage& holder) {
  // In memory a 32-bit RGB pixel is B, G, R, unused on a little-endian machine.
  const QImage::Format wanted =
      QSysInfo::ByteOrder == QSysInfo::LittleEndian ? QImage::Format_RGB32 : QImage::Format_BGR888;
  const QImage& image =
      picture.format() == wanted ? picture : (holder = picture.convertToFormat(wanted));
  PixelRows px;
  if (image.isNull()) return px;
  px.top = image.constBits();
  px.step = image.bytesPerLine();
  px.bytesPerPixel = wanted == QImage::Format_RGB32 ? 4 : 3;
  px.width = image.width();
  px.height = image.height();
  return px;
}

// The rows of a bottom-up bitmap, or rows of width 0 when the header or buffer is refused.
PixelRows RowsOf(const BitmapInfoHeader& header, std::span<const uint8_t> bits) {
  PixelRows px;
  if (header.height < 0 || header.width < 0 || header.planes != 1 || header.compression != 0 ||
      (header.bitCount != 24 && header.bitCount != 32))
    return px;
  const int64_t stride = (static_cast<int64_t>(header.width) * header.bitCount + 31) / 32 * 4;
  if (header.width == 0 || header.height == 0 ||
      static_cast<uint64_t>(stride) * static_cast<uint64_t>(header.height) > bits.size())
    return px;
  px.bytesPerPixel = header.bitCount / 8;
  px.width = header.width;
  px.height = header.height;
  px.step = -static_cast<qsizetype>(stride);
  px.top = bits.data() + static_cast<qsizetype>(stride) * (header.height - 1);
  return px;
}

}  // namespace

bool FileCanBeCreated(const QString& path) {
  if (path.isEmpty()) return false;
  const QFileInfo info(path);
  if (info.isDir() || !QFileInfo(info.absolutePath()).isDir()) return false;
  if (info.exists()) {
    // Opening for appending checks that the file may be written, and changes nothing.
    QFile existing(path);
    if (!existing.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
  }
  // The file is written beside its target first, so the folder must take a new file.
  QTemporaryFile probe(info.absolutePath() + QStringLiteral("/.ostrelay-probe-XXXXXX"));
  return probe.open();
}

bool ReadBitmapInfoHeader(const QByteArray& dib, BitmapInfoHeader& header) {
  if (dib.size() < 40) return false;
  const auto* p = reinterpret_cast<const uchar*>(dib.constData());
  header.size = qFromLittleEndian<uint32_t>(p);
  header.width = qFromLittleEndian<int32_t>(p + 4);
  header.height = qFromLittleEndian<int32_t>(p + 8);
  header.planes = qFromLittleEndian<uint16_t>(p + 12);
  header.bitCount = qFromLittleEndian<uint16_t>(p + 14);
  header.compression = qFromLittleEndian<uint32_t>(p + 16);
  header.sizeImage = qFromLittleEndian<uint32_t>(p + 20);
  header.xPelsPerMeter = qFromLittleEndian<int32_t>(p + 24);
  header.yPelsPerMeter = qFromLittleEndian<int32_t>(p + 28);
  header.clrUsed = qFromLittleEndian<uint32_t>(p + 32);
  header.clrImportant = qFromLittleEndian<uint32_t>(p + 36);
  return true;
}

bool SaveJpeg(const QImage& picture, const QString& path, int32_t jpegFlags) {
  if (picture.isNull() || (jpegFlags & JpegFlag::kQualityMask) > 100) return false;
  if (!SidesAcceptable(picture.width(), picture.height())) return false;
  try {
    QImage holder;
    const PixelRows px = RowsOf(picture, holder);
    return SaveToFile(px, jpegFlags, path);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

std::optional<QByteArray> EncodeJpegBytes(const QImage& picture, int32_t jpegFlags) {
  if (picture.isNull() || (jpegFlags & JpegFlag::kQualityMask) > 100) return std::nullopt;
  if (!SidesAcceptable(picture.width(), picture.height()) || (jpegFlags & JpegFlag::kReserved))
    return std::nullopt;
  try {
    QImage holder;
    const PixelRows px = RowsOf(picture, holder);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!EncodePixels(px, jpegFlags, buffer)) return std::nullopt;
    buffer.close();
    return bytes;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

bool EncodeDibToJpeg(const BitmapInfoHeader& header, std::span<const uint8_t> bits,
                     const QString& path, int32_t jpegFlags) {
  if (bits.data() == nullptr) return false;
  return SaveToFile(RowsOf(header, bits), jpegFlags, path);
}

bool EncodeDibToJpeg(const QByteArray& packedDib, const QString& path, int32_t jpegFlags) {
  BitmapInfoHeader header;
  if (!ReadBitmapInfoHeader(packedDib, header) || header.size < 40 ||
      header.size > static_cast<uint32_t>(packedDib.size()))
    return false;
  const auto* bits = reinterpret_cast<const uint8_t*>(packedDib.constData()) + header.size;
  return EncodeDibToJpeg(header, {bits, static_cast<size_t>(packedDib.size() - header.size)}, path,
                         jpegFlags);
}

bool EncodeJpeg(const QImage& picture, int32_t jpegFlags, QIODevice& out) {
  if (picture.isNull()) return false;
  try {
    QImage holder;
    return EncodePixels(RowsOf(picture, holder), jpegFlags, out);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace ostrelay
