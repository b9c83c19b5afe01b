#pragma once

#include "platform/MeasuringLabel.h"
#include "platform/PictureBox.h"

namespace ostrelay {

// The surfaces a marking run composes pictures in. The run owns one; nothing in it needs a
// window.
struct DrawingContext {
  PictureBox canvas;       // the picture being marked
  PictureBox blendCanvas;  // the marked copy during a blend, the plain picture under enlarged bars
  PictureBox markHolder;   // the mark picture of an image mark
  MeasuringLabel label;    // measures a mark text in its font
};

}  // namespace ostrelay
