#pragma once

// Inside the encoder: included by jpeg/*.cpp and the encoder's tests only, never by the rest of
// the program (which goes through JpegEncoder.h).

#include <QByteArray>
#include <array>
#include <cstdint>

namespace ostrelay {

// The fixed tables of the JPEG encoder, built on first use and read-only afterwards.
// Table id 0 serves luminance, id 1 both chrominance components (quantisation and Huffman).
struct JpegTables {
  // Natural position, row * 8 + column, of each zig-zag number (T.81 figure A.6).
  std::array<uint8_t, 64> zigzagNatural{};
  // Base quantisation tables [table][zig-zag number] before quality scaling.
  std::array<std::array<uint8_t, 64>, 2> baseQuantisers{};
  // The 416-byte body of the DHT segment: DC 0, AC 0, DC 1, AC 1 (T.81 tables K.3, K.5, K.4, K.6).
  QByteArray huffmanSpec;
  // The code of each symbol packed for the block coder, code << 8 | length, so that one load
  // gives both: [table id][magnitude category] and [table id][run * 16 + size]. Symbols a table
  // does not define stay 0.
  std::array<std::array<uint32_t, 12>, 2> dcPacked{};
  std::array<std::array<uint32_t, 256>, 2> acPacked{};
  // Colour weights of R, G and B per row Y, Cb, Cr.
  std::array<std::array<float, 3>, 3> colourWeights{};
};

// The tables, built by the first call (from any thread).
const JpegTables& Tables();

}  // namespace ostrelay
