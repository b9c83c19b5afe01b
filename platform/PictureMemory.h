#pragma once

#include <QImage>
#include <QSize>
#include <vector>

namespace ostrelay {

// Rows kept free above and below a picture as it is decoded: bars outside then grow the
// picture into them, without a second copy of it.
struct PictureRoom {
  int above = 0;
  int below = 0;
  bool IsEmpty() const { return above <= 0 && below <= 0; }
};

// Big picture buffers kept for the next picture of the same size. The photos of a batch mostly
// share a size: each worker then takes its buffers from the system once, not once a picture,
// and their pages need not be faulted in and cleared again. One per thread; never shared.
class PictureMemory {
 public:
  // A 32-bit RGB picture of `size` with undefined pixels; null when the memory is not there.
  QImage Take(QSize size);
  // Keeps a picture nobody else holds for a later Take; others are let go.
  void Give(QImage&& picture);

 private:
  static constexpr size_t kKept = 2;  // the decoded picture and the one enlarged by bars
  std::vector<QImage> kept_;
};

}  // namespace ostrelay
