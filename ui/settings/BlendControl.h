#pragma once

#include <QImage>
#include <QWidget>

#include "platform/Dialogs.h"

class QLabel;
class QLineEdit;
class QSlider;

namespace ostrelay {

// The blend strength of the two watermarks: the slider `Slider1` (1 to 255, 128 at the start),
// its number box `Text6`, and a preview `Picture1` of the window's text sample picture (held in
// `Picture2`) blended over its background sample at the slider's strength.
class BlendControl : public QWidget {
  Q_OBJECT

 public:
  // `messageTitle` is the title of "必须输入1~255的整数".
  BlendControl(Dialogs& dialogs, const QString& messageTitle, QWidget* parent);

  int Value() const;
  // Moves the slider as the window's load does; a value outside 1 to 255 is refused (false).
  bool SetValue(int value);
  // Puts a text into the number box, as typing it would.
  void SetEntry(const QString& text);
  // The preview as it is shown.
  const QImage& Preview() const { return preview_; }

  // Blends `source` over `background` from now on in place of the window's samples (both of the
  // samples' size, as PhotoSample makes them), and shows it.
  void SetSamples(const QImage& background, const QImage& source);

  // Shows the blend at the slider's strength and puts its number into the box.
  void UpdateBlendPreview();

 private:
  // Reads what was typed into the number box: moves the slider, ignores it, or resets the box.
  void TakeEntry();

  Dialogs& dialogs_;
  QString messageTitle_;
  QImage sampleBack_;
  QImage sampleText_;
  QImage preview_;
  QSlider* slider_;
  QLineEdit* strengthBox_;
  QLabel* previewBox_;
  QLabel* sourceBox_;
};

}  // namespace ostrelay
