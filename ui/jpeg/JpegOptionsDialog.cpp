#include "ui/jpeg/JpegOptionsDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "ui/Named.h"
#include "ui/Skin.h"

namespace ostrelay {

JpegOptionsDialog::JpegOptionsDialog(std::function<int32_t()> readFlags,
                                     std::function<void(int32_t)> writeFlags, QWidget* parent)
    : QDialog(parent), writeFlags_(std::move(writeFlags)) {
  setObjectName(QStringLiteral("DlgOption"));
  setWindowTitle(QStringLiteral("JPEG选项"));
  setModal(false);

  auto* quality = new QGroupBox(QStringLiteral("质量(&Q)"), this);
  quality->setObjectName(QStringLiteral("FrmQuality"));
  txtQuality_ = new QLineEdit(quality);
  txtQuality_->setObjectName(QStringLiteral("TxtQuality"));
  txtQuality_->setMaximumWidth(60);
  hsolQuality_ = new QScrollBar(Qt::Horizontal, quality);
  hsolQuality_->setObjectName(QStringLiteral("HSolQuality"));
  hsolQuality_->setRange(0, 100);
  hsolQuality_->setMinimumWidth(180);
  chkAutoDht_ = new QCheckBox(QStringLiteral("最优化H&uffman表"), quality);
  chkAutoDht_->setObjectName(QStringLiteral("ChkAutoDHT"));
  chkAutoDht_->setEnabled(false);
  auto* qualityLayout = new QGridLayout(quality);
  qualityLayout->addWidget(txtQuality_, 0, 0);
  qualityLayout->addWidget(hsolQuality_, 0, 1);
  qualityLayout->addWidget(chkAutoDht_, 1, 0, 1, 2);

  auto* colour = new QGroupBox(this);
  colour->setObjectName(QStringLiteral("FrmColor"));
  auto* colourLayout = new QVBoxLayout(colour);
  const QString captions[2] = {QStringLiteral("彩色(&C)"), QStringLiteral("灰度(&G)")};
  for (int i = 0; i < 2; ++i) {
    optGray_[i] = Indexed<QRadioButton>("OptGray", i, captions[i], colour);
    colourLayout->addWidget(optGray_[i]);
    connect(optGray_[i], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) OptGray_Click(i);
    });
  }

  auto* mcu = new QGroupBox(QStringLiteral("颜色分量采样"), this);
  mcu->setObjectName(QStringLiteral("FrmMCU"));
  chkHy2_ = new QCheckBox(QStringLiteral("2:1 水平(&H)"), mcu);
  chkHy2_->setObjectName(QStringLiteral("ChkHy2"));
  chkVy2_ = new QCheckBox(QStringLiteral("2:1 垂直(&V)"), mcu);
  chkVy2_->setObjectName(QStringLiteral("ChkVy2"));
  lblMcu_ = new QLabel(mcu);
  lblMcu_->setObjectName(QStringLiteral("LblMCU"));
  auto* mcuLayout = new QVBoxLayout(mcu);
  mcuLayout->addWidget(chkHy2_);
  mcuLayout->addWidget(chkVy2_);
  mcuLayout->addWidget(lblMcu_);

  auto* reset = new QPushButton(QStringLiteral("恢复(&R)"), this);
  reset->setObjectName(QStringLiteral("CmdReset"));
  auto* cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
  cancel->setObjectName(QStringLiteral("CmdCancel"));
  auto* ok = new QPushButton(QStringLiteral("确定(&O)"), this);
  ok->setObjectName(QStringLiteral("CmdOK"));
  ok->setDefault(true);

  auto* layout = new QGridLayout(this);
  layout->addWidget(quality, 0, 0, 1, 2);
  layout->addWidget(colour, 1, 0);
  layout->addWidget(mcu, 1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(reset);
  buttons->addStretch();
  buttons->addWidget(cancel);
  buttons->addWidget(ok);
  layout->addLayout(buttons, 2, 0, 1, 2);

  // The text box and the scroll bar follow each other: a number typed moves the bar; the bar
  // rewrites the text when it stands for another number.
  connect(hsolQuality_, &QScrollBar::valueChanged, this, [this](int value) {
    if (QualityFromText(txtQuality_->text()).value_or(-1) != value)
      txtQuality_->setText(QString::number(value));
  });
  connect(txtQuality_, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (const std::optional<int> q = QualityFromText(text)) hsolQuality_->setValue(*q);
  });
  connect(chkHy2_, &QCheckBox::toggled, this, &JpegOptionsDialog::UpdateSamplingLabel);
  connect(chkVy2_, &QCheckBox::toggled, this, &JpegOptionsDialog::UpdateSamplingLabel);
  connect(reset, &QPushButton::clicked, this, &JpegOptionsDialog::CmdReset_Click);
  connect(ok, &QPushButton::clicked, this, &JpegOptionsDialog::CmdOK_Click);
  connect(cancel, &QPushButton::clicked, this, &JpegOptionsDialog::CmdCancel_Click);

  // Form_Load
  ApplySkin(this);
  working_ = readFlags();
  CmdReset_Click();
}

void JpegOptionsDialog::CmdReset_Click() {
  const JpegOptions o = JpegOptions::FromFlags(working_);
  hsolQuality_->setValue(o.quality);
  txtQuality_->setText(QString::number(hsolQuality_->value()));
  chkHy2_->setChecked(o.horizontal2);
  chkVy2_->setChecked(o.vertical2);
  optGray_[o.greyscale ? 1 : 0]->setChecked(true);
  OptGray_Click(o.greyscale ? 1 : 0);
  chkAutoDht_->setChecked(o.optimiseHuffman);
  UpdateSamplingLabel();
}

void JpegOptionsDialog::OptGray_Click(int index) {
  // Greyscale has no chroma to sample: the boxes are disabled but keep their ticks.
  chkHy2_->setEnabled(index == 0);
  chkVy2_->setEnabled(index == 0);
}

void JpegOptionsDialog::UpdateSamplingLabel() {
  lblMcu_->setText(SamplingName(chkHy2_->isChecked(), chkVy2_->isChecked()));
}

void JpegOptionsDialog::CmdOK_Click() {
  JpegOptions o;
  o.quality = hsolQuality_->value();
  o.horizontal2 = chkHy2_->isChecked();
  o.vertical2 = chkVy2_->isChecked();
  o.greyscale = optGray_[1]->isChecked();
  o.optimiseHuffman = chkAutoDht_->isChecked();
  writeFlags_(o.ToFlags());
  close();
}

void JpegOptionsDialog::CmdCancel_Click() {
  close();
}

}  // namespace ostrelay
