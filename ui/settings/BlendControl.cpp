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
      picback_(BlendSampleBackground()),
      pictxt_(BlendSampleText()) {
  slider1_ = new QSlider(Qt::Horizontal, this);
  slider1_->setObjectName(QStringLiteral("Slider1"));
  slider1_->setRange(kBlendMin, kBlendMax);
  slider1_->setValue(kBlendStart);
  slider1_->setPageStep(16);
  text6_ = new QLineEdit(this);
  text6_->setObjectName(QStringLiteral("Text6"));
  text6_->setFixedWidth(48);
  picture1_ = new QLabel(this);
  picture1_->setObjectName(QStringLiteral("Picture1"));
  picture1_->setFrameShape(QFrame::Panel);
  picture1_->setFrameShadow(QFrame::Sunken);
  picture1_->setLineWidth(2);
  picture1_->setFixedSize(picback_.width() + 4, picback_.height() + 4);
  // The source of the blend is held, not shown.
  picture2_ = new QLabel(this);
  picture2_->setObjectName(QStringLiteral("Picture2"));
  picture2_->hide();

  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new QLabel(QStringLiteral("透明度"), this), 0, 0);
  layout->addWidget(slider1_, 0, 1);
  layout->addWidget(text6_, 0, 2);
  layout->addWidget(picture1_, 1, 0, 1, 3, Qt::AlignHCenter);

  connect(slider1_, &QSlider::valueChanged, this, &BlendControl::Slider1_Change);
  connect(text6_, &QLineEdit::textChanged, this, &BlendControl::Text6_Change);
}

int BlendControl::Value() const {
  return slider1_->value();
}

bool BlendControl::SetValue(int value) {
  // The slider refuses a value outside its range instead of clamping it.
  if (value < kBlendMin || value > kBlendMax) return false;
  slider1_->setValue(value);
  return true;
}

void BlendControl::SetEntry(const QString& text) {
  text6_->setText(text);
}

void BlendControl::UpdateBlendPreview() {
  picture2_->setPixmap(QPixmap::fromImage(pictxt_));
  const QString number = QString::number(slider1_->value());
  if (text6_->text() != number) text6_->setText(number);
  preview_ = BlendPreview(picback_, pictxt_, slider1_->value());
  picture1_->setPixmap(QPixmap::fromImage(preview_));
}

void BlendControl::Slider1_Change() {
  UpdateBlendPreview();
}

void BlendControl::Text6_Change() {
  const BlendEntry entry = ReadBlendEntry(text6_->text());
  switch (entry.kind) {
    case BlendEntry::Kind::Set:
      SetValue(entry.value);
      break;
    case BlendEntry::Kind::Ignore:
      break;
    case BlendEntry::Kind::Reset:
      text6_->setText(QString::number(kBlendStart));
      dialogs_.Message(msg::BlendRange(), messageTitle_, MessageIcon::None, MessageButtons::Ok);
      break;
  }
}

}  // namespace ostrelay
