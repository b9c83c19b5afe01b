/*
 * Builds one row with the fit-width check box and, for an image mark, a percent spin box that is
 * enabled only while the box is ticked. Show fills both controls, and Fit and Percent read them
 * back.
 */
#include "ui/settings/FitWidthChoice.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QSpinBox>

#include "ui/Named.h"

namespace ostrelay {

FitWidthChoice::FitWidthChoice(bool withPercent, QWidget* parent) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  check_ = Named<QCheckBox>("ChkFitWidth", QStringLiteral("按图片宽度缩放(&Z)"), this);
  row->addWidget(check_);
  if (withPercent) {
    percent_ = Named<QSpinBox>("TxtWidthPercent", this);
    percent_->setRange(1, 100);
    percent_->setSuffix(QStringLiteral(" %"));
    percent_->setToolTip(QStringLiteral("LOGO图片宽度占图片宽度的百分比"));
    percent_->setValue(kDefaultWidthPercent);
    percent_->setEnabled(false);
    row->addWidget(percent_);
    // Also fires when Show ticks the box, so a stored tick enables the percent box.
    connect(check_, &QCheckBox::toggled, percent_, &QSpinBox::setEnabled);
  }
  row->addStretch();
}

void FitWidthChoice::Show(bool fit, int16_t percent) {
  check_->setChecked(fit);
  if (percent_) percent_->setValue(percent);  // the spin box keeps it within its range
}

bool FitWidthChoice::Fit() const {
  return check_->isChecked();
}

int16_t FitWidthChoice::Percent() const {
  // Without the spin box the default is returned, so callers get a width in either case.
  return static_cast<int16_t>(percent_ ? percent_->value() : kDefaultWidthPercent);
}

}  // namespace ostrelay
