/*
 * Keeps a slider and a number box in step and shows the text sample blended over the background
 * sample at the slider's value. Slider changes run UpdateBlendPreview, which rewrites the box only
 * when its text differs. Typed text runs TakeEntry, which moves the slider. The check leaves text
 * being typed untouched when it already matches the slider. SetSamples swaps in other sample
 * images, and later previews blend those instead.
 */
#include "ui/settings/BlendControl.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include "marking/MarkEdits.h"

namespace ostrelay {

BlendControl::BlendControl(Dialogs& dialogs, const QString& messageTitle, QWidget* parent)
    : QWidget(parent),
      dialogs_(dialogs),
      messageTitle_(messageTitle),
      sampleBack_(BlendSampleBackground()),
      sampleText_(BlendSampleText()) {
  slider_ = new QSlider(Qt::Horizontal, this);
  slider_->setObjectName(QStringLiteral("Slider1"));
  slider_->setRange(kBlendMin, kBlendMax);
  slider_->setValue(kBlendStart);
  // A page step moves the slider by 16 of its 1 to 255 units.
  slider_->setPageStep(16);
  strengthBox_ = new QLineEdit(this);
  strengthBox_->setObjectName(QStringLiteral("Text6"));
  strengthBox_->setFixedWidth(48);
  previewBox_ = new QLabel(this);
  previewBox_->setObjectName(QStringLiteral("Picture1"));
  previewBox_->setFrameShape(QFrame::Panel);
  previewBox_->setFrameShadow(QFrame::Sunken);
  previewBox_->setLineWidth(2);
  // Four extra pixels make room for the sunken frame of width 2 on each side.
  previewBox_->setFixedSize(sampleBack_.width() + 4, sampleBack_.height() + 4);
  // The source of the blend is held, not shown.
  sourceBox_ = new QLabel(this);
  sourceBox_->setObjectName(QStringLiteral("Picture2"));
  sourceBox_->hide();

  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new QLabel(QStringLiteral("透明度"), this), 0, 0);
  layout->addWidget(slider_, 0, 1);
  layout->addWidget(strengthBox_, 0, 2);
  layout->addWidget(previewBox_, 1, 0, 1, 3, Qt::AlignHCenter);

  connect(slider_, &QSlider::valueChanged, this, &BlendControl::UpdateBlendPreview);
  connect(strengthBox_, &QLineEdit::textChanged, this, &BlendControl::TakeEntry);
}

int BlendControl::Value() const {
  return slider_->value();
}

bool BlendControl::SetValue(int value) {
  // The slider refuses a value outside its range instead of clamping it.
  if (value < kBlendMin || value > kBlendMax) return false;
  slider_->setValue(value);
  return true;
}

void BlendControl::SetEntry(const QString& text) {
  strengthBox_->setText(text);
}

void BlendControl::SetSamples(const QImage& background, const QImage& source) {
  sampleBack_ = background;
  sampleText_ = source;
  UpdateBlendPreview();
}

void BlendControl::UpdateBlendPreview() {
  // The source is held in a hidden label, so it is refreshed with every preview even though it is
  // never seen.
  sourceBox_->setPixmap(QPixmap::fromImage(sampleText_));
  const QString number = QString::number(slider_->value());
  // Writing the box fires textChanged and so TakeEntry, which sets the slider to the value it
  // already has; an unchanged slider emits no valueChanged, so the exchange stops there.
  if (strengthBox_->text() != number) strengthBox_->setText(number);
  preview_ = BlendPreview(sampleBack_, sampleText_, slider_->value());
  previewBox_->setPixmap(QPixmap::fromImage(preview_));
}

void BlendControl::TakeEntry() {
  const BlendEntry entry = ReadBlendEntry(strengthBox_->text());
  switch (entry.kind) {
    case BlendEntry::Kind::Set:
      // SetValue drops a value outside the range; a value it accepts moves the slider, whose
      // signal redraws the preview.
      SetValue(entry.value);
      break;
    case BlendEntry::Kind::Ignore:
      break;
    case BlendEntry::Kind::Reset:
      // Setting the text fires textChanged, so TakeEntry runs again on the start value before the
      // message appears.
      strengthBox_->setText(QString::number(kBlendStart));
      dialogs_.Message(msg::BlendRange(), messageTitle_, MessageIcon::None, MessageButtons::Ok);
      break;
  }
}

}  // namespace ostrelay
