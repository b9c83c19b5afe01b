/*
 * Shows one image in its own top-level window, with a label filling the window. ShowPicture keeps
 * the full image in picture_ and sizes the window once. Every later resize calls Refit, which asks
 * Fitted for a copy no larger than the label. Fitting never changes picture_, so enlarging the
 * window again scales from the full image, not from an earlier shrunk copy.
 */
#include "ui/main/PreviewWindow.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace ostrelay {

PreviewWindow::PreviewWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("FrmPreview"));
  setAttribute(Qt::WA_DeleteOnClose, false);
  view_ = new QLabel(this);
  view_->setObjectName(QStringLiteral("PicPreview"));
  view_->setAlignment(Qt::AlignCenter);
  view_->setMinimumSize(160, 120);
  // Ignored lets the window shrink below the pixmap's size; otherwise the label's pixmap would
  // hold the window open and Refit could never make it smaller.
  view_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_);
}

QImage PreviewWindow::Fitted(const QImage& picture, QSize box) {
  if (picture.isNull() || box.isEmpty()) return picture;
  if (picture.width() <= box.width() && picture.height() <= box.height()) return picture;
  return picture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void PreviewWindow::ShowPicture(const QImage& picture, const QString& title) {
  picture_ = picture;
  setWindowTitle(QStringLiteral("预览 - ") + title);
  // At first as large as the picture, within four fifths of the screen.
  QSize room(1024, 768);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    room = screen->availableGeometry().size() * 4 / 5;
  // Example: a 3000x2000 picture with a 1920x1080 available area gives room 1536x864, so the
  // window starts at 1536x864. A 100x80 picture is raised to the label's 160x120 minimum.
  resize(picture.size().boundedTo(room).expandedTo(view_->minimumSize()));
  // Called directly because resize sends no resize event when the size is unchanged, which would
  // leave the previous picture in the label.
  Refit();
}

void PreviewWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Refit();
}

void PreviewWindow::Refit() {
  shown_ = Fitted(picture_, view_->size());
  view_->setPixmap(QPixmap::fromImage(shown_));
}

}  // namespace ostrelay
