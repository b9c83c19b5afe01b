#pragma once

#include <QFont>
#include <QString>

#include "platform/FontSpec.h"
#include "platform/Units.h"

namespace ostrelay {

// The label that sizes itself to its caption: it tells how wide and how high one line of text
// is in a given font. It has no frame. The surfaces draw with the same QFont, so what is
// measured is what is drawn.
class MeasuringLabel {
 public:
  void SetFont(const FontSpec& spec) { spec_ = spec; }
  // Changes the face and size only; the style flags stay as they were last set.
  void SetFaceAndSize(const QString& name, float sizePt) {
    spec_.name = name;
    spec_.sizePt = sizePt;
  }
  const FontSpec& Font() const { return spec_; }
  QFont QtFont() const { return MakeFont(spec_); }

  void SetCaption(const QString& caption) { caption_ = caption; }
  const QString& Caption() const { return caption_; }

  int Width() const;   // pixels
  int Height() const;  // pixels
  int WidthTwips() const { return PixelsToTwips(Width()); }
  int HeightTwips() const { return PixelsToTwips(Height()); }

 private:
  FontSpec spec_;
  QString caption_;
};

}  // namespace ostrelay
