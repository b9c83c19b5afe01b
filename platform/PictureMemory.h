#pragma once

#include <QImage>
#include <QSize>
#include <vector>

namespace ostrelay {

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
