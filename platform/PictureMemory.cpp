#include "platform/PictureMemory.h"

namespace ostrelay {

QImage PictureMemory::Take(QSize size) {
  for (auto it = kept_.begin(); it != kept_.end(); ++it)
    if (it->size() == size) {
      QImage picture = std::move(*it);
      kept_.erase(it);
      return picture;
    }
  return QImage(size, QImage::Format_RGB32);
}

void PictureMemory::Give(QImage&& picture) {
  // Only a picture with its own pixels: detaching a shared one would copy it.
  if (picture.isNull() || picture.format() != QImage::Format_RGB32 || !picture.isDetached()) return;
  if (kept_.size() == kKept) kept_.erase(kept_.begin());
  kept_.push_back(std::move(picture));
}

}  // namespace ostrelay
